// Text in the ANSI code page, the single-byte form in which the profile
// reader hands out every value, and UTF-16, the form in which the platform
// reads a UTF-16 profile file: the two conversions between them, as Windows
// makes them.
//
// Windows builds convert through the system's ANSI code page, as the
// platform's own profile reader does (ansi_text_windows.cc). Builds for
// systems without one take Windows-1252 (ansi_text_posix.cc): each byte is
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
