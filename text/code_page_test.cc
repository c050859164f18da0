#include "platform/ansi_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string toAnsi(const std::u16string& units) {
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
    SCOPED_TRACE(c.name);
    EXPECT_EQ(toAnsi(c.text), c.expected);
  }
}

TEST(Utf16ToAnsi, WritesNoMoreThanItIsGiven) {
  char out[8] = "xxxxxxx";
  EXPECT_EQ(utf16ToAnsi(u"\u0100bcdef", out, 3), 3U);
  EXPECT_EQ(std::string(out, 4), "Abcx");
  EXPECT_EQ(utf16ToAnsi(u"abc", out, 0), 0U);
  EXPECT_EQ(out[0], 'A');
}

}  // namespace
