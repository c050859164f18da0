/*
 * Walks a profile document's non-blank lines, giving each its editor line number and the count of
 * headers at or above it, and turns reader lookups, which hold byte offsets of their header and
 * key lines, into line numbers. Line ends are counted only over the gap since the previous line,
 * so the whole pass is linear. Answers are sorted by offset once, then consumed by two cursors
 * that advance with the walk, so each is filled in before its line reaches the visitor.
 */
#include "profile/profile_trace.h"

#include <algorithm>
#include <vector>

namespace {

// Calls `visit` with each non-blank line of `text` and the offset of its
// first non-blank byte, numbering lines as it passes their ends.
template <typename Visit>
void walkLines(std::string_view text, Visit visit) {
  // One object is reused for every line so that `section` keeps counting headers across the whole
  // walk.
  ProfileLine line;
  std::size_t number = 1;
  std::size_t counted = 0;  // line ends are counted up to here
  std::size_t pos = 0;
  std::string_view trimmed;
  while (nextProfileLine(text, pos, trimmed)) {
    const std::size_t begin = static_cast<std::size_t>(trimmed.data() - text.data());
    number += countProfileLineEnds(text, counted, begin);
    counted = begin;
    line.kind = classifyProfileLine(trimmed, line.name);
    line.value = line.kind == ProfileLineKind::kKey ? profileKeyValue(trimmed) : std::string_view();
    line.text = trimmed;
    line.number = number;
    if (line.kind == ProfileLineKind::kSection) {
      ++line.section;
    }
    visit(line, begin);
  }
}

// The positions in `answers` of those that come from a header (or, with
// `keyLines`, from a key line), in the order of those lines in the text.
std::vector<std::size_t> inLineOrder(std::span<const ProfileLookup> answers, bool keyLines) {
  const auto lineOf = [&](std::size_t i) {
    return keyLines ? answers[i].keyLine : answers[i].header;
  };
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < answers.size(); ++i) {
    const ProfileSource source = answers[i].source;
    if (keyLines ? source == ProfileSource::kBareKey || source == ProfileSource::kValue
                 : source != ProfileSource::kNoSection) {
      order.push_back(i);
    }
  }
  // Stable, so answers sharing one header or key offset stay in index order.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return lineOf(a) < lineOf(b); });
  return order;
}

}  // namespace

void forEachProfileLine(const ProfileDocument& document,
                        const std::function<void(const ProfileLine&)>& visit) {
  walkLines(document.text(), [&](const ProfileLine& line, std::size_t) { visit(line); });
}

void forEachProfileLine(const ProfileDocument& document, std::span<const ProfileLookup> answers,
                        std::span<ProfileAnswer> located,
                        const std::function<void(const ProfileLine&)>& visit) {
  // Answers beyond the room in `located` are dropped from the whole walk.
  answers = answers.first(std::min(answers.size(), located.size()));
  for (std::size_t i = 0; i < answers.size(); ++i) {
    // Line numbers start at 0 and stay 0 unless the walk reaches a line starting exactly at the
    // recorded offset.
    located[i] = ProfileAnswer{answers[i].source, 0, 0, {}, document.valueOf(answers[i])};
  }
  const std::vector<std::size_t> headers = inLineOrder(answers, false);
  const std::vector<std::size_t> keyLines = inLineOrder(answers, true);
  std::size_t nextHeader = 0;
  std::size_t nextKeyLine = 0;
  walkLines(document.text(), [&](const ProfileLine& line, std::size_t begin) {
    // Offsets are sorted, so the cursor only moves forward; an offset passed without an exact
    // match is skipped.
    for (; nextHeader < headers.size() && answers[headers[nextHeader]].header <= begin;
         ++nextHeader) {
      if (answers[headers[nextHeader]].header == begin) {
        located[headers[nextHeader]].sectionLine = line.number;
      }
    }
    for (; nextKeyLine < keyLines.size() && answers[keyLines[nextKeyLine]].keyLine <= begin;
         ++nextKeyLine) {
      if (answers[keyLines[nextKeyLine]].keyLine == begin) {
        located[keyLines[nextKeyLine]].keyLine = line.number;
        located[keyLines[nextKeyLine]].keyName = line.name;
      }
    }
    visit(line);
  });
}

ProfileAnswer locateProfileValue(const ProfileDocument& document, std::string_view section,
                                 std::string_view key) {
  const ProfileLookup lookup = findProfileValue(document, section, key);
  ProfileAnswer answer;
  // Any visitor would do; only the locating side effect is wanted.
  forEachProfileLine(document, {&lookup, 1}, {&answer, 1}, [](const ProfileLine&) {});
  return answer;
}
