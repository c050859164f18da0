// UTF-16 profile files, read as the platform reads them: in their own text.
//
// The platform finds lines, sections, keys, "=", blanks, comments, quotes
// and NULs in the UTF-16 text, compares names there, and converts only the
// value it returns to the ANSI code page. The reader does the same by
// reading a UTF-16 file's text transcoded, losslessly, to UTF-8
// (utf16LeToUtf8), with the line rules of every other file (profile_line.h)
// and the same name comparison (profile_names.h): every ASCII character
// keeps its own byte, and every other character becomes bytes above 0x7F,
// which are never a line end, a blank, "[", "]", "=", ";", a quote or a NUL,
// and which ASCII case folding leaves alone. As measured against the
// platform's own reader, that is exactly how it reads such a file:
//
//  - Lines end at CR and LF only; U+0085, U+2028 and U+2029 are ordinary
//    characters.
//  - The blanks are those of any other file: space, tab, vertical tab, form
//    feed and Ctrl-Z. U+00A0, U+1680, U+2000 to U+200B, U+202F, U+205F,
//    U+3000 and U+FEFF are not (`Type=\u30007\u3000` gives " 7 ").
//  - A look-alike of "=", "[", "]", ";" or a quote (U+FF1D, U+FF3B, U+FF3D,
//    U+FF1B, U+201C, U+FF02, ...) is an ordinary character: `Type\uFF1D5` is
//    a key of that name, with no value.
//  - Names are compared in Unicode, without regard to the case of ASCII
//    letters only: "é" is not "É", the Kelvin sign is not "k", U+0130 and
//    U+0131 are not "i", fullwidth letters are not letters, and "\u0108olor"
//    is not "Color". A request, in the ANSI code page, is converted to
//    Unicode first, as the platform converts it (ansiToUtf8).
//  - A value is cut to its first 255 UTF-16 units, after its quotes are
//    removed (a surrogate pair cut in two leaves its first unit, "?"), and
//    only then converted to the ANSI code page (code_page.h). A default
//    takes the same way, from the ANSI code page and back.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/utf16.h"  // utf16LeToUtf8, which makes the text read

// `ansi`, text in the ANSI code page (a requested section or key name, a
// default), in the form of a text made by utf16LeToUtf8, with whose names it
// is then compared: converted as the platform converts it
// (appendAnsiAsUtf8, text/code_page.h). Text of ASCII bytes only, which every code
// page gives as it is, is returned as it is, without memory of its own; any
// other is converted into `storage`, and the view returned lies there.
std::string_view ansiToUtf8(std::string_view ansi, std::string& storage);

// The answer to a request from a UTF-16 file, as the platform gives it:
// `value`, text made by utf16LeToUtf8 (a value found, quotes removed), cut to
// its first `maxUnits` UTF-16 units and to `outSize` - 1 units, then
// converted to the ANSI code page, of which at most `outSize` - 1 bytes are
// copied into `out` with a terminating NUL. Returns the number of bytes
// copied. `outSize` must be at least 1. Allocates nothing. Bytes that are
// not UTF-8 as utf16LeToUtf8 writes it (never in a value of such a text) give
// U+FFFD each.
std::size_t utf16ValueToAnsi(std::string_view value, std::size_t maxUnits, char* out,
                             std::size_t outSize);

// As utf16ValueToAnsi, for a default, which is text in the ANSI code page:
// converted to UTF-16 (ansiToUtf8), cut, and converted back. Allocates only
// for a default beyond ASCII; in Windows-1252 the round trip gives every
// byte back.
std::size_t utf16DefaultToAnsi(std::string_view defaultText, std::size_t maxUnits, char* out,
                               std::size_t outSize);

// Replaces `out` with `text`, made by utf16LeToUtf8, converted whole to the
// ANSI code page: what the platform would return for it without the cut.
void utf16TextToAnsi(std::string_view text, std::string& out);
