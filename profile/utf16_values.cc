#include "profile/utf16_values.h"

#include <algorithm>
#include <cstdint>

#include "text/code_page.h"
#include "text/utf8.h"

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// The UTF-16 units of the sequence at `text[pos]`, as utf16LeToUtf8 writes
// them: one, or two for a character beyond the basic plane. Moves `pos` past
// the sequence, or past one byte that starts none, which gives U+FFFD.
std::size_t decodeUnits(std::string_view text, std::size_t& pos, char16_t (&units)[2]) {
  const Utf8Character character = firstUtf8Character(text.substr(pos));
  if (character.length == 0) {
    ++pos;
    units[0] = kReplacement;
    return 1;
  }
  // A surrogate is taken as it comes: a lone one is written so.
  pos += character.length;
  std::uint32_t code = character.code;
  if (code < 0x10000) {
    units[0] = static_cast<char16_t>(code);
    return 1;
  }
  code -= 0x10000;
  units[0] = static_cast<char16_t>(0xD800 + (code >> 10));
  units[1] = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
  return 2;
}

// Writes the first `maxUnits` units of `text` (made by utf16LeToUtf8),
// converted to the ANSI code page, to `out`, at most `outSize` bytes of them,
// and returns how many bytes it wrote. Units are gathered a piece at a time
// on the stack; a surrogate pair stays in one piece, unless the cut falls
// between its units.
std::size_t convertUnits(std::string_view text, std::size_t maxUnits, char* out,
                         std::size_t outSize) {
  constexpr std::size_t kPieceUnits = 256;
  char16_t piece[kPieceUnits];
  std::size_t unitsLeft = maxUnits;
  std::size_t written = 0;
  std::size_t pos = 0;
  while (pos < text.size() && unitsLeft > 0 && written < outSize) {
    std::size_t count = 0;
    while (pos < text.size() && count < unitsLeft) {
      std::size_t next = pos;
      char16_t units[2];
      const std::size_t decoded = decodeUnits(text, next, units);
      const std::size_t taken = std::min(decoded, unitsLeft - count);
      if (count + taken > kPieceUnits) {
        break;
      }
      std::copy(units, units + taken, piece + count);
      count += taken;
      pos = next;
    }
    written += utf16ToAnsi(std::u16string_view(piece, count), out + written, outSize - written);
    unitsLeft -= count;
  }
  return written;
}

}  // namespace

std::string_view ansiToUtf8(std::string_view ansi, std::string& storage) {
  if (std::all_of(ansi.begin(), ansi.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return ansi;
  }
  storage.clear();
  appendAnsiAsUtf8(ansi, storage);
  return storage;
}

std::size_t utf16ValueToAnsi(std::string_view value, std::size_t maxUnits, char* out,
                             std::size_t outSize) {
  const std::size_t length = convertUnits(value, std::min(maxUnits, outSize - 1), out, outSize - 1);
  out[length] = '\0';
  return length;
}

std::size_t utf16DefaultToAnsi(std::string_view defaultText, std::size_t maxUnits, char* out,
                               std::size_t outSize) {
  std::string storage;
  return utf16ValueToAnsi(ansiToUtf8(defaultText, storage), maxUnits, out, outSize);
}

void utf16TextToAnsi(std::string_view text, std::string& out) {
  std::u16string units;
  units.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    char16_t decoded[2];
    units.append(decoded, decodeUnits(text, pos, decoded));
  }
  utf16ToAnsi(units, out);
}
