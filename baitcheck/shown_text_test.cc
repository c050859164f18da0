#include "baitcheck/shown_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) {
    out += text;
  }
  return out;
}

TEST(ShownText, NamesWhatCannotBeSeen) {
  const struct {
    const char* name;
    std::string text;
    const char* shown;
  } cases[] = {
      {"plain", "Red worm", "Red worm"},
      {"tab, line ends", "a\tb\r\nc", "a<TAB>b<CR><LF>c"},
      {"nul", std::string("a\0b", 3), "a<NUL>b"},
      {"escape sequence", "a\x1b[2Jb", "a<U+001B>[2Jb"},
      {"delete", "R\x7F", "R<U+007F>"},
      {"no-break space in UTF-8", "Type\xC2\xA0", "Type<U+00A0 no-break space>"},
      {"no-break space in Windows-1252", "0.3\xA0", "0.3<U+00A0 no-break space>"},
      {"soft hyphen in Windows-1252", "Cas\xADter", "Cas<U+00AD soft hyphen>ter"},
      {"zero width space", "We\xE2\x80\x8Bight", "We<U+200B zero width space>ight"},
      {"byte order mark", "\xEF\xBB\xBFName", "<U+FEFF byte order mark>Name"},
      {"ideographic space", "a\xE3\x80\x80z", "a<U+3000 ideographic space>z"},
      {"thin space", "1\xE2\x80\x89z", "1<U+2009 thin space>z"},
      {"right-to-left override", "a\xE2\x80\xAEz", "a<U+202E right-to-left override>z"},
      {"C1 control in UTF-8", "a\xC2\x85z", "a<U+0085>z"},
      {"byte Windows-1252 leaves undefined", "a\x81z", "a<U+0081>z"},
      {"private use", "\xEE\x80\x80", "<U+E000>"},
      {"private use plane", "\xF4\x8F\xBF\xBD", "<U+10FFFD>"},
      {"tag character", "\xF3\xA0\x81\x81", "<U+E0041>"},
      {"noncharacter", "\xEF\xBF\xBE", "<U+FFFE>"},
      {"variation selector", "\xE2\x9D\xA4\xEF\xB8\x8F", "\xE2\x9D\xA4<U+FE0F>"},
      // Visible letters and signs pass as written: UTF-8 as UTF-8, other
      // bytes in the code page.
      {"UTF-8 letters",
       "P\xC3\xAA"
       "che \xD0\xA7\xD0\xB5\xD1\x80\xD0\xB2\xD1\x8C \xF0\x9F\x90\x9F",
       "P\xC3\xAA"
       "che \xD0\xA7\xD0\xB5\xD1\x80\xD0\xB2\xD1\x8C \xF0\x9F\x90\x9F"},
      {"Windows-1252 letters",
       "P\xEA"
       "che \x93q\x94 \x80",
       "P\xC3\xAA"
       "che \xE2\x80\x9Cq\xE2\x80\x9D \xE2\x82\xAC"},
      // A "<" is itself shown by code only where it would read as a name.
      {"markup", "<b>x</b> < 3", "<b>x</b> < 3"},
      {"a name written out", "<TAB>", "<U+003C>TAB>"},
      {"a code written out", "a<U+00A0>", "a<U+003C>U+00A0>"},
      {"a \"<\" before a tab", "<\t", "<<TAB>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shownText(c.text), c.shown);
    EXPECT_EQ(quotedText(c.text), std::string("\"") + c.shown + "\"");
  }
}

TEST(ShownText, CutsLongTextsBetweenCharacters) {
  const std::string x59(59, 'x');
  const struct {
    const char* name;
    std::string text;
    std::string shown;
  } cases[] = {
      {"60 bytes whole", std::string(60, 'x'), std::string(60, 'x')},
      {"61 bytes cut", std::string(61, 'x'), std::string(60, 'x') + "..."},
      {"a long line", std::string(100000, 'x'), std::string(60, 'x') + "..."},
      // A two-byte letter across the cut is left out whole.
      {"UTF-8 across the cut", x59 + "\xC3\xAA" + "yy", x59 + "..."},
      {"Windows-1252 across the cut", x59 + "\xEA" + "yy", x59 + "..."},
      // Measured in UTF-8: each of these letters is one byte in the file
      // and two in the finding.
      {"Windows-1252 up to the cut", std::string(29, 'x') + std::string(15, '\xEA') + "xx",
       std::string(29, 'x') + repeated("\xC3\xAA", 15) + "x..."},
      // Names do not count: 60 tabs are shown whole.
      {"names", std::string(60, '\t'), repeated("<TAB>", 60)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shownText(c.text), c.shown);
  }
}

// Reads a shown text back: each name in angle brackets its character, any
// other byte itself.
std::string readBack(std::string_view shown) {
  std::string text;
  while (!shown.empty()) {
    bool named = false;
    for (const auto& [name, character] : {std::pair<std::string_view, char>{"<TAB>", '\t'},
                                          {"<LF>", '\n'},
                                          {"<CR>", '\r'},
                                          {"<NUL>", '\0'}}) {
      if (shown.substr(0, name.size()) == name) {
        text.push_back(character);
        shown.remove_prefix(name.size());
        named = true;
        break;
      }
    }
    if (!named && shown.substr(0, 3) == "<U+") {
      const std::size_t end = shown.find('>');
      std::uint32_t code = std::stoul(std::string(shown.substr(3, end - 3)), nullptr, 16);
      if (code < 0x80) {
        text.push_back(static_cast<char>(code));
      } else if (code < 0x800) {
        text.push_back(static_cast<char>(0xC0 | (code >> 6)));
        text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
      } else {
        text.push_back(static_cast<char>(0xE0 | (code >> 12)));
        text.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
      }
      shown.remove_prefix(end + 1);
      named = true;
    }
    if (!named) {
      text.push_back(shown.front());
      shown.remove_prefix(1);
    }
  }
  return text;
}

// Every text of up to four pieces drawn from those that could confuse the
// names reads back as it was written: a quoted text has one reading only.
TEST(ShownText, ReadsBackOneWayOnly) {
  const std::vector<std::string> pieces = {"<", ">",  "T", "A", "B", "U",        "+",
                                           "0", "\t", " ", "N", "x", "\xC2\xA0", "<U+"};
  std::vector<std::string> texts = {""};
  for (int length = 0; length < 4; ++length) {
    const std::size_t shorter = texts.size();
    for (std::size_t i = 0; i < shorter; ++i) {
      for (const std::string& piece : pieces) {
        texts.push_back(texts[i] + piece);
      }
    }
  }
  for (const std::string& text : texts) {
    ASSERT_EQ(readBack(shownText(text)), text) << "\"" << shownText(text) << "\"";
  }
}

// Whatever the bytes, a shown text is UTF-8 without a control character: it
// can go to any terminal and into any JSON string.
TEST(ShownText, NoControlCharacterEverGetsThrough) {
  for (unsigned first = 0; first < 0x100; ++first) {
    for (unsigned second = 0; second < 0x100; ++second) {
      const std::string text = {static_cast<char>(first), static_cast<char>(second), 'x'};
      const std::string shown = shownText(text);
      SCOPED_TRACE(shown);
      for (std::size_t i = 0; i < shown.size(); ++i) {
        const auto byte = static_cast<unsigned char>(shown[i]);
        ASSERT_TRUE(byte >= 0x20 && byte != 0x7F);
        // U+0080 to U+009F are C2 80 to C2 9F in UTF-8.
        ASSERT_FALSE(byte == 0xC2 && i + 1 < shown.size() &&
                     static_cast<unsigned char>(shown[i + 1]) <= 0x9F);
      }
      ASSERT_TRUE(shown == "" || isUtf8BeyondAscii(shown + "\xC3\xA9"));
    }
  }
}

TEST(ShownText, ValuesAsFindingsAndCellsShowThem) {
  const struct {
    BaitFieldValue value;
    const char* shown;
    const char* cell;
  } cases[] = {
      {{BaitKeyKind::kText, "a,b", 0, 0}, "\"a,b\"", "a,b"},
      {{BaitKeyKind::kText, "a\tb", 0, 0}, "\"a<TAB>b\"", "a\tb"},
      {{BaitKeyKind::kRef, "R\x7F", 0, 0}, "\"R<U+007F>\"", "R\x7F"},
      // The finding quotes the text as written, the cell as the game shows it.
      {{BaitKeyKind::kText,
        "P\xC3\xAA"
        "che",
        0, 0},
       "\"P\xC3\xAA"
       "che\"",
       "P\xC3\x83\xC2\xAA"
       "che"},
      {{BaitKeyKind::kText,
        "P\xEA"
        "che",
        0, 0},
       "\"P\xC3\xAA"
       "che\"",
       "P\xC3\xAA"
       "che"},
      {{BaitKeyKind::kInteger8, "", -128, 0}, "-128", "-128"},
      {{BaitKeyKind::kFlag, "", 1, 0}, "1", "1"},
      {{BaitKeyKind::kReal, "", 0, 0.1F}, "0.1", "0.1"},
      {{BaitKeyKind::kReal, "", 0, 1.5e-7F}, "1.5e-07", "1.5e-07"},
      {{BaitKeyKind::kIntegerAsReal, "", 0, 2147483648.0F}, "2147483648", "2147483648"},
      {{BaitKeyKind::kReal, "", 0, -std::numeric_limits<float>::infinity()}, "-inf", "-inf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(shownValue(c.value), c.shown);
    EXPECT_EQ(cellText(c.value), c.cell);
  }
}

TEST(ShownText, Utf8AndTheWindowsCodePage) {
  EXPECT_TRUE(
      isUtf8BeyondAscii("P\xC3\xAA"
                        "che"));
  EXPECT_TRUE(isUtf8BeyondAscii("\xE9\xAE\x92\xF0\x9F\x90\x9F"));
  EXPECT_FALSE(isUtf8BeyondAscii("Peche"));
  EXPECT_FALSE(
      isUtf8BeyondAscii("P\xEA"
                        "che"));                    // Windows-1252
  EXPECT_FALSE(isUtf8BeyondAscii("\xC0\xAF"));      // overlong
  EXPECT_FALSE(isUtf8BeyondAscii("\xED\xA0\x80"));  // surrogate
  EXPECT_FALSE(isUtf8BeyondAscii("\xC3"));          // cut short
  // The game reads every text in the code page: the same letters written in
  // UTF-8 and in Windows-1252 are two texts to it.
  EXPECT_EQ(gameText("P\xC3\xAA"
                     "che"),
            "P\xC3\x83\xC2\xAA"
            "che");
  EXPECT_EQ(gameText("P\xEA"
                     "che"),
            "P\xC3\xAA"
            "che");
  EXPECT_EQ(gameText("\x80\x81\x9F\xFF\t"), "\xE2\x82\xAC\xC2\x81\xC5\xB8\xC3\xBF\t");
}

TEST(ShownText, PathsInUtf8WithControlsAsQuestionMarks) {
  const struct {
    const char* path;
    const char* shown;
  } cases[] = {
      {"tackle/baits/worm.tkl", "tackle/baits/worm.tkl"},
      {"tackle/baits/p\xC3\xAA"
       "che.tkl",
       "tackle/baits/p\xC3\xAA"
       "che.tkl"},
      {"tackle/baits/p\xEA"
       "che.tkl",
       "tackle/baits/p\xC3\xAA"
       "che.tkl"},
      {"a\x1b"
       "b\xC2\x90"
       "d\xC2\xA0",
       "a?b?d\xC2\xA0"},
      {"c\x90", "c?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(pathText(c.path), c.shown);
  }
}

}  // namespace
