// floor: the least file work a run of banalyse can do, for the benchmark to
// measure the tool against.
//
//   floor REFERENCE            run in a game folder
//   floor --count REFERENCE    print the fragment counts of the reference only
//
// REFERENCE is a folder holding "banalyse.txt" and "baithook.htm" from one
// run of the tool on the same game folder (with no earlier log). The floor
// lists "tackle/baits/", reads every ".tkl" file once in the scan order, and
// performs the same open-append-close cycles with the same bytes as that
// run: the page head, then after each bait file read the next block of the
// log, then the page rows and foot. Nothing is parsed, computed or printed,
// and every file call is a raw POSIX one: per fragment open (O_WRONLY |
// O_APPEND | O_CREAT), one write and close; per bait file open, fstat, one
// read and close; the folder by opendir and readdir. That is the least work
// the tool's file contract allows: no buffer, no stream, no allocation per
// file but its name, kept for the sort below.
//
// The contract appends each bait's log block after reading that bait's file,
// in the scan order (names compared with ASCII letters folded to upper case,
// then byte by byte), so the floor reads the files in that order too: it
// sorts the names once, the one piece of work it does beyond the calls.
// Reading them in the order the folder lists them instead touches the
// system's file data in another order, which costs the system measurably
// less (about 1 to 1.5 % at 10,000 files here) than the order the contract
// asks.
//
// Where the fragments come from: a run's reports hold every byte it wrote
// but not where one fragment ended and the next began. Both reports have a
// fixed shape, so the boundaries are recomputed from it (see splitLog and
// splitPage). The benchmark checks this at its smallest size: it traces the
// opens of both reports by the tool and by the floor and requires equal
// counts, and it requires the floor's reports to equal the tool's byte for
// byte. Reading and splitting the two references costs the floor one
// sequential read of each, which the tool does not do; that small extra is
// left in, so the floor errs on the slow side and never flatters the tool.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kLog = "banalyse.txt";
constexpr const char* kPage = "baithook.htm";

// One fragment: a slice of the reference text.
struct Fragment {
  std::uint32_t begin;
  std::uint32_t size;
};

// One report: its whole text, its fragments in order and, for the log, the
// index of the first fragment of each bait's block.
struct Report {
  std::string text;
  std::vector<Fragment> fragments;
  std::vector<std::size_t> blockStarts;
};

bool readWhole(const std::string& path, std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    return false;
  }
  char chunk[1 << 16];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    bytes.append(chunk, got);
  }
  const bool ok = std::ferror(file) == 0;
  return std::fclose(file) == 0 && ok;
}

class Splitter {
 public:
  explicit Splitter(Report& report) : report_(report), text_(report.text) {}

  bool atEnd() const { return pos_ >= text_.size(); }
  std::string_view restOfLine() const {
    const std::size_t end = text_.find('\n', pos_);
    return text_.substr(pos_,
                        end == std::string_view::npos ? std::string_view::npos : end - pos_ + 1);
  }
  // Takes the next `size` bytes as one fragment.
  void take(std::size_t size) {
    report_.fragments.push_back(
        Fragment{static_cast<std::uint32_t>(pos_), static_cast<std::uint32_t>(size)});
    pos_ += size;
  }
  void takeLine() { take(restOfLine().size()); }
  void markBlock() { report_.blockStarts.push_back(report_.fragments.size()); }

 private:
  Report& report_;
  std::string_view text_;
  std::size_t pos_ = 0;
};

// A data line of the log is runs of tabs between values: "\t\t", size,
// "\t\t", hook size, "\t\t\t", weight, "\t\t", weight text and line end,
// each its own fragment. The five-pieces line starts with its label, which
// shares a fragment with the tabs after it.
bool splitDataLine(Splitter& split, bool labelled) {
  const std::string_view line = split.restOfLine();
  if (line.empty() || line.back() != '\n') {
    return false;
  }
  std::size_t start = 0;
  bool joinNext = labelled;
  for (std::size_t i = 1; i < line.size(); ++i) {
    const bool boundary = (line[i] == '\t') != (line[i - 1] == '\t');
    if (!boundary) {
      continue;
    }
    if (joinNext) {
      joinNext = false;
      continue;
    }
    split.take(i - start);
    start = i;
  }
  split.take(line.size() - start);
  return true;
}

