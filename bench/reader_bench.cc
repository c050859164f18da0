// reader_bench: the profile reader's speed on large files, as the tool uses
// it.
//
//   reader_bench FOLDER [RUNS]
//
// Writes two profile files of 50 MiB into FOLDER, each holding the 38 values
// the loader asks for, and later sections of the loader's names that must be
// ignored, with CR LF and LF line ends:
//  - profile-log-50MB.tkl, a long catch log kept in a bait file: some
//    170,000 small sections of a few keys each and comment lines, the bait
//    section half way down and the class section last;
//  - profile-notes-50MB.tkl, notes kept inside the sections the loader reads:
//    the bait and class sections hold 25 MB each of keys the loader does not
//    ask for (some 420,000 names each), with its own keys spread among them.
// For each it times RUNS (default 11) rounds of the loader's 38 requests and
// prints medians in MB/s (10^6 bytes a second) of the file's size:
//  - parse and answer, text in memory: ProfileDocument::parse on the file's
//    bytes, then the loader's query answered in one pass and its 38 values
//    copied out, as the tool reads every bait file. The target applies here.
//  - the same 38 requests as one-off plain scans (getProfileString), each
//    reading the text from its start to the section's end.
//  - readProfileFile as the loader calls it, the file read afresh (from the
//    page cache), the query answered and the file released; and, to show
//    what reading costs beyond the reader, the time to fill as much new
//    memory.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bait_key_rows.h"
#include "catalogue/bait_keys.h"
#include "profile/profile_file.h"
#include "profile/profile_reader.h"
#include "text/ascii_case.h"

