#include "baitcheck/meant_key.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "text/ascii_case.h"
#include "text/utf8.h"
#include "text/windows_1252.h"

namespace {

// Letters of other scripts that look like a Latin letter, and full-width
// Latin letters, as the Latin letter in lower case.
struct LookAlike {
  std::uint32_t code;
  char latin;
};
constexpr LookAlike kLookAlikes[] = {
    // Cyrillic
    {0x0405, 's'},
    {0x0406, 'i'},
    {0x0408, 'j'},
    {0x0410, 'a'},
    {0x0412, 'b'},
    {0x0415, 'e'},
    {0x041A, 'k'},
    {0x041C, 'm'},
    {0x041D, 'h'},
    {0x041E, 'o'},
    {0x0420, 'p'},
    {0x0421, 'c'},
    {0x0422, 't'},
    {0x0423, 'y'},
    {0x0425, 'x'},
    {0x0430, 'a'},
    {0x0435, 'e'},
    {0x043E, 'o'},
    {0x0440, 'p'},
    {0x0441, 'c'},
    {0x0443, 'y'},
    {0x0445, 'x'},
    {0x0455, 's'},
    {0x0456, 'i'},
    {0x0458, 'j'},
    {0x04BB, 'h'},
    {0x0501, 'd'},
    {0x051B, 'q'},
    {0x051D, 'w'},
    // Greek
    {0x0391, 'a'},
    {0x0392, 'b'},
    {0x0395, 'e'},
    {0x0396, 'z'},
    {0x0397, 'h'},
    {0x0399, 'i'},
    {0x039A, 'k'},
    {0x039C, 'm'},
    {0x039D, 'n'},
    {0x039F, 'o'},
    {0x03A1, 'p'},
    {0x03A4, 't'},
    {0x03A5, 'y'},
    {0x03A7, 'x'},
    {0x03B1, 'a'},
    {0x03B9, 'i'},
    {0x03BA, 'k'},
    {0x03BD, 'v'},
    {0x03BF, 'o'},
    {0x03C1, 'p'},
    {0x03C4, 't'},
    {0x03C5, 'u'},
    // Turkish: the dotted capital I and the dotless small i of its keyboards
    {0x0130, 'i'},
    {0x0131, 'i'},
};

// Blanks, invisible characters and punctuation beyond ASCII, which a name
// holds by a slip of the editor or of copying, never as part of a key.
bool passesUnseen(std::uint32_t code) {
  return (code >= 0x00A0 && code <= 0x00BF) ||  // no-break space, soft hyphen, « », ¿, ...
         code == 0x00D7 || code == 0x00F7 ||    // × ÷
         code == 0x034F || code == 0x180E ||    // combining grapheme joiner, Mongolian space
         (code >= 0x2000 && code <= 0x206F) ||  // spaces, zero widths, dashes, quotes, marks
         (code >= 0x3000 && code <= 0x303F) ||  // ideographic space and punctuation
         code == 0xFEFF ||                      // a byte order mark
         (code >= 0xFF01 && code <= 0xFF0F) || (code >= 0xFF1A && code <= 0xFF20) ||
         (code >= 0xFF3B && code <= 0xFF40) || (code >= 0xFF5B && code <= 0xFF65);
}

// The character as it counts in a name: an ASCII letter or look-alike in
// lower case, 0 for a character that does not count, any other as itself.
std::uint32_t counted(std::uint32_t code) {
  if (code < 0x80) {
    const char c = static_cast<char>(code);
    const bool letterOrDigit =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    return letterOrDigit ? foldToLower(c) : 0;
  }
  if (code >= 0xFF21 && code <= 0xFF3A) {
    return 'a' + (code - 0xFF21);
  }
  if (code >= 0xFF41 && code <= 0xFF5A) {
    return 'a' + (code - 0xFF41);
  }
  for (const LookAlike& lookAlike : kLookAlikes) {
    if (lookAlike.code == code) {
      return static_cast<unsigned char>(lookAlike.latin);
    }
  }
  return passesUnseen(code) ? 0 : code;
}

// The characters of `name` that count, as counted() gives them.
std::u32string countedCharacters(std::string_view name) {
  std::u32string out;
  while (!name.empty()) {
    const Utf8Character character = firstUtf8Character(name);
    const bool utf8 = character.length > 0 && !isSurrogate(character.code);
    const std::uint32_t code =
        utf8 ? character.code : windows1252Character(static_cast<unsigned char>(name.front()));
    name.remove_prefix(utf8 ? character.length : 1);
    if (const std::uint32_t kept = counted(code); kept != 0) {
      out.push_back(kept);
    }
  }
  return out;
}

// Keys are short: a row of the table below for one fits on the stack.
constexpr std::size_t kLongestKey = 15;

// The slips (a character added, dropped or changed, or two side by side
// swapped) that turn `a` into `b`, a key; above `limit` given as limit + 1.
// Only the cells within `limit` of the table's diagonal can stay within
// `limit`, so only those are worked out: every name a file holds that is no
// key is held against all 38.
std::size_t slipsBetween(const std::u32string& a, const std::u32string& b, std::size_t limit) {
  const std::size_t m = a.size();
  const std::size_t n = b.size();
  if (std::max(m, n) - std::min(m, n) > limit || n > kLongestKey || limit >= 255) {
    return limit + 1;
  }
  const auto cap = static_cast<std::uint8_t>(limit + 1);
  // Three rows of the table, two back for a swap; cells past `limit` hold
  // `cap`.
  using Row = std::array<std::uint8_t, kLongestKey + 1>;
  Row before{};
  Row last{};
  Row row{};
  before.fill(cap);
  for (std::size_t j = 0; j < last.size(); ++j) {
    last[j] = static_cast<std::uint8_t>(std::min<std::size_t>(j, cap));
  }
  for (std::size_t i = 1; i <= m; ++i) {
    row.fill(cap);
    row[0] = static_cast<std::uint8_t>(std::min<std::size_t>(i, cap));
    std::uint8_t best = row[0];
    const std::size_t low = i > limit ? i - limit : 1;
    const std::size_t high = std::min(n, i + limit);
    for (std::size_t j = low; j <= high; ++j) {
      std::uint8_t cell = std::min<std::uint8_t>(
          {static_cast<std::uint8_t>(last[j] + 1), static_cast<std::uint8_t>(row[j - 1] + 1),
           static_cast<std::uint8_t>(last[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1))});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        cell = std::min<std::uint8_t>(cell, static_cast<std::uint8_t>(before[j - 2] + 1));
      }
      row[j] = std::min(cell, cap);
      best = std::min(best, row[j]);
    }
    if (best > limit) {
      return limit + 1;
    }
    std::swap(before, last);
    std::swap(last, row);
  }
  return std::min<std::size_t>(last[n], cap);
}

}  // namespace

