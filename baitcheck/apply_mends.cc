#include "baitcheck/apply_mends.h"

#include <algorithm>
#include <string>

#include "catalogue/bait_keys.h"

namespace {

// The lines (0-based) a mend writes, removes or inserts a line before: no
// two mends of one round may share one. A line inserted after another
// shares it with no one.
std::vector<std::size_t> ownedLines(const Mend& mend) {
  std::vector<std::size_t> lines;
  for (const TextEdit& edit : mend.edits) {
    if (edit.kind != TextEdit::Kind::kInsertAfter && edit.kind != TextEdit::Kind::kRemoveMark &&
        std::find(lines.begin(), lines.end(), edit.line - 1) == lines.end()) {
      lines.push_back(edit.line - 1);
    }
  }
  return lines;
}

// Whether every edit of `mend` names a line of `text` whose text can be
// written back, and a span within it.
bool fits(const Mend& mend, const FileText& text) {
  std::string line;
  for (const TextEdit& edit : mend.edits) {
    if (edit.line == 0 || edit.line > text.lineCount()) {
      return false;
    }
    if (edit.kind == TextEdit::Kind::kRemoveMark) {
      continue;
    }
    if (!text.lineText(edit.line - 1, line) ||
        (edit.kind == TextEdit::Kind::kReplace &&
         (edit.span.begin > edit.span.end || edit.span.end > line.size()))) {
      return false;
    }
  }
  return true;
}

// Line `index` of `text` with the replacements of `mend` on it made.
std::string replacedLine(const FileText& text, std::size_t index, const Mend& mend) {
  std::vector<const TextEdit*> spans;
  for (const TextEdit& edit : mend.edits) {
    if (edit.kind == TextEdit::Kind::kReplace && edit.line - 1 == index) {
      spans.push_back(&edit);
    }
  }
  // From the end back, so each span is where its check saw it.
  std::sort(spans.begin(), spans.end(),
            [](const TextEdit* a, const TextEdit* b) { return a->span.begin > b->span.begin; });
  std::string line;
  (void)text.lineText(index, line);
  for (const TextEdit* edit : spans) {
    line.replace(edit->span.begin, edit->span.end - edit->span.begin, edit->text);
  }
  return line;
}

}  // namespace

std::vector<const Finding*> everyFinding(const FileReport& report) {
  std::vector<const Finding*> all;
  all.reserve(report.findings.size() + report.unlisted.size());
  for (const Finding& finding : report.findings) {
    if (finding.leftOut == 0) {
      all.push_back(&finding);
    }
  }
  for (const Finding& finding : report.unlisted) {
    all.push_back(&finding);
  }
  std::stable_sort(all.begin(), all.end(),
                   [](const Finding* a, const Finding* b) { return a->line < b->line; });
  return all;
}

namespace {

// The mends of one round as they are taken, edit by edit, into the edits
// of the file's lines.
class Round {
 public:
  explicit Round(const FileText& text)
      : text_(text), edits_(text), owned_(text.lineCount(), false), meant_(kBaitKeyCount, false) {}

  // Takes the mend of `finding` into the round, unless it waits for the
  // next: it touches a line, or means a value, that a mend taken already
  // does.
  void take(const Finding& finding, Mending& mending) {
    const Mend& mend = finding.mend;
    const std::vector<std::size_t> lines = ownedLines(mend);
    if (std::any_of(lines.begin(), lines.end(), [&](std::size_t line) { return owned_[line]; }) ||
        std::any_of(mend.intended.begin(), mend.intended.end(),
                    [&](const IntendedValue& value) { return meant_[value.key]; })) {
      return;
    }
    for (const std::size_t line : lines) {
      owned_[line] = true;
    }
    for (const IntendedValue& value : mend.intended) {
      meant_[value.key] = true;
    }
    movedTo_.push_back(addEdits(finding, mending));
    mending.intended.insert(mending.intended.end(), mend.intended.begin(), mend.intended.end());
    mending.mended.push_back(&finding);
  }

