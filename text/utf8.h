// UTF-8, one character at a time: the one encoder and the one decoder that
// the readers of UTF-16 files, the line editor of baitcheck and the shown
// texts share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Whether `code` is a surrogate (U+D800 to U+DFFF), which valid UTF-8 never
// holds, but a lone surrogate of a UTF-16 file kept as its three bytes does.
constexpr bool isSurrogate(std::uint32_t code) { return code >= 0xD800 && code <= 0xDFFF; }

// Appends `code` (at most U+10FFFF) to `out` in UTF-8: one to four bytes. A
// surrogate is written as the three bytes its number would have.
inline void appendUtf8(std::uint32_t code, std::string& out) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// One character of UTF-8: its code and its length in bytes.
struct Utf8Character {
  std::uint32_t code = 0;
  std::size_t length = 0;  // 0: no character starts here
};

// The character at the start of `text` (not empty): a lead byte and its
// continuation bytes, in the shortest form, at most U+10FFFF. A surrogate's
// three bytes decode as any other character: a caller that takes valid
// UTF-8 only turns them down itself (isSurrogate).
inline Utf8Character firstUtf8Character(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  std::uint32_t code = 0;
  if (lead < 0x80) {
    return {lead, 1};
  }
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1FU;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0FU;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07U;
  } else {
    return {};
  }
  if (text.size() < length) {
    return {};
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0U) != 0x80) {
      return {};
    }
    code = (code << 6) | (byte & 0x3FU);
  }
  constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length] || code > 0x10FFFF) {
    return {};
  }
  return {code, length};
}
