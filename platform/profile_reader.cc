#include "platform/profile_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <new>

#include "platform/files.h"
#include "platform/profile_line.h"
#include "platform/profile_names.h"
#include "platform/utf16_text.h"

using profile_names::hashName;
using profile_names::sameBytes;
using profile_names::sameName;

namespace {

// A buffer above this size is given back when its file is done with, so one
// huge bait file does not hold its memory for the rest of the run; an
// ordinary one is kept, so a run of small files allocates once.
constexpr std::size_t kKeepCapacity = std::size_t{1} << 20;

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
static_assert(kNone == std::string_view::npos);  // a key line without "=" has its "=" at kNone

// Room for every entry the index can hold, at most half full, so that
// probes stay short.
constexpr std::size_t kSlotCount = 4096;
static_assert(kSlotCount >=
              2 * (ProfileDocument::kIndexedSections + ProfileDocument::kIndexedKeys));
static_assert((kSlotCount & (kSlotCount - 1)) == 0);
constexpr std::uint32_t kSectionSlot = std::uint32_t{1} << 31;
// The section number of a section slot in the probe sequence.
constexpr std::uint32_t kSectionsTable = std::numeric_limits<std::uint32_t>::max();

std::size_t firstSlot(std::uint32_t table, std::uint32_t hash, std::size_t slotCount) {
  std::uint32_t mixed = hash ^ (table * 0x9E3779B1U);
  mixed ^= mixed >> 15;
  return mixed & (slotCount - 1);
}

std::size_t offsetIn(std::string_view text, std::string_view part) {
  return static_cast<std::size_t>(part.data() - text.data());
}

}  // namespace

