#include "tests/conformance/random_profiles.h"

#include <iterator>
#include <string_view>

#include "catalogue/bait_keys.h"
#include "tests/conformance/random_numbers.h"
#include "text/windows_1252.h"

namespace conformance {

const std::vector<ProfileRequest>& toolRequests() {
  // The loader's key table, in its order.
  static const std::vector<ProfileRequest> requests = [] {
    std::vector<ProfileRequest> rows;
    rows.reserve(kBaitKeys.size());
    for (const BaitKey& row : kBaitKeys) {
      rows.push_back({row.section, row.key, row.defaultText});
    }
    return rows;
  }();
  return requests;
}

namespace {

// A file is drawn as a list of units: a value below 0x100 is a byte of
// single-byte text (in a UTF-16 file, the character that byte stands for in
// Windows-1252), and kRawUnit + u is the UTF-16 unit u itself, which only a
// UTF-16 file holds.
constexpr std::uint32_t kRawUnit = 0x10000;
using Units = std::vector<std::uint32_t>;

constexpr std::string_view kBlanks = " \t\v\f\x1A";
constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kNamePunctuation = "_-.#!$%&()*+,/:<>?@^`{|}~'\"";
constexpr std::string_view kValuePunctuation = "_-.#!$%&()*+,/:<>?@^`{|}~=;[]\\";
const char* const kLineEnds[] = {"\n", "\r\n", "\r", "\r\r\n", "\n\n", "\r\n\r\n", "\n\r", "\r\r"};

// Characters outside Windows-1252 for values of UTF-16 files: look-alikes
// of letters, of blanks, quotes, "=" and brackets, and characters with none.
constexpr std::uint16_t kForeignCharacters[] = {
    0x0100, 0x0141, 0x015B, 0x0108, 0x01CD, 0x0394, 0x03A9, 0x03C0, 0x0410, 0x05D0,
    0x2002, 0x3000, 0x2007, 0x200B, 0x2028, 0xFEFF, 0xFF02, 0xFF07, 0xFF1D, 0xFF3B,
    0xFF3D, 0xFF1B, 0x2212, 0x221E, 0x2264, 0x2550, 0x4E2D, 0x9BC9, 0xAC00, 0xFFFD,
    0x0080, 0x0085, 0x009F, 0x00AD, 0x1E00, 0x20A4, 0x2122, 0x301A, 0xE000, 0xFFFF};

// Characters outside ASCII that look like an ASCII letter, "=", "[", "]",
// ";", a quote, a blank or a line end (many become it in Windows-1252), for
// names, values and structural places of UTF-16 files. The platform takes
// none of them for what it looks like.
struct LookAlike {
  std::uint16_t character;
  char looksLike;
};
constexpr LookAlike kLookAlikes[] = {
    {0x0100, 'A'},  {0x0101, 'a'}, {0x01CD, 'A'}, {0xFF21, 'A'}, {0xFF41, 'a'},  {0x0108, 'C'},
    {0x0109, 'c'},  {0x0435, 'e'}, {0x0130, 'I'}, {0x0131, 'i'}, {0x212A, 'K'},  {0x0141, 'L'},
    {0x015B, 's'},  {0x0422, 'T'}, {0xFF34, 'T'}, {0xFF54, 't'}, {0x1EF3, 'y'},  {0xFF1D, '='},
    {0x2550, '='},  {0xFF3B, '['}, {0x301A, '['}, {0xFF3D, ']'}, {0x301B, ']'},  {0xFF1B, ';'},
    {0x037E, ';'},  {0xFF02, '"'}, {0x201C, '"'}, {0x201D, '"'}, {0x2018, '\''}, {0x2019, '\''},
    {0xFF07, '\''}, {0x3000, ' '}, {0x2002, ' '}, {0x2003, ' '}, {0x2007, ' '},  {0x200B, ' '},
    {0x202F, ' '},  {0x1680, ' '}, {0xFEFF, ' '}, {0x0085, ' '}, {0x00A0, ' '},  {0x2028, '\n'},
    {0x2029, '\n'}};

std::string blanks(RandomSource& random, unsigned percent) {
  std::string out;
  if (random.chance(percent)) {
    const auto count = 1 + random.below(3);
    for (std::uint64_t i = 0; i < count; ++i) {
      out.push_back(pick(random, kBlanks));
    }
  }
  return out;
}

bool isBlank(std::uint32_t unit) {
  return unit < 0x100 && kBlanks.find(static_cast<char>(unit)) != std::string_view::npos;
}

// The letter of the other case in Windows-1252 for a letter beyond ASCII,
// or 0: "\xE9" for "\xC9", "\x9A" for "\x8A". The platform matches names
// without regard to the case of ASCII letters only.
char otherCaseBeyondAscii(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if ((byte >= 0xC0 && byte <= 0xDE && byte != 0xD7) ||
      (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7)) {
    return static_cast<char>(byte ^ 0x20);
  }
  switch (byte) {
    case 0x8A:
    case 0x8C:
    case 0x8E:
      return static_cast<char>(byte + 0x10);
    case 0x9A:
    case 0x9C:
    case 0x9E:
      return static_cast<char>(byte - 0x10);
    case 0x9F:
      return '\xFF';
    case 0xFF:
      return '\x9F';
    default:
      return 0;
  }
}

// Other spellings of `name`: ASCII letters in random case, most of the time,
// and now and then a letter beyond ASCII in its other case.
std::string respelled(RandomSource& random, std::string name) {
  if (random.chance(40)) {
    return name;
  }
  for (char& c : name) {
    if (kLetters.find(c) != std::string_view::npos && random.chance(50)) {
      c = static_cast<char>(c ^ 0x20);
    } else if (otherCaseBeyondAscii(c) != 0 && random.chance(30)) {
      c = otherCaseBeyondAscii(c);
    }
  }
  return name;
}

// A name as a player might type one: mostly letters, sometimes digits,
// punctuation, high bytes, control bytes and inner blanks. Never empty, never
// starting with "[" or ";", never holding "=", "]", CR, LF or NUL.
std::string randomName(RandomSource& random) {
  std::string name;
  const auto length = 1 + random.below(10);
  for (std::uint64_t i = 0; i < length; ++i) {
    const auto kind = random.below(100);
    if (kind < 72) {
      name.push_back(pick(random, kLetters));
    } else if (kind < 86) {
      name.push_back(static_cast<char>('0' + random.below(10)));
    } else if (kind < 93) {
      name.push_back(pick(random, kNamePunctuation));
    } else if (kind < 98) {
      name.push_back(static_cast<char>(0x80 + random.below(0x80)));
    } else {
      const char controls[] = "\x01\x02\x07\x08\x0E\x1B\x1C\x1F\x7F";
      name.push_back(controls[random.below(sizeof controls - 1)]);
    }
  }
  if (name.size() > 2 && random.chance(10)) {
    name.insert(1 + random.below(name.size() - 1), 1, pick(random, kBlanks));
  }
  return name;
}

std::string randomWords(RandomSource& random, std::size_t length, unsigned highBytePercent) {
  std::string text;
  while (text.size() < length) {
    const auto kind = random.below(100);
    if (kind < highBytePercent) {
      text.push_back(static_cast<char>(0x80 + random.below(0x80)));
    } else if (kind < 70) {
      text.push_back(pick(random, kLetters));
    } else if (kind < 82) {
      text.push_back(static_cast<char>('0' + random.below(10)));
    } else if (kind < 92) {
      text.push_back(pick(random, kValuePunctuation));
    } else if (!text.empty() && !isBlank(static_cast<unsigned char>(text.back()))) {
      text.push_back(random.chance(70) ? ' ' : pick(random, kBlanks));
    }
  }
  return text;
}

// The platform reads a quoted text of exactly 255 bytes between its quotes
// one byte short (a fault of Wine's); such texts get one byte more.
void avoidQuotedLength255(Units& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && isBlank(text[begin])) {
    ++begin;
  }
  while (end > begin && isBlank(text[end - 1])) {
    --end;
  }
  for (std::size_t i = begin; i < end; ++i) {
    if (text[i] == 0) {
      end = i;
      break;
    }
  }
  if (end - begin == 257 && (text[begin] == '"' || text[begin] == '\'') &&
      text[end - 1] == text[begin]) {
    text.insert(text.begin() + static_cast<std::ptrdiff_t>(begin) + 1, 'x');
  }
}

void avoidQuotedLength255(std::string& text) {
  Units units(text.begin(), text.end());
  for (auto& unit : units) {
    unit &= 0xFF;
  }
  avoidQuotedLength255(units);
  text.assign(units.begin(), units.end());
}

void append(Units& out, std::string_view bytes) {
  for (const char c : bytes) {
    out.push_back(static_cast<unsigned char>(c));
  }
}

bool isOrdinary(std::uint32_t unit) {
  return (unit >= '0' && unit <= '9') ||
         (unit < 0x80 && kLetters.find(static_cast<char>(unit)) != std::string_view::npos);
}

class FileDrawer {
 public:
  FileDrawer(RandomSource& random, bool utf16, bool quotedDefaults)
      : random_(random), utf16_(utf16), quotedDefaults_(quotedDefaults) {}

