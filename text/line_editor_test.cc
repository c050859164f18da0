/*
 * Tests the line editor's two stages on raw file bytes. FileText splits the bytes into lines,
 * detects the encoding and gives each line as UTF-8. TextEdits records line edits against that
 * text, and apply either fills a Result or returns false. A Result holds the new bytes, where each
 * old line now stands, the numbers of the inserted lines and a list of ByteChange ranges. The
 * helper changed replays those ranges over the old bytes, so the tests can check that the ranges
 * really produce the new bytes. composeChanges is checked the same way on random rounds of
 * changes.
 */
#include "text/line_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// UTF-16LE with its mark, for ASCII and the few other characters used here.
std::string utf16(const std::u16string& text) {
  // Writes the UTF-16LE mark, then each code unit low byte first: u"a" gives the mark, then 'a',
  // then a zero byte. A char16_t literal already holds a character beyond the basic plane as two
  // units, so such a character comes out as its surrogate pair.
  std::string out = "\xFF\xFE";
  for (const char16_t unit : text) {
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>(unit >> 8));
  }
  return out;
}

// Gathers every line in order. The EXPECT_TRUE requires each line to have a UTF-8 form, but the
// line is appended even when that check fails.
std::vector<std::string> linesOf(const FileText& text) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < text.lineCount(); ++i) {
    std::string line;
    EXPECT_TRUE(text.lineText(i, line));
    lines.push_back(line);
  }
  return lines;
}

