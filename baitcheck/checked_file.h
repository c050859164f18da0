// A bait file as the checks see it: where each of the loader's 38 requests
// is answered from, and the values the loader read. Built by checkBaitFile
// (file_check.h), which walks the file's lines once for all line checks,
// locating the answers on the way.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "baitcheck/finding_list.h"
#include "catalogue/bait_keys.h"
#include "catalogue/bait_record.h"
#include "profile/profile_trace.h"

struct CheckedFile {
  const ProfileDocument* document = nullptr;
  // The answer to each row of kBaitKeys. Its line numbers and key name are
  // set when the walk reaches its lines, before the line checks visit them;
  // its key name is empty when the row took its default.
  std::array<ProfileAnswer, kBaitKeyCount> answers;
  // The values as the loader read them, the profile not yet scaled.
  const BaitRecord* record = nullptr;
  // A file that holds a NUL byte may be no text at all: its findings carry
  // no mend.
  bool holdsNul = false;
};

// Where `part`, a view into the document's text that lies within one line,
// stands on that line (finding.h: Span).
Span spanOf(const CheckedFile& file, std::string_view part);

// The whole line that `part`, a view into the document's text, lies in,
// without its line end: the line's text as FileText::lineText gives it.
std::string_view wholeLineOf(const CheckedFile& file, std::string_view part);

// A mend of the line `line`: `part` (a view into the document's text, on
// that line) replaced by `text`, so that row `key` of kBaitKeys reads
// `intended`. No mend in a file that holds a NUL.
Mend replacingMend(const CheckedFile& file, std::size_t line, std::string_view part,
                   std::string text, std::size_t key, std::string intended);

// The mend that moves a comment out of the value of row `key`, written on
// line `line`: the text from `comment` (a view into the value, to the line's
// end) goes to a line of its own above, with the line's indent, and the
// value keeps `before` (a view at its start), which the row then reads.
Mend commentAboveMend(const CheckedFile& file, std::size_t line, std::string_view comment,
                      std::string_view before, std::size_t key);

// Makes `mend` a suggestion only, when it had one reading: what it mends is
// likely, not beyond doubt.
void suggestOnly(Mend& mend);

// The digit a flag's word stands for: "1" for 1, yes, true and on, "0" for
// 0, no, false and off, in any case; null for any other text.
const char* flagDigitOf(std::string_view word);

// Whether the number rule of `kind` reads all of `text`, and something.
bool readsWholeNumber(BaitKeyKind kind, std::string_view text);

// The value of the key line `value` (ProfileLine::value, or an answer's)
// stands in, as written after its "=": trimmed, quotes kept.
std::string_view writtenValueOf(const CheckedFile& file, std::string_view value);

// The sections the game reads, in the spelling findings use.
constexpr std::size_t kReadSectionCount = 3;
extern const std::array<const char*, kReadSectionCount> kReadSections;  // Header, bait, Class

// The position in kReadSections of the section a header name stands for,
// matched as the reader matches names; kReadSectionCount for a section the
// game does not read.
std::size_t readSectionIndex(std::string_view name);

// "[bait]" for a row of kBaitKeys: its section as findings name it.
std::string sectionOf(const BaitKey& row);

// The row's index in kBaitKeys.
std::size_t indexOf(const BaitKey& row);

// Whether `row` is read from read section `readAs` (of kReadSections).
bool readFrom(const BaitKey& row, std::size_t readAs);

// Whether values of `kind` are read by a number rule.
bool isNumeric(BaitKeyKind kind);

// True when the game's own reader does not read `row` where banalyse reads
// it: the file starts with a UTF-8 mark, which hides the header on line 1
// that the key stands under (utf8-mark). What the game would make of such a
// value goes unsaid.
bool hiddenByUtf8Mark(const CheckedFile& file, const BaitKey& row);

// A header of the file: its line and its name.
struct HeaderAt {
  std::size_t line = 0;  // 0: none
  std::string name;
  // For a near miss of a section the file lacks: the keys of that section
  // written under it, which the game does not read there, as a finding
  // lists them ("\"Type\" (line 5) and \"Weight\" (line 6)"), and how many.
  std::string unreadKeys = {};
  std::size_t unreadKeyCount = 0;
};