  Units draw() {
    Units text;
    if (random_.chance(3)) {
      append(text, blanks(random_, 100));
      lineEnd(text);
      return text;
    }
    if (random_.chance(10)) {
      lineEnd(text);
    }
    if (random_.chance(25)) {
      const auto lines = 1 + random_.below(4);
      for (std::uint64_t i = 0; i < lines; ++i) {
        bodyLine(text, nullptr);
        lineEnd(text);
      }
    }
    const auto sectionCount = 1 + random_.below(6);
    for (std::uint64_t s = 0; s < sectionCount; ++s) {
      Section& section = sections_.emplace_back();
      header(text, section);
      lineEnd(text);
      const auto lines = random_.below(11);
      for (std::uint64_t i = 0; i < lines; ++i) {
        bodyLine(text, &section);
        lineEnd(text);
      }
    }
    if (random_.chance(30) && !text.empty()) {
      // The last line needs no line end.
      while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) {
        text.pop_back();
      }
    }
    return text;
  }

  ProfileRequest randomRequest() {
    ProfileRequest request;
    const Section* section = nullptr;
    const auto sectionKind = random_.below(100);
    if (sectionKind < 60 && !sections_.empty()) {
      section = &sections_[random_.below(sections_.size())];
      request.section = respelled(random_, section->name);
    } else if (sectionKind < 85) {
      request.section = respelled(random_, anyToolRequest().section);
    } else {
      request.section = randomName(random_);
    }
    request.section = blanks(random_, 15) + request.section + blanks(random_, 15);
    if (request.section.find_first_not_of(kBlanks) == std::string::npos) {
      request.section = "bait";  // the platform under Wine reads "" as the part above any header
    }
    const auto keyKind = random_.below(100);
    if (keyKind < 60 && section != nullptr && !section->keys.empty()) {
      request.key = respelled(random_, section->keys[random_.below(section->keys.size())]);
    } else if (keyKind < 85) {
      request.key = respelled(random_, anyToolRequest().key);
    } else if (keyKind < 95) {
      request.key = randomName(random_);
    }
    request.key = blanks(random_, 10) + request.key + blanks(random_, 10);
    request.defaultText = randomDefault();
    return request;
  }

