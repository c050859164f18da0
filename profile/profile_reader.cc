#include "profile/profile_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <new>

#include "platform/whole_files.h"
#include "profile/profile_line.h"
#include "profile/profile_names.h"
#include "profile/utf16_values.h"

using profile_names::hashName;
using profile_names::sameName;

namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

std::size_t offsetIn(std::string_view text, std::string_view part) {
  return static_cast<std::size_t>(part.data() - text.data());
}

bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool holdsNul(std::string_view text) {
  return std::memchr(text.data(), '\0', text.size()) != nullptr;
}

// The answer given by `line`, a key line or bare key of `text` whose first
// "=" stands at `equals` (npos for a bare key), under the header at `header`.
ProfileLookup answerFrom(std::string_view text, std::size_t header, std::string_view line,
                         std::size_t equals, bool textHoldsNul) {
  ProfileLookup answer;
  answer.header = header;
  answer.keyLine = offsetIn(text, line);
  if (equals == std::string_view::npos) {
    answer.source = ProfileSource::kBareKey;
    return answer;
  }
  const std::string_view value = profileValueAfter(line, equals, textHoldsNul);
  answer.source = ProfileSource::kValue;
  answer.valueBegin = value.empty() ? 0 : offsetIn(text, value);
  answer.valueLength = value.size();
  return answer;
}

// The first slot to probe for a key name of section `section` in a table of
// `slotCount` slots, a power of two.
std::size_t firstSlot(std::size_t section, std::uint32_t hash, std::size_t slotCount) {
  std::uint32_t mixed = hash ^ (static_cast<std::uint32_t>(section) * 0x9E3779B1U);
  mixed ^= mixed >> 15;
  return mixed & (slotCount - 1);
}

}  // namespace

// ---- The document ----

void ProfileDocument::parse(std::string& bytes) {
  try {
    const std::string_view view(bytes);
    const TextEncoding taken = textEncodingOf(view);
    const std::string_view afterMark = view.substr(markSize(taken));
    if (taken == TextEncoding::kUtf16Le) {
      // The file's own text, in UTF-8, is read by the same line rules; only
      // the value returned is converted (utf16_values.h).
      utf16LeToUtf8(afterMark, text_);
    } else if (taken == TextEncoding::kUtf8Mark) {
      text_.assign(afterMark);
    } else {
      text_.swap(bytes);
    }
    encoding_ = taken;
    bytes.clear();
  } catch (const std::bad_alloc&) {
    clear();
    // The text is as long as the file: it is the file that did not fit.
    throw FileTooLargeForMemory();
  } catch (...) {
    clear();
    throw;
  }
}

void ProfileDocument::clear() {
  text_.clear();
  encoding_ = TextEncoding::kSingleByte;
  if (text_.capacity() > kProfileBufferKept) {
    std::string().swap(text_);
  }
}

std::string_view ProfileDocument::valueOf(const ProfileLookup& answer) const {
  if (answer.source != ProfileSource::kValue) {
    return {};
  }
  // An answer found for another text gives what lies at its offsets here,
  // never anything beyond this text.
  const std::string_view all(text_);
  const std::size_t begin = std::min(answer.valueBegin, all.size());
  return all.substr(begin, std::min(answer.valueLength, all.size() - begin));
}

// ---- The query ----

ProfileQuery::Name ProfileQuery::Names::addName(std::string_view name) {
  const Name added{text.size(), name.size(), hashName(name)};
  text.append(name);
  return added;
}

bool ProfileQuery::Names::named(const Name& name, std::string_view asked,
                                std::uint32_t hash) const {
  return name.hash == hash &&
         sameName(std::string_view(text).substr(name.begin, name.length), asked);
}

std::size_t ProfileQuery::Names::sectionOf(std::string_view name, std::uint32_t hash) const {
  for (std::size_t section = 0; section < sections.size(); ++section) {
    if (named(sections[section].name, name, hash)) {
      return section;
    }
  }
  return kNone;
}

std::size_t ProfileQuery::Names::keyOf(std::size_t section, std::string_view name,
                                       std::uint32_t hash) const {
  const std::size_t mask = slots.size() - 1;
  for (std::size_t slot = firstSlot(section, hash, slots.size()); slots[slot] != 0;
       slot = (slot + 1) & mask) {
    const Key& key = keys[slots[slot] - 1];
    if (key.section == section && named(key.name, name, hash)) {
      return slots[slot] - 1;
    }
  }
  return kNone;
}

