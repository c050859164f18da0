/*
 * Checks the random profile generator from three sides: one seed always draws the same files, four
 * hundred files reach every listed feature of the dialect, and another four hundred stay clear of
 * the known differences. Each test rebuilds structure from raw bytes with small helpers: lines
 * split at every CR and LF, trimming of the five blanks, UTF-16 units unpacked after the mark, and
 * two kinds of name folding. Feature counts gather in a map keyed by feature name, and each listed
 * name must end above zero.
 */
#include "tests/conformance/random_profiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>

namespace conformance {
namespace {

// The five blank bytes the reader trims; the helpers trim with them, and ReachEveryRule demands
// each of them somewhere.
constexpr std::string_view kBlanks = " \t\v\f\x1A";

// One RandomSource feeds every profile in turn, so a seed and count replay the same sequence; the
// 12 extra requests are what ReachEveryRule adds to the tool's count.
std::vector<RandomProfile> draw(std::uint64_t seed, unsigned count) {
  RandomSource random(seed);
  std::vector<RandomProfile> profiles;
  for (unsigned i = 0; i < count; ++i) {
    profiles.push_back(randomProfile(random, 12));
  }
  return profiles;
}

template <typename Char>
std::vector<std::basic_string_view<Char>> linesOf(std::basic_string_view<Char> text) {
  std::vector<std::basic_string_view<Char>> lines;
  std::size_t begin = 0;
  // Running to i == size emits the last line even without a line end. CR and LF each end a line,
  // so "a\r\nb" gives "a", "", "b"; the empty middle line trims to nothing and callers skip it.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
      lines.push_back(text.substr(begin, i - begin));
      begin = i + 1;
    }
  }
  return lines;
}

std::vector<std::string_view> linesOf(std::string_view text) { return linesOf<char>(text); }

template <typename Char>
std::basic_string_view<Char> trimmed(std::basic_string_view<Char> text) {
  const auto isBlank = [](Char c) {
    // Units from 0x80 up are never blank; without this test the cast would make U+0120 look like a
    // space.
    return c < 0x80 && kBlanks.find(static_cast<char>(c)) != std::string_view::npos;
  };
  while (!text.empty() && isBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && isBlank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

std::string_view trimmed(std::string_view text) { return trimmed<char>(text); }

// The UTF-16 units of a UTF-16 file, after its mark.
std::u16string unitsOf(const std::string& bytes) {
  std::u16string units;
  // Starts past the two-byte mark and joins each little-endian pair: FF FE 41 00 gives u"A". A
  // trailing odd byte fails i + 1 < size and is dropped.
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
    units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                          static_cast<unsigned char>(bytes[i + 1]) << 8));
  }
  return units;
}

// Surrogates count as beyond Latin-1 too; countUtf16Features separates them itself.
bool isForeign(char16_t unit) { return unit >= 0x100; }

// What a look-alike in a UTF-16 file looks like, as far as these tests need
// to tell: letters as "a", quote marks as "\""; 0 for others.
char looksLike(char16_t unit) {
  const char like = lookAlikeOf(unit);
  // Letters collapse to "a" and "'" joins "\"", so the feature list needs only those two names;
  // "=", "[", "]", ";", " " and "\n" pass through unchanged.
  if ((like >= 'A' && like <= 'Z') || (like >= 'a' && like <= 'z')) {
    return 'a';
  }
  return like == '\'' ? '"' : like;
}

// A name folded as the platform does not fold it: letters beyond ASCII in
// Windows-1252 to their other case too.
std::string foldedBeyondAscii(std::string_view name) {
  std::string folded;
  for (const char c : name) {
    auto byte = static_cast<unsigned char>(c);
    // Only upper-case bytes move, so any two case spellings meet: "\xC9T" and "\xE9t" both fold to
    // "\xE9t". 0xD7 lies inside the range but is left alone.
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7)) {
      byte ^= 0x20;
    } else if (byte == 0x8A || byte == 0x8C || byte == 0x8E) {
      byte += 0x10;
    } else if (byte == 0x9F) {
      byte = 0xFF;
    }
    folded.push_back(static_cast<char>(byte));
  }
  return folded;
}