MeantKey meantKey(std::string_view name, std::string_view readSection) {
  // The keys as they count, made once: every file with an unknown key asks.
  static const std::array<std::u32string, kBaitKeyCount> kKeys = [] {
    std::array<std::u32string, kBaitKeyCount> keys;
    for (std::size_t i = 0; i < kBaitKeyCount; ++i) {
      keys[i] = countedCharacters(kBaitKeys[i].key);
    }
    return keys;
  }();
  const std::u32string typed = countedCharacters(name);
  MeantKey meant;
  std::size_t atBest = 0;
  for (const BaitKey& row : kBaitKeys) {
    const std::size_t slips =
        slipsBetween(typed, kKeys[static_cast<std::size_t>(&row - kBaitKeys.data())], kMaxSlips);
    if (slips > kMaxSlips || (meant.row != nullptr && slips > meant.slips)) {
      continue;
    }
    const bool readHere = equalsIgnoringAsciiCase(row.section, readSection);
    if (meant.row == nullptr || slips < meant.slips) {
      meant = MeantKey{&row, slips, false};
      atBest = 1;
      continue;
    }
    ++atBest;
    if (readHere && !equalsIgnoringAsciiCase(meant.row->section, readSection)) {
      meant.row = &row;
    }
  }
  meant.alone = atBest == 1;
  return meant;
}