  // Makes the edits taken into `mending`'s text, and tells where each line
  // came from and where each mended finding's line went. False when the
  // edits cannot be made.
  bool make(Mending& mending) const {
    if (!edits_.apply(mending.text)) {
      return false;
    }
    const TextEdits::Result& made = mending.text;
    std::size_t newLines = 0;
    for (const std::size_t line : made.newLine) {
      newLines = std::max(newLines, line);
    }
    for (const std::size_t line : made.insertedLine) {
      newLines = std::max(newLines, line);
    }
    mending.oldLine.assign(newLines + 1, 0);
    for (std::size_t old = 0; old < made.newLine.size(); ++old) {
      if (made.newLine[old] != 0 && !owned_[old]) {
        mending.oldLine[made.newLine[old]] = old + 1;
      }
    }
    for (std::size_t k = 0; k < mending.mended.size(); ++k) {
      const std::size_t line = mending.mended[k]->line;
      mending.mendedLine.push_back(movedTo_[k] != kNotMoved ? made.insertedLine[movedTo_[k]]
                                   : line == 0 || line > made.newLine.size()
                                       ? 0
                                       : made.newLine[line - 1]);
    }
    return true;
  }

 private:
  static constexpr std::size_t kNotMoved = static_cast<std::size_t>(-1);

  // Adds the edits of `finding`'s mend; returns the insertion (in the
  // order made) that its line moved to, or kNotMoved.
  std::size_t addEdits(const Finding& finding, Mending& mending) {
    const Mend& mend = finding.mend;
    bool removes = false;
    const std::size_t firstInsertion = insertions_;
    for (const TextEdit& edit : mend.edits) {
      const std::size_t line = edit.line - 1;
      switch (edit.kind) {
        case TextEdit::Kind::kReplace:
          break;  // all of a line's at once, below
        case TextEdit::Kind::kInsertBefore:
          edits_.insertBefore(line, edit.text);
          ++insertions_;
          break;
        case TextEdit::Kind::kInsertAfter:
          edits_.insertAfter(line, edit.text);
          ++insertions_;
          break;
        case TextEdit::Kind::kRemoveLine:
          edits_.remove(line);
          removes = removes || edit.line == finding.line;
          break;
        case TextEdit::Kind::kRemoveMark:
          if (text_.encoding() == TextEncoding::kUtf8Mark && !mending.markRemoved) {
            edits_.dropMark();
            mending.markRemoved = true;
          }
          break;
      }
    }
    std::vector<std::size_t> replaced;
    for (const TextEdit& edit : mend.edits) {
      if (edit.kind == TextEdit::Kind::kReplace &&
          std::find(replaced.begin(), replaced.end(), edit.line) == replaced.end()) {
        replaced.push_back(edit.line);
        edits_.replace(edit.line - 1, replacedLine(text_, edit.line - 1, mend));
      }
    }
    // A line removed and written anew elsewhere is the finding's line moved.
    return removes && firstInsertion < insertions_ ? firstInsertion : kNotMoved;
  }

  const FileText& text_;
  TextEdits edits_;
  std::vector<bool> owned_;           // per line: a mend taken writes, removes or inserts before it
  std::vector<bool> meant_;           // per row of kBaitKeys: a mend taken means its value
  std::vector<std::size_t> movedTo_;  // per mend taken
  std::size_t insertions_ = 0;
};

}  // namespace

Mending applyMends(std::string_view bytes, const FileReport& report) {
  const auto any = [](const std::vector<Finding>& findings) {
    return std::any_of(findings.begin(), findings.end(), appliedByFix);
  };
  if (!any(report.findings) && !any(report.unlisted)) {
    return {};  // the file's lines need not be split
  }
  const FileText text(bytes);
  Round round(text);
  Mending mending;
  for (const Finding* finding : everyFinding(report)) {
    if (appliedByFix(*finding) && fits(finding->mend, text)) {
      round.take(*finding, mending);
    }
  }
  if (mending.mended.empty() || !round.make(mending)) {
    return {};
  }
  return mending;
}
