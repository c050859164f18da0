// The rows of the fix table: for each code that can be mended, when its
// finding has one reading and the edits that write it. A row declines
// (returns false) wherever the author may have meant two things; the
// finding then stays for the author to decide. docs/checks.md says for each
// code whether and when --fix mends it, and why not where it does not.
#include <algorithm>
#include <string>

#include "baitcheck/edit_distance.h"
#include "baitcheck/fix_plan.h"
#include "baitcheck/shown_text.h"
#include "platform/ansi_encode.h"
#include "platform/ascii_case.h"
#include "platform/numbers.h"

namespace {

// Whether the number rule of `kind` reads all of `text` as a number.
bool readWhole(BaitKeyKind kind, std::string_view text) {
  const std::size_t length =
      kind == BaitKeyKind::kReal ? scanReal(text).length : scanInteger(text).length;
  return length > 0 && length == text.size();
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The line of `finding`, when it is a key line.
const FixLine* keyLineOf(const FixContext& context, const Finding& finding) {
  const FixLine* line = context.lineOf(finding);
  return line != nullptr && line->kind == ProfileLineKind::kKey ? line : nullptr;
}

// The row whose request `finding`'s line answers, or null.
const BaitKey* answeredBy(const FixContext& context, const Finding& finding) {
  const FixLine* line = keyLineOf(context, finding);
  const BaitKey* row = line == nullptr ? nullptr : findBaitKey(line->name());
  return row != nullptr && context.answerLine(indexOf(*row)) == finding.line - 1 ? row : nullptr;
}

// `line` with [begin, end) of its text replaced by `with`.
std::string spliced(const FixLine& line, std::size_t begin, std::size_t end,
                    std::string_view with) {
  std::string text = line.text.substr(0, begin);
  text.append(with);
  text.append(line.text, end);
  return text;
}

// A line started as a comment in another language ("// note", "# note")
// made a comment of the game's: "; note".
bool asComment(const FixContext& context, const Finding& finding, Fix& fix) {
  const FixLine* line = context.lineOf(finding);
  if (line == nullptr || line->blank) {
    return false;
  }
  const std::string_view text = line->trimmed();
  const std::size_t mark = text.substr(0, 2) == "//" ? 2 : text.substr(0, 1) == "#" ? 1 : 0;
  if (mark == 0) {
    return false;
  }
  fix.edits.push_back({Fix::Kind::kReplace, finding.line - 1,
                       spliced(*line, line->trimBegin, line->trimBegin + mark, ";")});
  return true;
}

// The edits that move the comment starting at `comment` in the value of
// `line` (unquoted) to a line of its own above, with the line's indent, and
// leave the value `before` it, which row `row` then reads.
void moveCommentAbove(const FixLine& line, std::size_t lineIndex, std::size_t comment,
                      std::string_view before, const BaitKey& row, Fix& fix) {
  const std::size_t valueAt = line.offsetOf(line.value());
  fix.edits.push_back({Fix::Kind::kInsertBefore, lineIndex,
                       line.text.substr(0, line.trimBegin) + line.text.substr(valueAt + comment)});
  fix.edits.push_back(
      {Fix::Kind::kReplace, lineIndex, line.text.substr(0, valueAt + before.size())});
  fix.intended.push_back({indexOf(row), std::string(before)});
}

// A value followed by a comment ("3 ; was 2", "1 ; set for carp"): the
// comment goes to a line of its own above, and the value stays, when what
// stands before the ";" is read whole as the key's value.
bool commentToOwnLine(const FixContext& context, const Finding& finding, const BaitKey& row,
                      Fix& fix) {
  const FixLine& line = *context.lineOf(finding);
  const std::string_view value = line.value();
  if (line.rawValue() != value) {
    return false;  // quoted: the ";" may be part of the text
  }
  const std::size_t semicolon = value.find(';');
  if (semicolon == std::string_view::npos) {
    return false;
  }
  const std::string_view before = trimProfileBlanks(value.substr(0, semicolon));
  const bool whole = row.kind == BaitKeyKind::kFlag
                         ? before == "0" || before == "1"
                         : isNumeric(row.kind) && readWhole(row.kind, before);
  if (!whole) {
    return false;
  }
  moveCommentAbove(line, finding.line - 1, semicolon, before, row, fix);
  return true;
}

// unknown-key: "Weigth=2" written for "Weight", when exactly one key read
// from the section lies nearest and the section lacks it; a line started
// with "#" or "//" is a comment.
bool fixUnknownKey(const FixContext& context, const Finding& finding, Fix& fix) {
  const FixLine* line = keyLineOf(context, finding);
  if (line == nullptr) {
    return false;
  }
  if (asComment(context, finding, fix)) {
    return true;
  }
  const FixSection* section = context.sectionOf(finding.line - 1);
  const std::string_view name = line->name();
  const bool plainName = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return isDigit(c) || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
  if (section == nullptr || !section->first || !context.seenByGame(*section) || !plainName) {
    return false;
  }
  const BaitKey* nearest = nullptr;
  std::size_t nearestEdits = kMaxEdits + 1;
  std::size_t atNearest = 0;
  for (const BaitKey& row : kBaitKeys) {
    const std::size_t edits = editDistanceIgnoringCase(name, row.key, kMaxEdits);
    if (edits < nearestEdits) {
      nearest = &row;
      nearestEdits = edits;
      atNearest = 1;
    } else if (edits == nearestEdits) {
      ++atNearest;
    }
  }
  if (nearest == nullptr || nearestEdits > kMaxEdits || atNearest != 1 ||
      !readFrom(*nearest, section->readAs) ||
      context.sectionHasKey(section->readAs, nearest->key)) {
    return false;
  }
  fix.edits.push_back({Fix::Kind::kReplace, finding.line - 1,
                       spliced(*line, line->nameBegin, line->nameEnd, nearest->key)});
  fix.intended.push_back({indexOf(*nearest), std::string(line->value())});
  fix.addsKey = indexOf(*nearest);
  fix.addsTo = section->readAs;
  return true;
}

// misplaced-key: moved to the end of the section it is read from, when that
// section exists, the game sees it, and it lacks the key.
bool fixMisplacedKey(const FixContext& context, const Finding& finding, Fix& fix) {
  const FixLine* line = keyLineOf(context, finding);
  const BaitKey* row = line == nullptr ? nullptr : findBaitKey(line->name());
  if (row == nullptr || context.sectionOf(finding.line - 1) == nullptr) {
    return false;
  }
  const std::size_t readAs = readSectionIndex(row->section);
  const FixSection* home = context.firstSection(readAs);
  if (home == nullptr || context.sectionOf(finding.line - 1) == home ||
      !context.seenByGame(*home) || context.sectionHasKey(readAs, row->key)) {
    return false;
  }
  fix.edits.push_back({Fix::Kind::kRemove, finding.line - 1, {}});
  fix.edits.push_back({Fix::Kind::kInsertAfter, home->last, line->text});
  fix.movedBy = 1;
  fix.intended.push_back({indexOf(*row), std::string(line->value())});
  fix.addsKey = indexOf(*row);
  fix.addsTo = readAs;
  return true;
}

// Whether `value` is a number with a decimal comma that has one reading:
// digits, ",", digits. "1,500" might mean fifteen hundred, so three digits
// after the comma are left alone but after a lone 0 ("0,125").
bool hasOneDecimalComma(std::string_view value) {
  const std::size_t comma = value.find(',');
  if (comma == std::string_view::npos) {
    return false;
  }
  std::string_view whole = value.substr(0, comma);
  const std::string_view fraction = value.substr(comma + 1);
  if (!whole.empty() && (whole.front() == '+' || whole.front() == '-')) {
    whole.remove_prefix(1);
  }
  const auto digits = [](std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
  };
  if (!digits(whole) || !digits(fraction)) {
    return false;
  }
  const bool zero = std::all_of(whole.begin(), whole.end(), [](char c) { return c == '0'; });
  return zero || fraction.size() != 3;
}

// partial-number: a decimal comma in a real value ("1,5" to "1.5"), or a
// comment after a number moved to its own line.
bool fixPartialNumber(const FixContext& context, const Finding& finding, Fix& fix) {
  const BaitKey* row = answeredBy(context, finding);
  if (row == nullptr || !isNumeric(row->kind)) {
    return false;
  }
  const FixLine& line = *context.lineOf(finding);
  const std::string_view value = line.value();
  if (row->kind == BaitKeyKind::kReal && hasOneDecimalComma(value)) {
    std::string point(value);
    point[point.find(',')] = '.';
    const std::size_t at = line.offsetOf(value) + value.find(',');
    fix.edits.push_back({Fix::Kind::kReplace, finding.line - 1, spliced(line, at, at + 1, ".")});
    fix.intended.push_back({indexOf(*row), point});
    return true;
  }
  return commentToOwnLine(context, finding, *row, fix);
}

// flag-value: yes, true and on are 1; no, false and off are 0, in any case;
// and a 0 or 1 followed by a comment.
bool fixFlagValue(const FixContext& context, const Finding& finding, Fix& fix) {
  const BaitKey* row = answeredBy(context, finding);
  if (row == nullptr || row->kind != BaitKeyKind::kFlag) {
    return false;
  }
  const FixLine& line = *context.lineOf(finding);
  const std::string_view value = line.value();
  const char* digit = nullptr;
  for (const char* word : {"yes", "true", "on"}) {
    digit = equalsIgnoringAsciiCase(value, word) ? "1" : digit;
  }
  for (const char* word : {"no", "false", "off"}) {
    digit = equalsIgnoringAsciiCase(value, word) ? "0" : digit;
  }
  if (digit == nullptr) {
    return commentToOwnLine(context, finding, *row, fix);
  }
  fix.edits.push_back({Fix::Kind::kReplace, finding.line - 1,
                       spliced(line, line.rawValueBegin(), line.trimEnd, digit)});
  fix.intended.push_back({indexOf(*row), digit});
  return true;
}

// bare-line: "// note" and "# note" become "; note"; "Weight 2" (or
// "Weight: 2") becomes "Weight=2" when Weight is read from the section, the
// section lacks it, and "2" is read whole as its value. A text key is left
// alone: "Name of the bait" may be a note.
bool fixBareLine(const FixContext& context, const Finding& finding, Fix& fix) {
  const FixLine* line = context.lineOf(finding);
  if (line == nullptr || line->kind != ProfileLineKind::kBareKey) {
    return false;
  }
  if (asComment(context, finding, fix)) {
    return true;
  }
  const FixSection* section = context.sectionOf(finding.line - 1);
  if (section == nullptr || !section->first || section->readAs >= kReadSectionCount) {
    return false;
  }
  const std::string_view text = line->trimmed();
  const auto isSeparator = [](char c) { return c == ' ' || c == '\t' || c == ':'; };
  for (const BaitKey& row : kBaitKeys) {
    const std::string_view key = row.key;
    if (!readFrom(row, section->readAs) || text.size() <= key.size() ||
        !equalsIgnoringAsciiCase(text.substr(0, key.size()), key) ||
        !isSeparator(text[key.size()])) {
      continue;
    }
    std::string_view rest = text.substr(key.size());
    while (!rest.empty() && isSeparator(rest.front())) {
      rest.remove_prefix(1);
    }
    const bool whole = row.kind == BaitKeyKind::kFlag
                           ? rest == "0" || rest == "1"
                           : isNumeric(row.kind) && readWhole(row.kind, rest);
    if (!whole || context.sectionHasKey(section->readAs, key)) {
      return false;
    }
    const std::size_t keyEnd = line->trimBegin + key.size();
    fix.edits.push_back(
        {Fix::Kind::kReplace, finding.line - 1, spliced(*line, keyEnd, line->offsetOf(rest), "=")});
    fix.intended.push_back({indexOf(row), std::string(rest)});
    fix.addsKey = indexOf(row);
    fix.addsTo = section->readAs;
    return true;
  }
  return false;
}

// orphan-key: only a line above the first header started as a comment in
// another language; any other may belong under a section or be a note.
bool fixOrphanKey(const FixContext& context, const Finding& finding, Fix& fix) {
  return asComment(context, finding, fix);
}

// utf8-mark: the mark removed; banalyse reads every value as before.
bool fixUtf8Mark(const FixContext& context, const Finding& /*finding*/, Fix& fix) {
  if (context.text().encoding() != TextEncoding::kUtf8Mark) {
    return false;
  }
  fix.dropMark = true;
  return true;
}

// utf8-name and utf8-text: the text written in the code page, when each of
// its characters has a byte there, and those bytes do not read as UTF-8 in
// turn.
bool fixUtf8Text(const FixContext& context, const Finding& finding, Fix& fix) {
  const BaitKey* row = answeredBy(context, finding);
  if (row == nullptr || (row->kind != BaitKeyKind::kText && row->kind != BaitKeyKind::kRef) ||
      (finding.code == CheckCode::kUtf8Name) != (indexOf(*row) == kNameKey) ||
      context.text().encoding() == TextEncoding::kUtf16Le) {
    return false;
  }
  const FixLine& line = *context.lineOf(finding);
  const std::string_view value = line.value();
  std::string inCodePage;
  if (!isUtf8BeyondAscii(value) || !utf8ToAnsiExactly(value, inCodePage) ||
      isUtf8BeyondAscii(inCodePage)) {
    return false;
  }
  const std::size_t at = line.offsetOf(value);
  fix.edits.push_back(
      {Fix::Kind::kReplace, finding.line - 1, spliced(line, at, at + value.size(), inCodePage)});
  fix.intended.push_back({indexOf(*row), inCodePage});
  return true;
}

// comment-in-text: the comment after a Name, Ref or picture path moved to a
// line of its own above, as after a number. A description is left: prose
// may set a blank before its ";", as French does.
bool fixCommentInText(const FixContext& context, const Finding& finding, Fix& fix) {
  const BaitKey* row = answeredBy(context, finding);
  if (row == nullptr || (row->kind != BaitKeyKind::kText && row->kind != BaitKeyKind::kRef) ||
      equalsIgnoringAsciiCase(row->key, "Desc")) {
    return false;
  }
  const FixLine& line = *context.lineOf(finding);
  const std::string_view value = line.value();
  const std::size_t comment = commentStart(value);
  if (line.rawValue() != value || comment == std::string_view::npos) {
    return false;
  }
  const std::string_view before = trimProfileBlanks(value.substr(0, comment));
  if (before.empty()) {
    return false;  // the whole text is the comment: what is the text?
  }
  moveCommentAbove(line, finding.line - 1, comment, before, *row, fix);
  return true;
}

// unpaired-quote: the text without the quote mark that has no partner, as
// the finding suggests it, when that leaves no quote to mend and no blank at
// either end (which the game would trim).
bool fixUnpairedQuote(const FixContext& context, const Finding& finding, Fix& fix) {
  const BaitKey* row = answeredBy(context, finding);
  if (row == nullptr || (row->kind != BaitKeyKind::kText && row->kind != BaitKeyKind::kRef)) {
    return false;
  }
  const FixLine& line = *context.lineOf(finding);
  const std::string_view value = line.value();
  const std::string_view meant = meantText(value);
  if (line.rawValue() != value || meant == value || meant.empty() || meantText(meant) != meant ||
      trimProfileBlanks(meant) != meant) {
    return false;
  }
  const std::size_t at = line.offsetOf(value);
  fix.edits.push_back(
      {Fix::Kind::kReplace, finding.line - 1, spliced(line, at, at + value.size(), meant)});
  fix.intended.push_back({indexOf(*row), std::string(meant)});
  return true;
}

}  // namespace

const std::vector<FixRow> kFixRows = {
    {CheckCode::kUnknownKey, fixUnknownKey},       {CheckCode::kMisplacedKey, fixMisplacedKey},
    {CheckCode::kOrphanKey, fixOrphanKey},         {CheckCode::kBareLine, fixBareLine},
    {CheckCode::kPartialNumber, fixPartialNumber}, {CheckCode::kFlagValue, fixFlagValue},
    {CheckCode::kCommentInText, fixCommentInText}, {CheckCode::kUnpairedQuote, fixUnpairedQuote},
    {CheckCode::kUtf8Mark, fixUtf8Mark},           {CheckCode::kUtf8Name, fixUtf8Text},
    {CheckCode::kUtf8Text, fixUtf8Text},
};
