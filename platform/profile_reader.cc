#include "platform/profile_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <new>

#include "platform/ansi_text.h"
#include "platform/files.h"
#include "platform/profile_line.h"

namespace {

// A buffer above this size is given back when its file is done with, so one
// huge bait file does not hold its memory for the rest of the run; an
// ordinary one is kept, so a run of small files allocates once.
constexpr std::size_t kKeepCapacity = std::size_t{1} << 20;

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

// Room for every entry the index can hold, at most half full, so that
// probes stay short.
constexpr std::size_t kSlotCount = 4096;
static_assert(kSlotCount >= 2 * (ProfileDocument::kIndexedSections + ProfileDocument::kIndexedKeys +
                                 2 * ProfileDocument::kLearnedRequests));
static_assert((kSlotCount & (kSlotCount - 1)) == 0);
constexpr std::uint32_t kSectionSlot = std::uint32_t{1} << 31;
// The section number of a section slot in the probe sequence.
constexpr std::uint32_t kSectionsTable = std::numeric_limits<std::uint32_t>::max();

// The eight bytes of `word` with the ASCII lower-case letters among them
// folded to upper case, as foldToUpper folds each byte. Every byte is worked
// on at once: its low seven bits are compared with "a" and "z" by additions
// that cannot carry into the next byte, and a byte with its high bit set is
// never a letter.
constexpr std::uint64_t foldWordToUpper(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101U;
  constexpr std::uint64_t kHighBits = kOnes * 0x80;
  const std::uint64_t lowBits = word & ~kHighBits;
  const std::uint64_t atLeastA = lowBits + kOnes * (0x80 - 'a');
  const std::uint64_t aboveZ = lowBits + kOnes * (0x80 - 'z' - 1);
  const std::uint64_t lowerCase = atLeastA & ~aboveZ & ~word & kHighBits;
  return word ^ (lowerCase >> 2);  // 0x80 >> 2 is the case bit, 0x20
}

std::uint64_t mixWord(std::uint64_t hash, std::uint64_t word) {
  hash = (hash ^ word) * 0x9E3779B97F4A7C15U;
  return hash ^ (hash >> 29);
}

std::uint64_t load64(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

std::uint32_t load32(const char* bytes) {
  std::uint32_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// A name shorter than eight bytes as one word: its first and last four
// bytes, or its first, middle and last byte, which between them hold every
// byte of it. Longer names are read as whole words and then their last
// eight bytes, which may overlap the word before. Either way, two names of
// the same length give words that differ exactly where the names differ.
std::uint64_t shortNameWord(std::string_view name) {
  const char* const data = name.data();
  const std::size_t size = name.size();
  if (size >= sizeof(std::uint32_t)) {
    return load32(data) | std::uint64_t{load32(data + size - sizeof(std::uint32_t))} << 32;
  }
  if (size == 0) {
    return 0;
  }
  const auto byte = [data](std::size_t i) {
    return std::uint64_t{static_cast<unsigned char>(data[i])};
  };
  return byte(0) | byte(size / 2) << 8 | byte(size - 1) << 16;
}

// A hash of the name folded to upper case, so that names equal without
// regard to case have equal hashes. The index hashes every name in a file,
// and most are a word or two long.
std::uint32_t hashName(std::string_view name) {
  const char* const data = name.data();
  const std::size_t size = name.size();
  std::uint64_t hash = mixWord(0, size);
  if (size < sizeof(std::uint64_t)) {
    hash = mixWord(hash, foldWordToUpper(shortNameWord(name)));
  } else {
    for (std::size_t at = 0; size - at > sizeof(std::uint64_t); at += sizeof(std::uint64_t)) {
      hash = mixWord(hash, foldWordToUpper(load64(data + at)));
    }
    hash = mixWord(hash, foldWordToUpper(load64(data + size - sizeof(std::uint64_t))));
  }
  return static_cast<std::uint32_t>(hash >> 32);
}

// Whether `a` and `b` are equal once each word of them is put through `fold`,
// compared eight bytes at a time.
template <typename Fold>
bool sameWords(std::string_view a, std::string_view b, Fold fold) {
  const std::size_t size = a.size();
  if (b.size() != size) {
    return false;
  }
  if (size < sizeof(std::uint64_t)) {
    return fold(shortNameWord(a)) == fold(shortNameWord(b));
  }
  for (std::size_t at = 0; size - at > sizeof(std::uint64_t); at += sizeof(std::uint64_t)) {
    if (fold(load64(a.data() + at)) != fold(load64(b.data() + at))) {
      return false;
    }
  }
  const std::size_t last = size - sizeof(std::uint64_t);
  return fold(load64(a.data() + last)) == fold(load64(b.data() + last));
}

// equalsIgnoringAsciiCase, eight bytes at a time.
bool sameName(std::string_view a, std::string_view b) {
  return sameWords(a, b, [](std::uint64_t word) { return foldWordToUpper(word); });
}

// a == b, for the short names of requests.
bool sameBytes(std::string_view a, std::string_view b) {
  return sameWords(a, b, [](std::uint64_t word) { return word; });
}

std::size_t firstSlot(std::uint32_t table, std::uint32_t hash) {
  std::uint32_t mixed = hash ^ (table * 0x9E3779B1U);
  mixed ^= mixed >> 15;
  return mixed & (kSlotCount - 1);
}

std::size_t offsetIn(std::string_view text, std::string_view part) {
  return static_cast<std::size_t>(part.data() - text.data());
}

}  // namespace

void ProfileDocument::parse(std::string& bytes) {
  try {
    const std::string_view view(bytes);
    if (view.size() >= 2 && view[0] == '\xFF' && view[1] == '\xFE') {
      utf16ToAnsi(view.substr(2), text_);
      encoding_ = ProfileEncoding::kUtf16;
    } else if (view.size() >= 3 && view.substr(0, 3) == "\xEF\xBB\xBF") {
      text_.assign(view.substr(3));
      encoding_ = ProfileEncoding::kUtf8Mark;
    } else {
      text_.swap(bytes);
      encoding_ = ProfileEncoding::kSingleByte;
    }
    bytes.clear();
    holdsNul_ = std::memchr(text_.data(), '\0', text_.size()) != nullptr;
    buildIndex();
  } catch (...) {
    clear();  // no index of another text, none half built: no sections
    throw;
  }
}

void ProfileDocument::clear() {
  text_.clear();
  holdsNul_ = false;
  encoding_ = ProfileEncoding::kSingleByte;
  if (text_.capacity() > kKeepCapacity) {
    std::string().swap(text_);
  }
  resetIndex();
}

std::uint32_t ProfileDocument::findSlot(std::uint32_t section, std::string_view name,
                                        std::uint32_t hash) const {
  for (std::size_t slot = firstSlot(section, hash);; slot = (slot + 1) & (kSlotCount - 1)) {
    const std::uint32_t entry = slots_[slot];
    if (entry == 0) {
      return static_cast<std::uint32_t>(slot);
    }
    if (section == kSectionsTable) {
      if ((entry & kSectionSlot) == 0) {
        continue;
      }
      const IndexedSection& known = sections_[(entry & ~kSectionSlot) - 1];
      if (known.nameHash == hash && known.nameLength == name.size() &&
          sameName(std::string_view(text_).substr(known.nameBegin, known.nameLength), name)) {
        return static_cast<std::uint32_t>(slot);
      }
    } else {
      if ((entry & kSectionSlot) != 0) {
        continue;
      }
      const IndexedKey& known = keys_[entry - 1];
      if (known.section == section && known.nameHash == hash && known.nameLength == name.size() &&
          sameName(std::string_view(text_).substr(known.line.begin, known.nameLength), name)) {
        return static_cast<std::uint32_t>(slot);
      }
    }
  }
}

std::size_t ProfileDocument::findIndexedSection(std::string_view name, std::uint32_t hash) const {
  const std::uint32_t entry = slots_[findSlot(kSectionsTable, name, hash)];
  return entry == 0 ? kNone : (entry & ~kSectionSlot) - 1;
}

std::uint64_t ProfileDocument::learnedRequestsIn(std::string_view name, std::uint32_t hash) const {
  for (const LearnedSection& known : learnedSections_) {
    if (known.hash == hash && sameName(learned_[known.first].section, name)) {
      return known.requests;
    }
  }
  return 0;
}

void ProfileDocument::groupLearnedRequests() {
  if (learnedAtParse_ < groupedRequests_) {
    learnedSections_.clear();  // the list was started afresh
    groupedRequests_ = 0;
  }
  for (std::size_t i = groupedRequests_; i < learnedAtParse_; ++i) {
    const LearnedRequest& request = learned_[i];
    const auto same =
        std::find_if(learnedSections_.begin(), learnedSections_.end(),
                     [this, &request](const LearnedSection& known) {
                       return known.hash == request.sectionHash &&
                              sameName(learned_[known.first].section, request.section);
                     });
    if (same != learnedSections_.end()) {
      same->requests |= std::uint64_t{1} << i;
    } else {
      learnedSections_.push_back({request.sectionHash, i, std::uint64_t{1} << i});
    }
  }
  groupedRequests_ = learnedAtParse_;
}

bool ProfileDocument::learnedKey(const IndexedSection& section, std::string_view name,
                                 std::uint32_t hash) const {
  for (std::uint64_t bits = section.learnedKeys; bits != 0; bits &= bits - 1) {
    const LearnedRequest& known = learned_[static_cast<std::size_t>(std::countr_zero(bits))];
    if (known.keyHash == hash && sameName(known.key, name)) {
      return true;
    }
  }
  return false;
}

void ProfileDocument::resetIndex() {
  for (const IndexedSection& section : sections_) {
    slots_[section.slot] = 0;
  }
  for (const IndexedKey& key : keys_) {
    slots_[key.slot] = 0;
  }
  sections_.clear();
  keys_.clear();
  scanned_.clear();
  headersIndexedBefore_ = kNone;
  learnedAtParse_ = 0;  // the answers found for them went with the text
}

void ProfileDocument::buildIndex() {
  resetIndex();
  if (slots_.empty()) {
    // All the index will ever hold, taken once.
    slots_.assign(kSlotCount, 0);
    sections_.reserve(kIndexedSections + kLearnedRequests);
    keys_.reserve(kIndexedKeys + kLearnedRequests);
    learnedSections_.reserve(kLearnedRequests);  // so that grouping never allocates
  }
  // A caller asking for ever new names must not grow the memory: once the
  // list is full it is started afresh.
  if (learned_.size() >= kLearnedRequests) {
    learned_.clear();
  }
  learnedAtParse_ = learned_.size();
  groupLearnedRequests();

  const std::string_view all(text_);
  std::size_t current = kNone;  // the indexed section whose body the pass is in
  bool keysFull = false;
  std::size_t pos = 0;
  std::string_view line;
  while (nextProfileLine(all, pos, line)) {
    if (isProfileHeader(line)) {
      if (current != kNone) {
        sections_[current].bodyEnd = offsetIn(all, line);
        current = kNone;
      }
      if (headersIndexedBefore_ != kNone && learnedAtParse_ == 0) {
        continue;  // nothing more can enter the section table
      }
      std::string_view name;
      std::size_t equals = kNone;
      classifyProfileLine(line, name, equals, holdsNul_);
      const std::uint32_t hash = hashName(name);
      const std::uint32_t slot = findSlot(kSectionsTable, name, hash);
      if (slots_[slot] != 0) {
        continue;  // a later section of a name already seen: never searched
      }
      const std::uint64_t learnedHere = learnedRequestsIn(name, hash);
      if (sections_.size() >= kIndexedSections && learnedHere == 0) {
        headersIndexedBefore_ = std::min(headersIndexedBefore_, offsetIn(all, line));
        continue;
      }
      IndexedSection& section = sections_.emplace_back();
      section.header = offsetIn(all, line);
      section.nameBegin = name.empty() ? 0 : offsetIn(all, name);
      section.nameLength = name.size();
      section.bodyBegin = pos;
      section.bodyEnd = all.size();
      section.keysIndexedBefore = keysFull ? pos : kNone;
      section.nameHash = hash;
      section.slot = slot;
      section.learnedKeys = learnedHere;
      current = sections_.size() - 1;
      slots_[slot] = kSectionSlot | static_cast<std::uint32_t>(sections_.size());
      continue;
    }
    if (current == kNone || isProfileComment(line)) {
      continue;
    }
    IndexedSection& section = sections_[current];
    if (keysFull && section.learnedKeys == 0) {
      continue;
    }
    std::string_view name;
    std::size_t equals = kNone;  // stays so for a key without "="
    classifyProfileLine(line, name, equals, holdsNul_);
    const std::uint32_t hash = hashName(name);
    // Once the index is full, only names asked for before enter it.
    if (keysFull && !learnedKey(section, name, hash)) {
      continue;
    }
    const std::uint32_t slot = findSlot(static_cast<std::uint32_t>(current), name, hash);
    if (slots_[slot] != 0) {
      continue;  // a later key of a name already seen: hidden
    }
    if (!keysFull && keys_.size() >= kIndexedKeys) {
      keysFull = true;
      section.keysIndexedBefore = offsetIn(all, line);
      if (!learnedKey(section, name, hash)) {
        continue;
      }
    }
    IndexedKey& key = keys_.emplace_back();
    key.line = {offsetIn(all, line), line.size(), equals};
    key.nameLength = name.size();
    key.nameHash = hash;
    key.section = static_cast<std::uint32_t>(current);
    key.slot = slot;
    slots_[slot] = static_cast<std::uint32_t>(keys_.size());
  }

  // The requests remembered are answered now, from the index just built,
  // so that asking them again costs no more than recognising them. Every
  // section they name was indexed, and marked with them, wherever it stood.
  std::fill(answers_.begin(), answers_.begin() + static_cast<std::ptrdiff_t>(learnedAtParse_),
            ProfileLookup());
  for (std::size_t indexed = 0; indexed < sections_.size(); ++indexed) {
    for (std::uint64_t bits = sections_[indexed].learnedKeys; bits != 0; bits &= bits - 1) {
      const auto i = static_cast<std::size_t>(std::countr_zero(bits));
      answers_[i] = answerInSection(indexed, learned_[i].key, learned_[i].keyHash, true);
    }
  }
}

std::size_t ProfileDocument::learn(std::string_view section, std::uint32_t sectionHash,
                                   std::string_view key, std::uint32_t keyHash) const {
  // A caller that asks every file the same questions asks them in the same
  // order: the search starts after the last one found.
  for (std::size_t n = 0; n < learned_.size(); ++n) {
    const std::size_t i = (lastLearned_ + 1 + n) % learned_.size();
    const LearnedRequest& known = learned_[i];
    if (known.sectionHash == sectionHash && known.keyHash == keyHash &&
        sameName(known.section, section) && sameName(known.key, key)) {
      lastLearned_ = i;
      return i;
    }
  }
  if (learned_.size() < kLearnedRequests) {
    try {
      learned_.push_back({std::string(section), std::string(key), sectionHash, keyHash});
    } catch (const std::bad_alloc&) {
      // Remembering a name only saves time later; an answer needs none.
    }
  }
  return kNone;
}

bool ProfileDocument::scanForSection(std::string_view name, Body& body) const {
  const std::string_view all(text_);
  std::size_t pos = headersIndexedBefore_;
  bool found = false;
  std::string_view line;
  while (nextProfileLine(all, pos, line)) {
    if (!isProfileHeader(line)) {
      continue;
    }
    if (found) {
      body.end = offsetIn(all, line);
      return true;
    }
    std::string_view header;
    std::size_t equals = kNone;
    classifyProfileLine(line, header, equals, holdsNul_);
    if (sameName(header, name)) {
      found = true;
      body.header = offsetIn(all, line);
      body.begin = pos;
      body.end = all.size();
    }
  }
  return found;
}

bool ProfileDocument::sectionPastIndex(std::string_view name, Body& body) const {
  for (const ScannedSection& known : scanned_) {
    if (sameName(known.name, name)) {
      body = known.body;
      return known.found;
    }
  }
  const bool found = scanForSection(name, body);
  // A caller asking for ever new names must not grow the memory either.
  if (scanned_.size() >= kScannedSections) {
    scanned_.clear();
  }
  try {
    scanned_.push_back({std::string(name), found, body});
  } catch (const std::bad_alloc&) {
    // Remembering the scan only saves time later.
  }
  return found;
}

ProfileDocument::KeyLine ProfileDocument::scanForKey(std::string_view key, std::size_t begin,
                                                     std::size_t end) const {
  const std::string_view body = std::string_view(text_).substr(0, end);
  std::size_t pos = begin;
  std::string_view line;
  while (nextProfileLine(body, pos, line)) {
    std::string_view name;
    std::size_t equals = kNone;
    const ProfileLineKind kind = classifyProfileLine(line, name, equals, holdsNul_);
    if ((kind == ProfileLineKind::kKey || kind == ProfileLineKind::kBareKey) &&
        sameName(name, key)) {
      return {offsetIn(body, line), line.size(), equals};
    }
  }
  return {kNone, 0, kNone};
}

std::size_t ProfileDocument::recall(std::string_view section, std::string_view key) const {
  // A caller that asks every file the same questions asks them in the same
  // order and the same spelling: the request after the last one recalled is
  // compared first, byte for byte, which needs no hash.
  if (!learned_.empty()) {
    const std::size_t next = lastLearned_ + 1 < learned_.size() ? lastLearned_ + 1 : 0;
    const LearnedRequest& expected = learned_[next];
    if (sameBytes(expected.section, section) && sameBytes(expected.key, key)) {
      lastLearned_ = next;
      return next;
    }
  }
  return learn(section, hashName(section), key, hashName(key));
}

ProfileLookup ProfileDocument::lookUp(std::string_view section, std::string_view key) const {
  section = trimProfileBlanks(section);
  key = trimProfileBlanks(key);
  const std::size_t asked = recall(section, key);
  if (asked < learnedAtParse_) {
    return answers_[asked];  // asked before this file was parsed: answered then
  }
  if (slots_.empty()) {
    return {};  // never given a file
  }
  return answer(section, hashName(section), key, hashName(key), false);
}

ProfileLookup ProfileDocument::answer(std::string_view section, std::uint32_t sectionHash,
                                      std::string_view key, std::uint32_t keyHash,
                                      bool known) const {
  const std::size_t indexed = findIndexedSection(section, sectionHash);
  if (indexed != kNone) {
    return answerInSection(indexed, key, keyHash, known);
  }
  Body body;
  if (headersIndexedBefore_ == kNone || learnedRequestsIn(section, sectionHash) != 0 ||
      !sectionPastIndex(section, body)) {
    // Not in an index that holds every section name, or every name asked
    // for before: there is no such section.
    return {};
  }
  return answerFrom(body, scanForKey(key, body.begin, body.end));
}

ProfileLookup ProfileDocument::answerInSection(std::size_t indexed, std::string_view key,
                                               std::uint32_t keyHash, bool known) const {
  const IndexedSection& section = sections_[indexed];
  const Body body = {section.header, section.bodyBegin, section.bodyEnd};
  if (const std::uint32_t entry =
          slots_[findSlot(static_cast<std::uint32_t>(indexed), key, keyHash)];
      entry != 0) {
    return answerFrom(body, keys_[entry - 1].line);
  }
  if (section.keysIndexedBefore != kNone && !known) {
    return answerFrom(body, scanForKey(key, section.keysIndexedBefore, body.end));
  }
  return answerFrom(body, {kNone, 0, kNone});
}

ProfileLookup ProfileDocument::answerFrom(const Body& body, const KeyLine& line) const {
  ProfileLookup answer;
  answer.header = body.header;
  if (line.begin == kNone) {
    answer.source = ProfileSource::kNoKey;
    return answer;
  }
  answer.keyLine = line.begin;
  if (line.equals == kNone) {
    answer.source = ProfileSource::kBareKey;
    return answer;
  }
  answer.source = ProfileSource::kValue;
  answer.value = profileValueAfter(std::string_view(text_).substr(line.begin, line.length),
                                   line.equals, holdsNul_);
  return answer;
}

bool ProfileDocument::find(std::string_view section, std::string_view key,
                           std::string_view& value) const {
  const ProfileLookup answer = lookUp(section, key);
  if (answer.source != ProfileSource::kValue) {
    return false;
  }
  value = answer.value;
  return true;
}

std::size_t getProfileString(const ProfileDocument& document, std::string_view section,
                             std::string_view key, std::string_view defaultText, char* out,
                             std::size_t outSize) {
  std::string_view value;
  if (!document.find(section, key, value)) {
    value = unquoteProfileValue(defaultText);
  }
  const std::size_t length = std::min({value.size(), kMaxProfileValue, outSize - 1});
  std::memcpy(out, value.data(), length);
  out[length] = '\0';
  return length;
}

namespace {

// The file that readProfileString parsed last.
struct KeptFile {
  bool valid = false;
  std::string path;
  std::string bytes;
  ProfileDocument document;
};

KeptFile& keptFile() {
  static KeptFile kept;
  return kept;
}

}  // namespace

std::size_t readProfileString(std::string_view section, std::string_view key,
                              std::string_view defaultText, std::string_view path, char* out,
                              std::size_t outSize) {
  KeptFile& kept = keptFile();
  if (!kept.valid || kept.path != path) {
    kept.path.assign(path);
    try {
      if (readRegularFile(kept.path, kept.bytes)) {
        kept.document.parse(kept.bytes);
      } else {
        kept.document.clear();
      }
    } catch (const std::bad_alloc&) {
      // A file too large for the memory left is a file that cannot be read:
      // its keys take their defaults, and the other bait files still load.
      std::string().swap(kept.bytes);
      kept.document.clear();
    }
    kept.valid = true;
  }
  return getProfileString(kept.document, section, key, defaultText, out, outSize);
}

void releaseProfileFile() {
  KeptFile& kept = keptFile();
  kept.valid = false;
  kept.document.clear();
  if (kept.bytes.capacity() > kKeepCapacity) {
    std::string().swap(kept.bytes);
  }
}
