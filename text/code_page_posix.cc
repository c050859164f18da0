// The code page for systems without an ANSI code page: Windows-1252, its
// characters from windows_1252.h and its look-alikes from the table of
// Windows' own answers.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "text/code_page.h"
#include "text/utf8.h"
#include "text/windows_1252.h"

namespace {

struct BestFit {
  std::uint16_t character;
  std::uint8_t byte;
};

// Every character of the basic plane that Windows does not turn into "?".
constexpr BestFit kCp1252BestFit[] = {
#include "text/cp1252_best_fit.inc"
};

static_assert(std::is_sorted(std::begin(kCp1252BestFit), std::end(kCp1252BestFit),
                             [](const BestFit& a, const BestFit& b) {
                               return a.character < b.character;
                             }),
              "the best-fit table is searched by halves");

// The byte Windows gives `unit`: its own, a look-alike's, or "?".
char bestFitByte(std::uint32_t unit) {
  const auto* found = std::lower_bound(
      std::begin(kCp1252BestFit), std::end(kCp1252BestFit), unit,
      [](const BestFit& entry, std::uint32_t wanted) { return entry.character < wanted; });
  if (found != std::end(kCp1252BestFit) && found->character == unit) {
    return static_cast<char>(found->byte);
  }
  // A surrogate, alone or in a pair, is not in the table: each unit of it
  // gives "?", as Windows gives for a character beyond the basic plane.
  return '?';
}

}  // namespace

std::size_t utf16ToAnsi(std::u16string_view units, char* out, std::size_t outSize) {
  const std::size_t count = std::min(units.size(), outSize);
  for (std::size_t i = 0; i < count; ++i) {
    out[i] = bestFitByte(units[i]);
  }
  return count;
}

void utf16ToAnsi(std::u16string_view units, std::string& out) {
  out.resize(units.size());
  utf16ToAnsi(units, out.data(), out.size());
}

void appendAnsiAsUtf8(std::string_view ansi, std::string& out) {
  out.reserve(out.size() + ansi.size());
  for (const char c : ansi) {
    appendUtf8(windows1252Character(static_cast<unsigned char>(c)), out);
  }
}

bool utf8ToAnsiExactly(std::string_view utf8, std::string& out) {
  out.clear();
  while (!utf8.empty()) {
    const Utf8Character character = firstUtf8Character(utf8);
    if (character.length == 0 || isSurrogate(character.code)) {
      return false;  // not UTF-8
    }
    // A byte of its own is one that reads back as the character: not a
    // look-alike, not "?".
    const char byte = bestFitByte(character.code);
    if (windows1252Character(static_cast<unsigned char>(byte)) != character.code) {
      return false;
    }
    out.push_back(byte);
    utf8.remove_prefix(character.length);
  }
  return true;
}
