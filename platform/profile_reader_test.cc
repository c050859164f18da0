/*
 * Tests a reader of sectioned key=value profile text by filling a ProfileDocument with parse, then
 * asking for values through getProfileString, lookUp and readProfileString. The table tests trace
 * the matching rules: names compared after trimming and ASCII case folding, the first matching
 * section and key winning, and bare keys hiding later ones. They also cover line ends, NUL bytes,
 * byte-order marks, quotes and the 255-byte cap. Later tests check that remembered lookups never
 * change an answer and that a file read from disk is kept until releaseProfileFile. They also
 * check that missing, unusual or oversized files yield the default.
 */
#include "platform/profile_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "platform/files.h"
#include "testing/sanitizer.h"
#include "testing/temp_dir.h"

namespace {

using namespace std::string_literals;

// Parses a copy of `file` into a new document, so each call starts with nothing remembered; the
// default is "dflt" unless a test passes another.
std::string lookUp(const std::string& file, const char* section, const char* key,
                   const char* defaultText = "dflt") {
  ProfileDocument document;
  std::string bytes = file;
  document.parse(bytes);
  char out[256];
  const std::size_t length = getProfileString(document, section, key, defaultText, out, sizeof out);
  // The returned length must equal the C-string length of `out`, so a value can never carry an
  // embedded NUL past its end.
  EXPECT_EQ(length, std::string(out).size());
  return std::string(out, length);
}

struct Case {
  const char* name;
  std::string file;
  const char* section;
  const char* key;
  std::string expected;
};

// Runs each table entry in turn; the case name is pushed as a trace so a failed expectation says
// which entry broke.
void runCases(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->name);
    EXPECT_EQ(lookUp(c->file, c->section, c->key), c->expected);
  }
}

TEST(ProfileReader, SectionsAndKeys) {
  const Case cases[] = {
      {"trimmed name and value", "[Header]\n  Name  =  Red Worm  \n", "Header", "Name", "Red Worm"},
      {"key case", "[Header]\nNAME=x\n", "Header", "name", "x"},
      {"section case", "[BAIT]\nType=5\n", "bait", "Type", "5"},
      {"requested names trimmed", "[s]\nk=v\n", " s\t", "\tk ", "v"},
      {"inner blanks must match", "[s]\nkey  two=v\n", "s", "key two", "dflt"},
      {"first key wins", "[bait]\nWeight=1\nWeight=2\n", "bait", "Weight", "1"},
      {"later section ignored", "[bait]\nType=1\n[Bait]\nMinsize=7\n", "Bait", "Minsize", "dflt"},
      {"key in earlier section only", "[bait]\nType=1\n[Header]\nName=h\n[BAIT]\nType=9\n", "bait",
       "Type", "1"},
      {"split at first equals", "[s]\na=b=c\n", "s", "a", "b=c"},
      {"line without equals", "[s]\nnovalue\n", "s", "novalue", "dflt"},
      {"bare key hides later keys", "[b]\nType\nType=5\n", "b", "Type", "dflt"},
      {"bare key in other case hides", "[b]\n  tYPE \nType=5\n", "b", "Type", "dflt"},
      {"bare key hides nothing else", "[b]\nType\nSize=5\n", "b", "Size", "5"},
      {"bare key in a later section", "[b]\nType=5\n[c]\nType\n", "b", "Type", "5"},
      {"keys above any section", "orphan=1\n[s]\n", "", "orphan", "dflt"},
      {"empty value is present", "[bait]\nHookbait=\n", "bait", "Hookbait", ""},
      {"section text after bracket", "[ Class ] junk\nFat=3\n", "Class", "Fat", "3"},
      {"header without bracket", "[Class\nFat=3\n", "Class", "Fat", "3"},
      {"bracket inside name", "[a]b]\nk=1\n", "a", "k", "1"},
      {"empty section name", "[  ]\nk=blank\n", "", "k", "blank"},
      {"comment line", "[Class]\n;Fat=9\n  ;Fat=8\nFat=3\n", "Class", "Fat", "3"},
      {"no comment after value", "[bait]\nType=3 ; old\n", "bait", "Type", "3 ; old"},
      {"hash is no comment", "[Header]\nName=Red #2\n", "Header", "Name", "Red #2"},
      {"missing section", "[x]\nk=1\n", "y", "k", "dflt"},
      {"missing key", "[x]\nk=1\n", "x", "j", "dflt"},
      {"empty file", "", "x", "k", "dflt"},
  };
  // In this table, "dflt" as the expected value means the lookup found nothing, while "" in "empty
  // value is present" means the key was found with an empty value.
  runCases(std::begin(cases), std::end(cases));
}