void ProfileDocument::parse(std::string& bytes) {
  try {
    const std::string_view view(bytes);
    if (view.size() >= 2 && view[0] == '\xFF' && view[1] == '\xFE') {
      // UTF-16 hook 1 of 3: the file's own text, in UTF-8, is read by the
      // same line rules (utf16_text.h).
      utf16ToUtf8(view.substr(2), text_);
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
    resetIndex();
    if (slots_.empty()) {
      // All the index will ever hold, taken once, so that building it when
      // a request first needs it allocates nothing.
      slots_.assign(kSlotCount, 0);
      sections_.reserve(kIndexedSections);
      keys_.reserve(kIndexedKeys);
      learnedSections_.reserve(kLearnedRequests);
    }
    // A caller asking for ever new names must not grow the memory: once the
    // list is full it is started afresh.
    if (learned_.size() >= kLearnedRequests) {
      learned_.clear();
    }
    learnedAtParse_ = learned_.size();
    groupLearnedRequests();
    answerLearnedRequests();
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

// ---- The requests remembered ----

std::size_t ProfileDocument::learnedSectionOf(std::string_view name, std::uint32_t hash) const {
  for (std::size_t group = 0; group < learnedSections_.size(); ++group) {
    const LearnedSection& known = learnedSections_[group];
    if (known.hash == hash && sameName(learned_[known.first].section, name)) {
      return group;
    }
  }
  return kNone;
}

void ProfileDocument::groupLearnedRequests() {
  if (learnedAtParse_ < groupedRequests_) {
    // The list was started afresh.
    learnedSections_.clear();
    learnedKeys_.fill(0);
    groupedRequests_ = 0;
  }
  for (std::size_t i = groupedRequests_; i < learnedAtParse_; ++i) {
    LearnedRequest& request = learned_[i];
    std::size_t group = learnedSectionOf(request.section, request.sectionHash);
    if (group == kNone) {
      group = learnedSections_.size();
      learnedSections_.push_back({request.sectionHash, i, 0});  // within the room reserved
    }
    learnedSections_[group].requests |= std::uint64_t{1} << i;
    request.group = static_cast<std::uint32_t>(group);
    std::size_t slot = firstSlot(request.group, request.keyHash, learnedKeys_.size());
    while (learnedKeys_[slot] != 0) {
      slot = (slot + 1) % learnedKeys_.size();
    }
    learnedKeys_[slot] = static_cast<std::uint8_t>(i + 1);
  }
  groupedRequests_ = learnedAtParse_;
}

void ProfileDocument::answerLearnedRequests() {
  std::fill(answers_.begin(), answers_.begin() + static_cast<std::ptrdiff_t>(learnedAtParse_),
            ProfileLookup());
  if (learnedAtParse_ == 0) {
    return;
  }
  // One pass: the first section of each name asked for, and in it the first
  // line of each key name asked for, answer. Every other line is passed by.
  const std::string_view all(text_);
  std::uint64_t groupsMet = 0;      // bit g: the first section of group g was met
  std::uint64_t answeredByKey = 0;  // bit i: answers_[i] comes from a key line
  std::size_t current = kNone;      // the group whose first section the pass is in
  Body body;
  std::size_t pos = 0;
  std::string_view line;
  while (nextProfileLine(all, pos, line)) {
    std::string_view name;
    std::size_t equals = kNone;
    if (isProfileHeader(line)) {
      classifyProfileLine(line, name, equals, holdsNul_);
      current = learnedSectionOf(name, hashName(name));
      if (current == kNone || ((groupsMet >> current) & 1U) != 0) {
        current = kNone;  // not asked for, or a later section of a name met
        continue;
      }
      groupsMet |= std::uint64_t{1} << current;
      body.header = offsetIn(all, line);
      for (std::uint64_t bits = learnedSections_[current].requests; bits != 0; bits &= bits - 1) {
        ProfileLookup& answer = answers_[static_cast<std::size_t>(std::countr_zero(bits))];
        answer.source = ProfileSource::kNoKey;
        answer.header = body.header;
      }
      continue;
    }
    if (current == kNone || isProfileComment(line)) {
      continue;
    }
    name = profileKeyName(line, equals, holdsNul_);
    const std::uint32_t hash = hashName(name);
    for (std::size_t slot =
             firstSlot(static_cast<std::uint32_t>(current), hash, learnedKeys_.size());
         learnedKeys_[slot] != 0; slot = (slot + 1) % learnedKeys_.size()) {
      const std::size_t i = learnedKeys_[slot] - 1U;
      const LearnedRequest& request = learned_[i];
      if (request.group == current && request.keyHash == hash && ((answeredByKey >> i) & 1U) == 0 &&
          sameName(request.key, name)) {
        answers_[i] = answerFrom(body, {offsetIn(all, line), line.size(), equals});
        answeredByKey |= std::uint64_t{1} << i;
      }
    }
  }
}

std::size_t ProfileDocument::learn(std::string_view section, std::uint32_t sectionHash,
                                   std::string_view key, std::uint32_t keyHash) const {
  // Requests come in the order they were first asked: the search starts
  // after the last one recognised.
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
      learned_.push_back({std::string(section), std::string(key), sectionHash, keyHash, 0});
    } catch (const std::bad_alloc&) {
      // Remembering a name only saves time later; an answer needs none.
    }
  }
  return kNone;
}

std::size_t ProfileDocument::recall(std::string_view section, std::string_view key) const {
  // A caller that asks every file the same questions asks them in the same
  // order and the same spelling: the request after the last one recognised
  // is compared first, byte for byte as asked, which needs no trimming and no
  // hash. (Names are remembered trimmed, so a request with blanks around a
  // name goes the long way.)
  if (!learned_.empty()) {
    const std::size_t next = lastLearned_ + 1 < learned_.size() ? lastLearned_ + 1 : 0;
    const LearnedRequest& expected = learned_[next];
    if (sameBytes(expected.section, section) && sameBytes(expected.key, key)) {
      lastLearned_ = next;
      return next;
    }
  }
  return kNone;
}

ProfileLookup ProfileDocument::lookUp(std::string_view section, std::string_view key) const {
  if (encoding_ == ProfileEncoding::kUtf16) {
    // UTF-16 hook 2 of 3: names asked in the ANSI code page are compared
    // with a UTF-16 file's names as the platform converts them.
    std::string sectionInText;
    std::string keyInText;
    return lookUpInText(ansiToUtf8(section, sectionInText), ansiToUtf8(key, keyInText));
  }
  return lookUpInText(section, key);
}

ProfileLookup ProfileDocument::lookUpInText(std::string_view section, std::string_view key) const {
  std::size_t asked = recall(section, key);
  if (asked == kNone) {
    section = trimProfileBlanks(section);
    key = trimProfileBlanks(key);
    asked = learn(section, hashName(section), key, hashName(key));
  }
  if (asked < learnedAtParse_) {
    return answers_[asked];  // asked before this file was parsed: answered then
  }
  return answerFromIndex(section, key);
}

// ---- The index ----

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
  indexBuilt_ = false;
  learnedAtParse_ = 0;  // the answers found for them went with the text
}

