// UTF-16 to Windows-1252 and back, for systems without an ANSI code page, by
// the table of Windows' own answers.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "platform/ansi_text.h"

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

char toCp1252(char16_t unit) {
  const auto* found = std::lower_bound(
      std::begin(kCp1252BestFit), std::end(kCp1252BestFit), unit,
      [](const BestFit& entry, char16_t wanted) { return entry.character < wanted; });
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
    out[i] = toCp1252(units[i]);
  }
  return count;
}

void utf16ToAnsi(std::u16string_view units, std::string& out) {
  out.resize(units.size());
  utf16ToAnsi(units, out.data(), out.size());
}
