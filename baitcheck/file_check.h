// Checking one bait file: what the game will make of it, against what its
// author wrote.
#pragma once

#include <string>
#include <string_view>

#include "baitcheck/finding.h"
#include "catalogue/bait_file.h"

// A file to check, under its two names (platform/native.h): `openPath`
// reaches it, `shownPath` is printed (its control bytes are shown as "?"
// when printed).
struct CheckTarget {
  std::string openPath;
  std::string shownPath;
  // Empty for a bait file. For a file in a bait folder that the game never
  // reads (unseen_files.h), why: it is reported, not checked.
  std::string unseenBecause = {};
};

// Which findings a check keeps: those a report lists, past which a note
// counts the rest of a code's (finding_list.h), or all of them.
enum class KeptFindings { kListed, kAll };

// Reads the file once, takes its values through the loader that banalyse
// uses (readBaitDocument), so they cannot differ from banalyse's, and walks
// the same text's lines with the profile reader's own trace; then makes
// every check of one file. A file that cannot be read gives one finding,
// `unreadable`, and the defaults. Never throws but std::bad_alloc.
FileReport checkBaitFile(const CheckTarget& target);

// As checkBaitFile, for `bytes` taken as the file's whole content (read
// already, or as it would be once mended): nothing is read from disk. With
// KeptFindings::kAll the report's `unlisted` holds the findings past each
// code's listed ones. Never throws but std::bad_alloc.
FileReport checkBaitText(const CheckTarget& target, std::string_view bytes,
                         KeptFindings kept = KeptFindings::kListed);

// The loader's record of `document` (readBaitDocument), whole. The loader
// leaves a text empty where memory runs out while copying it, which
// banalyse tells on its own; here that would be a wrong finding, so it
// throws std::bad_alloc instead, as memory running out does everywhere in
// baitcheck.
void readWholeBaitRecord(BaitRecord& record, const ProfileDocument& document, const char* path,
                         BaitAnswers& answers);