 private:
  struct Section {
    std::string name;  // as a request can name it: the part before any NUL
    std::vector<std::string> keys;
  };

  const ProfileRequest& anyToolRequest() {
    const auto& requests = toolRequests();
    return requests[random_.below(requests.size())];
  }

  void lineEnd(Units& text) { append(text, kLineEnds[random_.below(std::size(kLineEnds))]); }

  // In a UTF-16 file, in `percent` of the draws, a look-alike of `c` in its
  // place (kRawUnit + its unit); otherwise `c`.
  std::uint32_t orLookAlike(char c, unsigned percent) {
    const auto plain = static_cast<std::uint32_t>(static_cast<unsigned char>(c));
    if (!utf16_ || !random_.chance(percent)) {
      return plain;
    }
    std::uint64_t count = 0;
    for (const LookAlike& lookAlike : kLookAlikes) {
      count += lookAlike.looksLike == c ? 1 : 0;
    }
    if (count == 0) {
      return plain;
    }
    std::uint64_t nth = random_.below(count);
    for (const LookAlike& lookAlike : kLookAlikes) {
      if (lookAlike.looksLike == c && nth-- == 0) {
        return kRawUnit + lookAlike.character;
      }
    }
    return plain;
  }

  // A character outside Windows-1252 for a UTF-16 file: a look-alike, most
  // of the time, or one that looks like nothing of the dialect.
  std::uint32_t foreignCharacter() {
    if (random_.chance(60)) {
      return kRawUnit + kLookAlikes[random_.below(std::size(kLookAlikes))].character;
    }
    return kRawUnit + kForeignCharacters[random_.below(std::size(kForeignCharacters))];
  }

