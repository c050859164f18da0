// Windows-1252 to UTF-8 for systems without an ANSI code page.
#include <cstdint>

#include "platform/ansi_to_utf8.h"
#include "text/utf8.h"
#include "text/windows_1252.h"

void appendAnsiAsUtf8(std::string_view ansi, std::string& out) {
  out.reserve(out.size() + ansi.size());
  for (const char c : ansi) {
    appendUtf8(windows1252Character(static_cast<unsigned char>(c)), out);
  }
}
