#include "baitcheck/fix_plan.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/ascii_case.h"

std::size_t FixLine::rawValueBegin() const {
  std::size_t begin = equals + 1;
  while (begin < trimEnd && isProfileBlank(text[begin])) {
    ++begin;
  }
  return begin;
}

FixContext::FixContext(const FileText& text, bool markStays) : text_(text), markStays_(markStays) {
  firstSection_.fill(kNoLine);
  answers_.fill(kNoLine);
  lines_.resize(text.lineCount());
  sectionAt_.assign(text.lineCount(), kNoLine);
  std::size_t section = kNoLine;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    FixLine& line = lines_[i];
    line.exact = text.lineText(i, line.text);
    holdsNul_ = holdsNul_ || line.text.find('\0') != std::string::npos;
    const std::string_view whole = line.text;
    const std::string_view trimmed = trimProfileBlanks(whole);
    line.blank = trimmed.empty();
    sectionAt_[i] = section;
    if (line.blank) {
      continue;
    }
    line.trimBegin = static_cast<std::size_t>(trimmed.data() - whole.data());
    line.trimEnd = line.trimBegin + trimmed.size();
    std::string_view name;
    std::size_t equals = kNoLine;
    line.kind = classifyProfileLine(trimmed, name, equals);
    // cppcheck-suppress knownConditionTrueFalse ; classifyProfileLine sets `name`
    line.nameBegin = line.offsetOf(name.empty() ? trimmed.substr(0, 0) : name);
    line.nameEnd = line.nameBegin + name.size();
    if (line.kind == ProfileLineKind::kKey) {
      line.equals = line.trimBegin + equals;
    }
    if (line.kind == ProfileLineKind::kSection) {
      FixSection header;
      header.header = i;
      header.readAs = readSectionIndex(name);
      header.first = header.readAs < kReadSectionCount && firstSection_[header.readAs] == kNoLine;
      header.last = i;
      if (header.first) {
        firstSection_[header.readAs] = sections_.size();
      }
      section = sections_.size();
      sections_.push_back(header);
      sectionAt_[i] = section;
      continue;
    }
    if (section == kNoLine) {
      continue;
    }
    FixSection& current = sections_[section];
    current.last = i;
    if (!current.first) {
      continue;
    }
    // The first line of a key's name in the first section of its own
    // section answers the loader's request for it.
    for (std::size_t key = 0; key < kBaitKeyCount; ++key) {
      if (answers_[key] == kNoLine && readSectionIndex(kBaitKeys[key].section) == current.readAs &&
          equalsIgnoringAsciiCase(name, kBaitKeys[key].key)) {
        answers_[key] = i;
      }
    }
  }
}

const FixLine* FixContext::lineOf(const Finding& finding) const {
  return finding.line == 0 || finding.line > lines_.size() ? nullptr : &lines_[finding.line - 1];
}

const FixSection* FixContext::sectionOf(std::size_t line) const {
  return sectionAt_[line] == kNoLine ? nullptr : &sections_[sectionAt_[line]];
}

const FixSection* FixContext::firstSection(std::size_t readAs) const {
  return readAs >= kReadSectionCount || firstSection_[readAs] == kNoLine
             ? nullptr
             : &sections_[firstSection_[readAs]];
}

bool FixContext::sectionHasKey(std::size_t readAs, std::string_view name) const {
  const FixSection* section = firstSection(readAs);
  if (section == nullptr) {
    return false;
  }
  for (std::size_t i = section->header + 1; i <= section->last; ++i) {
    const FixLine& line = lines_[i];
    if ((line.kind == ProfileLineKind::kKey || line.kind == ProfileLineKind::kBareKey) &&
        !line.blank && equalsIgnoringAsciiCase(line.name(), name)) {
      return true;
    }
  }
  return false;
}

bool isFixable(CheckCode code) {
  return std::any_of(kFixRows.begin(), kFixRows.end(),
                     [code](const FixRow& row) { return row.code == code; });
}

