#include "baitcheck/csv_output.h"

#include <algorithm>

#include "baitcheck/shown_text.h"
#include "catalogue/bait_keys.h"
#include "text/encoding.h"

namespace {

constexpr const char* kRecordEnd = "\r\n";

// A field is quoted when it holds a comma, a quote or any control byte (a
// line end, a tab), or begins or ends in a space that a reader might trim.
bool needsQuotes(std::string_view field) {
  const bool special = std::any_of(field.begin(), field.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return c == ',' || c == '"' || byte < 0x20 || byte == 0x7F;
  });
  return special || (!field.empty() && (field.front() == ' ' || field.back() == ' '));
}

void appendField(std::string_view field, std::string& out) {
  if (!needsQuotes(field)) {
    out.append(field);
    return;
  }
  out.push_back('"');
  for (const char c : field) {
    if (c == '"') {
      out.push_back('"');
    }
    out.push_back(c);
  }
  out.push_back('"');
}

}  // namespace

std::string csvHeader() {
  // The UTF-8 mark: spreadsheet programs that would otherwise take the file
  // for text in the Windows code page read it as UTF-8.
  std::string out(kUtf8Mark);
  out.append("path");
  for (const BaitKey& row : kBaitKeys) {
    out.push_back(',');
    appendField(row.key, out);
  }
  out.append(",findings").append(kRecordEnd);
  return out;
}

void appendCsvRow(const FileReport& report, std::string& out) {
  if (!report.readByGame) {
    return;
  }
  appendField(pathText(report.shownPath), out);
  for (const BaitKey& row : kBaitKeys) {
    out.push_back(',');
    appendField(cellText(row.field(report.record)), out);
  }
  out.append(",").append(std::to_string(findingCount(report))).append(kRecordEnd);
}