TEST(ProfileReader, LinesBlanksAndEncodings) {
  const Case cases[] = {
      {"lf", "[H]\nName=n\n", "H", "Name", "n"},
      {"crlf", "[H]\r\nName=n\r\n", "H", "Name", "n"},
      {"lone cr", "[H]\rName=n\r[b]\rType=3", "b", "Type", "3"},
      {"cr cr lf and blank lines", "[H]\r\r\n\n\nName=n\r\r\n", "H", "Name", "n"},
      {"no final line end", "[H]\nName=n", "H", "Name", "n"},
      {"tabs, vt, ff trimmed", "[s]\n\tk\v=\f x \t\n", "s", "k", "x"},
      {"ctrl-z is blank", "[H]\nName=ctrl z\x1A\n\x1A", "H", "Name", "ctrl z"},
      {"inner control bytes kept", "[H]\nName=vt\v ff\f end\n", "H", "Name", "vt\v ff\f end"},
      {"high bytes unchanged", "[H]\nName=caf\xE9 \x80\n", "H", "Name", "caf\xE9 \x80"},
      {"nul ends value", "[H]\nName=ab\0cd\n"s, "H", "Name", "ab"},
      {"nul ends key", "[b]\nTy\0pe=9\nType=3\n"s, "b", "Ty", "9"},
      {"nul ends section name", "[b\0x]\nk=1\n"s, "b", "k", "1"},
      {"blanks before a nul stay in a value", "[H]\nName=ab \0cd\n"s, "H", "Name", "ab "},
      {"blanks before a nul stay in a key", "[b]\nType \0x=7\n"s, "b", "Type", "dflt"},
      {"blanks before a nul stay in a section", "[Class \0]\nFat=3\n"s, "Class", "Fat", "dflt"},
      {"nul before the closing quote", "[H]\nName=\"ab\0\"\n"s, "H", "Name", "\"ab"},
      {"nul after a quoted value", "[H]\nName='ab' \0\n"s, "H", "Name", "'ab' "},
      {"value trimmed before the nul", "[H]\nName=  ab\0  \n"s, "H", "Name", "ab"},
      {"utf-8 mark skipped", "\xEF\xBB\xBF[Header]\nName=m\n", "Header", "Name", "m"},
      {"utf-8 mark elsewhere kept", "[H]\nName=\xEF\xBB\xBFx\n", "H", "Name", "\xEF\xBB\xBFx"},
      {"utf-16 without mark is bytes", std::string("[\0H\0]\0", 6), "H", "k", "dflt"},
  };
  // The NUL cases use the ""s literal so the string keeps bytes past the NUL; they show that a NUL
  // ends the text but is applied after trimming, so blanks before it survive.
  runCases(std::begin(cases), std::end(cases));
}

