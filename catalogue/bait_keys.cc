/*
 * Helpers behind the bait key table: reading a value's text as its row's kind, applying the row's
 * correction, comparing parsed values, and storing texts and the reference code into a record.
 * baitKeyQuery builds the one-pass query from kBaitKeys once, keeping table order, so answers[i]
 * always belongs to kBaitKeys[i].
 */
#include "catalogue/bait_keys.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>

#include "text/ascii_case.h"
#include "text/numbers.h"

namespace {

// Each builds a value that sets only the member its kind reads and leaves the others zero or
// empty.
BaitFieldValue integer(BaitKeyKind kind, std::int32_t value) { return {kind, {}, value, 0}; }
BaitFieldValue real(BaitKeyKind kind, float value) { return {kind, {}, 0, value}; }

}  // namespace

namespace bait_key_table {

OwnedText copyText(std::string_view text) {
  // The nothrow new yields null when memory runs out, and the copy is then left empty rather than
  // throwing.
  OwnedText copy(new (std::nothrow) char[text.size() + 1]);
  if (copy) {
    std::memcpy(copy.get(), text.data(), text.size());
    copy[text.size()] = '\0';
  }
  return copy;
}

std::string_view refOf(const BaitRecord& r) {
  // A code that fills the whole array has no NUL, so find returns end and the length is the
  // array's size.
  const auto* const end = std::find(r.ref.begin(), r.ref.end(), '\0');
  return {r.ref.data(), static_cast<std::size_t>(end - r.ref.begin())};
}

void storeRef(BaitRecord& r, std::string_view code) {
  // Zero-filling first and keeping at most kRefSize - 1 bytes leaves at least one NUL after the
  // code.
  r.ref.fill('\0');
  code = code.substr(0, kRefSize - 1);
  std::memcpy(r.ref.data(), code.data(), code.size());
  std::memcpy(r.refCode.data(), r.ref.data(), r.refCode.size());
}

}  // namespace bait_key_table

const ProfileQuery& baitKeyQuery() {
  // A function-local static is built once, on the first call.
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
  // Only the key is compared, not the section; the first matching row in table order wins.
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
      // Values out of range wrap, for example 70000 becomes 4464.
      return integer(kind, static_cast<std::int16_t>(parseInteger(text)));
    case BaitKeyKind::kInteger8:
      return integer(kind, static_cast<std::int8_t>(parseInteger(text)));
    case BaitKeyKind::kIntegerAsReal:
      return real(kind, static_cast<float>(parseInteger(text)));
    case BaitKeyKind::kReal:
      return real(kind, parseReal(text));
    case BaitKeyKind::kFlag:
      // Only the exact text "1" counts as set; "true", " 1" and "2" give 0.
      return integer(kind, text == "1" ? 1 : 0);
  }
  return {};
}

BaitFieldValue correctBaitValue(BaitFieldValue value, BaitCorrection correction) {
  // An integer of 0 becomes 1, and a real of 7.5 becomes 5.0.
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
  // Only the member that the kind uses is compared.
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