// Folds byte by byte with std::tolower; set beside foldedBeyondAscii, it shows whether two
// spellings differ only beyond ASCII.
std::string foldedAscii(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return folded;
}

// The UTF-16 features of `profile`, a UTF-16 file, counted into `seen`.
void countUtf16Features(const RandomProfile& profile, std::map<std::string, int>& seen) {
  const std::u16string units = unitsOf(profile.bytes);
  for (const char16_t unit : units) {
    // Each bool adds 0 or 1, so these counters count units, not files.
    seen["utf-16 surrogate"] += unit >= 0xD800 && unit <= 0xDFFF;
    seen["utf-16 beyond latin-1"] += isForeign(unit) && (unit < 0xD800 || unit > 0xDFFF);
    if (const char like = looksLike(unit); like != 0) {
      seen[std::string("utf-16 look-alike of ") + like]++;
    }
  }
  for (const std::u16string_view line : linesOf<char16_t>(units)) {
    const std::u16string_view text = trimmed<char16_t>(line);
    if (text.empty()) {
      continue;
    }
    if (isForeign(text.front())) {
      seen["utf-16 line starting beyond latin-1"]++;
    }
    if (text.front() == u'[') {
      // The name runs from after "[" to the first "]"; with no "]" at all, find gives npos and the
      // rest of the line is taken.
      const std::u16string_view name = text.substr(1, text.find(u']') - 1);
      seen["utf-16 section name beyond latin-1"] +=
          std::any_of(name.begin(), name.end(), isForeign);
      continue;
    }
    const std::size_t equals = text.find(u'=');
    // Comments and lines with no "=" have no key; the key name is everything before the first "=",
    // untrimmed.
    if (text.front() == u';' || equals == std::u16string_view::npos) {
      continue;
    }
    const std::u16string_view name = text.substr(0, equals);
    seen["utf-16 key name beyond latin-1"] += std::any_of(name.begin(), name.end(), isForeign);
    const std::u16string_view value = trimmed<char16_t>(text.substr(equals + 1));
    seen["utf-16 value edge beyond latin-1"] +=
        !value.empty() && (isForeign(value.front()) || isForeign(value.back()));
  }
}

TEST(RandomProfiles, TheSameSeedDrawsTheSameFiles) {
  // Bytes and the last random request must match for seed 7 drawn twice; seed 8 only needs to
  // differ in some file's bytes.
  const auto first = draw(7, 20);
  const auto again = draw(7, 20);
  const auto other = draw(8, 20);
  bool allSame = true;
  bool otherSame = true;
  for (std::size_t i = 0; i < first.size(); ++i) {
    allSame = allSame && first[i].bytes == again[i].bytes &&
              first[i].requests.back().key == again[i].requests.back().key;
    otherSame = otherSame && first[i].bytes == other[i].bytes;
  }
  EXPECT_TRUE(allSame);
  EXPECT_FALSE(otherSame);
}

