#include "baitcheck/shown_text.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>

#include "text/code_page.h"
#include "text/utf8.h"

namespace {

// The valid UTF-8 character at the start of `text` (not empty): length 0
// where none starts, a surrogate's bytes included.
Utf8Character firstCharacter(std::string_view text) {
  const Utf8Character character = firstUtf8Character(text);
  return isSurrogate(character.code) ? Utf8Character{} : character;
}

// `text` as its author most likely wrote it, in UTF-8.
std::string writtenText(std::string_view text) {
  return isValidUtf8(text) ? std::string(text) : gameText(text);
}

bool isControl(std::uint32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

// The characters with a name of their own in a finding: the control
// characters a line may hold, and the blanks and format characters that
// editors show as nothing or as a plain space (pasted from web pages and
// word processors).
struct NamedCharacter {
  std::uint32_t code;
  const char* name;
};

constexpr NamedCharacter kNamed[] = {
    {0x0000, "NUL"},
    {0x0009, "TAB"},
    {0x000A, "LF"},
    {0x000D, "CR"},
    {0x00A0, "no-break space"},
    {0x00AD, "soft hyphen"},
    {0x034F, "combining grapheme joiner"},
    {0x061C, "arabic letter mark"},
    {0x115F, "hangul choseong filler"},
    {0x1160, "hangul jungseong filler"},
    {0x1680, "ogham space mark"},
    {0x180E, "mongolian vowel separator"},
    {0x2000, "en quad"},
    {0x2001, "em quad"},
    {0x2002, "en space"},
    {0x2003, "em space"},
    {0x2004, "three-per-em space"},
    {0x2005, "four-per-em space"},
    {0x2006, "six-per-em space"},
    {0x2007, "figure space"},
    {0x2008, "punctuation space"},
    {0x2009, "thin space"},
    {0x200A, "hair space"},
    {0x200B, "zero width space"},
    {0x200C, "zero width non-joiner"},
    {0x200D, "zero width joiner"},
    {0x200E, "left-to-right mark"},
    {0x200F, "right-to-left mark"},
    {0x2028, "line separator"},
    {0x2029, "paragraph separator"},
    {0x202A, "left-to-right embedding"},
    {0x202B, "right-to-left embedding"},
    {0x202C, "pop directional formatting"},
    {0x202D, "left-to-right override"},
    {0x202E, "right-to-left override"},
    {0x202F, "narrow no-break space"},
    {0x205F, "medium mathematical space"},
    {0x2060, "word joiner"},
    {0x2061, "function application"},
    {0x2062, "invisible times"},
    {0x2063, "invisible separator"},
    {0x2064, "invisible plus"},
    {0x2066, "left-to-right isolate"},
    {0x2067, "right-to-left isolate"},
    {0x2068, "first strong isolate"},
    {0x2069, "pop directional isolate"},
    {0x2800, "braille pattern blank"},
    {0x3000, "ideographic space"},
    {0x3164, "hangul filler"},
    {0xFEFF, "byte order mark"},
    {0xFFA0, "halfwidth hangul filler"},
};

static_assert(std::is_sorted(std::begin(kNamed), std::end(kNamed),
                             [](const NamedCharacter& a, const NamedCharacter& b) {
                               return a.code < b.code;
                             }),
              "the names are searched by halves");

// The ranges of the other characters that show nothing, or nothing of
// their own, shown by code alone.
struct Range {
  std::uint32_t first;
  std::uint32_t last;
};

constexpr Range kUnseen[] = {
    {0x17B4, 0x17B5},    // Khmer inherent vowels
    {0x180B, 0x180F},    // Mongolian variation selectors
    {0x2065, 0x2065},    // among the invisible operators, unassigned
    {0x206A, 0x206F},    // deprecated format characters
    {0xE000, 0xF8FF},    // private use
    {0xFDD0, 0xFDEF},    // noncharacters
    {0xFE00, 0xFE0F},    // variation selectors
    {0xFFF0, 0xFFFB},    // interlinear annotation, unassigned specials
    {0x1BCA0, 0x1BCA3},  // shorthand format controls
    {0x1D173, 0x1D17A},  // musical format controls
    {0xE0000, 0xE0FFF},  // tags, variation selectors supplement
    {0xF0000, 0x10FFFF}  // private use planes
};

const char* nameOf(std::uint32_t code) {
  const NamedCharacter* found = std::lower_bound(
      std::begin(kNamed), std::end(kNamed), code,
      [](const NamedCharacter& entry, std::uint32_t wanted) { return entry.code < wanted; });
  if (found == std::end(kNamed) || found->code != code) {
    return nullptr;
  }
  return found->name;
}

bool isUnseen(std::uint32_t code) {
  if (isControl(code) || (code & 0xFFFE) == 0xFFFE) {  // controls; the last two of each plane
    return true;
  }
  for (const Range& range : kUnseen) {
    if (code >= range.first && code <= range.last) {
      return true;
    }
  }
  return nameOf(code) != nullptr;
}

void appendCode(std::uint32_t code, std::string& out) {
  char digits[8];
  const auto result = std::to_chars(digits, digits + sizeof digits, code, 16);
  out.append("<U+");
  for (auto length = result.ptr - digits; length < 4; ++length) {
    out.push_back('0');
  }
  for (const char* digit = digits; digit != result.ptr; ++digit) {
    out.push_back(*digit >= 'a' ? static_cast<char>(*digit - 'a' + 'A') : *digit);
  }
}

// True when `rest` would read as a name in angle brackets after a "<".
bool readsAsName(std::string_view rest) {
  for (const std::string_view name : {"TAB>", "LF>", "CR>", "NUL>", "U+"}) {
    if (rest.substr(0, name.size()) == name) {
      return true;
    }
  }
  return false;
}

// Appends the character `code` of `text`, followed by `rest`, as a finding
// shows it.
void appendShown(std::uint32_t code, std::string_view character, std::string_view rest,
                 std::string& out) {
  if (code == '<' && readsAsName(rest)) {
    appendCode(code, out);
    out.push_back('>');
  } else if (!isUnseen(code)) {
    out.append(character);
  } else if (const char* name = nameOf(code); name != nullptr && isControl(code)) {
    out.append("<").append(name).append(">");
  } else {
    appendCode(code, out);
    if (name != nullptr) {
      out.append(" ").append(name);
    }
    out.push_back('>');
  }
}

std::string realText(float value) {
  char digits[32];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  return std::string(digits, result.ptr);
}

}  // namespace

std::string shownText(std::string_view text) {
  // Only the start is shown, so only the start is read: in the code page
  // each byte gives at least one byte; in UTF-8 a character across the cut
  // is cut off whole, and a "<" before the cut looks ahead three bytes.
  const std::string written = isValidUtf8(text) ? std::string(text.substr(0, kQuotedBytes + 4))
                                                : gameText(text.substr(0, kQuotedBytes + 1));
  std::string_view rest = written;
  std::string out;
  std::size_t shown = 0;
  while (!rest.empty()) {
    // Plain visible ASCII, most of what is quoted, shows as it is.
    if (const char c = rest.front(); c >= ' ' && c < '\x7F' && c != '<') {
      if (shown == kQuotedBytes) {
        break;
      }
      out.push_back(c);
      ++shown;
      rest.remove_prefix(1);
      continue;
    }
    const Utf8Character character = firstCharacter(rest);
    if (character.length == 0 || shown + character.length > kQuotedBytes) {
      break;  // a character cut by the reach lies beyond the cut too
    }
    shown += character.length;
    appendShown(character.code, rest.substr(0, character.length), rest.substr(character.length),
                out);
    rest.remove_prefix(character.length);
  }
  // Both readings hold more than kQuotedBytes bytes when the text goes on
  // past what was read.
  if (!rest.empty()) {
    out.append("...");
  }
  return out;
}

// (Appended, not added: GCC 12 wrongly warns of overlapping copies in
// "\"" + text.)
std::string quotedText(std::string_view text) {
  std::string out = "\"";
  out.append(shownText(text)).push_back('"');
  return out;
}

std::string cellText(const BaitFieldValue& value) {
  switch (value.kind) {
    case BaitKeyKind::kText:
    case BaitKeyKind::kRef:
      return gameText(value.text);
    case BaitKeyKind::kReal:
    case BaitKeyKind::kIntegerAsReal:
      return realText(value.real);
    default:
      return std::to_string(value.integer);
  }
}

std::string shownValue(const BaitFieldValue& value) {
  if (value.kind == BaitKeyKind::kText || value.kind == BaitKeyKind::kRef) {
    return quotedText(value.text);
  }
  return cellText(value);
}

bool isValidUtf8(std::string_view text) {
  while (!text.empty()) {
    const std::size_t length = firstCharacter(text).length;
    if (length == 0) {
      return false;
    }
    text.remove_prefix(length);
  }
  return true;
}

bool isUtf8BeyondAscii(std::string_view text) {
  const bool beyondAscii = std::any_of(
      text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  return beyondAscii && isValidUtf8(text);
}

std::string gameText(std::string_view text) {
  std::string out;
  appendAnsiAsUtf8(text, out);
  return out;
}

std::string pathText(std::string_view shownPath) {
  if (std::all_of(shownPath.begin(), shownPath.end(),
                  [](char c) { return c >= ' ' && c < '\x7F'; })) {
    return std::string(shownPath);
  }
  const std::string written = writtenText(shownPath);
  std::string out;
  out.reserve(written.size());
  for (std::string_view rest = written; !rest.empty();) {
    const Utf8Character character = firstCharacter(rest);
    const std::size_t length = std::max<std::size_t>(character.length, 1);
    if (character.length == 0 || isControl(character.code)) {
      out.push_back('?');
    } else {
      out.append(rest.substr(0, length));
    }
    rest.remove_prefix(length);
  }
  return out;
}
