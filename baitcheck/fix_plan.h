// Deciding how to mend one bait file from its findings. A finding is mended
// only where what its author meant has one reading; each code that can be
// mended is a row of kFixRows (fix_rows.cc), which says how, or declines
// where the reading is not one. The edits of a file are then made in its
// lines (platform/file_text.h), keeping every byte the fixes do not touch.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "baitcheck/checked_file.h"  // kReadSectionCount
#include "baitcheck/finding.h"
#include "catalogue/bait_keys.h"
#include "platform/file_text.h"
#include "platform/profile_line.h"

constexpr std::size_t kNoLine = static_cast<std::size_t>(-1);

// One line of the file as the reader sees it. Offsets are into `text`.
struct FixLine {
  std::string text;   // the whole line, as FileText::lineText gives it
  bool exact = true;  // false: it has no form that can be written back
  bool blank = true;  // only blanks
  ProfileLineKind kind = ProfileLineKind::kComment;
  std::size_t trimBegin = 0;  // the line trimmed of blanks
  std::size_t trimEnd = 0;
  std::size_t nameBegin = 0;  // kSection, kKey, kBareKey: the name as requests match it
  std::size_t nameEnd = 0;
  std::size_t equals = kNoLine;  // kKey: where its first "=" stands

  std::string_view trimmed() const { return view(trimBegin, trimEnd); }
  std::string_view name() const { return view(nameBegin, nameEnd); }
  // kKey: the value written after the "=", trimmed, quotes kept; its offset.
  std::size_t rawValueBegin() const;
  std::string_view rawValue() const { return view(rawValueBegin(), trimEnd); }
  // kKey: the value as a request returns it (before the cut to 255 bytes).
  std::string_view value() const { return unquoteProfileValue(rawValue()); }
  // Where `part`, a view into `text`, begins.
  std::size_t offsetOf(std::string_view part) const {
    return static_cast<std::size_t>(part.data() - text.data());
  }

 private:
  std::string_view view(std::size_t begin, std::size_t end) const {
    return std::string_view(text).substr(begin, end - begin);
  }
};

// A section header of the file.
struct FixSection {
  std::size_t header = 0;                  // its line
  std::size_t readAs = kReadSectionCount;  // the section the game reads it as, if any
  bool first = false;                      // the first header of its name
  std::size_t last = 0;                    // its last line that is not blank
};

// The file's lines, sections and answers: what the rows decide from.
class FixContext {
 public:
  // `markStays`: the file's UTF-8 mark is kept by the fixes (no fix drops
  // it), so the game's own reader goes on missing a header on line 1.
  FixContext(const FileText& text, bool markStays);

  const FileText& text() const { return text_; }
  const std::vector<FixLine>& lines() const { return lines_; }
  // The line a finding names (1-based): null for a finding about the whole
  // file or a line beyond the file.
  const FixLine* lineOf(const Finding& finding) const;
  // The section line `line` stands in; null above the first header.
  const FixSection* sectionOf(std::size_t line) const;
  // The first header of read section `readAs`; null when there is none.
  const FixSection* firstSection(std::size_t readAs) const;
  // The line that answers the request for row `key` of kBaitKeys; kNoLine
  // when it takes its default for want of one.
  std::size_t answerLine(std::size_t key) const { return answers_[key]; }
  // Whether the first section of read section `readAs` holds a line (with
  // "=" or without) of the key `name`, in any case.
  bool sectionHasKey(std::size_t readAs, std::string_view name) const;
  // Whether the game's own reader sees `section`: not a header on line 1
  // behind a UTF-8 mark that stays. A key added there is read by banalyse
  // only, so no fix adds one.
  bool seenByGame(const FixSection& section) const { return !(markStays_ && section.header == 0); }
  // Whether the file holds a NUL byte (its lines are then left alone).
  bool holdsNul() const { return holdsNul_; }

 private:
  const FileText& text_;
  std::vector<FixLine> lines_;
  std::vector<FixSection> sections_;
  std::vector<std::size_t> sectionAt_;  // per line: its index in sections_, or kNoLine
  std::array<std::size_t, kReadSectionCount> firstSection_{};
  std::array<std::size_t, kBaitKeyCount> answers_{};
  bool holdsNul_ = false;
  bool markStays_ = false;
};

// What a fix means to change: the value that row `key` of kBaitKeys reads
// once it is made, as a request returns it, in the file's text form.
struct IntendedValue {
  std::size_t key = 0;
  std::string text;
};

// The edits that mend one finding.
struct Fix {
  enum class Kind { kReplace, kRemove, kInsertBefore, kInsertAfter };
  struct Edit {
    Kind kind;
    std::size_t line;  // 0-based
    std::string text;
  };
  std::vector<Edit> edits;
  bool dropMark = false;
  std::vector<IntendedValue> intended;
  // A key the fix adds to the first section of a read section: no two fixes
  // of a file may add the same one, which would leave two readings.
  std::size_t addsKey = kNoLine;
  std::size_t addsTo = kNoLine;
  // The edit whose line the finding's line becomes (a line moved); kNoLine:
  // the finding's line stays where the edits leave it.
  std::size_t movedBy = kNoLine;
};

// How the findings of one code are mended: `fix` fills in the edits for a
// finding and returns true, or returns false where the finding has more
// than one reading. A new code that can be mended is one more row.
struct FixRow {
  CheckCode code;
  bool (*fix)(const FixContext& context, const Finding& finding, Fix& fix);
};

// The codes that can be mended, one row each (fix_rows.cc).
extern const std::vector<FixRow> kFixRows;

// Whether findings of `code` can be mended (some of them: each row decides).
bool isFixable(CheckCode code);

// The mending of one file.
struct FixPlan {
  std::vector<std::size_t> fixed;  // the findings mended, by index
  std::vector<std::size_t>
      fixedLine;  // for each, its line in the mended text (1-based; 0: the whole file)
  std::vector<IntendedValue> intended;
  TextEdits::Result mended;  // the mended bytes and where they changed
  // For each line of the mended text (1-based, index 0 unused), the line of
  // the old text it came from; 0 for a line the fixes wrote.
  std::vector<std::size_t> oldLine;
};

// Decides the fixes of the file `bytes`, whose findings are `findings`, and
// makes them. Findings of two fixes that would touch one line, or add the
// same key, are left as they are. An empty `fixed` when nothing is mended.
FixPlan planFixes(std::string_view bytes, const std::vector<Finding>& findings);
