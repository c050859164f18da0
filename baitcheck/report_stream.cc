#include "baitcheck/report_stream.h"

#include "baitcheck/csv_output.h"
#include "baitcheck/json_output.h"
#include "baitcheck/text_output.h"

bool writeText(std::FILE* stream, std::string_view text) {
  (void)std::fwrite(text.data(), 1, text.size(), stream);
  return std::ferror(stream) == 0;
}

std::string reportOpening(OutputFormat format) {
  switch (format) {
    case OutputFormat::kCsv:
      return csvHeader();
    case OutputFormat::kJson:
      return "[";
    default:
      return {};
  }
}

void appendFileReport(const FileReport& report, std::size_t index, OutputFormat format,
                      std::string& out) {
  switch (format) {
    case OutputFormat::kCsv:
      appendCsvRow(report, out);
      break;
    case OutputFormat::kJson:
      out.append(index == 0 ? "\n" : ",\n").append(jsonObject(report));
      break;
    default:
      appendTextFindings(report, out);
      break;
  }
}

std::string reportClosing(OutputFormat format, std::string summary) {
  switch (format) {
    case OutputFormat::kCsv:
      return {};
    case OutputFormat::kJson:
      return "\n]\n";
    default:
      return summary;
  }
}
