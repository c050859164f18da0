#include "platform/ansi_encode.h"

#include "platform/ansi_to_utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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
    ASSERT_TRUE(utf8ToAnsiExactly(utf8, back));
    EXPECT_EQ(back, ansi);
  }
}

}  // namespace
