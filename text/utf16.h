// UTF-16 little-endian, to UTF-8 and back: the one codec that the reader of
// UTF-16 profile files and the line editor share.
//
// One rule for a lone surrogate (a high one without its low one, or a low
// one alone, as a damaged file or a careless tool leaves): it is kept, as
// the three bytes its number would have in UTF-8 (text/utf8.h). That is not
// valid UTF-8, but it loses nothing: the platform's own profile reader
// takes such a unit as a character of its own, matching only itself, and
// the reader must find names and values where the platform finds them.
// Replacing it with U+FFFD would make two different files one text. A
// caller that writes text back (the line editor) learns of it from the
// result, and writes such a line back as it stands.
#pragma once

#include <string>
#include <string_view>

// Replaces `out` with `utf16le`, UTF-16 little-endian text (its mark already
// removed), in UTF-8: a surrogate pair as its character's four bytes, a
// lone surrogate as above, an odd last byte dropped. False when it held a
// lone surrogate.
bool utf16LeToUtf8(std::string_view utf16le, std::string& out);

// Replaces `out` with `utf8` as UTF-16 little-endian, without a mark; false
// when `utf8` is not valid UTF-8 (a lone surrogate's three bytes included).
bool utf8ToUtf16Le(std::string_view utf8, std::string& out);
