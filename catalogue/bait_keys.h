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
#include <type_traits>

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

// How each row reads its field from a record and stores it, built at
// compile time, so that the table below is one constant whose rows code can
// name while compiling (baitKeyIndex). The functions only called at run
// time are defined in bait_keys.cc.
namespace bait_key_table {

using K = BaitKeyKind;
using C = BaitCorrection;

// A new NUL-terminated copy of `text`, or null when memory is exhausted, as
// copyString gives.
OwnedText copyText(std::string_view text);

// `ref` and `refCode` of a record, read and stored together.
std::string_view refOf(const BaitRecord& r);
void storeRef(BaitRecord& r, std::string_view code);

// A usage bit of a record, as a field of its own.
template <typename Usage>  // std::uint16_t, or const std::uint16_t to read it only
struct UsageBit {
  Usage* usage;
  std::uint16_t bit;

  bool isSet() const { return (*usage & bit) != 0; }
  void set(bool on) const {
    *usage = static_cast<std::uint16_t>(on ? *usage | bit : *usage & ~bit);
  }
};
template <typename Record>
auto usageBit(Record& r, std::uint16_t bit) {
  return UsageBit<std::remove_reference_t<decltype((r.usage))>>{&r.usage, bit};
}

// The content of `field`, a field of a kind-`Kind` key (for kRef the record,
// for kFlag its UsageBit).
template <BaitKeyKind Kind, typename Field>
BaitFieldValue valueIn(const Field& field) {
  if constexpr (Kind == K::kText) {
    return {Kind, textOf(field), 0, 0};
  } else if constexpr (Kind == K::kRef) {
    return {Kind, refOf(field), 0, 0};
  } else if constexpr (Kind == K::kFlag) {
    return {Kind, {}, field.isSet() ? 1 : 0, 0};
  } else if constexpr (Kind == K::kReal || Kind == K::kIntegerAsReal) {
    return {Kind, {}, 0, field};
  } else {
    return {Kind, {}, field, 0};
  }
}

// Stores `value` into `field`, as valueIn reads it.
template <BaitKeyKind Kind, typename Field>
void storeIn(Field&& field, const BaitFieldValue& value) {
  if constexpr (Kind == K::kText) {
    field = copyText(value.text);
  } else if constexpr (Kind == K::kRef) {
    storeRef(field, value.text);
  } else if constexpr (Kind == K::kFlag) {
    field.set(value.integer != 0);
  } else if constexpr (Kind == K::kReal || Kind == K::kIntegerAsReal) {
    field = value.real;
  } else {
    // readBaitValue has already narrowed the value to the field's range.
    field = static_cast<std::remove_reference_t<Field>>(value.integer);
  }
}

// A row of the table. `Field` names the field once, for reading and for
// storing: a captureless lambda taking a record, const or not, and giving its
// field (or, for kRef, the record; for kFlag, usageBit).
template <BaitKeyKind Kind, BaitCorrection Correction = C::kNone, typename Field>
constexpr BaitKey row(const char* section, const char* key, const char* defaultText, Field) {
  return {section,
          key,
          defaultText,
          Kind,
          Correction,
          [](const BaitRecord& r) { return valueIn<Kind>(Field{}(r)); },
          [](BaitRecord& r, const BaitFieldValue& value) { storeIn<Kind>(Field{}(r), value); }};
}

// Fields for row(): a member of the record, an entry of its profile, the
// whole record (for kRef, which fills two members), a usage bit.
template <auto Member>
inline constexpr auto member = [](auto& r) -> auto& {
  return r.*Member;
};
template <std::size_t I>
inline constexpr auto profileEntry = [](auto& r) -> auto& {
  return r.profile[I];
};
inline constexpr auto wholeRecord = [](auto& r) -> auto& { return r; };
template <std::uint16_t Bit>
inline constexpr auto usageFlag = [](auto& r) { return usageBit(r, Bit); };

}  // namespace bait_key_table

