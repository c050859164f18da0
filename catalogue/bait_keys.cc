#include "catalogue/bait_keys.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>

#include "platform/ascii_case.h"
#include "platform/numbers.h"

namespace {

using K = BaitKeyKind;
using C = BaitCorrection;

BaitFieldValue integer(BaitKeyKind kind, std::int32_t value) { return {kind, {}, value, 0}; }
BaitFieldValue real(BaitKeyKind kind, float value) { return {kind, {}, 0, value}; }

// A new NUL-terminated copy of `text`, or null when memory is exhausted, as
// copyString gives.
OwnedText copyText(std::string_view text) {
  OwnedText copy(new (std::nothrow) char[text.size() + 1]);
  if (copy) {
    std::memcpy(copy.get(), text.data(), text.size());
    copy[text.size()] = '\0';
  }
  return copy;
}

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

// `ref` and `refCode` of a record, read and stored together.
std::string_view refOf(const BaitRecord& r) {
  const auto* const end = std::find(r.ref.begin(), r.ref.end(), '\0');
  return {r.ref.data(), static_cast<std::size_t>(end - r.ref.begin())};
}
void storeRef(BaitRecord& r, std::string_view code) {
  r.ref.fill('\0');
  code = code.substr(0, kRefSize - 1);
  std::memcpy(r.ref.data(), code.data(), code.size());
  std::memcpy(r.refCode.data(), r.ref.data(), r.refCode.size());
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

}  // namespace

// NOLINTNEXTLINE(bugprone-macro-parentheses): a member name cannot stand in parentheses
#define BAIT_FIELD(member) \
  [](auto& r) -> auto& { return r.member; }

const std::array<BaitKey, kBaitKeyCount> kBaitKeys = {{
    row<K::kText>("Header", "Name", "Unknown bait", BAIT_FIELD(name)),
    row<K::kRef>(
        "Header", "Ref", "DEFBAIT", [](auto& r) -> auto& { return r; }),
    row<K::kText>("bait", "bigGraphic", "graphics/bait.pcx", BAIT_FIELD(bigGraphic)),
    row<K::kText>("bait", "Graphic", "graphics/bait.pcx", BAIT_FIELD(graphic)),
    row<K::kText>("Header", "Desc", "[None]", BAIT_FIELD(desc)),
    row<K::kInteger8>("bait", "Type", "1", BAIT_FIELD(type)),
    row<K::kFlag>("bait", "Hairrig", "0", [](auto& r) { return usageBit(r, kHairrig); }),
    row<K::kFlag>("bait", "Hookbait", "1", [](auto& r) { return usageBit(r, kHookbait); }),
    row<K::kFlag>("bait", "Multi", "1", [](auto& r) { return usageBit(r, kMulti); }),
    row<K::kFlag>("bait", "Feeder", "1", [](auto& r) { return usageBit(r, kFeeder); }),
    row<K::kFlag>("bait", "Loosefeed", "1", [](auto& r) { return usageBit(r, kLoosefeed); }),
    row<K::kInteger>("bait", "Addsize", "256", BAIT_FIELD(addSize)),
    row<K::kInteger16, C::kAtLeastOne>("bait", "Adjustsize", "1", BAIT_FIELD(adjustSize)),
    row<K::kInteger>("bait", "Minsize", "1", BAIT_FIELD(minSize)),
    row<K::kReal>("bait", "Weight", "0", BAIT_FIELD(weight)),
    row<K::kReal>("bait", "AdjWeight", "1", BAIT_FIELD(adjWeight)),
    row<K::kIntegerAsReal>("bait", "Disperhour", "100", BAIT_FIELD(disperHour)),
    row<K::kReal, C::kAtMostFive>("bait", "Smallfact", "5.0", BAIT_FIELD(smallFact)),
    row<K::kInteger16>("Class", "ClassType", "1", BAIT_FIELD(classType)),
    row<K::kInteger16>("Class", "Protein", "0", BAIT_FIELD(profile[0])),
    row<K::kInteger16>("Class", "Starch", "0", BAIT_FIELD(profile[1])),
    row<K::kInteger16>("Class", "Carbo", "0", BAIT_FIELD(profile[2])),
    row<K::kInteger16>("Class", "Sweet", "0", BAIT_FIELD(profile[3])),
    row<K::kInteger16>("Class", "Sour", "0", BAIT_FIELD(profile[4])),
    row<K::kInteger16>("Class", "Bitter", "0", BAIT_FIELD(profile[5])),
    row<K::kInteger16>("Class", "Spicey", "0", BAIT_FIELD(profile[6])),
    row<K::kInteger16>("Class", "Citrus", "0", BAIT_FIELD(profile[7])),
    row<K::kInteger16>("Class", "Blood", "0", BAIT_FIELD(profile[8])),
    row<K::kInteger16>("Class", "Fish", "0", BAIT_FIELD(profile[9])),
    row<K::kInteger16>("Class", "Fat", "0", BAIT_FIELD(profile[10])),
    row<K::kInteger16>("Class", "Hardness", "0", BAIT_FIELD(hardness)),
    row<K::kInteger16>("Class", "Move", "0", BAIT_FIELD(move)),
    row<K::kInteger16>("Class", "Smell", "0", BAIT_FIELD(smell)),
    row<K::kInteger16>("Class", "Seapop", "0", BAIT_FIELD(seaPop)),
    row<K::kInteger16>("Class", "Freshpop", "100", BAIT_FIELD(freshPop)),
    row<K::kReal>("Bait", "hooksize", "16", BAIT_FIELD(hookSize)),
    row<K::kReal>("Bait", "adjhooksize", "-1", BAIT_FIELD(adjHookSize)),
    row<K::kInteger16>("Class", "Livebait", "0", BAIT_FIELD(liveBait)),
}};

#undef BAIT_FIELD

const ProfileQuery& baitKeyQuery() {
  static const ProfileQuery query = [] {
    std::array<ProfileRequest, kBaitKeyCount> requests;
    for (std::size_t i = 0; i < kBaitKeyCount; ++i) {
      requests[i] = {kBaitKeys[i].section, kBaitKeys[i].key};
    }
    return ProfileQuery(requests);
  }();
  return query;
}

const BaitKey* findBaitKey(std::string_view key) {
  for (const BaitKey& row : kBaitKeys) {
    if (equalsIgnoringAsciiCase(row.key, key)) {
      return &row;
    }
  }
  return nullptr;
}

BaitFieldValue readBaitValue(BaitKeyKind kind, std::string_view text) {
  switch (kind) {
    case BaitKeyKind::kText:
      return {kind, text, 0, 0};
    case BaitKeyKind::kRef:
      return {kind, text.substr(0, kRefSize - 1), 0, 0};
    case BaitKeyKind::kInteger:
      return integer(kind, parseInteger(text));
    case BaitKeyKind::kInteger16:
      return integer(kind, static_cast<std::int16_t>(parseInteger(text)));
    case BaitKeyKind::kInteger8:
      return integer(kind, static_cast<std::int8_t>(parseInteger(text)));
    case BaitKeyKind::kIntegerAsReal:
      return real(kind, static_cast<float>(parseInteger(text)));
    case BaitKeyKind::kReal:
      return real(kind, parseReal(text));
    case BaitKeyKind::kFlag:
      return integer(kind, text == "1" ? 1 : 0);
  }
  return {};
}

BaitFieldValue correctBaitValue(BaitFieldValue value, BaitCorrection correction) {
  if (correction == BaitCorrection::kAtLeastOne && value.integer < 1) {
    value.integer = 1;
  } else if (correction == BaitCorrection::kAtMostFive && value.real > 5.0F) {
    value.real = 5.0F;
  }
  return value;
}

bool operator==(const BaitFieldValue& a, const BaitFieldValue& b) {
  if (a.kind != b.kind) {
    return false;
  }
  switch (a.kind) {
    case BaitKeyKind::kText:
    case BaitKeyKind::kRef:
      return a.text == b.text;
    case BaitKeyKind::kReal:
    case BaitKeyKind::kIntegerAsReal:
      return a.real == b.real;
    default:
      return a.integer == b.integer;
  }
}
