// The system's ANSI code page to UTF-8, by the platform's own conversions,
// as the game's texts show on the system.
#include <algorithm>
#include <string>

#include "platform/ansi_to_utf8.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX  // the C++ headers may have set it already
#endif
#include <windows.h>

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
