// The system's ANSI code page, by the platform's own conversions: as its
// profile reader converts the text of a UTF-16 file, as the game's texts
// show on the system, and exactly, refusing look-alikes.
#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "text/code_page.h"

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

void appendAnsiAsUtf8(std::string_view ansi, std::string& out) {
  // Converted a piece at a time, so that every length fits the platform's
  // int. The texts given are names and values of a few hundred bytes; a
  // double-byte character across a piece's end could only be split in a
  // text of more than a mebibyte.
  constexpr std::size_t kPieceBytes = std::size_t{1} << 20;
  std::wstring wide;
  for (std::size_t done = 0; done < ansi.size();) {
    const std::size_t count = std::min(kPieceBytes, ansi.size() - done);
    const int length = static_cast<int>(count);
    const int units = MultiByteToWideChar(CP_ACP, 0, ansi.data() + done, length, nullptr, 0);
    if (units > 0) {
      wide.resize(static_cast<std::size_t>(units));
      MultiByteToWideChar(CP_ACP, 0, ansi.data() + done, length, wide.data(), units);
      const int bytes =
          WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
      if (bytes > 0) {
        const std::size_t old = out.size();
        out.resize(old + static_cast<std::size_t>(bytes));
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, out.data() + old, bytes, nullptr,
                            nullptr);
      }
    }
    done += count;
  }
}

bool utf8ToAnsiExactly(std::string_view utf8, std::string& out) {
  out.clear();
  if (utf8.empty()) {
    return true;
  }
  if (utf8.size() > INT_MAX) {
    return false;
  }
  const int length = static_cast<int>(utf8.size());
  const int wideLength =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, nullptr, 0);
  if (wideLength <= 0) {
    return false;
  }
  std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, wide.data(), wideLength);
  BOOL usedDefault = FALSE;
  const int needed = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength,
                                         nullptr, 0, nullptr, &usedDefault);
  if (needed <= 0 || usedDefault) {
    return false;
  }
  out.resize(static_cast<std::size_t>(needed));
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, out.data(), needed,
                      nullptr, &usedDefault);
  return !usedDefault;
}
