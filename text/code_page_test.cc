/*
 * Tests the three conversions of code_page.h against the Windows-1252 answers: UTF-16 to single
 * bytes with look-alikes and "?", single bytes to UTF-8, and UTF-8 back to single bytes only when
 * each character has a byte of its own. The helpers start their output with text already in it, so
 * that a test tells an overload that replaces its output from one that appends. The last test ties
 * the two directions together, byte by byte.
 */
#include "text/code_page.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

std::string toAnsi(const std::u16string& units) {
  // Starts non-empty: the string overload must replace this, not append to it.
  std::string out = "stale";
  utf16ToAnsi(units, out);
  return out;
}

TEST(Utf16ToAnsi, GivesWindows1252WithBestFitLookAlikes) {
  const struct {
    const char* name;
    std::u16string text;
    std::string expected;
  } cases[] = {
      {"ascii", u"Red Worm=1\r\n", "Red Worm=1\r\n"},
      {"latin-1", u"caf\u00E9 \u00A0\u00FF", "caf\xE9 \xA0\xFF"},
      {"the 27 at 0x80 to 0x9F", u"\u20AC\u201A\u0178\u2122", "\x80\x82\x9F\x99"},
      {"an undefined byte's own control character", u"\u0081\u009D", "\x81\x9D"},
      {"other C1 controls", u"\u0080\u0085\u009F", "???"},
      {"best-fit letters", u"\u0100\u0141\u015B\u01CD", "ALsA"},
      {"best-fit blanks and punctuation", u"\u3000\u2002\uFF1D\uFF3B\u2212", "  =[-"},
      {"no look-alike", u"\u0394\u4E2D\uFFFD", "???"},
      {"surrogate pair, one ? per unit", u"a\U0001F41Fb", "a??b"},
      {"lone high surrogate", std::u16string(u"a") + char16_t{0xD800} + u"b", "a?b"},
      {"lone low surrogate", std::u16string(u"a") + char16_t{0xDC00} + u"b", "a?b"},
      {"nul kept", std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
      {"empty", u"", ""},
  };
  for (const auto& c : cases) {
    // Names the case in any failure message, since the cases share one loop.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(toAnsi(c.text), c.expected);
  }
}

TEST(Utf16ToAnsi, WritesNoMoreThanItIsGiven) {
  // Seven 'x's and a NUL. With an outSize of 3, only "Abc" may be written and out[3] must stay
  // 'x'.
  char out[8] = "xxxxxxx";
  EXPECT_EQ(utf16ToAnsi(u"\u0100bcdef", out, 3), 3U);
  EXPECT_EQ(std::string(out, 4), "Abcx");
  // An outSize of zero writes nothing, so out[0] keeps the 'A' of the call before.
  EXPECT_EQ(utf16ToAnsi(u"abc", out, 0), 0U);
  EXPECT_EQ(out[0], 'A');
}

std::string asUtf8(const std::string& ansi) {
  // The prefix must survive, since appendAnsiAsUtf8 appends.
  std::string out = "kept:";
  appendAnsiAsUtf8(ansi, out);
  return out;
}

TEST(AnsiToUtf8, ReadsWindows1252) {
  const struct {
    const char* name;
    std::string ansi;
    std::string utf8;
  } cases[] = {
      {"ascii and controls", "Red\tworm\x1b", "kept:Red\tworm\x1b"},
      {"latin-1",
       "P\xEA"
       "che \xA0\xFF",
       "kept:P\xC3\xAA"
       "che \xC2\xA0\xC3\xBF"},
      {"the 27 at 0x80 to 0x9F", "\x80\x93\x9F", "kept:\xE2\x82\xAC\xE2\x80\x9C\xC5\xB8"},
      {"undefined bytes, their own control character", "\x81\x8D\x8F\x90\x9D",
       "kept:\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
      {"UTF-8 read byte by byte", "P\xC3\xAA", "kept:P\xC3\x83\xC2\xAA"},
      {"nul kept", std::string("a\0b", 3), std::string("kept:a\0b", 8)},
      {"empty", "", "kept:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(asUtf8(c.ansi), c.utf8);
  }
}

// No two texts become one: each of the 256 bytes gives its own character.
TEST(AnsiToUtf8, EveryByteGivesItsOwnCharacter) {
  std::set<std::string> characters;
  for (unsigned byte = 0; byte < 0x100; ++byte) {
    std::string out;
    appendAnsiAsUtf8(std::string(1, static_cast<char>(byte)), out);
    characters.insert(out);
  }
  // 256 distinct strings only if the five undefined bytes also give characters of their own.
  EXPECT_EQ(characters.size(), 256U);
}

// The builds for systems without an ANSI code page use Windows-1252.
TEST(AnsiEncode, EachCharacterItsOwnByteOrNothing) {
  const struct {
    const char* utf8;
    bool exact;
    const char* ansi;
  } cases[] = {
      {"", true, ""},
      {"Red worm", true, "Red worm"},
      {"P\xC3\xAA"
       "che",
       true,
       "P\xEA"
       "che"},
      {"\xE2\x82\xAC 5", true, "\x80 5"},  // the euro sign
      {"\xC2\x81", true, "\x81"},          // a byte the code page leaves undefined
      {"P\xC4\x99"
       "czak",
       false, nullptr},                      // an e with ogonek: only a look-alike
      {"\xF0\x9F\x90\x9F", false, nullptr},  // beyond the basic plane
      {"\xC2\x85", false, nullptr},          // a control character it lacks
      {"P\xEA"
       "che",
       false, nullptr},  // not UTF-8
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    std::string out;
    // The output is compared only on success; what it holds after a refusal is not checked.
    EXPECT_EQ(utf8ToAnsiExactly(c.utf8, out), c.exact);
    if (c.exact) {
      EXPECT_EQ(out, c.ansi);
    }
  }
}

// What is written in the code page reads back as the text it came from.
TEST(AnsiEncode, ReadsBackAsItsText) {
  for (unsigned byte = 1; byte < 0x100; ++byte) {
    std::string ansi(1, static_cast<char>(byte));
    std::string utf8;
    appendAnsiAsUtf8(ansi, utf8);
    std::string back;
    SCOPED_TRACE(byte);
    // ASSERT ends the whole test at the first byte that fails to convert back, and the trace above
    // names that byte.
    ASSERT_TRUE(utf8ToAnsiExactly(utf8, back));
    EXPECT_EQ(back, ansi);
  }
}

}  // namespace
