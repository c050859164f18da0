/*
 * Tests the way UTF-16 profile files are read. It checks the transcoding to UTF-8 (utf16LeToUtf8),
 * request conversion (ansiToUtf8), and cutting and converting values and defaults back to the code
 * page. It then runs whole files through ProfileDocument, getProfileString and ProfileQuery.
 * Helpers turn u16 literals into little-endian bytes (utf16le, with `with` supplying lone
 * surrogates), and answer() prefixes the FF FE mark, parses, and checks that a declared query
 * gives the same bytes as the plain scan. Expected bytes assume Windows-1252, the code page the
 * request table names: U+20AC gives 0x80, and U+0100 gives "A".
 */
#include "profile/utf16_values.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "profile/profile_reader.h"
#include "text/code_page.h"

namespace {

using namespace std::string_literals;

// Each unit is written low byte first, then high byte: U+00E9 gives "\xE9\x00", the order
// utf16LeToUtf8 reads.
std::string utf16le(std::u16string_view text) {
  std::string bytes;
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

// `text` with "@" standing for `unit`, which a literal cannot hold when it
// is a lone surrogate.
std::u16string with(std::u16string text, char16_t unit) {
  for (char16_t& c : text) {
    c = c == u'@' ? unit : c;
  }
  return text;
}

// `out` starts as "stale", so a result that kept those bytes would show that utf16LeToUtf8
// appended instead of replacing.
std::string toUtf8(std::string_view utf16leBytes) {
  std::string out = "stale";
  utf16LeToUtf8(utf16leBytes, out);
  return out;
}

TEST(Utf16ToUtf8, KeepsEveryUnit) {
  const struct {
    const char* name;
    std::u16string text;
    std::string expected;
  } cases[] = {
      {"ascii and line ends", u"[S]\r\nA=1\n", "[S]\r\nA=1\n"},
      {"nul kept", u"a\0b"s, "a\0b"s},
      {"two bytes", u"\u00E9\u0108\u07FF", "\xC3\xA9\xC4\x88\xDF\xBF"},
      {"three bytes", u"\u0800\u3000\uFF1D\uFFFF",
       "\xE0\xA0\x80\xE3\x80\x80\xEF\xBC\x9D\xEF\xBF\xBF"},
      {"a surrogate pair is one character", u"\U0001F41F", "\xF0\x9F\x90\x9F"},
      {"a lone high surrogate", with(u"a@b", 0xD800),
       "a\xED\xA0\x80"
       "b"},
      {"a lone low surrogate", with(u"a@b", 0xDFFF),
       "a\xED\xBF\xBF"
       "b"},
      {"a high surrogate at the end", with(u"x@", 0xDBFF), "x\xED\xAF\xBF"},
      {"empty", u"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(toUtf8(utf16le(c.text)), c.expected);
  }
  // A low surrogate followed by a high one is not a pair, so each is written alone in its
  // three-byte form, as a lone surrogate is above.
  std::u16string lowHigh = u"..";
  lowHigh[0] = 0xDC00;
  lowHigh[1] = 0xD800;
  EXPECT_EQ(toUtf8(utf16le(lowHigh)), "\xED\xB0\x80\xED\xA0\x80") << "a low, then a high";
  // A byte with no partner makes no unit: "ab" plus one byte gives "ab", and one byte alone gives
  // "".
  EXPECT_EQ(toUtf8(utf16le(u"ab") + "x"), "ab") << "an odd last byte is dropped";
  EXPECT_EQ(toUtf8("x"), "");
}

// Random units, every kind of surrogate among them: the text keeps each
// unit, and an ASCII byte stands in it exactly where an ASCII unit stood.
TEST(Utf16ToUtf8, LosesNothingAndMakesNoAsciiByte) {
  // The fixed seed draws the same 200 texts on every run, so a failure repeats.
  std::mt19937 random(18);
  // The table mixes syntax characters, NUL, the edges of each UTF-8 length (0x7F/0x80,
  // 0x7FF/0x800) and the first and last unit of each surrogate range.
  const char16_t kUnits[] = {u'[',   u'=',   u';',   u'"',   u'\r',  u'\n',  u' ',
                             0,      0x7F,   0x80,   0xE9,   0x7FF,  0x800,  0x3000,
                             0xFF1D, 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xFFFD, 0xFFFF};
  for (int round = 0; round < 200; ++round) {
    std::u16string units;
    const auto length = random() % 40;
    for (unsigned i = 0; i < length; ++i) {
      // One unit in three is any 16-bit value, and the rest come from the table.
      units.push_back(random() % 3 == 0 ? static_cast<char16_t>(random() % 0x10000)
                                        : kUnits[random() % std::size(kUnits)]);
    }
    const std::string text = toUtf8(utf16le(units));
    std::string asciiOfText;
    for (const char c : text) {
      if (static_cast<unsigned char>(c) < 0x80) {
        asciiOfText.push_back(c);
      }
    }
    std::string asciiOfUnits;
    for (const char16_t unit : units) {
      if (unit < 0x80) {
        asciiOfUnits.push_back(static_cast<char>(unit));
      }
    }
    // ASCII bytes of the text, in order, must be exactly the ASCII units. The line and name rules
    // see only these bytes, so they read the same text.
    EXPECT_EQ(asciiOfText, asciiOfUnits);
    std::string back;
    utf16TextToAnsi(text, back);
    std::string direct;
    // Converting the units straight to the code page must give the same bytes as converting the
    // transcoded text, so the transcoding lost nothing.
    utf16ToAnsi(units, direct);
    EXPECT_EQ(back, direct) << "round " << round;
  }
}

TEST(AnsiToUtf8, ConvertsAsThePlatformDoes) {
  std::string storage = "stale";
  const std::string_view ascii = "Header";
  const std::string_view same = ansiToUtf8(ascii, storage);
  // Equal data pointers show that ASCII text is returned as the input view, not copied into
  // `storage`.
  EXPECT_EQ(same.data(), ascii.data()) << "ASCII is taken as it is";
  const struct {
    std::string ansi;
    std::string utf8;
  } cases[] = {
      {"\xE9", "\xC3\xA9"},
      {"\xC9t\xE9", "\xC3\x89t\xC3\xA9"},
      {"\x80", "\xE2\x82\xAC"},
      {"\x81\x9D", "\xC2\x81\xC2\x9D"},
      {"\x8A\x9F\xFF", "\xC5\xA0\xC5\xB8\xC3\xBF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ansi);
    EXPECT_EQ(ansiToUtf8(c.ansi, storage), c.utf8);
  }
}

std::string valueToAnsi(std::string_view value, std::size_t maxUnits = 255,
                        std::size_t outSize = 256) {
  // The buffer is one byte longer than `outSize` and filled with 'X', so a write at out[outSize]
  // changes the sentinel that is checked below.
  std::vector<char> out(outSize + 1, 'X');
  const std::size_t length = utf16ValueToAnsi(value, maxUnits, out.data(), outSize);
  EXPECT_LT(length, outSize);
  EXPECT_EQ(out[length], '\0');
  EXPECT_EQ(out[outSize], 'X') << "written past the buffer";
  return std::string(out.data(), length);
}

std::string utf8Of(std::u16string_view units) { return toUtf8(utf16le(units)); }

TEST(Utf16ValueToAnsi, CutsInUnitsThenConverts) {
  const std::string a254(254, 'a');
  const std::string fish = "\xF0\x9F\x90\x9F";
  const struct {
    const char* name;
    std::string value;
    std::size_t maxUnits;
    std::size_t outSize;
    std::string expected;
  } cases[] = {
      {"300 ascii", std::string(300, 'a'), 255, 256, std::string(255, 'a')},
      {"300 \u00E9", utf8Of(std::u16string(300, u'\u00E9')), 255, 256, std::string(255, '\xE9')},
      {"300 look-alikes", utf8Of(std::u16string(300, u'\u0100')), 255, 256, std::string(255, 'A')},
      {"300 without look-alike", utf8Of(std::u16string(300, u'\u9BC9')), 255, 256,
       std::string(255, '?')},
      {"a pair cut in two leaves its first unit", a254 + fish + "bbb", 255, 256, a254 + "?"},
      {"a pair before the cut", a254.substr(1) + fish + "bbb", 255, 256, a254.substr(1) + "??"},
      {"a pair after the cut", a254 + "a" + fish, 255, 256, a254 + "a"},
      {"the buffer cuts too", utf8Of(u"\u0100b\u00E9d\U0001F41F"), 255, 7,
       "Ab\xE9"
       "d??"},
      {"a buffer of one", "abc", 255, 1, ""},
      {"no units", "abc", 0, 256, ""},
      {"bytes no text of ours holds", "a\xFF\xC3", 255, 256, "a??"},
      {"empty", "", 255, 256, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(valueToAnsi(c.value, c.maxUnits, c.outSize), c.expected);
  }
}

// Values longer than the pieces the conversion works in, with surrogate
// pairs at every place around a piece's edge.
TEST(Utf16ValueToAnsi, LongValuesConvertAsAWhole) {
  // With leads from 250 to 259, the first pair starts at each offset around the 255th unit. The
  // 200 repeats add 800 units, well past the 999 kept.
  for (std::size_t lead = 250; lead < 260; ++lead) {
    SCOPED_TRACE(lead);
    std::u16string units(lead, u'\u00E9');
    for (int i = 0; i < 200; ++i) {
      units += u"\U0001F41Fx\u0100";
    }
    std::string whole;
    utf16ToAnsi(units, whole);
    const std::size_t kLarge = 2000;
    EXPECT_EQ(valueToAnsi(utf8Of(units), 999, kLarge), whole.substr(0, 999));
  }
}

TEST(Utf16DefaultToAnsi, GivesTheDefaultsBytesBack) {
  // Bytes 1 to 255, every byte but NUL, which would end the default.
  std::string every;
  for (unsigned byte = 1; byte < 0x100; ++byte) {
    every.push_back(static_cast<char>(byte));
  }
  char out[300];
  // 255 bytes fit both the 255-unit cut and the 300-byte buffer, and the round trip gives each
  // byte back.
  EXPECT_EQ(utf16DefaultToAnsi(every, 255, out, sizeof out), 255U);
  EXPECT_EQ(std::string(out), every);
  EXPECT_EQ(utf16DefaultToAnsi(std::string(300, '\xE9'), 255, out, sizeof out), 255U);
  EXPECT_EQ(std::string(out), std::string(255, '\xE9'));
  // A buffer of 8 leaves room for 7 bytes and the NUL, so "Unknown bait" becomes "Unknown".
  EXPECT_EQ(utf16DefaultToAnsi("Unknown bait", 255, out, 8), 7U);
  EXPECT_EQ(std::string(out), "Unknown");
}

// ---- UTF-16 files read through the profile reader, as the platform reads
// them: every case below is the platform's own answer, measured under Wine.

struct Measured {
  std::u16string file;
  std::string section;
  std::string key;
  std::string expected;  // the default is "dflt"
};

std::string answer(const std::u16string& file, const std::string& section, const std::string& key,
                   const char* defaultText = "dflt") {
  // FF FE is the UTF-16 little-endian byte order mark; it is what makes the parser choose
  // kUtf16Le, which the next check confirms.
  std::string bytes = "\xFF\xFE" + utf16le(file);
  ProfileDocument document;
  document.parse(bytes);
  EXPECT_EQ(document.encoding(), TextEncoding::kUtf16Le);
  char out[256];
  const std::size_t length = getProfileString(document, section, key, defaultText, out, sizeof out);
  // A declared query gives the plain scan's answer.
  const ProfileRequest requests[] = {{section, key}};
  // The query resolves the request to a lookup. copyProfileValue then applies the same default, so
  // the two paths can be compared byte for byte.
  const ProfileQuery query(requests);
  ProfileLookup found[1];
  query.answer(document, found);
  char fromQuery[256];
  const std::size_t queried =
      copyProfileValue(document, found[0], defaultText, fromQuery, sizeof fromQuery);
  EXPECT_EQ(std::string_view(fromQuery, queried), std::string_view(out, length))
      << "the query's answer";
  return std::string(out, length);
}

void expectMeasured(const std::vector<Measured>& cases) {
  for (const Measured& c : cases) {
    SCOPED_TRACE(c.section + "/" + c.key + " in " + utf8Of(c.file));
    EXPECT_EQ(answer(c.file, c.section, c.key), c.expected);
  }
}

TEST(Utf16Profile, TheBlanksAreTheFiveOfEveryFile) {
  for (const char16_t blank : {u'\t', u'\v', u'\f', u'\x1A', u' '}) {
    const std::u16string b(1, blank);
    // The blank surrounds the value, the key name and the section name; all three must be trimmed
    // away for "x", "B" and "T" to be found.
    const std::u16string file = u"[S]\r\nA=" + b + u"x" + b + u"\r\n" + b + u"B" + b + u"=y\r\n[" +
                                b + u"T" + b + u"]\r\nC=z";
    SCOPED_TRACE(static_cast<int>(blank));
    EXPECT_EQ(answer(file, "S", "A"), "x");
    EXPECT_EQ(answer(file, "S", "B"), "y");
    EXPECT_EQ(answer(file, "T", "C"), "z");
  }
  // Each other space or control stays in a value, as the code page gives it,
  // and makes a name that no request spells.
  const struct {
    char16_t character;
    const char* inValue;  // "x" between two of them
  } others[] = {
      {0x0085, "?x?"},       {0x00A0, "\xA0x\xA0"}, {0x1680, "?x?"}, {0x2000, " x "},
      {0x2003, " x "},       {0x2006, " x "},       {0x2007, "?x?"}, {0x200A, "?x?"},
      {0x200B, "?x?"},       {0x2028, "?x?"},       {0x2029, "?x?"}, {0x202F, "?x?"},
      {0x205F, "?x?"},       {0x3000, " x "},       {0xFEFF, "?x?"}, {0x001C, "\x1Cx\x1C"},
      {0x001F, "\x1Fx\x1F"},
  };
  for (const auto& other : others) {
    const std::u16string c(1, other.character);
    const std::u16string file = u"[S]\r\nA=" + c + u"x" + c + u"\r\n" + c + u"B" + c + u"=y\r\n[" +
                                c + u"T" + c + u"]\r\nC=z";
    SCOPED_TRACE(static_cast<int>(other.character));
    EXPECT_EQ(answer(file, "S", "A"), other.inValue);
    // Because the character stays in the key and section names, "B" and "T" are not those names,
    // and the default is returned.
    EXPECT_EQ(answer(file, "S", "B"), "dflt");
    EXPECT_EQ(answer(file, "T", "C"), "dflt");
  }
}

TEST(Utf16Profile, NamesMatchWithoutRegardToAsciiCaseOnly) {
  const struct {
    std::u16string name;  // in the file
    std::string request;  // in Windows-1252
    bool matches;
  } cases[] = {
      {u"abc", "ABC", true},       {u"ABC", "abc", true},           {u"\u00E9", "\xE9", true},
      {u"\u00B5", "\xB5", true},   {u"\u20AC", "\x80", true},       {u"\u0081", "\x81", true},
      {u"\u00A0x", "\xA0x", true}, {u"\u00E9", "\xC9", false},      {u"\u00C9", "\xE9", false},
      {u"\u00E4", "\xC4", false},  {u"\u0161", "\x8A", false},      {u"\u0178", "\xFF", false},
      {u"\u039C", "\xB5", false},  {u"\u0108olor", "Color", false}, {u"\u0109olor", "Color", false},
      {u"\u0100", "A", false},     {u"\u00C0", "A", false},         {u"\u212A", "k", false},
      {u"\u212A", "K", false},     {u"\u0130", "i", false},         {u"\u0131", "I", false},
      {u"a\u0131b", "AIB", false}, {u"\uFF21", "a", false},         {u"\uFF41", "A", false},
      {u"\u00DF", "SS", false},    {u"\u1E9E", "\xDF", false},      {u"\u3000x", "x", false},
      {u"\uFEFFx", "x", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(utf8Of(c.name) + " asked as " + c.request);
    const std::string hit = c.matches ? "hit" : "dflt";
    // Each name is tried twice: once as a key and once as a section.
    EXPECT_EQ(answer(u"[S]\r\n" + c.name + u"=hit\r\n", "S", c.request), hit);
    EXPECT_EQ(answer(u"[" + c.name + u"]\r\nK=hit\r\n", c.request, "K"), hit);
  }
  // Sections of one name but for letters beyond ASCII are two sections.
  const std::u16string twoSections = u"[\u00E9]\r\nA=1\r\n[\u00C9]\r\nB=3\r\n";
  // "\xC9" is "É", so the request finds the second section; "\xE9" finds the first, which has no
  // B.
  EXPECT_EQ(answer(twoSections, "\xC9", "B"), "3");
  EXPECT_EQ(answer(twoSections, "\xE9", "B"), "dflt");
  const std::u16string oneSection = u"[s\u00E9]\r\nA=1\r\n[S\u00E9]\r\nA=2\r\nB=3\r\n";
  EXPECT_EQ(answer(oneSection, "S\xE9", "A"), "1");
  EXPECT_EQ(answer(oneSection, "S\xE9", "B"), "dflt");
}

TEST(Utf16Profile, LookAlikesAreOrdinaryCharacters) {
  expectMeasured({
      {u"[S]\r\nType\uFF1D5\r\n", "S", "Type", "dflt"},
      {u"[S]\r\nType\uFF1D5\r\n", "S", "Type=5", "dflt"},
      {u"[S]\r\nA=1\r\n\uFF3BT]\r\nA=2\r\n", "S", "A", "1"},
      {u"[S]\r\nA=1\r\n\uFF3BT]\r\nA=2\r\n", "T", "A", "dflt"},
      {u"[T\uFF3D x]\r\nA=2\r\n", "T", "A", "dflt"},
      {u"[S]\r\n\uFF1BA=1\r\nA=2\r\n", "S", "A", "2"},
      {u"[S]\r\nA=\u201Cx\u201D\r\n", "S", "A", "\x93x\x94"},
      {u"[S]\r\nA=\u201Cy\u201C\r\n", "S", "A", "\x93y\x93"},
      {u"[S]\r\nA=\uFF02x\uFF02\r\n", "S", "A", "\"x\""},
      {u"[S]\r\nA=\u2018x\u2019\r\n", "S", "A", "\x91x\x92"},
      {u"[S]\r\nA=\uFF07z\uFF07\r\n", "S", "A", "'z'"},
      {u"[S]\r\nType=\u30007\u3000\r\n", "S", "Type", " 7 "},
      {u"[S]\r\nA= \u3000x\u3000 \r\n", "S", "A", " x "},
      {u"[S]\r\n\u3000Type\u3000=5\r\n", "S", "Type", "dflt"},
      {u"\u3000[S]\r\nA=1\r\n[T]\r\nA=2\r\n", "S", "A", "dflt"},
      {u"\u3000[S]\r\nA=1\r\n[T]\r\nA=2\r\n", "T", "A", "2"},
      {u"[S]\r\n\u3000;A=1\r\n", "S", "A", "dflt"},
      {u"\uFEFF[S]\r\nA=1\r\n", "S", "A", "dflt"},
      {u"[S]\r\nA\u0100=1\r\n", "S", "A?", "dflt"},
      {u"[S]\r\nA\u0100=1\r\n", "S", "AA", "dflt"},
      {u"[S\u0100]\r\nA=1\r\n", "SA", "A", "dflt"},
  });
}

TEST(Utf16Profile, QuotesLineEndsAndNuls) {
  expectMeasured({
      {u"[S]\r\nA=\"x\"\r\n", "S", "A", "x"},
      {u"[S]\r\nB='y'\r\n", "S", "B", "y"},
      {u"[S]\r\nC=\"z'\r\n", "S", "C", "\"z'"},
      {u"[S]\r\nD=\"\r\n", "S", "D", "\""},
      {u"[S]\r\nE=\"\"\r\n", "S", "E", ""},
      {u"[S]\r\nA=\"\U0001F41F\"\r\n", "S", "A", "??"},
      {u"[S]\r\nA=1\u2028B=2\r\n", "S", "A", "1?B=2"},
      {u"[S]\r\nA=1\u2029B=2\r\n", "S", "B", "dflt"},
      {u"[S]\r\nA=1\u0085B=2\r\n", "S", "A", "1?B=2"},
      {u"[S]\rA=1\rB=2", "S", "B", "2"},
      {u"[S]\nA=1\nB=2", "S", "A", "1"},
      {u"[S]\n\rA=1\n\rB=2", "S", "B", "2"},
      {u"[S]\r\nA=ab \0cd\r\n"s, "S", "A", "ab "},
      {u"[S]\r\nB=\"ab\0\"\r\n"s, "S", "B", "\"ab"},
      {u"[S]\r\nA='x\0'\r\n"s, "S", "A", "'x"},
      {u"[S]\r\nC\0x=7\r\n"s, "S", "C", "7"},
      {u"[S]\r\nTy\0pe=9\r\n"s, "S", "Ty", "9"},
      {u"[S]\r\nTy\0pe=9\r\n"s, "S", "Type", "dflt"},
      {u"[Cl \0x]\r\nA=1\r\n"s, "Cl", "A", "dflt"},
      {u"[S]\r\n\x1A"
       u"A\x1A=\x1Ax\x1A\r\n",
       "S", "A", "x"},
      {u"[S]\r\nType\r\nType=5\r\n", "S", "Type", "dflt"},
      {u"[S]\r\nA=\u00E9", "S", "A", "\xE9"},
      {u"[S]\r\nA=x\uFFFEy\uFFFF\r\n", "S", "A", "x?y?"},
  });
  // Lone surrogates, as a literal cannot write them.
  EXPECT_EQ(answer(with(u"[S]\r\nA=x@y\r\n", 0xD800), "S", "A"), "x?y");
  EXPECT_EQ(answer(with(u"[S]\r\nA=x@y\r\n", 0xDC00), "S", "A"), "x?y");
  // A high surrogate just before CR has no partner and gives "?", as does one at the end of the
  // file.
  EXPECT_EQ(answer(with(u"[S]\r\nA=x@\r\nB=@", 0xD83D), "S", "A"), "x?");
  EXPECT_EQ(answer(with(u"[S]\r\nA=x@\r\nB=@", 0xD83D), "S", "B"), "?");
}

TEST(Utf16Profile, TheCutFallsAt255Units) {
  const std::u16string a254(254, u'a');
  expectMeasured({
      {u"[S]\r\nA=" + std::u16string(300, u'a'), "S", "A", std::string(255, 'a')},
      {u"[S]\r\nA=" + std::u16string(300, u'\u00E9'), "S", "A", std::string(255, '\xE9')},
      {u"[S]\r\nA=" + std::u16string(300, u'\u0100'), "S", "A", std::string(255, 'A')},
      {u"[S]\r\nA=" + std::u16string(300, u'\u9BC9'), "S", "A", std::string(255, '?')},
      {u"[S]\r\nA=" + a254 + u"\U0001F41Fbbb", "S", "A", std::string(254, 'a') + "?"},
      {u"[S]\r\nA=" + a254.substr(1) + u"\U0001F41Fbbb", "S", "A", std::string(253, 'a') + "??"},
      {u"[S]\r\nA=" + a254 + u"a\U0001F41Fbbb", "S", "A", std::string(255, 'a')},
      {u"[S]\r\nA=\"" + std::u16string(256, u'a') + u"\"", "S", "A", std::string(255, 'a')},
      {u"[S]\r\nA=\"" + std::u16string(254, u'a') + u"\"", "S", "A", std::string(254, 'a')},
      {u"[S]\r\nA=\"" + std::u16string(253, u'a') + u"\u0100\"", "S", "A",
       std::string(253, 'a') + "A"},
  });
}

TEST(Utf16Profile, RequestsAndDefaultsAreInTheCodePage) {
  const std::u16string file = u"[S]\r\nType=5\r\n\u00A0Key=6\r\n";
  // Requests lose the five blanks at both ends, " S\t" and "\x1AType\v" among them, but not 0xA0,
  // which must be matched as U+00A0.
  EXPECT_EQ(answer(file, " S\t", "\x1AType\v"), "5") << "requests are trimmed of blanks";
  EXPECT_EQ(answer(file, "S\xA0", "Type"), "dflt") << "but not of U+00A0";
  EXPECT_EQ(answer(file, "S", "\xA0Key"), "6");
  EXPECT_EQ(answer(file, "S", "Key"), "dflt");
  // A default goes through the code page and back, so its bytes stay. Its quotes are removed, its
  // leading spaces stay, and a 300-byte default is cut to 255.
  EXPECT_EQ(answer(file, "S", "None", "\xE9\x80\x81x"), "\xE9\x80\x81x");
  EXPECT_EQ(answer(file, "S", "None", "\"q\""), "q");
  EXPECT_EQ(answer(file, "S", "None", "  lead"), "  lead");
  EXPECT_EQ(answer(file, "S", "None", std::string(300, 'a').c_str()), std::string(255, 'a'));
}

TEST(Utf16Profile, OneQueryAnswersFilesOfEitherEncoding) {
  // Names beyond ASCII, asked in Windows-1252, against the same names in a
  // single-byte file and in a UTF-16 file; the query is copied, and the
  // original dropped, before it answers.
  const ProfileRequest requests[] = {
      {"Caf\xE9", "\xE9t\xE9"}, {"caf\xE9", "Plain"}, {"Caf\xE9", "\xC9t\xE9"},
      {"Plain", "\x80uro"},     {"Plain", "Name"},    {"CAF\xE9", " \xE9T\xE9 "},
  };
  const std::u16string file =
      u"[Caf\u00E9]\r\n\u00E9t\u00E9=summer\r\nplain=1\r\n[Plain]\r\n\u20ACuro=2\r\n"
      u"Name=\u0100b\r\n";
  const std::string singleByte =
      "[Caf\xE9]\r\n\xE9t\xE9=summer\r\nplain=1\r\n[Plain]\r\n\x80uro=2\r\nName=Ab\r\n";
  // \xC9t\xE9 is another name: ASCII case only is folded.
  const char* const expected[] = {"summer", "1", "dflt", "2", "Ab", "summer"};
  std::optional<ProfileQuery> original(std::in_place, requests);
  // The copy is made and the original destroyed before any answer, so the copy must hold
  // everything it needs on its own.
  const ProfileQuery query = *original;
  original.reset();
  for (const bool utf16 : {false, true}) {
    SCOPED_TRACE(utf16 ? "UTF-16" : "single-byte");
    std::string bytes = utf16 ? "\xFF\xFE" + utf16le(file) : singleByte;
    ProfileDocument document;
    document.parse(bytes);
    ProfileLookup found[std::size(requests)];
    query.answer(document, found);
    for (std::size_t i = 0; i < std::size(requests); ++i) {
      SCOPED_TRACE(i);
      char out[256];
      const std::size_t length = copyProfileValue(document, found[i], "dflt", out, sizeof out);
      EXPECT_EQ(std::string(out, length), expected[i]);
      char scanned[256];
      const std::size_t scannedLength = getProfileString(
          document, requests[i].section, requests[i].key, "dflt", scanned, sizeof scanned);
      EXPECT_EQ(std::string(scanned, scannedLength), expected[i]) << "the plain scan";
    }
  }
}

}  // namespace
