// The 38 keys that a bait file gives, as one table: where each is read from,
// its default, how its text becomes a field, the correction made to it, and
// the field it fills. The loader (bait_file.h) reads a file by this table,
// through a query built from it once (baitKeyQuery); tools that explain a
// bait file (baitcheck), the reader benchmark and the conformance run take
// their requests from it too.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "catalogue/bait_record.h"
#include "profile/profile_reader.h"

// How the loader turns a key's text into its field.
enum class BaitKeyKind {
  kText,           // copied as it is
  kRef,            // copied into `ref`: at most kRefSize - 1 bytes
  kInteger,        // the integer rule, into a signed 32-bit field
  kInteger16,      // the integer rule, the low 16 bits kept
  kInteger8,       // the integer rule, the low 8 bits kept
  kIntegerAsReal,  // the integer rule, stored in a 32-bit real
  kReal,           // the real rule, into a 32-bit real
  kFlag,           // a usage bit, set only by exactly "1"
};

// The one change the loader makes to a value after converting it.
enum class BaitCorrection {
  kNone,
  kAtLeastOne,  // raised to 1 when below 1
  kAtMostFive,  // lowered to 5.0 when above 5.0
};

// A field's content. Which member holds it follows from `kind`: `text` for
// kText and kRef (valid while the record or text it was taken from lives
// unchanged), `integer` for the integer kinds and kFlag (1 set, 0 clear),
// `real` for kReal and kIntegerAsReal.
struct BaitFieldValue {
  BaitKeyKind kind = BaitKeyKind::kText;
  std::string_view text;
  std::int32_t integer = 0;
  float real = 0;
};

struct BaitKey {
  const char* section;  // as the loader asks for it: "Header", "bait", "Bait" or "Class"
  const char* key;
  const char* defaultText;
  BaitKeyKind kind;
  BaitCorrection correction;
  // The content of the field this key fills.
  BaitFieldValue (*field)(const BaitRecord&);
  // Stores `value`, of this row's kind, into that field: a text as a new copy
  // (none when memory runs out), `ref` with its `refCode`, a flag as its bit
  // of `usage`, a number narrowed to the field's type.
  void (*store)(BaitRecord&, const BaitFieldValue& value);
};

constexpr std::size_t kBaitKeyCount = 38;

// In the loader's order: Name and Ref first, and the eleven profile keys
// (Protein to Fat) together from kFirstProfileKey on, in the order of
// BaitRecord::profile.
extern const std::array<BaitKey, kBaitKeyCount> kBaitKeys;
constexpr std::size_t kNameKey = 0;
constexpr std::size_t kRefKey = 1;
constexpr std::size_t kFirstProfileKey = 19;

// The table's requests, in its order, as one query of the profile reader:
// built when first asked for (throws std::bad_alloc when memory runs out
// then), the same query ever after.
const ProfileQuery& baitKeyQuery();

// The reader's answers to baitKeyQuery for one file, in the table's order.
using BaitAnswers = std::array<ProfileLookup, kBaitKeyCount>;

// The row of `key`, matched without regard to ASCII case (no two rows share
// a name in any spelling); null when the loader reads no such key.
const BaitKey* findBaitKey(std::string_view key);

// The value `text` gives a field of `kind` before any correction, by the
// loader's own conversions (text/numbers.h): for kText the whole `text`,
// for kRef its first kRefSize - 1 bytes.
BaitFieldValue readBaitValue(BaitKeyKind kind, std::string_view text);

// `value` after `correction`.
BaitFieldValue correctBaitValue(BaitFieldValue value, BaitCorrection correction);

// True when `a` and `b` hold the same content.
bool operator==(const BaitFieldValue& a, const BaitFieldValue& b);