namespace {

struct Proposal {
  std::size_t finding;
  Fix fix;
};

// The lines a fix writes or removes, or inserts a line before; each once.
std::vector<std::size_t> ownedLines(const Fix& fix) {
  std::vector<std::size_t> lines;
  for (const Fix::Edit& edit : fix.edits) {
    if (edit.kind != Fix::Kind::kInsertAfter &&
        std::find(lines.begin(), lines.end(), edit.line) == lines.end()) {
      lines.push_back(edit.line);
    }
  }
  return lines;
}

// The fixes proposed for `findings`, those that cannot be made together
// left out: two that touch one line, or add one key to one section.
std::vector<Proposal> proposals(const FixContext& context, const std::vector<Finding>& findings) {
  std::vector<Proposal> proposed;
  for (std::size_t i = 0; i < findings.size(); ++i) {
    for (const FixRow& row : kFixRows) {
      Fix fix;
      if (row.code == findings[i].code && row.fix(context, findings[i], fix)) {
        proposed.push_back(Proposal{i, std::move(fix)});
      }
    }
  }
  std::map<std::size_t, std::size_t> owners;
  std::map<std::pair<std::size_t, std::size_t>, std::size_t> added;
  for (const Proposal& p : proposed) {
    for (const std::size_t line : ownedLines(p.fix)) {
      ++owners[line];
    }
    if (p.fix.addsKey != kNoLine) {
      ++added[{p.fix.addsTo, p.fix.addsKey}];
    }
  }
  std::vector<Proposal> kept;
  for (Proposal& p : proposed) {
    bool alone = p.fix.addsKey == kNoLine || added[{p.fix.addsTo, p.fix.addsKey}] == 1;
    for (const std::size_t line : ownedLines(p.fix)) {
      alone = alone && owners[line] == 1 && context.lines()[line].exact;
    }
    if (alone) {
      kept.push_back(std::move(p));
    }
  }
  return kept;
}

}  // namespace

FixPlan planFixes(std::string_view bytes, const std::vector<Finding>& findings) {
  FixPlan plan;
  const bool anyFixable = std::any_of(findings.begin(), findings.end(),
                                      [](const Finding& f) { return isFixable(f.code); });
  if (!anyFixable) {
    return plan;
  }
  const FileText text(bytes);
  const bool markDropped = std::any_of(findings.begin(), findings.end(), [](const Finding& f) {
    return f.code == CheckCode::kUtf8Mark;
  });
  const FixContext context(text, text.encoding() == TextEncoding::kUtf8Mark && !markDropped);
  if (context.holdsNul()) {
    return plan;  // maybe no text at all: its lines are no one's to mend
  }
  std::vector<Proposal> kept = proposals(context, findings);
  TextEdits edits(text);
  // For each fix, the insertion (in the order made) its moved line became.
  std::vector<std::size_t> movedInsertion(kept.size(), kNoLine);
  std::size_t insertions = 0;
  for (std::size_t k = 0; k < kept.size(); ++k) {
    const Fix& fix = kept[k].fix;
    for (std::size_t e = 0; e < fix.edits.size(); ++e) {
      const Fix::Edit& edit = fix.edits[e];
      switch (edit.kind) {
        case Fix::Kind::kReplace:
          edits.replace(edit.line, edit.text);
          break;
        case Fix::Kind::kRemove:
          edits.remove(edit.line);
          break;
        case Fix::Kind::kInsertBefore:
        case Fix::Kind::kInsertAfter:
          if (e == fix.movedBy) {
            movedInsertion[k] = insertions;
          }
          ++insertions;
          if (edit.kind == Fix::Kind::kInsertBefore) {
            edits.insertBefore(edit.line, edit.text);
          } else {
            edits.insertAfter(edit.line, edit.text);
          }
          break;
      }
    }
    if (fix.dropMark) {
      edits.dropMark();
    }
  }
  if (kept.empty() || !edits.apply(plan.mended)) {
    plan.mended = {};
    return plan;
  }
  const TextEdits::Result& mended = plan.mended;
  std::size_t newLines = 0;
  for (const std::size_t line : mended.newLine) {
    newLines = std::max(newLines, line);
  }
  for (const std::size_t line : mended.insertedLine) {
    newLines = std::max(newLines, line);
  }
  plan.oldLine.assign(newLines + 1, 0);
  for (std::size_t old = 0; old < mended.newLine.size(); ++old) {
    if (mended.newLine[old] != 0 && !edits.edits(old)) {
      plan.oldLine[mended.newLine[old]] = old + 1;
    }
  }
  for (std::size_t k = 0; k < kept.size(); ++k) {
    const Fix& fix = kept[k].fix;
    const Finding& finding = findings[kept[k].finding];
    plan.fixed.push_back(kept[k].finding);
    if (movedInsertion[k] != kNoLine) {
      plan.fixedLine.push_back(mended.insertedLine[movedInsertion[k]]);
    } else {
      plan.fixedLine.push_back(finding.line == 0 ? 0 : mended.newLine[finding.line - 1]);
    }
    plan.intended.insert(plan.intended.end(), fix.intended.begin(), fix.intended.end());
  }
  return plan;
}
