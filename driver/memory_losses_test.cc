/*
 * Checks the exact text both functions write, by running each against a temporary file and reading
 * it back byte by byte.
 */
#include "driver/memory_losses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "catalogue/bait_record.h"

namespace {

// Closes the temporary file when the unique_ptr in written goes out of scope, which also removes
// it.
struct StreamCloser {
  void operator()(std::FILE* stream) const { std::fclose(stream); }
};

// What `say` wrote to a stream of its own.
template <typename Say>
std::string written(Say say) {
  const std::unique_ptr<std::FILE, StreamCloser> stream(std::tmpfile());
  say(stream.get());
  // Flushed so that every byte still buffered in the stream is in the file before it is rewound
  // and read.
  std::fflush(stream.get());
  std::rewind(stream.get());
  std::string text;
  for (int c = std::fgetc(stream.get()); c != EOF; c = std::fgetc(stream.get())) {
    text.push_back(static_cast<char>(c));
  }
  return text;
}

// The escape byte and the newline in the second name become "?"; the third name, 604 bytes, is
// longer than FixedLine's 256-byte buffer, so its line must come out whole across several writes.
TEST(MemoryLosses, ABaitLeftOutIsNamedAsItsConsoleLineNamesIt) {
  const struct {
    const char* name;
    std::string shownName;
    std::string line;
  } cases[] = {
      {"a name", "worm.tkl",
       "banalyse: tackle/baits/worm.tkl: out of memory; the bait is left out\n"},
      {"control bytes", "a\x1b[2Jb\n.tkl",
       "banalyse: tackle/baits/a?[2Jb?.tkl: out of memory; the bait is left out\n"},
      {"a name longer than one write", std::string(600, 'x') + ".tkl",
       "banalyse: tackle/baits/" + std::string(600, 'x') +
           ".tkl: out of memory; the bait is left out\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(written([&](std::FILE* errors) { sayBaitLeftOut(errors, c.shownName); }), c.line);
  }
}

TEST(MemoryLosses, EachThingARecordLostHasItsLine) {
  const std::string prefix = "banalyse: tackle/baits/worm.tkl: out of memory; ";
  const struct {
    std::uint8_t lost;
    std::string lines;
  } cases[] = {
      {0, ""},
      {kLostValues, prefix + "loaded with default values\n"},
      {kLostName, prefix + "its name is left empty\n"},
      {kLostDesc, prefix + "its description is left empty\n"},
      {kLostGraphic, prefix + "its picture is left empty\n"},
      {kLostBigGraphic, prefix + "its large picture is left empty\n"},
      {kLostPath, prefix + "its path is left empty\n"},
      {kLostValues | kLostName,
       prefix + "loaded with default values\n" + prefix + "its name is left empty\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.lost));
    // Seeded with 99 so that a function that never set the count cannot pass the check below by
    // chance.
    std::size_t count = 99;
    EXPECT_EQ(
        written([&](std::FILE* errors) { count = sayRecordLosses(errors, "worm.tkl", c.lost); }),
        c.lines);
    // The returned count must match the newlines written: 0 for lost 0, and 2 for the combined
    // case.
    EXPECT_EQ(count, static_cast<std::size_t>(std::count(c.lines.begin(), c.lines.end(), '\n')));
  }
}

}  // namespace