  // Inserts foreignCharacter() anywhere in text[begin, end), its edges too.
  void insertForeign(Units& text, std::size_t begin) {
    const std::size_t at = begin + random_.below(text.size() - begin + 1);
    text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), foreignCharacter());
  }

  // Blanks as blanks() draws them; in a UTF-16 file, in `lookAlikePercent`
  // of the draws, with a look-alike of a blank among them, which is none.
  void appendBlanks(Units& text, unsigned percent, unsigned lookAlikePercent) {
    const std::size_t begin = text.size();
    append(text, blanks(random_, percent));
    if (utf16_ && random_.chance(lookAlikePercent)) {
      const std::size_t at = begin + random_.below(text.size() - begin + 1);
      text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), orLookAlike(' ', 100));
    }
  }

  // `name` as written: in a UTF-16 file now and then with a look-alike in
  // the place of one of its characters, or another character anywhere in
  // it, its edges too. Requests still ask for `name`, which the platform then
  // does not find (a request, in Windows-1252, cannot spell such a name).
  void appendName(Units& text, const std::string& name) {
    const std::size_t begin = text.size();
    append(text, name);
    if (!utf16_ || !random_.chance(25)) {
      return;
    }
    if (!name.empty() && random_.chance(50)) {
      const std::size_t at = random_.below(name.size());
      const std::uint32_t lookAlike = orLookAlike(name[at], 100);
      if (lookAlike >= kRawUnit) {
        text[begin + at] = lookAlike;
        return;
      }
    }
    insertForeign(text, begin);
  }

  // A name as written in the file: `name`, at times followed by a NUL and
  // more text, before or after blanks.
  void nameWithNul(Units& text, const std::string& name, std::string_view forbidden) {
    appendName(text, name);
    if (random_.chance(7)) {
      append(text, blanks(random_, 50));
      text.push_back(0);
      std::string tail = randomWords(random_, random_.below(6), 10);
      for (char& c : tail) {
        if (forbidden.find(c) != std::string_view::npos) {
          c = '_';
        }
      }
      append(text, tail);
    }
  }

  void header(Units& text, Section& section) {
    const auto kind = random_.below(100);
    if (kind < 25 && !sections_.empty() && sections_.size() > 1) {
      section.name = respelled(random_, sections_[random_.below(sections_.size() - 1)].name);
    } else if (kind < 75) {
      section.name = respelled(random_, anyToolRequest().section);
    } else {
      section.name = randomName(random_);
      for (char& c : section.name) {
        c = c == '"' ? '[' : c;  // an inner "[" now and then
      }
    }
    // A look-alike of a blank before "[", or of "[" itself, makes the line
    // no header; one of "]" inside the name leaves the real one to close it.
    appendBlanks(text, 20, 3);
    text.push_back(orLookAlike('[', 3));
    appendBlanks(text, 15, 5);
    nameWithNul(text, section.name, "]");
    appendBlanks(text, 15, 5);
    text.push_back(']');
    if (random_.chance(20)) {
      std::string junk = blanks(random_, 50) + randomWords(random_, random_.below(12), 10);
      for (char& c : junk) {
        c = c == ']' ? ')' : c;
      }
      const std::size_t begin = text.size();
      append(text, junk);
      if (utf16_ && random_.chance(50)) {
        insertForeign(text, begin);
      }
    }
    appendBlanks(text, 15, 5);
  }

  std::string keyName(const Section* section) {
    const auto kind = random_.below(100);
    if (kind < 15 && section != nullptr && !section->keys.empty()) {
      return respelled(random_, section->keys[random_.below(section->keys.size())]);
    }
    if (kind < 65) {
      return respelled(random_, anyToolRequest().key);
    }
    return randomName(random_);
  }

  void bodyLine(Units& text, Section* section) {
    const auto kind = random_.below(100);
    appendBlanks(text, 20, 3);
    if (kind < 74) {
      const std::string key = keyName(section);
      if (section != nullptr) {
        section->keys.push_back(key);
      }
      nameWithNul(text, key, "=");
      appendBlanks(text, 20, 4);
      text.push_back(orLookAlike('=', 4));
      Units valuePart;
      appendBlanks(valuePart, 20, 6);
      value(valuePart);
      appendBlanks(valuePart, 15, 6);
      avoidQuotedLength255(valuePart);
      text.insert(text.end(), valuePart.begin(), valuePart.end());
    } else if (kind < 82) {
      text.push_back(orLookAlike(';', 8));
      const std::size_t begin = text.size();
      append(text, randomWords(random_, random_.below(20), 10));
      if (utf16_ && random_.chance(30)) {
        insertForeign(text, begin);
      }
    } else if (kind < 90) {
      const std::string key = keyName(section);
      if (section != nullptr) {
        section->keys.push_back(key);
      }
      nameWithNul(text, key, "=");
      appendBlanks(text, 20, 4);
    } else if (kind < 95) {
      appendBlanks(text, 50, 10);
    } else {
      text.push_back(orLookAlike('=', 10));
      append(text, randomWords(random_, random_.below(8), 10));
      if (section != nullptr) {
        section->keys.emplace_back();
      }
    }
  }

  std::string valueText() {
    switch (random_.below(10)) {
      case 0:
      case 1:
      case 2: {
        std::string number = randomNumberText(random_);
        for (char& c : number) {
          c = (c == '\r' || c == '\n') ? ' ' : c;
        }
        return number;
      }
      case 3:
      case 4:
      case 5:
        return randomWords(random_, 1 + random_.below(24), 5);
      case 6:
        return randomWords(random_, 200 + random_.below(201), 5);
      case 7:
        return "";
      case 8:
        return randomWords(random_, 1 + random_.below(16), 35);
      default: {
        const char* const kToolLike[] = {
            "graphics/bait.pcx", "gfx\\worm.pcx", "Red Worm", "1", "0", "01", "yes",
            "3 ; old",           "Red #2",        "7.5 ; max"};
        return kToolLike[random_.below(std::size(kToolLike))];
      }
    }
  }

  void value(Units& out) {
    std::string text = valueText();
    const auto quoting = random_.below(100);
    if (quoting < 15) {
      text = '"' + text + '"';
    } else if (quoting < 25) {
      text = '\'' + text + '\'';
    } else if (quoting < 28) {
      text = '"' + text + '\'';
    } else if (quoting < 30) {
      text = pick(random_, "\"'") + text;
    } else if (quoting < 32) {
      text += pick(random_, "\"'");
    } else if (quoting < 34) {
      text = random_.chance(50) ? "\"\"" : "''";
    }
    Units units;
    append(units, text);
    if (random_.chance(9)) {
      Units cut;
      append(cut, blanks(random_, 50));
      cut.push_back(0);
      append(cut, randomWords(random_, random_.below(8), 10));
      units.insert(units.begin() + static_cast<std::ptrdiff_t>(random_.below(units.size() + 1)),
                   cut.begin(), cut.end());
    }
    if (utf16_ && random_.chance(50)) {
      insertForeignCharacters(units);
    }
    if (utf16_ && random_.chance(30)) {
      // Look-alikes of quotes in the place of quotes, and other characters
      // anywhere, next to quotes, blanks and NULs too.
      for (std::uint32_t& unit : units) {
        if ((unit == '"' || unit == '\'') && random_.chance(50)) {
          unit = orLookAlike(static_cast<char>(unit), 100);
        }
      }
      const auto count = random_.below(3);
      for (std::uint64_t i = 0; i < count; ++i) {
        insertForeign(units, 0);
      }
    }
    out.insert(out.end(), units.begin(), units.end());
  }

  // Characters the code page lacks between two letters or digits of a
  // value, where any of them reads the same whether the platform converts
  // the file first or each value last; value() places look-alikes of
  // blanks and quotes at the value's edges too, and the other drawing
  // functions put them in names and structural places.
  void insertForeignCharacters(Units& units) {
    const auto count = 1 + random_.below(3);
    for (std::uint64_t n = 0; n < count; ++n) {
      std::vector<std::size_t> places;
      for (std::size_t i = 1; i < units.size(); ++i) {
        if (isOrdinary(units[i - 1]) && isOrdinary(units[i])) {
          places.push_back(i);
        }
      }
      if (places.empty()) {
        return;
      }
      Units foreign;
      const auto kind = random_.below(100);
      if (kind < 50) {
        foreign.push_back(kRawUnit +
                          kForeignCharacters[random_.below(std::size(kForeignCharacters))]);
      } else if (kind < 75) {
        // Any character of the basic plane outside the surrogates.
        auto unit = static_cast<std::uint32_t>(0x100 + random_.below(0xFF00));
        if (unit >= 0xD800 && unit <= 0xDFFF) {
          unit -= 0x800;
        }
        foreign.push_back(kRawUnit + unit);
      } else if (kind < 90) {
        // A surrogate pair: a character beyond the basic plane.
        foreign.push_back(kRawUnit + 0xD800 + static_cast<std::uint32_t>(random_.below(0x400)));
        foreign.push_back(kRawUnit + 0xDC00 + static_cast<std::uint32_t>(random_.below(0x400)));
      } else {
        // A lone surrogate, high or low.
        foreign.push_back(kRawUnit + (random_.chance(50) ? 0xD800U : 0xDC00U) +
                          static_cast<std::uint32_t>(random_.below(0x400)));
      }
      const std::size_t at = places[random_.below(places.size())];
      units.insert(units.begin() + static_cast<std::ptrdiff_t>(at), foreign.begin(), foreign.end());
    }
  }

  std::string randomDefault() {
    std::string text;
    const auto kind = random_.below(100);
    if (kind < 40) {
      text = anyToolRequest().defaultText;
    } else if (kind < 60) {
      text = randomWords(random_, 1 + random_.below(12), 10);
    } else if (kind < 70) {
      const char quote = quotedDefaults_ ? pick(random_, "\"'") : '_';
      text = quote + randomWords(random_, random_.below(12), 10) + quote;
    } else if (kind < 75) {
      text = "";
    } else if (kind < 80) {
      text = randomWords(random_, 200 + random_.below(201), 5);
    } else if (kind < 90) {
      text = blanks(random_, 100) + randomWords(random_, 1 + random_.below(8), 10);
    } else {
      text = randomNumberText(random_);
    }
    // The platform strips spaces at a default's end; the tool's defaults
    // have none.
    while (!text.empty() && text.back() == ' ') {
      text.pop_back();
    }
    avoidQuotedLength255(text);
    return text;
  }

  RandomSource& random_;
  bool utf16_;
  bool quotedDefaults_;
  std::vector<Section> sections_;
};