// Block of one bait: name line, header line, one line per size, the
// five-pieces line, and a line holding a single space; each whole line is
// one fragment except the data lines.
bool splitLog(Report& log) {
  Splitter split(log);
  while (!split.atEnd()) {
    split.markBlock();
    split.takeLine();  // the name, which may hold anything but a line end
    if (split.restOfLine().substr(0, 6) != "\t\tSize") {
      return false;
    }
    split.takeLine();
    while (!split.atEnd() && split.restOfLine().substr(0, 2) == "\t\t") {
      if (!splitDataLine(split, false)) {
        return false;
      }
    }
    if (split.restOfLine().substr(0, 9) != "5 Pieces\t" || !splitDataLine(split, true) ||
        split.restOfLine() != " \n") {
      return false;
    }
    split.takeLine();
  }
  return true;
}

// The page: eleven head lines and the foot line, one fragment each; between
// them rows of seven cell lines and "</tr>". A cell line is its opening, its
// content and its close with the line end; the class cell of a class without
// a name has no content fragment at all.
bool splitPage(Report& page) {
  constexpr std::string_view kLeft = "<td><font size=\"2\" face=\"Arial\">";
  constexpr std::string_view kCentred = "<td align=\"center\"><font size=\"2\" face=\"Arial\">";
  constexpr std::string_view kClose = "</font></td>\n";
  constexpr int kHeadLines = 11;
  Splitter split(page);
  for (int i = 0; i < kHeadLines; ++i) {
    split.takeLine();
  }
  while (split.restOfLine().substr(0, 4) == "<td>") {
    for (int cell = 0; cell < 7; ++cell) {
      const std::string_view line = split.restOfLine();
      const std::string_view opening = cell < 2 ? kLeft : kCentred;
      if (line.size() < opening.size() + kClose.size() ||
          line.substr(0, opening.size()) != opening ||
          line.substr(line.size() - kClose.size()) != kClose) {
        return false;
      }
      const std::size_t content = line.size() - opening.size() - kClose.size();
      split.take(opening.size());
      if (content > 0 || cell != 1) {
        split.take(content);
      }
      split.take(kClose.size());
    }
    if (split.restOfLine() != "</tr>\n") {
      return false;
    }
    split.takeLine();
  }
  split.takeLine();  // the foot
  return split.atEnd();
}

// One cycle as the contract demands it: one open for appending, one write
// of the fragment, one close; nothing in user space but the call arguments.
// False when any part of it failed, as the tool's writer tells.
bool append(const char* fileName, const std::string& text, const Fragment& fragment) {
  const int file = open(fileName, O_WRONLY | O_APPEND | O_CREAT, 0666);
  if (file < 0) {
    return false;
  }
  const ssize_t written = write(file, text.data() + fragment.begin, fragment.size);
  return close(file) == 0 && written == static_cast<ssize_t>(fragment.size);
}

// The number of fragments of `report` from `begin` to `end` that failed.
std::size_t appendRange(const char* fileName, const Report& report, std::size_t begin,
                        std::size_t end) {
  std::size_t lost = 0;
  for (std::size_t i = begin; i < end; ++i) {
    lost += append(fileName, report.text, report.fragments[i]) ? 0 : 1;
  }
  return lost;
}

// Reads the whole file with one open, one size query, one read (of one byte
// more than the size, which shows the end) and one close, into a reused
// buffer.
void readOnce(const char* path, std::vector<char>& buffer) {
  const int file = open(path, O_RDONLY);
  if (file < 0) {
    return;
  }
  struct stat status {};
  if (fstat(file, &status) == 0 && status.st_size >= 0) {
    const std::size_t size = static_cast<std::size_t>(status.st_size) + 1;
    if (buffer.size() < size) {
      buffer.resize(size);
    }
    (void)read(file, buffer.data(), size);
  }
  (void)close(file);
}

// The scan order: the first difference of the names folded to upper case,
// then the shorter name, then the first difference of the bytes themselves.
bool scanOrderLess(const std::string& a, const std::string& b) {
  const auto upper = [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'a' && byte <= 'z' ? byte - ('a' - 'A') : byte;
  };
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (upper(a[i]) != upper(b[i])) {
      return upper(a[i]) < upper(b[i]);
    }
  }
  if (a.size() != b.size()) {
    return a.size() < b.size();
  }
  return a < b;
}

