#include "baitcheck/targets.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>

#include "baitcheck/unseen_files.h"
#include "platform/any_case.h"
#include "platform/console_text.h"
#include "platform/dir_search.h"
#include "platform/file_calls.h"
#include "platform/native.h"

namespace {

constexpr const char* kBaitSuffix = ".tkl";

std::string shown(const std::string& path) {
  std::string out;
  appendShowable(path, out);
  return out;
}

// An entry of a bait folder to report on: a bait file, or a file the game
// never reads (unseen_files.h) and why.
struct Entry {
  FoundFile file;
  std::string unseenBecause;
};

// The bait files `found` in a folder `prefix`, and among them, in the same
// scan order, the regular files of `others`, the folder's other entries,
// whose names look like bait files' (folders and links to nothing are not
// named: no one edits them as bait files).
std::vector<Entry> withUnseenFiles(const std::string& prefix, const std::vector<FoundFile>& found,
                                   const std::vector<FoundFile>& others) {
  std::vector<std::string> baitNames;
  baitNames.reserve(found.size());
  for (const FoundFile& bait : found) {
    baitNames.push_back(bait.shownName);
  }
  std::vector<Entry> entries;
  entries.reserve(found.size() + others.size());
  for (const FoundFile& bait : found) {
    entries.push_back(Entry{bait, {}});
  }
  for (const FoundFile& other : others) {
    std::string reason = unseenFileReason(other.shownName, baitNames);
    if (reason.empty()) {
      continue;
    }
    // A file the system cannot tell about is named all the same: whatever
    // it is, the game does not read it.
    PathFacts facts;
    (void)queryPath(prefix + other.openName, facts);
    if (facts.kind == PathKind::kRegularFile || facts.kind == PathKind::kUnknown) {
      entries.push_back(Entry{other, std::move(reason)});
    }
  }
  // Both lists are in scan order; so is the whole.
  std::inplace_merge(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(found.size()),
                     entries.end(), [](const Entry& a, const Entry& b) {
                       if (a.file.shownName != b.file.shownName) {
                         return scanOrderLess(a.file.shownName, b.file.shownName);
                       }
                       return a.file.openName < b.file.openName;
                     });
  return entries;
}

// Lists the targets of the paths one by one, remembering which path first
// reached each target and each folder listed. The two are kept apart: a
// folder named like a bait file is a target as an entry of its folder (one
// that cannot be read), and a folder to list when named itself.
class TargetList {
 public:
  TargetList(std::vector<CheckTarget>& targets, std::string& error, bool compareEntries)
      : targets_(targets), error_(error), compareEntries_(compareEntries) {}

  // The targets of the `argument`th path, `path`.
  bool addPath(const std::string& path, std::size_t argument) {
    argument_ = argument;
    PathFacts facts;
    (void)queryPath(path, facts);
    switch (facts.kind) {
      case PathKind::kNothing:
        return fail(path, "no such file or folder");
      case PathKind::kUnknown:
        return fail(path, "cannot be reached");
      case PathKind::kFolder:
        return reachedBefore(facts, listedFolders_) || addFolder(path);
      default:
        if (!reachedBefore(facts, targetsReached_)) {
          targets_.push_back(CheckTarget{path, path});
        }
        return true;
    }
  }

  // The game's bait folder, when no path is given, found as banalyse finds
  // it: "tackle/baits" as spelled where it is, otherwise another spelling of
  // it ("Tackle/Baits" in a folder copied from Windows).
  bool addDefaultFolder() {
    std::string folder = kDefaultBaitFolder;
    PathFacts facts;
    (void)queryPath(folder, facts);
    if (facts.kind == PathKind::kNothing) {
      std::string other = findPath(kDefaultBaitFolder);
      PathFacts otherFacts;
      if (other != folder) {
        (void)queryPath(other, otherFacts);
      }
      if (otherFacts.kind == PathKind::kFolder) {
        folder = std::move(other);
        facts = otherFacts;
      }
    }
    if (facts.kind == PathKind::kUnknown) {
      return fail(folder, "cannot be reached");
    }
    if (facts.kind != PathKind::kFolder) {
      return fail(
          folder,
          "no such folder; run baitcheck in the game folder, or name bait files or folders");
    }
    return addFolder(folder);
  }

 private:
  bool fail(const std::string& path, const char* why) {
    error_ = shown(path) + ": " + why;
    return false;
  }

  // Which path first reached each file, by its identity.
  using Reached = std::map<std::pair<std::uint64_t, std::uint64_t>, std::size_t>;

  // True when the file or folder of `facts` is in `reached` through an
  // earlier path; otherwise remembers it there for this one. Two entries of
  // one folder are never the same target: the game reads each, even a link
  // to another.
  bool reachedBefore(const PathFacts& facts, Reached& reached) {
    if (!facts.identified) {
      return false;
    }
    const auto [first, isNew] =
        reached.try_emplace(std::make_pair(facts.identity.volume, facts.identity.file), argument_);
    return !isNew && first->second != argument_;
  }

  // The folder's entries whose names end in ".tkl", from one listing.
  bool addFolder(const std::string& folder) {
    std::string prefix = folder;
    if (nativePath(folder).has_filename()) {
      prefix.push_back('/');
    }
    std::vector<FoundFile> found;
    std::vector<FoundFile> others;
    if (!listFilesWithSuffix(prefix, kBaitSuffix, found, &others)) {
      return fail(folder, "cannot read the folder");
    }
    for (const Entry& entry : withUnseenFiles(prefix, found, others)) {
      CheckTarget target{prefix + entry.file.openName, prefix + entry.file.shownName,
                         entry.unseenBecause};
      // Only another path can name an entry again; a link to nothing is a
      // target of its own (it reads as an empty file).
      if (compareEntries_) {
        PathFacts facts;
        (void)queryPath(target.openPath, facts);
        if (facts.kind == PathKind::kUnknown) {
          return fail(target.shownPath, "cannot be reached");
        }
        if (reachedBefore(facts, targetsReached_)) {
          continue;
        }
      }
      targets_.push_back(std::move(target));
    }
    return true;
  }

  std::vector<CheckTarget>& targets_;
  std::string& error_;
  const bool compareEntries_;
  std::size_t argument_ = 0;
  Reached targetsReached_;
  Reached listedFolders_;
};

}  // namespace

bool listTargets(const std::vector<std::string>& paths, std::vector<CheckTarget>& targets,
                 std::string& error) {
  TargetList list(targets, error, paths.size() > 1);
  if (paths.empty()) {
    return list.addDefaultFolder();
  }
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (!list.addPath(paths[i], i)) {
      return false;
    }
  }
  return true;
}
