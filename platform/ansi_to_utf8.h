// Text in the ANSI code page read back into Unicode: what a program of the
// platform shows for the single-byte text the profile reader hands out.
#pragma once

#include <string>
#include <string_view>

// Appends `ansi`, text in the ANSI code page, to `out` in UTF-8, each byte
// (or double byte) the character the code page gives it, as Windows converts
// it (MultiByteToWideChar with no flags). Every byte gives a character: the
// five bytes that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) give the control characters of their own value, U+0081 to U+009D,
// as Windows gives them, so that no two texts become one.
// Windows builds take the system's ANSI code page, as the game shows its
// texts (ansi_to_utf8_windows.cc); builds for systems without one take
// Windows-1252 (ansi_to_utf8_posix.cc).
void appendAnsiAsUtf8(std::string_view ansi, std::string& out);
