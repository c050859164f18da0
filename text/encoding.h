// How a text file's bytes are encoded, as told by the mark it starts with:
// the one place a file's mark is told. Windows' profile reader and editors
// such as Notepad tell a file so.
#pragma once

#include <cstddef>
#include <string_view>

enum class TextEncoding {
  kSingleByte,  // no mark: single-byte text, its bytes as they stand
  kUtf8Mark,    // single-byte text after a UTF-8 mark (EF BB BF)
  kUtf16Le,     // UTF-16 little-endian after its mark (FF FE)
};

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
// The mark of UTF-16 big-endian text ("Unicode big endian" in Notepad),
// which Windows' profile reader does not know: such a file is single-byte
// text to it.
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

// The encoding of a file of `bytes`, by its mark.
constexpr TextEncoding textEncodingOf(std::string_view bytes) {
  if (bytes.substr(0, kUtf16LeMark.size()) == kUtf16LeMark) {
    return TextEncoding::kUtf16Le;
  }
  return bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark ? TextEncoding::kUtf8Mark
                                                        : TextEncoding::kSingleByte;
}

// The length of the mark that a file of `encoding` starts with.
constexpr std::size_t markSize(TextEncoding encoding) {
  return encoding == TextEncoding::kUtf16Le    ? kUtf16LeMark.size()
         : encoding == TextEncoding::kUtf8Mark ? kUtf8Mark.size()
                                               : 0;
}