ProfileQuery::Names::Names(std::span<const ProfileRequest> requests) {
  std::vector<std::size_t> sectionOfRequest(requests.size());
  for (std::size_t i = 0; i < requests.size(); ++i) {
    const std::string_view name = trimProfileBlanks(requests[i].section);
    std::size_t section = sectionOf(name, hashName(name));
    if (section == kNone) {
      section = sections.size();
      sections.push_back({addName(name), 0, 0});
    }
    sectionOfRequest[i] = section;
  }
  // At most half full, so that probes stay short, and never full.
  slots.assign(std::bit_ceil(2 * requests.size() + 2), 0);
  requestKeys.assign(requests.size(), 0);
  for (std::size_t section = 0; section < sections.size(); ++section) {
    sections[section].firstKey = keys.size();
    for (std::size_t i = 0; i < requests.size(); ++i) {
      if (sectionOfRequest[i] != section) {
        continue;
      }
      const std::string_view name = trimProfileBlanks(requests[i].key);
      const std::uint32_t hash = hashName(name);
      std::size_t key = keyOf(section, name, hash);
      if (key == kNone) {
        key = keys.size();
        keys.push_back({addName(name), section, i});
        std::size_t slot = firstSlot(section, hash, slots.size());
        while (slots[slot] != 0) {
          slot = (slot + 1) & (slots.size() - 1);
        }
        slots[slot] = static_cast<std::uint32_t>(key + 1);
      }
      requestKeys[i] = key;
    }
    sections[section].keyCount = keys.size() - sections[section].firstKey;
  }
}

ProfileQuery::ProfileQuery(std::span<const ProfileRequest> requests) : inCodePage_(requests) {
  if (std::all_of(requests.begin(), requests.end(), [](const ProfileRequest& request) {
        return isAscii(request.section) && isAscii(request.key);
      })) {
    return;  // every code page and UTF-8 spell ASCII alike
  }
  // Each name as the platform compares it with a UTF-16 file's names:
  // converted from the code page (rule 2).
  std::vector<std::string> sections(requests.size());
  std::vector<std::string> keys(requests.size());
  std::vector<ProfileRequest> inText(requests.size());
  for (std::size_t i = 0; i < requests.size(); ++i) {
    inText[i] = {ansiToUtf8(requests[i].section, sections[i]),
                 ansiToUtf8(requests[i].key, keys[i])};
  }
  inUtf16Text_.emplace(inText);
}

const ProfileQuery::Names& ProfileQuery::namesFor(const ProfileDocument& document) const {
  return document.encoding() == TextEncoding::kUtf16Le && inUtf16Text_ ? *inUtf16Text_
                                                                       : inCodePage_;
}

std::size_t ProfileQuery::enterSection(const Names& names, std::string_view text,
                                       std::string_view line, bool textHoldsNul,
                                       std::span<ProfileLookup> answers) {
  std::string_view name;
  std::size_t equals = std::string_view::npos;
  classifyProfileLine(line, name, equals, textHoldsNul);
  const std::size_t section = names.sectionOf(name, hashName(name));
  if (section == kNone || answers[names.keys[names.sections[section].firstKey].request].source !=
                              ProfileSource::kNoSection) {
    return kNone;  // not asked for, or a later header of a name met
  }
  for (std::size_t k = 0; k < names.sections[section].keyCount; ++k) {
    ProfileLookup& met = answers[names.keys[names.sections[section].firstKey + k].request];
    met.source = ProfileSource::kNoKey;
    met.header = offsetIn(text, line);
  }
  return section;
}

