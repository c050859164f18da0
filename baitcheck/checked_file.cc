#include "baitcheck/checked_file.h"

#include <functional>

#include "profile/profile_line.h"
#include "text/ascii_case.h"
#include "text/numbers.h"

namespace {

// Where `part` begins in `text`; npos when it is no view into it.
std::size_t offsetIn(std::string_view text, std::string_view part) {
  const std::less_equal<const char*> atMost;
  if (part.data() == nullptr || !atMost(text.data(), part.data()) ||
      !atMost(part.data() + part.size(), text.data() + text.size())) {
    return std::string_view::npos;
  }
  return static_cast<std::size_t>(part.data() - text.data());
}

// Where the line that holds `offset` of `text` begins.
std::size_t lineStart(std::string_view text, std::size_t offset) {
  while (offset > 0 && !isProfileLineEnd(text[offset - 1])) {
    --offset;
  }
  return offset;
}

}  // namespace

Span spanOf(const CheckedFile& file, std::string_view part) {
  const std::string_view text = file.document->text();
  const std::size_t offset = offsetIn(text, part);
  if (offset == std::string_view::npos) {
    return {};
  }
  const std::size_t begin = offset - lineStart(text, offset);
  return Span{begin, begin + part.size()};
}

std::string_view wholeLineOf(const CheckedFile& file, std::string_view part) {
  const std::string_view text = file.document->text();
  const std::size_t offset = offsetIn(text, part);
  if (offset == std::string_view::npos) {
    return {};
  }
  const std::size_t begin = lineStart(text, offset);
  return text.substr(begin, findProfileLineEnd(text, offset) - begin);
}

std::string_view writtenValueOf(const CheckedFile& file, std::string_view value) {
  const std::string_view line = trimProfileBlanks(wholeLineOf(file, value));
  const std::size_t equals = line.find('=');
  return equals == std::string_view::npos ? std::string_view()
                                          : trimProfileBlanks(line.substr(equals + 1));
}

void suggestOnly(Mend& mend) {
  if (mend.reading == Mend::Reading::kOne) {
    mend.reading = Mend::Reading::kSuggestion;
  }
}

const char* flagDigitOf(std::string_view word) {
  for (const char* set : {"1", "yes", "true", "on"}) {
    if (equalsIgnoringAsciiCase(word, set)) {
      return "1";
    }
  }
  for (const char* clear : {"0", "no", "false", "off"}) {
    if (equalsIgnoringAsciiCase(word, clear)) {
      return "0";
    }
  }
  return nullptr;
}

bool readsWholeNumber(BaitKeyKind kind, std::string_view text) {
  const std::size_t length =
      kind == BaitKeyKind::kReal ? scanReal(text).length : scanInteger(text).length;
  return length > 0 && length == text.size();
}

Mend replacingMend(const CheckedFile& file, std::size_t line, std::string_view part,
                   std::string text, std::size_t key, std::string intended) {
  if (file.holdsNul || offsetIn(file.document->text(), part) == std::string_view::npos) {
    return {};
  }
  Mend mend;
  mend.reading = Mend::Reading::kOne;
  mend.edits.push_back({TextEdit::Kind::kReplace, line, spanOf(file, part), std::move(text)});
  mend.intended.push_back({key, std::move(intended)});
  return mend;
}

Mend commentAboveMend(const CheckedFile& file, std::size_t line, std::string_view comment,
                      std::string_view before, std::size_t key) {
  const std::string_view whole = wholeLineOf(file, comment);
  if (file.holdsNul || whole.empty()) {
    return {};
  }
  const std::size_t commentAt = spanOf(file, comment).begin;
  const std::size_t beforeEnd = spanOf(file, before).end;
  const auto indent = static_cast<std::size_t>(trimProfileBlanks(whole).data() - whole.data());
  std::string above(whole.substr(0, indent));
  above.append(whole.substr(commentAt));
  Mend mend;
  mend.reading = Mend::Reading::kOne;
  mend.edits.push_back({TextEdit::Kind::kInsertBefore, line, {}, std::move(above)});
  mend.edits.push_back({TextEdit::Kind::kReplace, line, Span{beforeEnd, whole.size()}, ""});
  mend.intended.push_back({key, std::string(unquoteProfileValue(before))});
  return mend;
}

const std::array<const char*, kReadSectionCount> kReadSections = {"Header", "bait", "Class"};

std::size_t readSectionIndex(std::string_view name) {
  for (std::size_t i = 0; i < kReadSectionCount; ++i) {
    if (equalsIgnoringAsciiCase(name, kReadSections[i])) {
      return i;
    }
  }
  return kReadSectionCount;
}

std::string sectionOf(const BaitKey& row) {
  return std::string("[") + kReadSections[readSectionIndex(row.section)] + "]";
}

std::size_t indexOf(const BaitKey& row) {
  return static_cast<std::size_t>(&row - kBaitKeys.data());
}

bool readFrom(const BaitKey& row, std::size_t readAs) {
  return readAs < kReadSectionCount && equalsIgnoringAsciiCase(row.section, kReadSections[readAs]);
}

bool isNumeric(BaitKeyKind kind) {
  return kind != BaitKeyKind::kText && kind != BaitKeyKind::kRef && kind != BaitKeyKind::kFlag;
}

bool hiddenByUtf8Mark(const CheckedFile& file, const BaitKey& row) {
  return file.document->encoding() == TextEncoding::kUtf8Mark &&
         file.answers[indexOf(row)].sectionLine == 1;
}
