/*
 * Checks appendAnsiAsUtf8 against expected Windows-1252 results through a helper that starts each
 * output with "kept:", so that appending rather than replacing is tested too. A second test
 * converts each of the 256 single bytes and checks that all results differ.
 */
#include "platform/ansi_to_utf8.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

std::string asUtf8(const std::string& ansi) {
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
  // The "UTF-8 read byte by byte" case shows encoded text is not decoded: 0xC3 becomes U+00C3 and
  // 0xAA becomes U+00AA, four bytes in all.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(asUtf8(c.ansi), c.utf8);
  }
}

// No two texts become one: each of the 256 bytes gives its own character.
TEST(AnsiToUtf8, EveryByteGivesItsOwnCharacter) {
  // The set merges equal outputs, so a size of 256 means no two bytes share a character.
  std::set<std::string> characters;
  for (unsigned byte = 0; byte < 0x100; ++byte) {
    std::string out;
    appendAnsiAsUtf8(std::string(1, static_cast<char>(byte)), out);
    characters.insert(out);
  }
  EXPECT_EQ(characters.size(), 256U);
}

}  // namespace