std::uint32_t ProfileDocument::findSlot(std::uint32_t section, std::string_view name,
                                        std::uint32_t hash) const {
  for (std::size_t slot = firstSlot(section, hash, kSlotCount);;
       slot = (slot + 1) & (kSlotCount - 1)) {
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

void ProfileDocument::buildIndex() const {
  indexBuilt_ = true;
  const std::string_view all(text_);
  std::size_t current = kNone;  // the indexed section whose body the pass is in
  bool keysFull = false;
  std::size_t pos = 0;
  std::string_view line;
  while (nextProfileLine(all, pos, line)) {
    std::string_view name;
    std::size_t equals = kNone;
    if (isProfileHeader(line)) {
      if (current != kNone) {
        sections_[current].bodyEnd = offsetIn(all, line);
        current = kNone;
      }
      if (headersIndexedBefore_ != kNone) {
        continue;  // nothing more can enter the section table
      }
      classifyProfileLine(line, name, equals, holdsNul_);
      const std::uint32_t hash = hashName(name);
      const std::uint32_t slot = findSlot(kSectionsTable, name, hash);
      if (slots_[slot] != 0) {
        continue;  // a later section of a name already seen: never searched
      }
      if (sections_.size() >= kIndexedSections) {
        headersIndexedBefore_ = offsetIn(all, line);
        continue;
      }
      IndexedSection& section = sections_.emplace_back();  // within the room reserved
      section.header = offsetIn(all, line);
      section.nameBegin = name.empty() ? 0 : offsetIn(all, name);
      section.nameLength = name.size();
      section.bodyBegin = pos;
      section.bodyEnd = all.size();
      section.keysIndexedBefore = keysFull ? pos : kNone;
      section.nameHash = hash;
      section.slot = slot;
      current = sections_.size() - 1;
      slots_[slot] = kSectionSlot | static_cast<std::uint32_t>(sections_.size());
      continue;
    }
    if (current == kNone || keysFull || isProfileComment(line)) {
      continue;
    }
    classifyProfileLine(line, name, equals, holdsNul_);
    const std::uint32_t hash = hashName(name);
    const std::uint32_t slot = findSlot(static_cast<std::uint32_t>(current), name, hash);
    if (slots_[slot] != 0) {
      continue;  // a later key of a name already seen: hidden
    }
    if (keys_.size() >= kIndexedKeys) {
      keysFull = true;
      sections_[current].keysIndexedBefore = offsetIn(all, line);
      continue;
    }
    IndexedKey& key = keys_.emplace_back();  // within the room reserved
    key.line = {offsetIn(all, line), line.size(), equals};
    key.nameLength = name.size();
    key.nameHash = hash;
    key.section = static_cast<std::uint32_t>(current);
    key.slot = slot;
    slots_[slot] = static_cast<std::uint32_t>(keys_.size());
  }
}

ProfileLookup ProfileDocument::answerFromIndex(std::string_view section,
                                               std::string_view key) const {
  if (text_.empty()) {
    return {};  // no sections; and a document never given a file has no index room
  }
  if (!indexBuilt_) {
    buildIndex();
  }
  const std::size_t indexed = findIndexedSection(section, hashName(section));
  if (indexed != kNone) {
    return answerInSection(indexed, key, hashName(key));
  }
  Body body;
  if (headersIndexedBefore_ == kNone || !sectionPastIndex(section, body)) {
    return {};  // not in an index that holds every section name
  }
  return answerFrom(body, scanForKey(key, body.begin, body.end));
}

ProfileLookup ProfileDocument::answerInSection(std::size_t indexed, std::string_view key,
                                               std::uint32_t keyHash) const {
  const IndexedSection& section = sections_[indexed];
  const Body body = {section.header, section.bodyBegin, section.bodyEnd};
  if (const std::uint32_t entry =
          slots_[findSlot(static_cast<std::uint32_t>(indexed), key, keyHash)];
      entry != 0) {
    return answerFrom(body, keys_[entry - 1].line);
  }
  if (section.keysIndexedBefore != kNone) {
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
  const bool found = document.find(section, key, value);
  if (!found) {
    value = unquoteProfileValue(defaultText);
  }
  // UTF-16 hook 3 of 3: only the answer is converted to the ANSI code page,
  // after its cut, which falls in UTF-16 units.
  if (document.encoding() == ProfileEncoding::kUtf16) {
    return found ? utf16ValueToAnsi(value, kMaxProfileValue, out, outSize)
                 : utf16DefaultToAnsi(value, kMaxProfileValue, out, outSize);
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