bool endsWithTkl(std::string_view name) {
  if (name.size() < 4) {
    return false;
  }
  const char* tail = name.data() + name.size() - 4;
  return tail[0] == '.' && (tail[1] | 0x20) == 't' && (tail[2] | 0x20) == 'k' &&
         (tail[3] | 0x20) == 'l';
}

// The first step: reads the arguments, whether only counts are asked for
// and the folder of the reference reports; false when they are not
// understood.
bool parseArguments(int argc, char** argv, bool& countOnly, std::string& reference) {
  countOnly = argc == 3 && std::strcmp(argv[1], "--count") == 0;
  if (argc != 2 && !countOnly) {
    return false;
  }
  reference = argv[argc - 1];
  return true;
}

// The second step: reads both reference reports and splits them into the
// tool's fragments; false, after saying why, when either cannot be used.
bool loadReference(const std::string& reference, Report& log, Report& page) {
  if (!readWhole(reference + "/" + kLog, log.text) ||
      !readWhole(reference + "/" + kPage, page.text)) {
    (void)std::fprintf(stderr, "floor: cannot read the reports in %s\n", reference.c_str());
    return false;
  }
  if (!splitLog(log) || !splitPage(page)) {
    (void)std::fprintf(stderr, "floor: the reports in %s do not have the expected shape\n",
                       reference.c_str());
    return false;
  }
  return true;
}

// The report of --count: the fragments of each reference and the log's
// blocks.
void printCounts(const Report& log, const Report& page) {
  std::printf("%s %zu fragments in %zu blocks\n%s %zu fragments\n", kLog, log.fragments.size(),
              log.blockStarts.size(), kPage, page.fragments.size());
}

// Part of the measured work: the ".tkl" names of "tackle/baits/", sorted
// into the scan order.
std::vector<std::string> baitNamesInScanOrder() {
  std::vector<std::string> names;
  DIR* folder = opendir("tackle/baits");
  for (const dirent* entry = folder != nullptr ? readdir(folder) : nullptr; entry != nullptr;
       entry = readdir(folder)) {
    if (endsWithTkl(entry->d_name)) {
      names.emplace_back(entry->d_name);
    }
  }
  if (folder != nullptr) {
    (void)closedir(folder);
  }
  std::sort(names.begin(), names.end(), scanOrderLess);
  return names;
}

// Part of the measured work: reads each bait file once and after it appends
// that bait's block of the log, as long as the log has blocks left. Returns
// the number of appends that failed.
std::size_t readBaitsAppendingLog(const std::vector<std::string>& names, const Report& log) {
  std::vector<char> buffer(1 << 12);
  std::string path = "tackle/baits/";
  const std::size_t directoryLength = path.size();
  std::size_t lost = 0;
  std::size_t block = 0;
  for (const std::string& name : names) {
    path.resize(directoryLength);
    path += name;
    readOnce(path.c_str(), buffer);
    if (block < log.blockStarts.size()) {
      const std::size_t next =
          block + 1 < log.blockStarts.size() ? log.blockStarts[block + 1] : log.fragments.size();
      lost += appendRange(kLog, log, log.blockStarts[block], next);
    }
    ++block;
  }
  return lost;
}

// The third step, the measured work: the page head, the bait files with the
// log, then the page rows and foot. Returns the exit status.
int repeatRun(const Report& log, const Report& page) {
  constexpr std::size_t kHeadFragments = 11;
  (void)unlink(kPage);
  std::size_t lost = appendRange(kPage, page, 0, kHeadFragments);
  const std::vector<std::string> names = baitNamesInScanOrder();
  lost += readBaitsAppendingLog(names, log);
  if (names.size() != log.blockStarts.size()) {
    (void)std::fprintf(stderr, "floor: %zu bait files but %zu blocks in the reference log\n",
                       names.size(), log.blockStarts.size());
    return 1;
  }
  lost += appendRange(kPage, page, kHeadFragments, page.fragments.size());
  if (lost > 0) {
    (void)std::fprintf(stderr, "floor: %zu appends failed\n", lost);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool countOnly = false;
  std::string reference;
  if (!parseArguments(argc, argv, countOnly, reference)) {
    (void)std::fprintf(stderr, "usage: floor [--count] REFERENCE\n");
    return 2;
  }
  Report log;
  Report page;
  if (!loadReference(reference, log, page)) {
    return 1;
  }
  if (countOnly) {
    printCounts(log, page);
    return 0;
  }
  return repeatRun(log, page);
}
