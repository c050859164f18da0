// Reading one bait definition file: into the record at the head of baitList
// for the catalogue (loadBaitFile), or into any record for tools that explain
// a file (readBaitFile, readBaitDocument). Every read follows the key table
// (bait_keys.h): the file is read once, its 38 requests answered in one pass
// by the table's query, and each value stored as its row says.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "catalogue/bait_keys.h"
#include "catalogue/bait_record.h"
#include "profile/profile_reader.h"

// The last value read from a bait file, NUL-terminated, at most 255 bytes;
// valid until the next readProfileValue.
constexpr std::size_t kValueBufferSize = 256;
extern char valueBuffer[kValueBufferSize];

// Reads `key` of `section` from the profile file `fileName` into valueBuffer
// and returns valueBuffer: the key's value, or `defaultText` when the file,
// section or key is missing. For a one-off request: the file is kept, so
// that requests naming it in turn read it once, until releaseProfileFile()
// (profile/profile_reader.h) or a request naming another file.
const char* readProfileValue(std::string_view section, std::string_view key,
                             std::string_view defaultText, std::string_view fileName);

// Fills `record` from `document`, the parsed bait file `fileName`, as the
// game reads it: its path and the 38 keys of kBaitKeys, each taking its
// default when missing, with the number of sizes raised to at least 1 and the
// small-bait factor lowered to at most 5.0. Each value passes through
// valueBuffer. The nutrient and flavour profile is left as read
// (normaliseProfile scales it). `answers` receives the reader's answers, so
// that a caller can say where each value came from. Writes nothing; the texts
// the record held are replaced. A text that cannot be copied for lack of
// memory is left empty, and the record's lostToMemory bits say which; memory
// that reading any file needs running out throws std::bad_alloc.
void readBaitDocument(BaitRecord& record, const ProfileDocument& document, const char* fileName,
                      BaitAnswers& answers);

// readBaitDocument for the bait file `fileName`, read from disk (a file that
// cannot be read gives every default; one too large for the memory left
// too, and sets kLostValues in the record's lostToMemory).
void readBaitFile(BaitRecord& record, const char* fileName);

// Fills the record at the head of baitList from the bait file `fileName`
// (readBaitFile), scales its profile to a total of about 400
// (normaliseProfile), then appends the record's block to the size analysis
// log. Returns 1; 0 only when baitList is empty and there is no record to
// fill.
std::int16_t loadBaitFile(const char* fileName);

// Scales the eleven profile entries so that they add up to 400 or a little
// less (each truncated toward zero); all become 0 when they add up to 0.
void normaliseProfile(BaitRecord& record);
