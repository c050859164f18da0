// Text in the ANSI code page: the single-byte form in which the profile
// reader hands out every value and the game shows every text. Its three
// conversions, as Windows makes them: from UTF-16 (the form in which the
// platform reads a UTF-16 profile file), to UTF-8 (what a program of the
// platform shows), and from UTF-8 exactly (for tools that mend a file
// written in UTF-8 so that the game shows what was meant).
//
// Windows builds convert through the system's ANSI code page, as the
// platform's own profile reader does (code_page_windows.cc). Builds for
// systems without one take Windows-1252 (code_page_posix.cc): each byte is
// the character windows_1252.h gives it, and a character goes back to its
// byte, or else to the look-alike in a table generated from Windows' own
// answers (cp1252_best_fit.inc).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Converts `units` to the ANSI code page as Windows converts UTF-16 text
// (WideCharToMultiByte with no flags): a character the code page lacks
// becomes its best-fit look-alike where Windows has one (U+0100 gives "A",
// U+3000 a space) and "?" otherwise, a surrogate pair "??" (one per unit), a
// lone surrogate "?". Writes the first `outSize` bytes of the result to
// `out` (no NUL) and returns how many it wrote.
std::size_t utf16ToAnsi(std::u16string_view units, char* out, std::size_t outSize);

// As above, the whole result replacing `out`.
void utf16ToAnsi(std::u16string_view units, std::string& out);

// Appends `ansi`, text in the ANSI code page, to `out` in UTF-8, each byte
// (or double byte) the character the code page gives it, as Windows converts
// it (MultiByteToWideChar with no flags). Every byte gives a character: the
// five bytes that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) give the control characters of their own value, U+0081 to U+009D,
// as Windows gives them, so that no two texts become one.
void appendAnsiAsUtf8(std::string_view ansi, std::string& out);

// `utf8` in the ANSI code page, in `out`, when every character of it has a
// byte (or, in a multi-byte code page, bytes) of its own there: no
// look-alike and no "?" stands in for any. False otherwise, and for text
// that is not valid UTF-8.
bool utf8ToAnsiExactly(std::string_view utf8, std::string& out);
