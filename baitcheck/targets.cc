#include "baitcheck/targets.h"

#include <cstdint>
#include <map>
#include <utility>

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

  // The game's bait folder, when no path is given.
  bool addDefaultFolder() {
    PathFacts facts;
    (void)queryPath(kDefaultBaitFolder, facts);
    if (facts.kind == PathKind::kUnknown) {
      return fail(kDefaultBaitFolder, "cannot be reached");
    }
    if (facts.kind != PathKind::kFolder) {
      return fail(
          kDefaultBaitFolder,
          "no such folder; run baitcheck in the game folder, or name bait files or folders");
    }
    return addFolder(kDefaultBaitFolder);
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
  bool reachedBefore(const PathFacts& facts, Reached& reached) const {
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
    if (!listFilesWithSuffix(prefix, kBaitSuffix, found)) {
      return fail(folder, "cannot read the folder");
    }
    for (const FoundFile& entry : found) {
      CheckTarget target{prefix + entry.openName, prefix + entry.shownName};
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