namespace {

// The value this benchmark's files give each of the loader's keys, named by
// its row of the key table (catalogue/bait_keys.h), so that the value stays
// with its key wherever the table places the row.
struct WrittenValue {
  BaitKeyRow row;
  const char* text;
};
constexpr WrittenValue kWrittenValues[] = {
    {BaitKeyRow("Name"), "Catch Log"},
    {BaitKeyRow("Ref"), "LOG50"},
    {BaitKeyRow("bigGraphic"), "graphics/log_big.pcx"},
    {BaitKeyRow("Graphic"), "graphics/log.pcx"},
    {BaitKeyRow("Desc"), "Fifty megabytes of catches"},
    {BaitKeyRow("Type"), "2"},
    {BaitKeyRow("Hairrig"), "1"},
    {BaitKeyRow("Hookbait"), "1"},
    {BaitKeyRow("Multi"), "0"},
    {BaitKeyRow("Feeder"), "1"},
    {BaitKeyRow("Loosefeed"), "0"},
    {BaitKeyRow("Addsize"), "128"},
    {BaitKeyRow("Adjustsize"), "3"},
    {BaitKeyRow("Minsize"), "2"},
    {BaitKeyRow("Weight"), "1.25"},
    {BaitKeyRow("AdjWeight"), "0.5"},
    {BaitKeyRow("Disperhour"), "40"},
    {BaitKeyRow("Smallfact"), "2.5"},
    {BaitKeyRow("ClassType"), "3"},
    {BaitKeyRow("Protein"), "12"},
    {BaitKeyRow("Starch"), "30"},
    {BaitKeyRow("Carbo"), "22"},
    {BaitKeyRow("Sweet"), "5"},
    {BaitKeyRow("Sour"), "1"},
    {BaitKeyRow("Bitter"), "0"},
    {BaitKeyRow("Spicey"), "2"},
    {BaitKeyRow("Citrus"), "0"},
    {BaitKeyRow("Blood"), "7"},
    {BaitKeyRow("Fish"), "9"},
    {BaitKeyRow("Fat"), "14"},
    {BaitKeyRow("Hardness"), "3"},
    {BaitKeyRow("Move"), "1"},
    {BaitKeyRow("Smell"), "6"},
    {BaitKeyRow("Seapop"), "20"},
    {BaitKeyRow("Freshpop"), "80"},
    {BaitKeyRow("hooksize"), "10"},
    {BaitKeyRow("adjhooksize"), "0.75"},
    {BaitKeyRow("Livebait"), "0"},
};

// kWrittenValues in the table's order, for the loader's answers, which come
// in that order.
constexpr std::array<const char*, kBaitKeyCount> writtenByRow() {
  std::array<const char*, kBaitKeyCount> byRow{};
  for (const WrittenValue& written : kWrittenValues) {
    byRow[written.row.index()] = written.text;
  }
  return byRow;
}
constexpr std::array<const char*, kBaitKeyCount> kWritten = writtenByRow();
// As many values as rows, and none left without one: each row given exactly
// one value.
static_assert(std::size(kWrittenValues) == kBaitKeyCount &&
              std::ranges::none_of(kWritten, [](const char* text) { return text == nullptr; }));

constexpr std::size_t kFileSize = std::size_t{50} << 20;

// The lines of the loader's keys read from `section`, each with `value` or
// its own value.
std::string requestedKeys(std::string_view section, const char* lineEnd, const char* value) {
  std::string text;
  for (std::size_t i = 0; i < kBaitKeyCount; ++i) {
    if (equalsIgnoringAsciiCase(section, kBaitKeys[i].section)) {
      text +=
          std::string(kBaitKeys[i].key) + "=" + (value != nullptr ? value : kWritten[i]) + lineEnd;
    }
  }
  return text;
}

// One section of the log: a few keys of ordinary length, now and then a
// comment; every third section with CR LF line ends.
std::string catchSection(std::size_t number) {
  static const char* const kWaters[] = {"Mill pool", "Canal, lock 7", "Gravel pit", "River bend"};
  static const char* const kBaits[] = {"Lobworm", "Sweetcorn", "Boilie, fishmeal", "Maggots"};
  const char* const end = number % 3 == 0 ? "\r\n" : "\n";
  const std::string n = std::to_string(number);
  std::string text = "[Catch" + n + "]" + end;
  text += "Date=" + std::to_string(1 + number % 28) + "." + std::to_string(1 + number % 12) +
          ".2003" + end;
  text += std::string("Water=") + kWaters[number % 4] + end;
  text += std::string("Bait = ") + kBaits[number / 4 % 4] + end;
  text += "Weight=" + std::to_string(number % 300) + " oz" + end;
  if (number % 5 == 0) {
    text += std::string("; weighed twice, the second scale read lower") + end;
  }
  text += "Notes=\"Fished " + std::to_string(number % 9 + 1) + " hours, wind from the west\"" +
          end + end;
  return text;
}

std::string logFile() {
  std::string text;
  text.reserve(kFileSize + 4096);
  text += "; Catch log, kept in the bait file of the log bait\r\n";
  text += "[Header]\r\n" + requestedKeys("Header", "\r\n", nullptr) + "\r\n";
  std::size_t number = 0;
  while (text.size() < kFileSize / 2) {
    text += catchSection(number++);
  }
  text += "[bait]\n" + requestedKeys("bait", "\n", nullptr) + "Colour=red\nSmell=strong\n\n";
  while (text.size() < kFileSize - 4096) {
    text += catchSection(number++);
  }
  text += "[BAIT]\n" + requestedKeys("bait", "\n", "99") + "[header]\nName=Second Name\n";
  text += "[Class]\r\n" + requestedKeys("Class", "\r\n", nullptr);
  while (text.size() < kFileSize) {
    text += "Filler=" + std::string(60, 'x') + "\r\n";
  }
  return text;
}

// `keys` (lines of requested keys) spread evenly among note lines until
// `text` has grown by `size` bytes.
void appendNotes(std::string& text, const std::string& keys, std::size_t size,
                 std::size_t& number) {
  const std::size_t end = text.size() + size;
  const std::size_t keyCount = static_cast<std::size_t>(std::count(keys.begin(), keys.end(), '\n'));
  const std::size_t step = size / (keyCount + 1);
  std::size_t nextKey = text.size() + step;
  std::size_t keyBegin = 0;
  while (text.size() < end) {
    if (text.size() >= nextKey && keyBegin < keys.size()) {
      const std::size_t keyEnd = keys.find('\n', keyBegin) + 1;
      text.append(keys, keyBegin, keyEnd - keyBegin);
      keyBegin = keyEnd;
      nextKey += step;
    }
    text += "Note" + std::to_string(number++) + "=Fished well in cold water after rain.\n";
  }
  text.append(keys, keyBegin);
}

std::string notesFile() {
  std::string text;
  text.reserve(kFileSize + 4096);
  text += "[Header]\n" + requestedKeys("Header", "\n", nullptr);
  std::size_t number = 0;
  text += "[bait]\n";
  appendNotes(text, requestedKeys("bait", "\n", nullptr), kFileSize / 2 - 4096, number);
  text += "[Class]\n";
  appendNotes(text, requestedKeys("Class", "\n", nullptr), kFileSize / 2 - 4096, number);
  text += "[BAIT]\n" + requestedKeys("bait", "\n", "99");
  text += "[CLASS]\n" + requestedKeys("Class", "\n", "99");
  return text;
}

// False, with a message, when `out` is not the value written for key `i`.
bool isWritten(std::size_t i, const char* out) {
  if (std::string_view(out) == kWritten[i]) {
    return true;
  }
  (void)std::fprintf(stderr, "reader_bench: %s/%s gave \"%s\", not \"%s\"\n", kBaitKeys[i].section,
                     kBaitKeys[i].key, out, kWritten[i]);
  return false;
}

// The 38 requests answered by the loader's query and copied out; false when
// `check` and an answer is not the value written.
bool queriedRight(const ProfileDocument& document, bool check) {
  BaitAnswers answers;
  baitKeyQuery().answer(document, answers);
  bool right = true;
  char out[256];
  for (std::size_t i = 0; i < kBaitKeyCount; ++i) {
    copyProfileValue(document, answers[i], kBaitKeys[i].defaultText, out, sizeof out);
    right = (!check || isWritten(i, out)) && right;
  }
  return right;
}

// The 38 requests as plain scans of `document`; false when an answer is not
// the value written.
bool scannedRight(const ProfileDocument& document) {
  bool right = true;
  char out[256];
  for (std::size_t i = 0; i < kBaitKeyCount; ++i) {
    const BaitKey& row = kBaitKeys[i];
    getProfileString(document, row.section, row.key, row.defaultText, out, sizeof out);
    right = isWritten(i, out) && right;
  }
  return right;
}

// The file at `path` read afresh and queried; false when `check` and an
// answer is not the value written.
bool readRight(const std::string& path, bool check) {
  const bool right = queriedRight(readProfileFile(path), check);
  releaseProfileFile();
  return right;
}

double secondsOf(const std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Figures {
  double query = 0;
  double scans = 0;
  double endToEnd = 0;
  double newMemory = 0;
};

// Writes `file` to `path` and measures it; false when an answer was wrong.
bool measure(const std::string& file, const std::string& path, const std::string& small, int runs,
             Figures& figures) {
  std::ofstream(path, std::ios::binary)
      .write(file.data(), static_cast<std::streamsize>(file.size()));
  std::vector<double> query;
  std::vector<double> scans;
  std::vector<double> endToEnd;
  std::vector<double> newMemory;
  ProfileDocument document;
  // Outside the loop on purpose: each run copies the file into memory already
  // in use, so the timed parse does not pay for fresh pages.
  // cppcheck-suppress variableScope
  std::string bytes;
  bool right = true;
  for (int run = 0; run < runs; ++run) {
    bytes = file;  // copied before the clock starts, into memory already in use
    auto start = std::chrono::steady_clock::now();
    document.parse(bytes);
    right = queriedRight(document, true) && right;
    query.push_back(secondsOf(start));

    bytes = file;
    start = std::chrono::steady_clock::now();
    document.parse(bytes);
    right = scannedRight(document) && right;
    scans.push_back(secondsOf(start));

    right = readRight(small, false) && right;
    start = std::chrono::steady_clock::now();
    right = readRight(path, true) && right;
    endToEnd.push_back(secondsOf(start));

    start = std::chrono::steady_clock::now();
    // Only the cost of filling fresh memory is wanted, not the string.
    // cppcheck-suppress unreadVariable
    const std::string filled(file.size(), '\0');
    newMemory.push_back(secondsOf(start));
  }
  figures = {median(query), median(scans), median(endToEnd), median(newMemory)};
  return right;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    (void)std::fprintf(stderr, "usage: reader_bench FOLDER [RUNS]\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  int runs = 11;
  if (argc == 3) {
    char* end = nullptr;
    const long asked = std::strtol(argv[2], &end, 10);
    if (end == argv[2] || *end != '\0' || asked < 1 || asked > 1000) {
      (void)std::fprintf(stderr, "reader_bench: RUNS must be a whole number from 1 to 1000\n");
      return 2;
    }
    runs = static_cast<int>(asked);
  }
  std::filesystem::create_directories(folder);
  const std::string small = (folder / "small.tkl").string();
  const std::string bait = "[Header]\n" + requestedKeys("Header", "\n", nullptr) + "[bait]\n" +
                           requestedKeys("bait", "\n", nullptr) + "[Class]\n" +
                           requestedKeys("Class", "\n", nullptr);
  std::ofstream(small, std::ios::binary)
      .write(bait.data(), static_cast<std::streamsize>(bait.size()));

  std::printf("profile reader: the loader's 38 requests over one file, median of %d runs\n", runs);
  std::printf("%-28s %22s %22s %22s %10s\n", "file", "parse and answer", "38 plain scans",
              "readProfileFile", "new memory");
  bool right = true;
  bool met = true;
  const struct {
    const char* name;
    std::string (*make)();
  } shapes[] = {{"profile-log-50MB.tkl", logFile}, {"profile-notes-50MB.tkl", notesFile}};
  for (const auto& shape : shapes) {
    const std::string file = shape.make();
    const double megabytes = static_cast<double>(file.size()) / 1e6;
    Figures figures;
    right = measure(file, (folder / shape.name).string(), small, runs, figures) && right;
    met = megabytes / figures.query >= 500 && met;
    const auto cell = [&](double seconds) {
      char text[32];
      (void)std::snprintf(text, sizeof text, "%.1f ms, %.0f MB/s", seconds * 1e3,
                          megabytes / seconds);
      return std::string(text);
    };
    std::printf("%-28s %22s %22s %22s %7.1f ms\n", shape.name, cell(figures.query).c_str(),
                cell(figures.scans).c_str(), cell(figures.endToEnd).c_str(),
                figures.newMemory * 1e3);
  }
  std::printf("parse and answer at 500 MB/s at least: %s\n", met ? "met" : "MISSED");
  return right ? 0 : 1;
}
