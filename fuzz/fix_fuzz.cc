// Fuzz target: any bytes as one bait file, its findings mended as --fix
// mends them, round by round. Besides crashes and undefined behaviour it
// checks what must hold for every file: every round's mending reads back as
// meant (fix_check.h: each finding mended is gone, none is made on a line
// no mend wrote, each value is as meant; a refusal there is a check's
// fault, a mend it stated wrongly); the rounds settle; the changes
// tell how the mended bytes came from the old ones; a UTF-16 file stays
// UTF-16 with its mark; the diff of a mended file names it and holds a hunk.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "baitcheck/apply_mends.h"
#include "baitcheck/file_check.h"
#include "baitcheck/fix_check.h"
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

// Rounds enough for any file the checks can make; more is a fault.
constexpr int kRounds = 32;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const CheckTarget target{"x.tkl", "x.tkl"};
  std::string bytes(reinterpret_cast<const char*>(data), size);
  FileReport report = checkBaitText(target, bytes, KeptFindings::kAll);
  for (int round = 0;; ++round) {
    const Mending mending = applyMends(bytes, report);
    if (mending.mended.empty()) {
      return 0;
    }
    fuzzCheck(round < kRounds, "the mends settle");
    FileReport after = checkBaitText(target, mending.text.bytes, KeptFindings::kAll);
    std::string why;
    if (!checkMended(bytes, report, mending, after, why)) {
      (void)std::fprintf(stderr, "round %d: %s\n", round + 1, why.c_str());
      fuzzCheck(false, "a mending reads back as meant");
    }
    fuzzCheck(changed(bytes, mending.text.bytes, mending.text.changes) == mending.text.bytes,
              "the changes make the mended bytes");
    const bool utf16 = bytes.rfind("\xFF\xFE", 0) == 0;
    fuzzCheck(utf16 == (mending.text.bytes.rfind("\xFF\xFE", 0) == 0),
              "a UTF-16 file stays UTF-16, and only it");
    const std::string diff = unifiedDiff("x.tkl", bytes, mending.text.bytes, mending.text.changes);
    fuzzCheck(diff.rfind("--- a/x.tkl\n+++ b/x.tkl\n@@ -", 0) == 0, "the diff names the file");
    bytes = mending.text.bytes;
    report = std::move(after);
  }
}