void ProfileQuery::answer(const ProfileDocument& document, std::span<ProfileLookup> answers) const {
  std::fill(answers.begin(), answers.end(), ProfileLookup());
  if (answers.size() < size()) {
    return;  // no room for the answers: none is given
  }
  // Each distinct key is answered in answers[key.request]; a section is met
  // once the answer of its first key is no longer kNoSection.
  const Names& names = namesFor(document);
  const std::string_view text = document.text();
  const bool textHoldsNul = holdsNul(text);
  std::size_t sectionsLeft = names.sections.size();  // not met yet
  std::size_t current = kNone;  // the section whose first header the pass is under
  std::size_t keysLeft = 0;     // keys of `current` not answered yet
  std::size_t pos = 0;
  std::string_view line;
  while (nextProfileLine(text, pos, line)) {
    if (isProfileHeader(line)) {
      if (sectionsLeft == 0) {
        break;  // every section was met and left: nothing later is read
      }
      current = enterSection(names, text, line, textHoldsNul, answers);
      if (current != kNone) {
        --sectionsLeft;
        keysLeft = names.sections[current].keyCount;
      }
      continue;
    }
    if (current == kNone || isProfileComment(line)) {
      continue;
    }
    std::size_t equals = std::string_view::npos;
    const std::string_view name = profileKeyName(line, equals, textHoldsNul);
    const std::size_t key = names.keyOf(current, name, hashName(name));
    if (key == kNone) {
      continue;
    }
    ProfileLookup& found = answers[names.keys[key].request];
    if (found.source != ProfileSource::kNoKey) {
      continue;  // a later line of a name already answered, or hidden
    }
    found = answerFrom(text, found.header, line, equals, textHoldsNul);
    if (--keysLeft == 0) {
      if (sectionsLeft == 0) {
        break;
      }
      current = kNone;
    }
  }
  for (std::size_t i = 0; i < size(); ++i) {
    const std::size_t first = names.keys[names.requestKeys[i]].request;
    if (first != i) {
      answers[i] = answers[first];
    }
  }
}

// ---- One-off requests ----

ProfileLookup findProfileValue(const ProfileDocument& document, std::string_view section,
                               std::string_view key) {
  // The converted names live here, beyond the branch that makes them.
  // cppcheck-suppress variableScope
  std::string sectionInText;
  // cppcheck-suppress variableScope
  std::string keyInText;
  if (document.encoding() == TextEncoding::kUtf16Le) {
    // Names asked in the ANSI code page are compared with a UTF-16 file's
    // names as the platform converts them.
    section = ansiToUtf8(section, sectionInText);
    key = ansiToUtf8(key, keyInText);
  }
  section = trimProfileBlanks(section);
  key = trimProfileBlanks(key);
  const std::string_view text = document.text();
  const bool textHoldsNul = holdsNul(text);
  ProfileLookup answer;
  std::size_t pos = 0;
  std::string_view line;
  while (nextProfileLine(text, pos, line)) {
    std::string_view name;
    std::size_t equals = std::string_view::npos;
    const ProfileLineKind kind = classifyProfileLine(line, name, equals, textHoldsNul);
    if (kind == ProfileLineKind::kSection) {
      if (answer.source != ProfileSource::kNoSection) {
        break;  // the end of the first section of the name
      }
      if (sameName(name, section)) {
        answer.source = ProfileSource::kNoKey;
        answer.header = offsetIn(text, line);
      }
    } else if (kind != ProfileLineKind::kComment && answer.source != ProfileSource::kNoSection &&
               sameName(name, key)) {
      return answerFrom(text, answer.header, line, equals, textHoldsNul);
    }
  }
  return answer;
}

std::size_t copyProfileValue(const ProfileDocument& document, const ProfileLookup& answer,
                             std::string_view defaultText, char* out, std::size_t outSize) {
  const bool found = answer.source == ProfileSource::kValue;
  const std::string_view value =
      found ? document.valueOf(answer) : unquoteProfileValue(defaultText);
  if (document.encoding() == TextEncoding::kUtf16Le) {
    // Only the answer is converted to the ANSI code page, after its cut,
    // which falls in UTF-16 units.
    return found ? utf16ValueToAnsi(value, kMaxProfileValue, out, outSize)
                 : utf16DefaultToAnsi(value, kMaxProfileValue, out, outSize);
  }
  const std::size_t length = std::min({value.size(), kMaxProfileValue, outSize - 1});
  std::memcpy(out, value.data(), length);
  out[length] = '\0';
  return length;
}

std::size_t getProfileString(const ProfileDocument& document, std::string_view section,
                             std::string_view key, std::string_view defaultText, char* out,
                             std::size_t outSize) {
  return copyProfileValue(document, findProfileValue(document, section, key), defaultText, out,
                          outSize);
}
