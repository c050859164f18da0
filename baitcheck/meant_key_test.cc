#include "baitcheck/meant_key.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A name is a key beyond doubt where it differs but for what does not
// count and one slip of a finger; two slips may be a word of its own.
TEST(MeantKey, OneReadingIsTheKeyButForOneSlip) {
  const struct {
    const char* name;
    const char* section;
    const char* key;  // null: none
    bool oneReading;
  } cases[] = {
      {"WEIGTH", "bait", "Weight", true},                        // case and a swap
      {"Wieght", "bait", "Weight", true},                        // two swapped
      {"Weigt", "bait", "Weight", true},                         // one dropped
      {"Weightt", "bait", "Weight", true},                       // one added
      {"Wejght", "bait", "Weight", true},                        // one changed
      {"Sea pop", "Class", "Seapop", true},                      // a blank
      {"Sea\tpop", "Class", "Seapop", true},                     // a tab
      {"Sea\xC2\xA0pop", "Class", "Seapop", true},               // a no-break space in UTF-8
      {"Sea\xA0pop", "Class", "Seapop", true},                   // ... and in Windows-1252
      {"Sea\xC2\xADpop", "Class", "Seapop", true},               // a soft hyphen
      {"\xD0\xA1lassType", "Class", "ClassType", true},          // a Cyrillic capital Es
      {"H\xD0\xB0irrig", "bait", "Hairrig", true},               // a Cyrillic small a
      {"L\xC4\xB0VEBA\xC4\xB0T", "Class", "Livebait", true},     // a Turkish dotted I
      {"\xEF\xBC\xB7\x65ight", "bait", "Weight", true},          // a full-width W
      {"'Name'", "Header", "Name", true},                        // quotes around it
      {"Weight:", "bait", "Weight", true},                       // ":=" for "="
      {"Adj_Weight", "bait", "AdjWeight", true},                 // punctuation
      {"\xE2\x80\x9CName\xE2\x80\x9D", "Header", "Name", true},  // curly quotes
      {"Scent", "Class", "Sweet", false},                        // two slips: a word of its own
      {"Swel", "Class", nullptr, false},                         // Sweet and Smell as near
      {"Colour", "Class", nullptr, false},                       // nothing near
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const MeantKey meant = meantKey(c.name, c.section);
    if (c.key == nullptr) {
      EXPECT_TRUE(meant.row == nullptr || !meant.alone);
    } else {
      ASSERT_NE(meant.row, nullptr);
      EXPECT_EQ(std::string(meant.row->key), c.key);
    }
    EXPECT_EQ(meant.oneReading(), c.oneReading);
  }
}

// Every key, written in another case, is itself beyond doubt.
TEST(MeantKey, EveryKeyIsItself) {
  for (const BaitKey& row : kBaitKeys) {
    SCOPED_TRACE(row.key);
    std::string upper = row.key;
    for (char& c : upper) {
      c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    }
    const MeantKey meant = meantKey(upper, row.section);
    EXPECT_EQ(meant.row, &row);
    EXPECT_EQ(meant.slips, 0U);
    EXPECT_TRUE(meant.oneReading());
  }
}

// Of two keys as near, the one read from the line's section is named,
// though neither has one reading.
TEST(MeantKey, NamesTheKeyOfItsSectionAmongEquals) {
  const MeantKey underHeader = meantKey("ape", "HEADER");
  const MeantKey underBait = meantKey("ape", "bait");
  ASSERT_NE(underHeader.row, nullptr);
  ASSERT_NE(underBait.row, nullptr);
  EXPECT_EQ(std::string(underHeader.row->key), "Name");
  EXPECT_EQ(std::string(underBait.row->key), "Type");
  EXPECT_FALSE(underHeader.alone);
  EXPECT_FALSE(underBait.oneReading());
}

}  // namespace
