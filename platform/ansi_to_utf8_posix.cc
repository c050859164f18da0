// Windows-1252 to UTF-8 for systems without an ANSI code page.
#include <cstdint>

#include "platform/ansi_to_utf8.h"
#include "platform/windows_1252.h"

void appendAnsiAsUtf8(std::string_view ansi, std::string& out) {
  out.reserve(out.size() + ansi.size());
  for (const char c : ansi) {
    // Windows-1252 lies in the basic plane: one to three bytes of UTF-8.
    const std::uint16_t code = windows1252Character(static_cast<unsigned char>(c));
    if (code < 0x80) {
      out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (code >> 6)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (code >> 12)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
}
