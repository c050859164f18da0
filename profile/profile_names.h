// Section and key names as the profile reader matches them: equal without
// regard to ASCII case (ascii_case.h), hashed so that such names hash alike.
// The reader hashes the name of nearly every line of a file and compares a
// few dozen names per file, and most names are a word or two long, so both
// work on eight bytes at a time instead of byte by byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace profile_names {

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

inline std::uint64_t load64(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

inline std::uint32_t load32(const char* bytes) {
  std::uint32_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// A name shorter than eight bytes as one word: its first and last four
// bytes, or its first, middle and last byte, which between them hold every
// byte of it. Longer names are read as whole words and then their last
// eight bytes, which may overlap the word before. Either way, two names of
// the same length give words that differ exactly where the names differ.
inline std::uint64_t shortNameWord(std::string_view name) {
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

inline std::uint64_t mixWord(std::uint64_t hash, std::uint64_t word) {
  hash = (hash ^ word) * 0x9E3779B97F4A7C15U;
  return hash ^ (hash >> 29);
}

// A hash of `name` folded to upper case: names equal without regard to ASCII
// case hash alike.
inline std::uint32_t hashName(std::string_view name) {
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

// Whether `a` and `b` are equal once each word of them is put through `fold`.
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

// equalsIgnoringAsciiCase(a, b).
inline bool sameName(std::string_view a, std::string_view b) {
  return sameWords(a, b, [](std::uint64_t word) { return foldWordToUpper(word); });
}

// a == b.
inline bool sameBytes(std::string_view a, std::string_view b) {
  return sameWords(a, b, [](std::uint64_t word) { return word; });
}

}  // namespace profile_names