// Over a few hundred files every feature of the dialect turns up.
TEST(RandomProfiles, ReachEveryRule) {
  std::map<std::string, int> seen;
  for (const RandomProfile& profile : draw(1, 400)) {
    seen["empty file"] += profile.kind == FileKind::kEmpty;
    seen["missing file"] += profile.kind == FileKind::kMissing;
    seen["folder"] += profile.kind == FileKind::kFolder;
    // Holds for every kind, missing and folder included: all tool requests plus the 12 from draw.
    EXPECT_EQ(profile.requests.size(), toolRequests().size() + 12);
    if (profile.kind == FileKind::kUtf16) {
      seen["utf-16 file"]++;
      countUtf16Features(profile, seen);
      continue;
    }
    // Empty, missing and folder profiles have no lines to inspect.
    if (profile.kind != FileKind::kText) {
      continue;
    }
    const std::string& bytes = profile.bytes;
    // A CR directly before a header's "[" stands in for a line ended by CR alone.
    seen["lone cr"] += bytes.find("\r[") != std::string::npos;
    seen["cr lf"] += bytes.find("\r\n") != std::string::npos;
    for (const char blank : kBlanks) {
      // std::to_string takes the byte as a number, so the key reads "blank 32" for a space and
      // "blank 9" for a tab.
      seen[std::string("blank ") + std::to_string(blank)] += bytes.find(blank) != std::string::npos;
    }
    seen["nul"] += bytes.find('\0') != std::string::npos;
    seen["high byte"] += bytes.find_first_of("\x80\xA0\xE9\xFF") != std::string::npos;
    bool inSection = false;
    std::map<std::string, int> sectionSpellings;
    std::map<std::string, std::string> namesBeyondAscii;  // folded beyond ASCII -> as written
    for (const std::string_view line : linesOf(bytes)) {
      const std::string_view text = trimmed(line);
      if (text.empty()) {
        continue;
      }
      if (text[0] == '[') {
        inSection = true;
        // Lower-cased and untrimmed: a repeat is a header equal to an earlier one but for ASCII
        // case, identical spellings included, since the counter is read before it is incremented.
        std::string folded(text.substr(1, text.find(']') - 1));
        for (char& c : folded) {
          c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        seen["section repeated"] += sectionSpellings[folded]++ > 0;
        const std::string_view name = trimmed(text.substr(1, text.find(']') - 1));
        // Keyed by the beyond-ASCII folding, with the later header of a pair overwriting the
        // earlier spelling.
        namesBeyondAscii[foldedBeyondAscii(name)] = std::string(name);
      } else if (text[0] == ';') {
        seen["comment"]++;
      } else if (text.find('=') == std::string_view::npos) {
        seen["key without value"]++;
      } else {
        // A key line before the file's first header.
        seen["key above any section"] += !inSection;
        const std::string_view value = trimmed(text.substr(text.find('=') + 1));
        // A size above 1 keeps a lone quote from being both ends.
        seen["double quotes"] += value.size() > 1 && value.front() == '"' && value.back() == '"';
        seen["single quotes"] += value.size() > 1 && value.front() == '\'' && value.back() == '\'';
        seen["value of 200 to 400 bytes"] += value.size() >= 200 && value.size() <= 400;
      }
    }
    for (const ProfileRequest& request : profile.requests) {
      const std::string_view section = trimmed(request.section);
      const auto named = namesBeyondAscii.find(foldedBeyondAscii(section));
      // A request counts when its section meets a header under the wider folding but not under
      // ASCII folding: header "\xC9t" asked as "\xE9T" folds to "\xE9t" both ways, while the ASCII
      // folds "\xC9t" and "\xE9t" differ.
      seen["section asked with a letter beyond ascii in its other case"] +=
          named != namesBeyondAscii.end() && foldedAscii(named->second) != foldedAscii(section);
    }
  }
  for (const char* feature : {"empty file",
                              "missing file",
                              "folder",
                              "utf-16 file",
                              "utf-16 surrogate",
                              "utf-16 beyond latin-1",
                              "utf-16 look-alike of =",
                              "utf-16 look-alike of [",
                              "utf-16 look-alike of ]",
                              "utf-16 look-alike of ;",
                              "utf-16 look-alike of \"",
                              "utf-16 look-alike of  ",
                              "utf-16 look-alike of \n",
                              "utf-16 look-alike of a",
                              "utf-16 line starting beyond latin-1",
                              "utf-16 section name beyond latin-1",
                              "utf-16 key name beyond latin-1",
                              "utf-16 value edge beyond latin-1",
                              "lone cr",
                              "cr lf",
                              "nul",
                              "high byte",
                              "section repeated",
                              "section asked with a letter beyond ascii in its other case",
                              "comment",
                              "key without value",
                              "key above any section",
                              "double quotes",
                              "single quotes",
                              "value of 200 to 400 bytes"}) {
    // operator[] makes a feature that never appeared 0, so the failure names it.
    EXPECT_GT(seen[feature], 0) << feature;
  }
  for (const char blank : kBlanks) {
    // int{blank} prints the byte's number, since a raw blank would not show in the message.
    EXPECT_GT(seen[std::string("blank ") + std::to_string(blank)], 0) << int{blank};
  }
}

// The listed differences from the platform under Wine have fixed cases of
// their own; the random files stay clear of them.
TEST(RandomProfiles, StayClearOfTheKnownDifferences) {
  for (const RandomProfile& profile : draw(2, 400)) {
    const std::string& bytes = profile.bytes;
    if (profile.kind == FileKind::kUtf16) {
      // An odd size would leave a byte that unitsOf drops.
      EXPECT_EQ(bytes.size() % 2, 0U) << "an odd UTF-16 file";
      const std::u16string units = unitsOf(bytes);
      for (const std::u16string_view line : linesOf<char16_t>(units)) {
        const std::u16string_view text = trimmed<char16_t>(line);
        if (!text.empty() && text[0] == u'[') {
          EXPECT_EQ(std::count(text.begin(), text.end(), u']'), 1) << "a UTF-16 header";
        } else if (!text.empty() && text[0] != u';' && text.find(u'=') != std::u16string::npos) {
          std::u16string_view value = trimmed<char16_t>(text.substr(text.find(u'=') + 1));
          // The value is cut at its first NUL before it is measured; 257 is 255 units plus the two
          // quotes.
          value = value.substr(0, value.find(u'\0'));
          EXPECT_FALSE(value.size() == 257 && (value[0] == u'"' || value[0] == u'\'') &&
                       value.back() == value[0])
              << "255 units between quotes";
        }
      }
    } else {
      // rfind(..., 0) returns 0 only when bytes begin with the mark.
      EXPECT_NE(bytes.rfind("\xEF\xBB\xBF", 0), 0U) << "a UTF-8 mark";
      EXPECT_NE(bytes.rfind("\xFF\xFE", 0), 0U) << "a UTF-16 mark in a single-byte file";
      for (const std::string_view line : linesOf(bytes)) {
        const std::string_view text = trimmed(line);
        if (!text.empty() && text[0] == '[') {
          EXPECT_EQ(std::count(text.begin(), text.end(), ']'), 1) << text;
        } else if (!text.empty() && text[0] != ';' && text.find('=') != std::string_view::npos) {
          std::string_view value = trimmed(text.substr(text.find('=') + 1));
          value = value.substr(0, value.find('\0'));
          EXPECT_FALSE(value.size() == 257 && (value[0] == '"' || value[0] == '\'') &&
                       value.back() == value[0])
              << "255 bytes between quotes";
        }
      }
    }
    for (const ProfileRequest& request : profile.requests) {
      // Trimmed first, so a section of blanks alone also counts as "".
      EXPECT_FALSE(trimmed(request.section).empty()) << "the section \"\"";
      const std::string_view text = request.defaultText;
      EXPECT_TRUE(text.empty() || text.back() != ' ') << "a default ending in a space";
      const bool quoted =
          text.size() >= 2 && (text[0] == '"' || text[0] == '\'') && text.back() == text[0];
      // Again 257 means 255 bytes inside two matching quotes.
      EXPECT_FALSE(quoted && text.size() == 257) << "255 bytes between quotes";
      EXPECT_FALSE(quoted && profile.kind == FileKind::kFolder) << "a quoted default, a folder";
    }
  }
}

}  // namespace
}  // namespace conformance
