// Fuzz target: any bytes as one bait file, its findings mended as --fix
// mends them. Besides crashes and undefined behaviour it checks what must
// hold for every file: every plan the fix rows make reads back as meant
// (fix_check.h; a refusal there is a row's fault); the changes tell how the
// mended bytes came from the old ones; a UTF-16 file stays UTF-16 with its
// mark; the diff of a mended file names it and holds a hunk.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "baitcheck/file_check.h"
#include "baitcheck/fix_check.h"
#include "baitcheck/fix_plan.h"
#include "baitcheck/unified_diff.h"
#include "fuzz/fuzz_check.h"

namespace {

// The old bytes with `changes` made, which must give the new ones.
std::string changed(const std::string& old, const std::string& made,
                    const std::vector<ByteChange>& changes) {
  std::string out;
  std::size_t at = 0;
  for (const ByteChange& change : changes) {
    fuzzCheck(at <= change.oldBegin && change.oldBegin <= change.oldEnd &&
                  change.oldEnd <= old.size() && change.newBegin <= change.newEnd &&
                  change.newEnd <= made.size(),
              "changes in order, within both texts");
    out.append(old, at, change.oldBegin - at);
    fuzzCheck(out.size() == change.newBegin, "a change where the new text has it");
    out.append(made, change.newBegin, change.newEnd - change.newBegin);
    at = change.oldEnd;
  }
  out.append(old, at);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const CheckTarget target{"x.tkl", "x.tkl"};
  const FileReport before = checkBaitText(target, bytes);
  const FixPlan plan = planFixes(bytes, before.findings);
  if (plan.fixed.empty()) {
    return 0;
  }
  FileReport after;
  std::string why;
  if (!checkMended(target, bytes, before, plan, after, why)) {
    (void)std::fprintf(stderr, "%s\n", why.c_str());
    fuzzCheck(false, "a plan reads back as meant");
  }
  fuzzCheck(changed(bytes, plan.mended.bytes, plan.mended.changes) == plan.mended.bytes,
            "the changes make the mended bytes");
  const bool utf16 = bytes.rfind("\xFF\xFE", 0) == 0;
  fuzzCheck(utf16 == (plan.mended.bytes.rfind("\xFF\xFE", 0) == 0),
            "a UTF-16 file stays UTF-16, and only it");
  const std::string diff = unifiedDiff("x.tkl", bytes, plan.mended.bytes, plan.mended.changes);
  fuzzCheck(diff.rfind("--- a/x.tkl\n+++ b/x.tkl\n@@ -", 0) == 0, "the diff names the file");
  return 0;
}
