#include "baitcheck/fix_run.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "baitcheck/cross_file.h"
#include "baitcheck/fix_check.h"
#include "baitcheck/fix_plan.h"
#include "baitcheck/report_stream.h"
#include "baitcheck/run.h"
#include "baitcheck/text_output.h"
#include "baitcheck/unified_diff.h"
#include "baitcheck/unseen_files.h"
#include "platform/files.h"
#include "platform/replace_file.h"

namespace {

// Rounds of fixes at most: one more than any fix has been seen to need.
constexpr std::size_t kFixRounds = 3;

// The path as a diff names it: "/" between folders, on Windows too.
std::string diffPath(std::string path) {
  if (std::filesystem::path::preferred_separator == '\\') {
    for (char& c : path) {
      c = c == '\\' ? '/' : c;
    }
  }
  return path;
}

// The counts of a run, for its exit status and its last line.
struct Counts {
  std::size_t filesWithFindings = 0;
  std::size_t found = 0;
  std::size_t fixed = 0;
  std::size_t left = 0;
  bool failed = false;
};

}  // namespace

MendedFile mendBaitFile(const CheckTarget& target, FixMode mode) {
  MendedFile result;
  if (!target.unseenBecause.empty()) {
    // A file the game never reads has nothing to mend: its name is the mistake.
    result.found = unseenFileReport(target);
    return result;
  }
  std::string bytes;
  if (!readRegularFile(target.openPath, bytes)) {
    result.found = checkBaitFile(target);
    const bool unreadable =
        std::any_of(result.found.findings.begin(), result.found.findings.end(),
                    [](const Finding& finding) { return finding.code == CheckCode::kUnreadable; });
    if (!unreadable) {
      // Read at the second attempt: what the first one lost is said.
      result.failure = "it could not be read to be mended";
    }
    return result;
  }
  result.found = checkBaitText(target, bytes);
  // A fix may bring another to light (a misspelt key, once read, holds a
  // decimal comma): each round mends what the one before left, read back
  // before the next, until nothing more has one reading.
  std::string mended = bytes;
  std::vector<ByteChange> changes;
  for (std::size_t round = 0; round < kFixRounds; ++round) {
    const FileReport& now = round == 0 ? result.found : result.left;
    FixPlan plan = planFixes(mended, now.findings);
    if (plan.fixed.empty()) {
      break;
    }
    FileReport next;
    std::string why;
    if (!checkMended(target, mended, now, plan, next, why)) {
      result.failure = "read again once mended, " + why + " (a fault of baitcheck's)";
      result.fixed = 0;
      return result;
    }
    changes = round == 0
                  ? plan.mended.changes
                  : composeChanges(changes, bytes.size(), plan.mended.changes, mended.size());
    mended = std::move(plan.mended.bytes);
    result.left = std::move(next);
    result.fixed += plan.fixed.size();
  }
  if (result.fixed == 0) {
    return result;
  }
  std::string why;
  if (mode == FixMode::kDiff) {
    result.diff = unifiedDiff(diffPath(target.openPath), bytes, mended, changes);
  } else if (!replaceFileContent(target.openPath, bytes, mended, why)) {
    result.failure = why;
    result.fixed = 0;
    return result;
  }
  result.mended = true;
  return result;
}

std::string fixSummaryLine(std::size_t files, std::size_t filesWithFindings, std::size_t findings,
                           std::size_t fixed, std::size_t left) {
  std::string line = summaryLine(files, filesWithFindings, findings);
  line.pop_back();  // its line end
  return line + ", " + std::to_string(fixed) + " fixed, " + std::to_string(left) + " left\n";
}

int runMending(const std::vector<CheckTarget>& targets, FixMode mode, OutputFormat format,
               std::FILE* out, std::FILE* errors) {
  const bool diff = mode == FixMode::kDiff;
  // A diff is the whole output: no report opens or closes around it.
  std::string text = diff ? std::string() : reportOpening(format);
  bool writable = writeText(out, text);
  // Duplicates are counted among the findings as the files were, and
  // reported among those left as the files are now.
  CrossFileChecks asFound;
  CrossFileChecks asLeft;
  Counts counts;
  for (std::size_t i = 0; i < targets.size() && writable; ++i) {
    MendedFile file = mendBaitFile(targets[i], mode);
    std::vector<Finding> ownFindings = file.found.findings;
    asFound.check(file.found);
    counts.found += file.found.findings.size();
    counts.filesWithFindings += file.found.findings.empty() ? 0 : 1;
    const bool mended = file.mended && !diff;
    FileReport& now = mended ? file.left : file.found;
    if (!mended) {
      now.findings = std::move(ownFindings);
    }
    asLeft.check(now);
    counts.left += now.findings.size();
    counts.fixed += mended ? file.fixed : 0;
    if (!file.failure.empty()) {
      counts.failed = true;
      (void)writeText(errors,
                      "baitcheck: " + now.shownPath + ": left as it is: " + file.failure + "\n");
    }
    text.clear();
    if (diff) {
      text = file.diff;
    } else {
      appendFileReport(now, i, format, text);
    }
    writable = writeText(out, text);
  }
  text = diff ? std::string()
              : reportClosing(format, fixSummaryLine(targets.size(), counts.filesWithFindings,
                                                     counts.found, counts.fixed, counts.left));
  writable = writable && writeText(out, text) && std::fflush(out) == 0;
  if (!writable) {
    (void)writeText(errors, "baitcheck: cannot write the output\n");
    return kUsageError;
  }
  if (counts.failed) {
    return kUsageError;
  }
  return (diff ? counts.found : counts.left) == 0 ? kNothingFound : kFoundSomething;
}
