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

// The checks on the file's lines, fed one line at a time in file order:
// unknown-key, misplaced-key, repeated-section, repeated-key, orphan-key,
// bare-line, utf8-mark. With `listLines` false (a file that is not text) the
// lines are only walked, for nearMisses. The mend of a finding that writes
// a key (a name mended, a key moved, an "=" put in) is settled after the
// last line: only then is it known whether the section has the key
// already, a second line would be mended to it, or where the section ends.
// Memory does not grow with the file but by the findings kept.
class LineChecks {
 public:
  LineChecks(const CheckedFile& file, FindingList& findings, bool listLines);

  void visit(const ProfileLine& line);
  // Call once, after the last line.
  void finish();

  // For each read section, the first header whose name is near its name
  // without being it: the section its author most likely meant.
  const std::array<HeaderAt, kReadSectionCount>& nearMisses() const { return nearMisses_; }

  // The last line under the header on line 1 that a UTF-8 mark hides from
  // the game's reader; 0 when no header is hidden so.
  std::size_t hiddenByMark() const { return lineOneSectionEnd_; }

 private:
  // The header of the lines being visited.
  struct Header {
    std::size_t number = 0;  // 0: above the first header
    Span span;               // of the header line
    std::string name;
    std::size_t readAs = kReadSectionCount;
    bool isFirst = false;
    std::vector<std::string> notRead;  // read keys under a repeated section
    std::size_t notReadCount = 0;
  };
  // A line without "=" that answers a request, and the lines it hides.
  struct Hiding {
    std::size_t line = 0;
    Span span;
    const BaitKey* row = nullptr;
    std::string name;
    std::vector<std::size_t> hidden;
    std::size_t hiddenCount = 0;
  };
  void startSection(const ProfileLine& line);
  void endSection();
  void keyLine(const ProfileLine& line);
  void orphanKey(const ProfileLine& line);
  void unknownKey(const ProfileLine& line);
  void misplacedKey(const ProfileLine& line, const BaitKey& row);
  bool underMissingSectionsNearMiss(const ProfileLine& line, const BaitKey& row);
  void repeatedKey(const ProfileLine& line, const BaitKey& row);
  void bareLine(const ProfileLine& line);
  void checkUtf8Mark();
  static std::size_t writtenKey(const Finding& finding);
  void addWritingKey(Finding finding);
  void settleWritingKeys();
  std::string usedValue(const BaitKey& row) const;

  const CheckedFile& file_;
  FindingList& findings_;
  bool listLines_;
  Header header_;
  std::array<std::size_t, kReadSectionCount> firstHeaderLine_{};
  // Per read section, the last line (not blank) of its first section.
  std::array<std::size_t, kReadSectionCount> lastLineOfFirst_{};
  std::vector<Hiding> hiding_;  // of the current section
  // Per row of kBaitKeys, how many findings' mends write it.
  std::array<std::size_t, kBaitKeyCount> writers_{};
  std::array<HeaderAt, kReadSectionCount> nearMisses_;
  // Per read section, the keys of it under its near miss, when the file
  // lacks the section: one missing-section finding names them all.
  std::array<std::vector<std::string>, kReadSectionCount> nearMissKeys_;
  // The second header of the name of a header on line 1, which the game
  // reads when a UTF-8 mark hides the first.
  HeaderAt utf8Replacement_;
  std::string lineOneHeader_;
  std::size_t lineOneSectionEnd_ = 0;  // after finish(): hiddenByMark()
  std::size_t lastLine_ = 0;           // the last line visited
};

// The checks on the values read: partial-number, value-does-not-fit,
// corrected-value, flag-value, cut-value, missing-name, missing-section (with
// `nearMisses` from the line checks), class-out-of-range, empty-profile,
// utf8-name, and those of checkText on each text.
void checkValues(const CheckedFile& file, const std::array<HeaderAt, kReadSectionCount>& nearMisses,
                 FindingList& findings);

// utf8-name and utf8-text: the text of row `row` written in the code page,
// when each of its characters has a byte there, and those bytes do not
// read as UTF-8 in turn. None for a UTF-16 file, whose texts are its own
// characters.
Mend utf8TextMend(const CheckedFile& file, const BaitKey& row);

// The checks on a text the loader read (Name, Ref, Desc, Graphic,
// bigGraphic), `read` as the game reads it before the loader's own cut:
// comment-in-text, unpaired-quote, empty-text, utf8-text, lost-character.
void checkText(const CheckedFile& file, const BaitKey& row, std::string_view read,
               FindingList& findings);
