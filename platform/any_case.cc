/*
 * Resolves names and paths to the spelling of an existing entry that differs only in ASCII case,
 * listing folders itself on POSIX systems and answering each name with itself on Windows. lookUp
 * walks one FolderListing and keeps, per name, the best match so far. findPath calls it once per
 * path part, in the folder the parts before it resolved to.
 */
#include "platform/any_case.h"

#include <cstddef>
#include <filesystem>
#include <vector>

#include "platform/dir_search.h"
#include "platform/file_calls.h"
#include "platform/native.h"
#include "text/ascii_case.h"

namespace {

// Windows' own name lookup ignores case already.
#ifdef _WIN32
constexpr bool kSystemFindsAnyCase = true;
#else
constexpr bool kSystemFindsAnyCase = false;
#endif

// How far the lookup of one name has come.
enum class Match : unsigned char { kNone, kOtherCase, kExact };

// findNamesInFolder, telling also by which rule each name was found.
void lookUp(const std::string& folder, std::span<const std::string_view> names,
            std::span<std::string> found, std::span<Match> matches) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    found[i].assign(names[i]);
    matches[i] = Match::kNone;
  }
  FolderListing listing;
  if (names.empty() || !listing.start(folder)) {
    return;
  }
  std::size_t exact = 0;
  // exact counts the names settled by an exact entry; once it reaches names.size() the loop stops
  // without further listing steps.
  for (std::filesystem::path entry; exact < names.size() && listing.next(entry);) {
    const std::string name = openName(entry);
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (matches[i] == Match::kExact || !equalsIgnoringAsciiCase(name, names[i])) {
        continue;
      }
      if (name == names[i]) {
        matches[i] = Match::kExact;
        ++exact;
        found[i] = name;
      } else if (matches[i] == Match::kNone || scanOrderLess(name, found[i])) {
        matches[i] = Match::kOtherCase;
        found[i] = name;
      }
    }
  }
}

}  // namespace

void findNamesInFolder(const std::string& folder, std::span<const std::string_view> names,
                       std::span<std::string> found) {
  if (kSystemFindsAnyCase) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      found[i].assign(names[i]);
    }
    return;
  }
  std::vector<Match> matches(names.size());
  lookUp(folder, names, found, matches);
}

std::string findPath(std::string_view path) {
  if (kSystemFindsAnyCase) {
    return std::string(path);
  }
  std::string result;
  std::string part;
  // Starts as kExact so the first part is looked up; after a part gives kNone, the rest are
  // appended unchanged.
  Match match = Match::kExact;
  for (std::size_t begin = 0; begin < path.size();) {
    const std::size_t slash = path.find('/', begin);
    const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
    const std::string_view wanted = path.substr(begin, end - begin);
    // An empty part, as between "//", gets no lookup.
    if (match != Match::kNone && !wanted.empty()) {
      lookUp(result.empty() ? std::string(".") : result, {&wanted, 1}, {&part, 1}, {&match, 1});
      result.append(part);
    } else {
      result.append(wanted);
    }
    if (slash != std::string_view::npos) {
      result.push_back('/');
    }
    begin = end + 1;
  }
  return result;
}
