// UTF-16 to the system's ANSI code page and back, by the platform's own
// conversions, as its profile reader converts the text of a UTF-16 file.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/ansi_text.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX  // the C++ headers may have set it already
#endif
#include <windows.h>

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");

namespace {

// Units are converted a piece at a time, through buffers on the stack, so
// that a value needs no memory of its own and every length fits the
// platform's int.
constexpr std::size_t kPieceUnits = 256;
// No ANSI code page gives more than three bytes for one unit (UTF-8, which
// Windows allows as the ANSI code page, gives three for a character of the
// basic plane and four for a surrogate pair).
constexpr std::size_t kPieceBytes = 3 * kPieceUnits;

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// Calls `take(bytes, count)` with the conversion of `units`, piece by piece,
// until it returns false.
template <typename Take>
void convertInPieces(std::u16string_view units, Take take) {
  wchar_t piece[kPieceUnits];
  char bytes[kPieceBytes];
  for (std::size_t done = 0; done < units.size();) {
    std::size_t count = std::min(kPieceUnits, units.size() - done);
    // A surrogate pair is converted whole: its first unit waits for the
    // next piece.
    if (done + count < units.size() && count > 1 && isHighSurrogate(units[done + count - 1])) {
      --count;
    }
    std::memcpy(piece, units.data() + done, count * sizeof(wchar_t));
    const int written = WideCharToMultiByte(CP_ACP, 0, piece, static_cast<int>(count), bytes,
                                            static_cast<int>(sizeof bytes), nullptr, nullptr);
    if (written > 0 && !take(bytes, static_cast<std::size_t>(written))) {
      return;
    }
    done += count;
  }
}

}  // namespace

std::size_t utf16ToAnsi(std::u16string_view units, char* out, std::size_t outSize) {
  std::size_t length = 0;
  convertInPieces(units, [&](const char* bytes, std::size_t count) {
    const std::size_t taken = std::min(count, outSize - length);
    std::memcpy(out + length, bytes, taken);
    length += taken;
    return length < outSize;
  });
  return length;
}

void utf16ToAnsi(std::u16string_view units, std::string& out) {
  out.clear();
  convertInPieces(units, [&](const char* bytes, std::size_t count) {
    out.append(bytes, count);
    return true;
  });
}
