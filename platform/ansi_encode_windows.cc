// UTF-8 to the system's ANSI code page, as Windows converts it, refusing
// look-alikes.
#include <climits>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "platform/ansi_encode.h"

// Converts in two hops, UTF-8 to UTF-16 and UTF-16 to the ANSI code page, each sized by a first
// call with no buffer; invalid UTF-8 or a character the code page lacks gives false.
bool utf8ToAnsiExactly(std::string_view utf8, std::string& out) {
  out.clear();
  if (utf8.empty()) {
    return true;
  }
  // The platform calls take an int length, so longer input is refused rather than cut short.
  if (utf8.size() > INT_MAX) {
    return false;
  }
  const int length = static_cast<int>(utf8.size());
  const int wideLength =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, nullptr, 0);
  if (wideLength <= 0) {
    return false;
  }
  std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, wide.data(), wideLength);
  BOOL usedDefault = FALSE;
  // WC_NO_BEST_FIT_CHARS keeps a look-alike from being put in; a character with no exact byte sets
  // usedDefault instead, which refuses the text.
  const int needed = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength,
                                         nullptr, 0, nullptr, &usedDefault);
  if (needed <= 0 || usedDefault) {
    return false;
  }
  out.resize(static_cast<std::size_t>(needed));
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, out.data(), needed,
                      nullptr, &usedDefault);
  return !usedDefault;
}
