#include "catalogue/bait_keys.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>

#include "text/ascii_case.h"
#include "text/numbers.h"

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

// Fields for row(): a member of the record, an entry of its profile, the
// whole record (for kRef, which fills two members), a usage bit.
template <auto Member>
constexpr auto member = [](auto& r) -> auto& {
  return r.*Member;
};
template <std::size_t I>
constexpr auto profileEntry = [](auto& r) -> auto& {
  return r.profile[I];
};
constexpr auto wholeRecord = [](auto& r) -> auto& { return r; };
template <std::uint16_t Bit>
constexpr auto usageFlag = [](auto& r) { return usageBit(r, Bit); };

}  // namespace

const std::array<BaitKey, kBaitKeyCount> kBaitKeys = {{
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
    row<K::kInteger16, C::kAtLeastOne>("bait", "Adjustsize", "1", member<&BaitRecord::adjustSize>),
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
