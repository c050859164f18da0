/*
 * Converts UTF-16LE bytes to UTF-8 and back with the shared one-character encoder and decoder.
 * Decoding joins surrogate pairs, keeps a lone surrogate as its three bytes and reports it.
 * Encoding refuses anything that is not valid UTF-8, surrogate codes included, so only whole text
 * is written back.
 */
#include "text/utf16.h"

#include <cstdint>

#include "text/utf8.h"

namespace {

bool isHighSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void appendUnit(std::uint32_t unit, std::string& out) {
  out.push_back(static_cast<char>(unit & 0xFF));
  out.push_back(static_cast<char>(unit >> 8));
}

}  // namespace

bool utf16LeToUtf8(std::string_view utf16le, std::string& out) {
  out.clear();
  // Integer division drops an odd last byte.
  const std::size_t units = utf16le.size() / 2;
  // Most files hold text of the basic plane below U+0800, at most two bytes
  // a unit.
  out.reserve(utf16le.size());
  const auto unitAt = [utf16le](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(utf16le[2 * i]) |
                                      static_cast<unsigned char>(utf16le[2 * i + 1]) << 8);
  };
  bool whole = true;
  for (std::size_t i = 0; i < units; ++i) {
    const std::uint32_t unit = unitAt(i);
    // A pair needs a following low unit. For example, D800 DC00 gives 0x10000 + (0 << 10) + 0 =
    // U+10000.
    if (isHighSurrogate(unit) && i + 1 < units && isLowSurrogate(unitAt(i + 1))) {
      appendUtf8(0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00), out);
      ++i;
    } else {
      // A lone surrogate is written as its own three bytes, and the whole result becomes false.
      whole = whole && !isSurrogate(unit);
      appendUtf8(unit, out);
    }
  }
  return whole;
}

bool utf8ToUtf16Le(std::string_view utf8, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < utf8.size();) {
    const Utf8Character character = firstUtf8Character(utf8.substr(i));
    const std::uint32_t c = character.code;
    // firstUtf8Character decodes a surrogate's three bytes like any other character, so they are
    // turned down here.
    if (character.length == 0 || isSurrogate(c)) {
      return false;
    }
    if (c >= 0x10000) {
      // For example, U+10000 gives 0xD800 followed by 0xDC00, each written low byte first.
      appendUnit(0xD800 + ((c - 0x10000) >> 10), out);
      appendUnit(0xDC00 + ((c - 0x10000) & 0x3FF), out);
    } else {
      appendUnit(c, out);
    }
    i += character.length;
  }
  return true;
}
