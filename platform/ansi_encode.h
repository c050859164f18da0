// Text into the ANSI code page, for tools that mend a file written in UTF-8
// so that the game, which reads single-byte text, shows what was meant.
#pragma once

#include <string>
#include <string_view>

// `utf8` in the ANSI code page, in `out`, when every character of it has a
// byte (or, in a multi-byte code page, bytes) of its own there: no
// look-alike and no "?" stands in for any. False otherwise, and for text
// that is not valid UTF-8. The code page is that of ansi_text.h: the
// system's own on Windows, Windows-1252 on systems without one.
bool utf8ToAnsiExactly(std::string_view utf8, std::string& out);
