#include "baitcheck/targets.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <system_error>

#include "baitcheck/unseen_files.h"
#include "platform/console_text.h"
#include "platform/dir_search.h"
#include "platform/file_ops.h"
#include "platform/native.h"

namespace {

constexpr const char* kBaitSuffix = ".tkl";

std::string shown(const std::string& path) {
  std::string out;
  appendShowable(path, out);
  return out;
}

bool isRegularFile(const std::string& path) {
  const int file = openForReading(path);
  std::uint64_t size = 0;
  const bool regular = file >= 0 && fileSizeIfRegular(file, size);
  if (file >= 0) {
    (void)closeFile(file);
  }
  return regular;
}

// Appends to `found`, the bait files of the folder `prefix`, each regular
// file there that the game never reads although its name looks like a bait
// file's, and its reason to `reasons`.
void addUnseenFiles(const std::string& prefix, std::vector<FoundFile>& found,
                    std::vector<std::string>& reasons) {
  std::vector<std::string> baitNames;
  for (const FoundFile& bait : found) {
    baitNames.push_back(bait.shownName);
  }
  FolderListing listing;
  if (!listing.start(prefix)) {
    return;
  }
  for (std::filesystem::path name; listing.next(name);) {
    const std::string shown = shownName(name);
    std::string reason = unseenFileReason(shown, baitNames);
    std::string open = openName(name);
    if (!reason.empty() && isRegularFile(prefix + open)) {
      found.push_back(FoundFile{shown, std::move(open)});
      reasons.push_back(std::move(reason));
    }
  }
}

bool addFolder(const std::string& folder, std::vector<CheckTarget>& targets, std::string& error) {
  std::error_code failure;
  const std::filesystem::directory_iterator readable(nativePath(folder), failure);
  if (failure) {
    error = shown(folder) + ": cannot read the folder";
    return false;
  }
  std::string prefix = folder;
  if (nativePath(folder).has_filename()) {
    prefix.push_back('/');
  }
  // The bait files, and beside them, in the same order, the files that look
  // like bait files but that the game never reads.
  std::vector<FoundFile> found = findFilesWithSuffix(prefix, kBaitSuffix);
  std::vector<std::string> reasons(found.size());
  addUnseenFiles(prefix, found, reasons);
  std::vector<std::size_t> order(found.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    order[i] = i;
  }
  std::stable_sort(order.begin(), order.end(), [&found](std::size_t a, std::size_t b) {
    return scanOrderLess(found[a].shownName, found[b].shownName);
  });
  for (const std::size_t i : order) {
    targets.push_back(
        CheckTarget{prefix + found[i].openName, prefix + found[i].shownName, reasons[i]});
  }
  return true;
}

}  // namespace

bool listTargets(const std::vector<std::string>& paths, std::vector<CheckTarget>& targets,
                 std::string& error) {
  if (paths.empty()) {
    std::error_code failure;
    if (!std::filesystem::is_directory(nativePath(kDefaultBaitFolder), failure)) {
      error = std::string(kDefaultBaitFolder) +
              ": no such folder; run baitcheck in the game folder, or name bait files or folders";
      return false;
    }
    return addFolder(kDefaultBaitFolder, targets, error);
  }
  for (const std::string& path : paths) {
    std::error_code failure;
    const std::filesystem::file_status status = std::filesystem::status(nativePath(path), failure);
    if (status.type() == std::filesystem::file_type::not_found) {
      error = shown(path) + ": no such file or folder";
      return false;
    }
    if (status.type() == std::filesystem::file_type::none) {
      error = shown(path) + ": cannot be reached";
      return false;
    }
    if (status.type() == std::filesystem::file_type::directory) {
      if (!addFolder(path, targets, error)) {
        return false;
      }
    } else {
      targets.push_back(CheckTarget{path, path});
    }
  }
  // The same file named twice would be its own duplicate.
  std::set<std::string> seen;
  std::vector<CheckTarget> unique;
  for (CheckTarget& target : targets) {
    if (seen.insert(target.openPath).second) {
      unique.push_back(std::move(target));
    }
  }
  targets.swap(unique);
  return true;
}
