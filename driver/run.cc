#include "driver/run.h"

#include <array>
#include <deque>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/bait_file.h"
#include "catalogue/bait_record.h"
#include "driver/fixed_line.h"
#include "driver/memory_losses.h"
#include "platform/any_case.h"
#include "platform/console_text.h"
#include "platform/dir_search.h"
#include "platform/file_calls.h"
#include "platform/folder_lock.h"
#include "reports/hook_page.h"
#include "reports/report_writer.h"
#include "reports/size_analysis.h"

namespace {

// A console that cannot be written is no reason to stop: the reports and the
// exit status are what the run is for.
void print(std::FILE* console, std::string_view text) {
  (void)std::fwrite(text.data(), 1, text.size(), console);
}

// One line on `errors` per report that lost fragments; true when any did.
// Said without allocating: writes may have failed for want of memory, and
// what was lost must still be told.
bool reportLostFragments(std::FILE* errors) {
  bool anyLost = false;
  for (const ReportTally& tally : reportTallies()) {
    if (tally.lost == 0) {
      continue;
    }
    anyLost = true;
    FixedLine line(errors);
    line.add("banalyse: ");
    line.add(tally.fileName);
    line.add(": ");
    line.addNumber(tally.lost);
    line.add(" of ");
    line.addNumber(tally.fragments);
    line.add(" writes failed");
    line.end();
  }
  return anyLost;
}

// Releases the catalogue however the run ends, an exhausted allocation
// included, so that nothing it holds outlives the run.
struct CatalogueRelease {
  CatalogueRelease() = default;
  CatalogueRelease(const CatalogueRelease&) = delete;
  CatalogueRelease& operator=(const CatalogueRelease&) = delete;
  ~CatalogueRelease() {
    if (baitList != nullptr) {
      freeBaitList(baitList);
    }
  }
};

// Takes the game folder for this run: a run that finds another working in
// it waits for that one's end, and says so, since it would otherwise seem
// to hang. A folder that cannot be locked at all is worked in as before.
void takeGameFolder(FolderLock& lock, std::FILE* errors) {
  if (lock.tryTake(".") == FolderLock::State::kBusy) {
    print(errors, "banalyse: another run is working in this folder; waiting for it to end\n");
    (void)std::fflush(errors);
    (void)lock.wait();
  }
}

// The bait files in the folder "tackle/baits/" as the platform finds it,
// and in `folder` that folder's path as found. The folders are looked up in
// any case only when their exact names give no bait file, so that a tidy
// game folder costs no call more.
std::vector<FoundFile> findBaitFiles(std::string& folder) {
  folder = kBaitDirectory;
  std::vector<FoundFile> found = findFilesWithSuffix(folder, kBaitSuffix);
  if (found.empty()) {
    std::string other = findPath(kBaitDirectory);
    if (other != folder) {
      folder = std::move(other);
      found = findFilesWithSuffix(folder, kBaitSuffix);
    }
  }
  return found;
}

}  // namespace

std::int16_t loadBaits(std::FILE* console) {
  (void)loadBaitFiles(console, stderr);
  return 1;
}

BaitFilesLoaded loadBaitFiles(std::FILE* console, std::FILE* errors) {
  BaitFilesLoaded loaded;
  if (baitList != nullptr) {
    freeBaitList(baitList);
  }
  std::string folder;
  std::string path;
  // The listing is taken apart as it is used, entry by entry and block by
  // block, so the records loaded later reuse its memory: the catalogue and
  // the whole listing never peak together.
  std::deque<FoundFile> pending;
  {
    std::vector<FoundFile> found = findBaitFiles(folder);
    pending.assign(std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
  }
  loaded.found = pending.size();
  while (!pending.empty()) {
    const FoundFile file = std::move(pending.front());
    pending.pop_front();
    if (newBaitRecord() == nullptr) {
      sayBaitLeftOut(errors, file.shownName);
      ++loaded.lost;
      continue;
    }
    path.assign(folder).append(file.openName);
    loadBaitFile(path.c_str());
    if (baitList->lostToMemory != 0) {
      (void)sayRecordLosses(errors, file.shownName, baitList->lostToMemory);
      ++loaded.lost;
    }
    // Names come from other players' bait packs: no control byte of one
    // reaches the terminal, which would act on it. The folder is shown as
    // the tool names it, whatever its case on disk, as on Windows.
    path.assign(kBaitDirectory);
    appendShowable(file.shownName, path);
    path.push_back('\n');
    print(console, path);
  }
  print(console, "SORTING\n");
  baitList = sortBaitsByName(baitList);
  print(console, "WRITING HTM\n");
  return loaded;
}

int runBanalyse(std::FILE* console, std::FILE* errors) {
  FolderLock lock;
  takeGameFolder(lock, errors);
  const CatalogueRelease release;
  resetReportTallies();
  constexpr std::array<const char*, 2> kReports = {kHookPageFile, kSizeAnalysisFile};
  findReportFiles(kReports);
  // The first progress line shares the banner's second line.
  print(console, "Tarnlure 2 bait analyser\nLoading baits... please wait...");
  writePageHead();
  const BaitFilesLoaded loaded = loadBaitFiles(console, errors);
  for (const BaitRecord* record = baitList; record != nullptr; record = record->next) {
    writePageRow(*record);
  }
  writePageFoot();
  if (baitList != nullptr) {
    freeBaitList(baitList);
  }
  // A console that stopped reading fails here too, to no effect.
  (void)std::fflush(console);
  if (loaded.found == 0) {
    // Started in the wrong folder, as from a shortcut whose working folder
    // is not the game's: the empty page alone would not tell the player.
    print(errors,
          "banalyse: no bait files in tackle/baits; start banalyse in the game's installation "
          "folder\n");
  }
  const bool fragmentsLost = reportLostFragments(errors);
  return fragmentsLost || loaded.lost > 0 ? 1 : 0;
}