std::string utf16(const std::u16string& text) {
  std::string bytes = "\xFF\xFE";
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

TEST(ProfileReader, DecodesUtf16IntoWindows1252) {
  const std::string file =
      utf16(
          u"[Header]\r\nName=caf\u00E9 \u20AC\u0081 \u0100\U0001F41F \xD800!\r\n[bait]\r\nType=3") +
      "x";  // an odd last byte is dropped
  // Traced from the expectation: U+00E9 and U+20AC give E9 and 80, U+0081 gives 81, U+0100 gives
  // 'A', each half of the surrogate pair and the lone D800 give one '?', and the trailing "x" is
  // dropped.
  EXPECT_EQ(lookUp(file, "Header", "Name"), "caf\xE9 \x80\x81 A?? ?!");
  EXPECT_EQ(lookUp(file, "bait", "Type"), "3");
}

TEST(ProfileReader, QuotesAndLengths) {
  const std::string v300(300, 'x');
  const Case cases[] = {
      {"double quotes", "[q]\nk=\"abc\"\n", "q", "k", "abc"},
      {"single quotes", "[q]\nk='gfx\\worm.pcx'\n", "q", "k", "gfx\\worm.pcx"},
      {"only the outer pair", "[q]\nk=\"A \"\"big\"\" one\"\n", "q", "k", "A \"\"big\"\" one"},
      {"mismatched", "[q]\nk=\"abc'\n", "q", "k", "\"abc'"},
      {"lone quote", "[q]\nk=\"\n", "q", "k", "\""},
      {"empty quotes", "[q]\nk=\"\"\n", "q", "k", ""},
      {"blanks inside kept", "[q]\nk=\" abc \"\n", "q", "k", " abc "},
      {"quotes after trimming", "[q]\nk=  'abc'  \n", "q", "k", "abc"},
      {"300 bytes cut to 255", "[l]\nk=" + v300 + "\n", "l", "k", std::string(255, 'x')},
      {"cut after unquoting", "[l]\nk=\"" + std::string(255, 'y') + "\"\n", "l", "k",
       std::string(255, 'y')},
  };
  runCases(std::begin(cases), std::end(cases));
  // Defaults get the same treatment as values: outer quotes are removed from "'single'", and a
  // 300-byte default is cut to 255 bytes.
  EXPECT_EQ(lookUp("", "s", "k", "'single'"), "single");
  EXPECT_EQ(lookUp("", "s", "k", v300.c_str()), std::string(255, 'x'));
}

// Sections are looked up when first asked for, and only a few lookups are
// remembered: many names asked for in turn, each again later, still find
// their own first section, and a document given a new file forgets them all.
TEST(ProfileReader, ManySectionNamesAskedForInTurn) {
  // Builds forty sections s0 to s39, each with k equal to its number, then a later [S7] that must
  // never win over s7.
  std::string bytes;
  for (int i = 0; i < 40; ++i) {
    bytes += "[s" + std::to_string(i) + "]\nk=" + std::to_string(i) + "\n";
  }
  bytes += "[S7]\nk=later\n";
  ProfileDocument document;
  document.parse(bytes);
  char out[256];
  for (int round = 0; round < 2; ++round) {
    // Asks in descending order and in upper case over two rounds, so any remembered lookup from
    // round one is hit again in round two and must still give each section its own first match.
    for (int i = 39; i >= 0; --i) {
      const std::string section = "S" + std::to_string(i);
      getProfileString(document, section, "k", "none", out, sizeof out);
      EXPECT_EQ(std::string(out), std::to_string(i)) << section;
    }
  }
  // Re-parsing with new bytes must drop every remembered section: s3 now holds "new" and s4 no
  // longer exists.
  bytes = "[s3]\nk=new\n";
  document.parse(bytes);
  getProfileString(document, "s3", "k", "none", out, sizeof out);
  EXPECT_STREQ(out, "new");
  getProfileString(document, "s4", "k", "none", out, sizeof out);
  EXPECT_STREQ(out, "none");
}

// A file with more names than the index keeps: a section of more key names
// than it holds, then more section names. Requests past the index are
// answered by scans; a document asked the same questions of an earlier file
// indexes their names anyway. Both must answer as the rules say.
TEST(ProfileReader, AnswersPastTheIndexBounds) {
  // The crowd section holds four more keys than the index keeps, so late keys such as k1027 and
  // "later" can only be found by scanning.
  std::string file = "[crowd]\n";
  for (std::size_t i = 0; i < ProfileDocument::kIndexedKeys + 4; ++i) {
    file += "k" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  }
  // The bare "late" must hide the "late=1" below it, while "later=2" is a different name and is
  // still found.
  file += "late\nlate=1\nlater=2\n";
  for (std::size_t i = 0; i < ProfileDocument::kIndexedSections + 4; ++i) {
    file += "[s" + std::to_string(i) + "]\nk=" + std::to_string(i) + "\n";
  }
  // The repeated [S67] and [crowd] come after the first sections of those names, so "S67" answers
  // 67 and "more" is not found; "Bait" finds [bait], which lacks Minsize.
  file += "[S67]\nk=again\n[bait]\nType=3\n[BAIT]\nMinsize=7\n[crowd]\nmore=1\n";
  struct Request {
    const char* section;
    const char* key;
    const char* expected;
  };
  const Request requests[] = {
      {"crowd", "k5", "5"},    {"crowd", "k1027", "1027"},  {"crowd", "late", "dflt"},
      {"crowd", "later", "2"}, {"crowd", "more", "dflt"},   {"crowd", "none", "dflt"},
      {"s0", "k", "0"},        {"s67", "k", "67"},          {"S67", "k", "67"},
      {"bait", "Type", "3"},   {"Bait", "Minsize", "dflt"}, {"none", "k", "dflt"},
  };
  // Taught every other request: the rest are new to it after its parse,
  // and asked twice, the second time as names it has learned since.
  ProfileDocument taught;
  std::string bytes = file;
  taught.parse(bytes);
  char out[256];
  // Asks only the even-indexed requests, then re-parses the same bytes, so the taught document may
  // carry names it learned from the earlier parse.
  for (std::size_t i = 0; i < std::size(requests); i += 2) {
    getProfileString(taught, requests[i].section, requests[i].key, "dflt", out, sizeof out);
  }
  bytes = file;
  taught.parse(bytes);
  ProfileDocument fresh;
  bytes = file;
  fresh.parse(bytes);
  // Two rounds send each request to both documents; in the second round every name has been asked
  // once already.
  for (int round = 0; round < 2; ++round) {
    for (const Request& request : requests) {
      SCOPED_TRACE(std::string(request.section) + "/" + request.key);
      getProfileString(fresh, request.section, request.key, "dflt", out, sizeof out);
      EXPECT_STREQ(out, request.expected);
      getProfileString(taught, request.section, request.key, "dflt", out, sizeof out);
      EXPECT_STREQ(out, request.expected);
    }
  }
}

// Names are hashed and compared a word at a time: every pair of bytes, in a
// short name, in the last four bytes of a middle-sized one, and in the first
// and the overlapping last word of a long one, must match exactly when the
// bytes are equal but for ASCII case.
TEST(ProfileReader, NamesMatchWithoutRegardToAsciiCaseOnly) {
  // Each shape marks with '?' the spot that gets the tested byte: index 1 of a 3-byte name, index
  // 4 of a 6-byte name, and index 1 and index 9 of two 11-byte names.
  const std::string shapes[] = {"a?b", "abcd?f", "m?opqrstuvw", "abcdefghi?k"};
  const auto withByte = [](std::string name, int byte) {
    name[name.find('?')] = static_cast<char>(byte);
    return name;
  };
  // Folds only ASCII a to z, so pairs such as E9 and C9 must stay distinct even though they differ
  // by the same 32.
  const auto foldUp = [](int byte) { return byte >= 'a' && byte <= 'z' ? byte - 32 : byte; };
  ProfileDocument document;
  char out[256];
  for (int written = 1; written < 256; ++written) {
    // These three bytes are skipped because a key cannot hold them; 0 is never tried because the
    // loop starts at 1.
    if (written == '=' || written == '\r' || written == '\n') {
      continue;  // they end a key name
    }
    std::string bytes = "[s]\n";
    for (const std::string& shape : shapes) {
      bytes += withByte(shape, written) + "=1\n";
    }
    document.parse(bytes);
    for (int asked = 1; asked < 256; ++asked) {
      const bool same = foldUp(written) == foldUp(asked);
      for (const std::string& shape : shapes) {
        // The section is asked as "S" while written as "s", so the section name is always matched
        // regardless of case while the key byte varies.
        getProfileString(document, "S", withByte(shape, asked), "0", out, sizeof out);
        // A found key yields "1" and a miss yields the default "0", so out[0] tells whether the
        // two names matched.
        ASSERT_EQ(out[0] == '1', same) << shape << ": written " << written << ", asked " << asked;
      }
    }
  }
}

// A document that was asked the same questions of earlier files answers them
// from the pass that indexed the file; it must give what a fresh document
// gives, whatever each file holds, however the questions are spelled or
// ordered, and nothing from a file it was told to forget.
TEST(ProfileReader, ATaughtDocumentAnswersAsAFreshOne) {
  // The files vary bare keys, repeated keys and sections, quoted values, keys above any section
  // and an empty file, so that remembered answers meet every rule.
  const std::string files[] = {
      "[Header]\nName=Worm\n[bait]\nType=2\nMulti\n[Class]\nFat=\"3\"\n",
      "[bait]\nType=5\nType=6\n[Header]\nName = 'Pellet'\n[BAIT]\nMulti=1\n",
      "Name=above\n[header]\n;Name=comment\nNAME=Corn\n[Class]\nFat\nFat=9\n",
      "",
      "[Class]\nFat=1\n[Header]\n[bait]\nmulti=0\ntype=\n[Header]\nName=late\n",
  };
  struct Request {
    const char* section;
    const char* key;
  };
  const Request requests[] = {{"Header", "Name"}, {"bait", "Type"},  {"bait", "Multi"},
                              {"Class", "Fat"},   {"Shop", "Price"}, {"bait", "Hairrig"}};
  const Request respelled[] = {{"HEADER", "name"}, {" bait ", "TYPE"}, {"Bait", "multi"},
                               {"class", "FAT"},   {"shop", "price"},  {"BAIT", "hairrig"}};
  // Compares every ProfileLookup field, so the taught document must point at the same section
  // header, key line and value, not merely give equal text.
  const auto same = [](const ProfileLookup& a, const ProfileLookup& b) {
    return a.source == b.source && a.header == b.header && a.keyLine == b.keyLine &&
           a.value == b.value;
  };
  ProfileDocument taught;
  std::string bytes;
  for (int round = 0; round < 3; ++round) {
    for (const std::string& file : files) {
      SCOPED_TRACE("round " + std::to_string(round) + ", file \"" + file + "\"");
      bytes = file;
      taught.parse(bytes);
      ProfileDocument fresh;
      bytes = file;
      fresh.parse(bytes);
      for (std::size_t i = 0; i < std::size(requests); ++i) {
        // Round 1 asks in another spelling, round 2 in the reverse order.
        const std::size_t at = round == 2 ? std::size(requests) - 1 - i : i;
        const Request& request = round == 1 ? respelled[at] : requests[at];
        SCOPED_TRACE(std::string(request.section) + "/" + request.key);
        EXPECT_TRUE(same(taught.lookUp(request.section, request.key),
                         fresh.lookUp(request.section, request.key)));
      }
    }
  }
  // After clear, every request must report kNoSection, so nothing from the last file answers.
  taught.clear();
  for (const Request& request : requests) {
    EXPECT_EQ(taught.lookUp(request.section, request.key).source, ProfileSource::kNoSection);
  }
}

TEST(ProfileReader, CutsToTheCallersBuffer) {
  ProfileDocument document;
  std::string bytes = "[s]\nk=abcdef\n";
  document.parse(bytes);
  char out[4];
  // A 4-byte buffer holds three characters and the terminator, so "abcdef" becomes "abc" and the
  // returned length is 3.
  EXPECT_EQ(getProfileString(document, "s", "k", "", out, sizeof out), 3U);
  EXPECT_STREQ(out, "abc");
}

TEST(ProfileReader, ReadsAFileOnceUntilReleased) {
  const ScopedTempDir dir;
  writeFile("a.tkl", "[s]\nk=first\n");
  char out[256];
  // Counting regular-file opens shows the second read reuses the loaded copy: the rewrite to
  // "second" is not seen, and only one open happens.
  const std::size_t opensBefore = regularFileOpenCount();
  readProfileString("s", "k", "d", "a.tkl", out, sizeof out);
  writeFile("a.tkl", "[s]\nk=second\n");
  readProfileString("s", "k", "d", "a.tkl", out, sizeof out);
  EXPECT_STREQ(out, "first");
  EXPECT_EQ(regularFileOpenCount() - opensBefore, 1U);

  // Releasing drops the loaded copy, so the next read opens the file again and sees the new
  // content.
  releaseProfileFile();
  readProfileString("s", "k", "d", "a.tkl", out, sizeof out);
  EXPECT_STREQ(out, "second");
  releaseProfileFile();
}

TEST(ProfileReader, OnlyAFileTooLargeForTheMemoryLeftIsLostToMemory) {
  const ScopedTempDir dir;
  writeFile("a.tkl", "[s]\nk=v\n");
  // Neither a small readable file nor a missing file may set the lost-to-memory flag.
  for (const char* path : {"a.tkl", "no-such-file.tkl"}) {
    SCOPED_TRACE(path);
    char out[256];
    readProfileString("s", "k", "default", path, out, sizeof out);
    EXPECT_FALSE(profileFileLostToMemory());
    releaseProfileFile();
  }
}

TEST(ProfileReader, WhatIsNotARegularFileHasNoSections) {
  const ScopedTempDir dir;
  std::filesystem::create_directory("folder.tkl");
  std::filesystem::create_symlink("missing-target", "dangling.tkl");
  // A folder, a link to nothing and a missing path each read as having no sections, so the
  // caller's default comes back.
  for (const char* path : {"folder.tkl", "dangling.tkl", "no-such-file.tkl"}) {
    SCOPED_TRACE(path);
    char out[256];
    readProfileString("s", "k", "default", path, out, sizeof out);
    EXPECT_STREQ(out, "default");
    releaseProfileFile();
  }
}

#ifndef _WIN32
// Reads `path` with the address space capped at 512 MiB, in the forked child
// of a death test; exits with 0 when the request took its default and the
// reader said the file was lost to memory, until it was released.
void readUnderMemoryLimit(const char* path) {
  // 512 shifted left by 20 is 536,870,912 bytes.
  constexpr rlim_t kLimit = rlim_t{512} << 20;
  const rlimit limit{kLimit, kLimit};
  // Caps the child's address space so that loading the 2 GiB file cannot succeed.
  setrlimit(RLIMIT_AS, &limit);
  char out[256];
  readProfileString("s", "k", "default", path, out, sizeof out);
  const bool lost = profileFileLostToMemory();
  releaseProfileFile();
  // Exit code 0 only if the default came back, the flag was set during the read, and
  // releaseProfileFile cleared it.
  std::exit(std::string(out) == "default" && lost && !profileFileLostToMemory() ? 0 : 1);
}

TEST(ProfileReader, AFileLargerThanTheMemoryLeftReadsAsUnreadable) {
  // Under AddressSanitizer the 512 MiB address-space cap would break the process for reasons
  // unrelated to the reader.
  if (kAddressSanitizer) {
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit this test sets; "
                    "the plain build runs it";
  }
  const ScopedTempDir dir;
  writeFile("huge.tkl", "[s]\nk=v\n");
  // 1 shifted left by 31 is 2 GiB, four times the child's cap, and the grown part reads as zero
  // bytes after the header.
  std::filesystem::resize_file("huge.tkl", std::uintmax_t{1} << 31);  // sparse: no disk used
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  // The empty pattern accepts any output, so only the exit code decides the result.
  EXPECT_EXIT(readUnderMemoryLimit("huge.tkl"), ::testing::ExitedWithCode(0), "");
}
#endif

}  // namespace