// In the loader's order: Name and Ref first, and the eleven profile keys
// (Protein to Fat) together from kFirstProfileKey on, in the order of
// BaitRecord::profile.
inline constexpr std::array<BaitKey, kBaitKeyCount> kBaitKeys = [] {
  using namespace bait_key_table;
  return std::array<BaitKey, kBaitKeyCount>{{
      row<K::kText>("Header", "Name", "Unknown bait", member<&BaitRecord::name>),
      row<K::kRef>("Header", "Ref", "DEFBAIT", wholeRecord),
      row<K::kText>("bait", "bigGraphic", "graphics/bait.pcx", member<&BaitRecord::bigGraphic>),
      row<K::kText>("bait", "Graphic", "graphics/bait.pcx", member<&BaitRecord::graphic>),
      row<K::kText>("Header", "Desc", "[None]", member<&BaitRecord::desc>),
      row<K::kInteger8>("bait", "Type", "1", member<&BaitRecord::type>),
      row<K::kFlag>("bait", "Hairrig", "0", usageFlag<kHairrig>),
      row<K::kFlag>("bait", "Hookbait", "1", usageFlag<kHookbait>),
      row<K::kFlag>("bait", "Multi", "1", usageFlag<kMulti>),
      row<K::kFlag>("bait", "Feeder", "1", usageFlag<kFeeder>),
      row<K::kFlag>("bait", "Loosefeed", "1", usageFlag<kLoosefeed>),
      row<K::kInteger>("bait", "Addsize", "256", member<&BaitRecord::addSize>),
      row<K::kInteger16, C::kAtLeastOne>("bait", "Adjustsize", "1",
                                         member<&BaitRecord::adjustSize>),
      row<K::kInteger>("bait", "Minsize", "1", member<&BaitRecord::minSize>),
      row<K::kReal>("bait", "Weight", "0", member<&BaitRecord::weight>),
      row<K::kReal>("bait", "AdjWeight", "1", member<&BaitRecord::adjWeight>),
      row<K::kIntegerAsReal>("bait", "Disperhour", "100", member<&BaitRecord::disperHour>),
      row<K::kReal, C::kAtMostFive>("bait", "Smallfact", "5.0", member<&BaitRecord::smallFact>),
      row<K::kInteger16>("Class", "ClassType", "1", member<&BaitRecord::classType>),
      row<K::kInteger16>("Class", "Protein", "0", profileEntry<0>),
      row<K::kInteger16>("Class", "Starch", "0", profileEntry<1>),
      row<K::kInteger16>("Class", "Carbo", "0", profileEntry<2>),
      row<K::kInteger16>("Class", "Sweet", "0", profileEntry<3>),
      row<K::kInteger16>("Class", "Sour", "0", profileEntry<4>),
      row<K::kInteger16>("Class", "Bitter", "0", profileEntry<5>),
      row<K::kInteger16>("Class", "Spicey", "0", profileEntry<6>),
      row<K::kInteger16>("Class", "Citrus", "0", profileEntry<7>),
      row<K::kInteger16>("Class", "Blood", "0", profileEntry<8>),
      row<K::kInteger16>("Class", "Fish", "0", profileEntry<9>),
      row<K::kInteger16>("Class", "Fat", "0", profileEntry<10>),
      row<K::kInteger16>("Class", "Hardness", "0", member<&BaitRecord::hardness>),
      row<K::kInteger16>("Class", "Move", "0", member<&BaitRecord::move>),
      row<K::kInteger16>("Class", "Smell", "0", member<&BaitRecord::smell>),
      row<K::kInteger16>("Class", "Seapop", "0", member<&BaitRecord::seaPop>),
      row<K::kInteger16>("Class", "Freshpop", "100", member<&BaitRecord::freshPop>),
      row<K::kReal>("Bait", "hooksize", "16", member<&BaitRecord::hookSize>),
      row<K::kReal>("Bait", "adjhooksize", "-1", member<&BaitRecord::adjHookSize>),
      row<K::kInteger16>("Class", "Livebait", "0", member<&BaitRecord::liveBait>),
  }};
}();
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

// The index of the row whose key is `key`, spelt exactly as the table spells
// it. Worked out while compiling: a key the table lacks stops the compiler,
// so code that names a key by its name cannot drift from the table.
consteval std::size_t baitKeyIndex(std::string_view key) {
  for (std::size_t i = 0; i < kBaitKeyCount; ++i) {
    if (key == kBaitKeys[i].key) {
      return i;
    }
  }
  throw "no such key in the key table";
}

static_assert(baitKeyIndex("Name") == kNameKey && baitKeyIndex("Ref") == kRefKey);
static_assert(baitKeyIndex("Protein") == kFirstProfileKey &&
                  baitKeyIndex("Fat") == kFirstProfileKey + kProfileSize - 1,
              "the profile keys stand together, in the order of BaitRecord::profile");

// The value `text` gives a field of `kind` before any correction, by the
// loader's own conversions (text/numbers.h): for kText the whole `text`,
// for kRef its first kRefSize - 1 bytes.
BaitFieldValue readBaitValue(BaitKeyKind kind, std::string_view text);

// `value` after `correction`.
BaitFieldValue correctBaitValue(BaitFieldValue value, BaitCorrection correction);

// True when `a` and `b` hold the same content.
bool operator==(const BaitFieldValue& a, const BaitFieldValue& b);
