// Which key a name the game does not read stands for: the did-you-mean of
// unknown-key, and whether --fix may write it. A name means a key beyond
// doubt only where it is that key but for a slip: the case of its letters,
// blanks, invisible characters (a no-break space, a soft hyphen, a zero
// width space), punctuation (quotes around it, a ":" before the "="),
// letters of another script that look the same (a Cyrillic "С" for "C", a
// Turkish dotted "İ" for "I", a full-width "Ｗ"), and at most one slip of a
// finger: one letter added, dropped or changed, or two swapped. A name two
// slips away may be a word of its own ("Scent" is not "Sweet"): it is
// suggested, never written.
#pragma once

#include <cstddef>
#include <string_view>

#include "catalogue/bait_keys.h"

// A name within this many slips of a key is offered as that key.
constexpr std::size_t kMaxSlips = 2;

struct MeantKey {
  const BaitKey* row = nullptr;  // null: no key within kMaxSlips
  std::size_t slips = 0;         // slips of a finger, past those that do not count
  bool alone = false;            // no other key is as near
  // Whether the name stands for the key beyond doubt.
  bool oneReading() const { return row != nullptr && alone && slips <= 1; }
};

// The key nearest to `name` (bytes as the file holds them: UTF-8 where they
// are valid UTF-8, Windows-1252 otherwise), one read from `readSection` (a
// section name, any case; empty: none) first among equals.
MeantKey meantKey(std::string_view name, std::string_view readSection);