TEST(FileText, SplitsLinesAsTheReaderCountsThem) {
  // A trailing line end leaves an empty last line, and empty input is one empty line. So the last
  // line never has an end of its own. In CR CR LF, the first CR ends one line and the CR LF ends
  // an empty one. An odd last byte in UTF-16 is dropped from the lines.
  const struct {
    const char* name;
    std::string bytes;
    TextEncoding encoding;
    std::vector<std::string> lines;
  } cases[] = {
      {"empty", "", TextEncoding::kSingleByte, {""}},
      {"every line end", "a\r\nb\nc\rd", TextEncoding::kSingleByte, {"a", "b", "c", "d"}},
      {"a last line end", "a\n", TextEncoding::kSingleByte, {"a", ""}},
      {"CR CR LF is two", "a\r\r\nb", TextEncoding::kSingleByte, {"a", "", "b"}},
      {"blank lines", "\n\n[x]", TextEncoding::kSingleByte, {"", "", "[x]"}},
      {"UTF-8 mark",
       "\xEF\xBB\xBF[Header]\r\nName=P\xC3\xAA"
       "che",
       TextEncoding::kUtf8Mark,
       {"[Header]",
        "Name=P\xC3\xAA"
        "che"}},
      {"UTF-16",
       utf16(u"[Header]\r\nName=P\u0119czak\r\n"),
       TextEncoding::kUtf16Le,
       {"[Header]",
        "Name=P\xC4\x99"
        "czak",
        ""}},
      {"UTF-16 beyond the basic plane",
       utf16(u"Desc=\U0001F41F\n"),
       TextEncoding::kUtf16Le,
       {"Desc=\xF0\x9F\x90\x9F", ""}},
      {"UTF-16 odd last byte", utf16(u"a\nb") + "\x01", TextEncoding::kUtf16Le, {"a", "b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FileText text(c.bytes);
    EXPECT_EQ(text.encoding(), c.encoding);
    EXPECT_EQ(linesOf(text), c.lines);
    // The last line has no end in every case: a trailing end shows up as an empty last line
    // instead.
    EXPECT_FALSE(text.hasLineEnd(text.lineCount() - 1));
  }
}

// A lone surrogate is kept as the profile reader keeps it (text/utf16.h),
// so a finding's place on the line is the same in both, and the line is
// said to have no form that could be written back.
TEST(FileText, ALoneSurrogateHasNoUtf8Form) {
  // After "a\n", the bytes form the unit 0xD800 (a high surrogate) followed by 'b', which is not a
  // low surrogate, so the high one stands alone.
  const std::string bytes = utf16(u"a\n") + std::string{'\0', '\xD8', 'b', '\0'};
  const FileText text(bytes);
  std::string line;
  EXPECT_TRUE(text.lineText(0, line));
  // lineText returns false for the line with the lone surrogate but still fills `line`. The
  // surrogate appears as the three bytes appendUtf8 gives 0xD800: 0xE0|0xD, 0x80|0x20, 0x80.
  EXPECT_FALSE(text.lineText(1, line));
  EXPECT_EQ(line,
            "\xED\xA0\x80"
            "b");
  TextEdits edits(text);
  // Putting the line back unchanged is still refused, because its surrogate bytes cannot be
  // written back as UTF-16.
  edits.replace(1, line);
  TextEdits::Result result;
  EXPECT_FALSE(edits.apply(result)) << "no UTF-16 form";
}

// The old bytes with `changes` made: what the changes say the new bytes are.
std::string changed(const std::string& old, const std::string& made,
                    const std::vector<ByteChange>& changes) {
  // The changes must run in old-text order without overlap, and each newBegin must match the
  // output built so far. For example, old "a\r\nb", new "a\r\nB" and change {3,4,3,4}: copy
  // "a\r\n", check 3 == newBegin, append "B", skip old byte 3, then append the empty rest.
  std::string out;
  std::size_t at = 0;
  for (const ByteChange& change : changes) {
    EXPECT_LE(at, change.oldBegin);
    EXPECT_LE(change.oldBegin, change.oldEnd);
    // This is where the change must start in the new bytes once the untouched gap since `at` has
    // been copied.
    EXPECT_EQ(out.size() + change.oldBegin - at, change.newBegin);
    out.append(old, at, change.oldBegin - at);
    out.append(made, change.newBegin, change.newEnd - change.newBegin);
    at = change.oldEnd;
  }
  out.append(old, at);
  return out;
}

TEST(TextEdits, KeepEveryByteNotEditedAndTheLineEndsOfEachLine) {
  // Rules the cases pin down. An inserted line takes the end of the line it goes before, or the
  // end of the line before that when it goes before the last line. Inserting after the last line
  // gives that line the end before it and leaves the new line without one. A file with no line
  // ends uses CR LF. The mark and the encoding are kept unless dropMark is called.
  const struct {
    const char* name;
    std::string bytes;
    std::function<void(TextEdits&)> edit;
    std::string expected;
    // For each old line, its 1-based number in the new text, or 0 once removed.
    std::vector<std::size_t> newLine;
  } cases[] = {
      {"nothing", "a\r\nb", [](TextEdits&) {}, "a\r\nb", {1, 2}},
      {"replace, CR LF",
       "a\r\nb\r\nc",
       [](TextEdits& e) { e.replace(1, "B"); },
       "a\r\nB\r\nc",
       {1, 2, 3}},
      {"replace, mixed ends",
       "a\nb\r\nc\r",
       [](TextEdits& e) { e.replace(1, "B"); },
       "a\nB\r\nc\r",
       {1, 2, 3, 4}},
      {"replace the last line",
       "a\r\nb",
       [](TextEdits& e) { e.replace(1, "B"); },
       "a\r\nB",
       {1, 2}},
      {"insert before takes the line's end",
       "a\nb\r\n",
       [](TextEdits& e) { e.insertBefore(1, "x"); },
       "a\nx\r\nb\r\n",
       {1, 3, 4}},
      {"insert before the last line takes the end before it",
       "a\nb",
       [](TextEdits& e) { e.insertBefore(1, "x"); },
       "a\nx\nb",
       {1, 3}},
      {"insert after the last line keeps it without an end",
       "a\r\nb",
       [](TextEdits& e) { e.insertAfter(1, "x"); },
       "a\r\nb\r\nx",
       {1, 2}},
      {"a file without line ends gets CR LF",
       "a",
       [](TextEdits& e) { e.insertBefore(0, "x"); },
       "x\r\na",
       {2}},
      {"remove a middle line",
       "a\nb\nc\n",
       [](TextEdits& e) { e.remove(1); },
       "a\nc\n",
       {1, 0, 2, 3}},
      {"remove the last line keeps the file without a last end",
       "a\r\nb",
       [](TextEdits& e) { e.remove(1); },
       "a",
       {1, 0}},
      {"move a line",
       "[x]\nk=1\n[y]\nz=2\nm=3\n",
       [](TextEdits& e) {
         e.remove(4);
         e.insertAfter(1, "m=3");
       },
       "[x]\nk=1\nm=3\n[y]\nz=2\n",
       {1, 2, 4, 5, 0, 6}},
      {"drop the UTF-8 mark",
       "\xEF\xBB\xBF[x]\r\n",
       [](TextEdits& e) { e.dropMark(); },
       "[x]\r\n",
       {1, 2}},
      {"a mark is kept",
       "\xEF\xBB\xBF[x]\r\nk=a",
       [](TextEdits& e) { e.replace(1, "k=b"); },
       "\xEF\xBB\xBF[x]\r\nk=b",
       {1, 2}},
      {"UTF-16 stays UTF-16 with its mark and its odd byte",
       utf16(u"[x]\r\nk=a\r\n") + "\x07",
       [](TextEdits& e) {
         // Replacing and inserting before the same line both apply. The new line lands before the
         // replaced one, and the result is UTF-16 again with its mark and trailing odd byte.
         e.replace(1, "k=P\xC4\x99");
         e.insertBefore(1, "; n");
       },
       utf16(u"[x]\r\n; n\r\nk=P\u0119\r\n") + "\x07",
       {1, 3, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FileText text(c.bytes);
    TextEdits edits(text);
    c.edit(edits);
    TextEdits::Result result;
    // apply must succeed for every case. Then the bytes, the line map and the replayed change list
    // are all checked against the expected text.
    ASSERT_TRUE(edits.apply(result));
    EXPECT_EQ(result.bytes, c.expected);
    EXPECT_EQ(result.newLine, c.newLine);
    EXPECT_EQ(changed(c.bytes, result.bytes, result.changes), result.bytes);
  }
}

TEST(TextEdits, InsertedLinesAreNumberedInTheNewText) {
  const std::string bytes = "[x]\nk=1\n[y]\nm=3\n";
  const FileText text(bytes);
  TextEdits edits(text);
  edits.remove(3);
  edits.insertAfter(1, "m=3");
  edits.insertBefore(0, "; top");
  TextEdits::Result result;
  ASSERT_TRUE(edits.apply(result));
  EXPECT_EQ(result.bytes, "; top\n[x]\nk=1\nm=3\n[y]\n");
  // Inserted lines are listed in call order with their new 1-based numbers: "m=3" lands fourth, ";
  // top" first.
  EXPECT_EQ(result.insertedLine, (std::vector<std::size_t>{4, 1}));
  EXPECT_TRUE(edits.edits(3));
  EXPECT_FALSE(edits.edits(1));
}

TEST(TextEdits, ALineBeyondTheTextIsRefused) {
  const std::string bytes = "a\nb";
  const FileText text(bytes);
  TextEdits edits(text);
  edits.insertAfter(2, "c");
  TextEdits::Result result;
  EXPECT_FALSE(edits.apply(result));
}

TEST(TextEdits, TextWithoutAUtf16FormIsRefused) {
  const std::string bytes = utf16(u"k=a");
  const FileText text(bytes);
  TextEdits edits(text);
  // "\xC3" is a lead byte with no continuation byte, so the line is not valid UTF-8 and has no
  // UTF-16 form.
  edits.replace(0, "k=\xC3");
  TextEdits::Result result;
  EXPECT_FALSE(edits.apply(result));
}

}  // namespace

namespace {

// Makes `count` changes at random places of `text`: each replaces a few
// bytes (maybe none) with a few others (maybe none).
std::vector<ByteChange> randomChanges(std::string& text, unsigned& seed, int count) {
  // A linear congruential step. The result is taken from bit 8 upward because such a generator's
  // low bits repeat with short periods. A bound of 0 returns 0 instead of dividing by zero.
  const auto next = [&seed](std::size_t below) {
    seed = seed * 1103515245U + 12345U;
    return below == 0 ? 0 : (seed >> 8) % below;
  };
  // Sorted cut positions are paired into [begin, end) ranges. Because of the sort, the ranges are
  // ordered and never overlap, although neighbours may touch. Equal cuts make a pure insertion.
  std::vector<std::size_t> cuts;
  for (int i = 0; i < 2 * count; ++i) {
    cuts.push_back(next(text.size() + 1));
  }
  std::sort(cuts.begin(), cuts.end());
  std::string made;
  std::vector<ByteChange> changes;
  std::size_t at = 0;
  for (std::size_t i = 0; i + 1 < cuts.size(); i += 2) {
    made.append(text, at, cuts[i] - at);
    // Zero to two copies of one capital letter, so a change may delete without inserting.
    const std::string put(next(3), static_cast<char>('A' + next(26)));
    // The new offsets come from the text rebuilt so far, which is what changed checks.
    changes.push_back(ByteChange{cuts[i], cuts[i + 1], made.size(), made.size() + put.size()});
    made.append(put);
    at = cuts[i + 1];
  }
  made.append(text, at);
  text = made;
  return changes;
}

// Two rounds of changes composed into one list tell the same story: the
// old text with the composed changes made is the new text.
TEST(ComposeChanges, TwoRoundsAsOne) {
  // A fixed seed makes every round, and so any failure, the same on each run.
  unsigned seed = 7;
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    const std::string old = "line one\nline two\r\nline three\nfour\n";
    std::string middle = old;
    const std::vector<ByteChange> first = randomChanges(middle, seed, 1 + round % 3);
    std::string made = middle;
    const std::vector<ByteChange> second = randomChanges(made, seed, 1 + round % 4);
    // Each round's list must replay correctly on its own before the composition is judged.
    ASSERT_EQ(changed(old, middle, first), middle);
    ASSERT_EQ(changed(middle, made, second), made);
    // Each list goes in with the size of the text it applies to: the first to the old text, the
    // second to the middle one.
    const std::vector<ByteChange> both = composeChanges(first, old.size(), second, middle.size());
    EXPECT_EQ(changed(old, made, both), made);
    for (std::size_t i = 0; i < both.size(); ++i) {
      // No composed change may be empty, and each starts at or after the end of the one before, so
      // neighbours may touch but not overlap.
      EXPECT_TRUE(both[i].oldEnd > both[i].oldBegin || both[i].newEnd > both[i].newBegin);
      if (i > 0) {
        EXPECT_LT(both[i - 1].oldEnd, both[i].oldBegin + 1);
      }
    }
  }
}

}  // namespace
