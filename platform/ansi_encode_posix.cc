// UTF-8 to Windows-1252 for systems without an ANSI code page.
#include <cstdint>

#include "platform/ansi_encode.h"
#include "text/line_editor.h"
#include "text/windows_1252.h"

namespace {

// The Windows-1252 byte of `character`; false when it has none.
bool toCp1252(std::uint16_t character, char& byte) {
  for (unsigned value = 0; value < 0x100; ++value) {
    if (windows1252Character(static_cast<unsigned char>(value)) == character) {
      byte = static_cast<char>(value);
      return true;
    }
  }
  return false;
}

}  // namespace

bool utf8ToAnsiExactly(std::string_view utf8, std::string& out) {
  std::string utf16;
  if (!utf8ToUtf16Le(utf8, utf16)) {
    return false;
  }
  out.clear();
  for (std::size_t i = 0; i + 1 < utf16.size(); i += 2) {
    const auto unit = static_cast<std::uint16_t>(static_cast<unsigned char>(utf16[i]) |
                                                 static_cast<unsigned char>(utf16[i + 1]) << 8);
    char byte = 0;
    if (!toCp1252(unit, byte)) {
      return false;  // a surrogate included: nothing beyond the basic plane is there
    }
    out.push_back(byte);
  }
  return true;
}
