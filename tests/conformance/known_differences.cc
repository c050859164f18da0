/*
 * Holds the fixed cases where our rules and the platform's answers part, each list built once in a
 * function-local static vector and returned by reference.
 */
#include "tests/conformance/known_differences.h"

#include <limits>

namespace conformance {

namespace {

// Encodes `text` as little-endian UTF-16 behind the FF FE mark, low byte first: u"A" becomes FF FE
// 41 00.
std::string utf16(const std::u16string& text) {
  std::string bytes = "\xFF\xFE";
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

}  // namespace

// The cases are matched by position with lines of known-answers.txt, so their order matters.
const std::vector<KnownProfileDifference>& knownProfileDifferences() {
  // Used only while `cases` is first built; the static keeps its values for later calls.
  const std::string quoted255 = "\"" + std::string(255, 'q') + "\"";
  // Only the UTF-16 case sets platformAddsAnyByte; the others compare the platform's answer
  // exactly.
  static const std::vector<KnownProfileDifference> cases = {
      // The platform itself keeps the mark as part of line 1, and so does not
      // see this [Header]; Wine decodes the file instead. We skip the mark,
      // on purpose, and keep the rest as bytes.
      {"a UTF-8 mark is skipped on purpose, the text kept as bytes (the platform keeps the "
       "mark in line 1; Wine decodes the file)",
       "\xEF\xBB\xBF[Header]\r\nName=Caf\xC3\xA9\r\n",
       {"Header", "Name", "Unknown bait"},
       "Caf\xC3\xA9",
       "Caf\xE9"},
      {"a section name ends at the first \"]\" (Wine: at the last)",
       "[Class] old]\r\nFat=3\r\n",
       {"Class", "Fat", "0"},
       "3",
       "0"},
      {"a header without \"]\" runs to the line's end (Wine ignores it)",
       "[Class\r\nFat=3\r\n",
       {"Class", "Fat", "0"},
       "3",
       "0"},
      {"255 bytes between quotes are kept (Wine loses one more)",
       "[bait]\r\nGraphic=" + quoted255 + "\r\n",
       {"bait", "Graphic", "graphics/bait.pcx"},
       std::string(255, 'q'),
       std::string(254, 'q')},
      {"a default of 255 bytes between quotes is kept (Wine loses one more)",
       "",
       {"bait", "Graphic", quoted255},
       std::string(255, 'q'),
       std::string(254, 'q')},
      {"the odd last byte of a UTF-16 file is dropped (Wine reads past its buffer)",
       utf16(u"[bait]\r\nType=7") + "x",
       {"bait", "Type", "1"},
       "7",
       "7",
       true},
      {"the section \"\" is a \"[]\" header (Wine: the keys above any header)",
       "Type=above\r\n[]\r\nType=blank\r\n",
       {"", "Type", "1"},
       "blank",
       "above"},
  };
  return cases;
}

const std::vector<KnownNumberDifference>& knownNumberDifferences() {
  // Low 32 bits: 2147483648 is 2^31 and wraps to kMin; 99999999999 less 23 times 2^32 leaves
  // 1215752191; 4294967297 leaves 1. Each `ours` is the nearer limit.
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  // The run-time keeps the low 32 bits; our integers saturate.
  static const std::vector<KnownNumberDifference> cases = {
      {"one past the largest", "2147483648", kMax, kMin},
      {"one below the smallest", "-2147483649", kMin, kMax},
      {"far beyond", "99999999999", kMax, 1215752191},
      {"far below", "-99999999999", kMin, -1215752191},
      {"2^32 + 1", "4294967297", kMax, 1},
  };
  return cases;
}

}  // namespace conformance