std::string encode(const Units& text, bool utf16) {
  std::string bytes;
  if (!utf16) {
    for (const std::uint32_t unit : text) {
      bytes.push_back(static_cast<char>(unit));
    }
    // A file starting with a mark would be read as another encoding.
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0 || bytes.rfind("\xFF\xFE", 0) == 0) {
      bytes.insert(0, "\n");
    }
    return bytes;
  }
  bytes = "\xFF\xFE";
  for (const std::uint32_t unit : text) {
    std::uint32_t character = unit;
    if (unit >= kRawUnit) {
      character = unit - kRawUnit;
    } else if (unit < 0x100) {
      character = windows1252Character(static_cast<unsigned char>(unit));
    }
    bytes.push_back(static_cast<char>(character & 0xFF));
    bytes.push_back(static_cast<char>(character >> 8));
  }
  return bytes;
}

}  // namespace

RandomProfile randomProfile(RandomSource& random, unsigned extraRequests) {
  RandomProfile profile;
  const auto kind = random.below(100);
  if (kind < 2) {
    profile.kind = FileKind::kEmpty;
  } else if (kind < 3) {
    profile.kind = FileKind::kMissing;
  } else if (kind < 4) {
    profile.kind = FileKind::kFolder;
  } else if (kind < 24) {
    profile.kind = FileKind::kUtf16;
  }
  const bool utf16 = profile.kind == FileKind::kUtf16;
  // The platform under Wine hands back a quoted default with its quotes when
  // the path is a folder; the tool's defaults hold no quotes.
  FileDrawer drawer(random, utf16, profile.kind != FileKind::kFolder);
  if (profile.kind == FileKind::kText || utf16) {
    profile.bytes = encode(drawer.draw(), utf16);
  }
  profile.requests = toolRequests();
  for (unsigned i = 0; i < extraRequests; ++i) {
    profile.requests.push_back(drawer.randomRequest());
  }
  return profile;
}

char lookAlikeOf(char16_t unit) {
  for (const LookAlike& lookAlike : kLookAlikes) {
    if (lookAlike.character == unit) {
      return lookAlike.looksLike;
    }
  }
  return 0;
}

}  // namespace conformance
