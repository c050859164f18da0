#include "text/numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace {

bool isCWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The Windows run-time reads "d" and "D" as exponent letters too.
bool isExponentLetter(char c) { return c == 'e' || c == 'E' || c == 'd' || c == 'D'; }

// Index of the first byte after leading white space.
std::size_t skipWhiteSpace(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isCWhiteSpace(text[i])) {
    ++i;
  }
  return i;
}

// An optional sign at `i`, stepped over: whether it is a minus.
[[gnu::always_inline]] inline bool takeSign(std::string_view text, std::size_t& i) {
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  return negative;
}

// The rules are written once, in these two scans and their steps. The loader's
// parseInteger and parseReal take them inlined, so that the length and the
// bound, which it does not use, cost nothing on its values.
[[gnu::always_inline]] inline ScannedNumber<std::int32_t> scanIntegerText(std::string_view text) {
  std::size_t i = skipWhiteSpace(text);
  const bool negative = takeSign(text, i);
  // Accumulate the magnitude, stopping its growth just past the 32-bit range
  // so that any number of digits is handled without overflow.
  constexpr std::int64_t kCap = std::int64_t{1} << 32;
  const std::size_t digits = i;
  std::int64_t magnitude = 0;
  for (; i < text.size() && isDigit(text[i]); ++i) {
    if (magnitude < kCap) {
      magnitude = magnitude * 10 + (text[i] - '0');
    }
  }
  ScannedNumber<std::int32_t> scanned;
  if (i == digits) {
    return scanned;
  }
  scanned.length = i;
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<std::int32_t>::max()) {
    scanned.value = std::numeric_limits<std::int32_t>::max();
    scanned.saturated = true;
  } else if (value < std::numeric_limits<std::int32_t>::min()) {
    scanned.value = std::numeric_limits<std::int32_t>::min();
    scanned.saturated = true;
  } else {
    scanned.value = static_cast<std::int32_t>(value);
  }
  return scanned;
}

// What the digits of a real's mantissa tell.
struct Mantissa {
  std::size_t digits = 0;
  // Decimal exponent of the leading digit, to tell overflow from underflow
  // when the conversion reports a value out of range.
  std::int64_t magnitude = 0;
  bool nonZero = false;
};

// A real's mantissa: digits with at most one decimal point, from `i` up to
// the first other byte.
[[gnu::always_inline]] inline Mantissa scanMantissa(std::string_view text, std::size_t& i) {
  Mantissa mantissa;
  bool seenPoint = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (isDigit(c)) {
      ++mantissa.digits;
      if (c != '0') {
        mantissa.nonZero = true;
      }
      if (!seenPoint && mantissa.nonZero) {
        ++mantissa.magnitude;
      } else if (seenPoint && !mantissa.nonZero) {
        --mantissa.magnitude;
      }
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
    } else {
      break;
    }
  }
  return mantissa;
}

// Where a real ends, and the value of its exponent (0 without one).
struct Exponent {
  std::size_t end;
  std::int64_t value;
};

// A real's exponent after the mantissa, which ends at `letter`: an exponent
// letter, one optional sign, digits. Without a digit there is no exponent
// and the real ends before the letter.
[[gnu::always_inline]] inline Exponent scanExponent(std::string_view text, std::size_t letter) {
  Exponent exponent{letter, 0};
  if (letter >= text.size() || !isExponentLetter(text[letter])) {
    return exponent;
  }
  std::size_t i = letter + 1;
  const bool negative = takeSign(text, i);
  std::int64_t value = 0;
  const std::size_t digits = i;
  // Stop its growth far beyond any double's exponent, so that any number of
  // digits is handled without overflow.
  for (; i < text.size() && isDigit(text[i]); ++i) {
    if (value < 100000000) {
      value = value * 10 + (text[i] - '0');
    }
  }
  if (i > digits) {
    exponent.end = i;
    exponent.value = negative ? -value : value;
  }
  return exponent;
}

// The matched real, without its sign, as the nearest double: beyond the
// double's range infinite or 0, as `magnitude` tells. Its exponent letter,
// if it has an exponent, stands at `letter`.
[[gnu::always_inline]] inline double nearestDouble(std::string_view matched, std::size_t letter,
                                                   std::int64_t magnitude) {
  std::string withE;  // the conversion knows only "e" and "E" as exponent letters
  if (matched.size() > letter && (matched[letter] == 'd' || matched[letter] == 'D')) {
    withE.assign(matched);
    withE[letter] = 'e';
    matched = withE;
  }
  double value = 0.0;
  const auto result = std::from_chars(matched.data(), matched.data() + matched.size(), value,
                                      std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (result.ec != std::errc{}) {
    value = 0.0;
  }
  return value;
}

[[gnu::always_inline]] inline ScannedNumber<float> scanRealText(std::string_view text) {
  std::size_t i = skipWhiteSpace(text);
  const bool negative = takeSign(text, i);
  const std::size_t start = i;
  const Mantissa mantissa = scanMantissa(text, i);
  ScannedNumber<float> scanned;
  if (mantissa.digits == 0) {
    return scanned;
  }
  const Exponent exponent = scanExponent(text, i);
  scanned.length = exponent.end;
  if (!mantissa.nonZero) {
    scanned.value = negative ? -0.0F : 0.0F;
    return scanned;
  }
  const double value = nearestDouble(text.substr(start, exponent.end - start), i - start,
                                     mantissa.magnitude + exponent.value);
  scanned.value = roundToFloat(negative ? -value : value);
  scanned.saturated = std::isinf(scanned.value);
  return scanned;
}

}  // namespace

ScannedNumber<std::int32_t> scanInteger(std::string_view text) { return scanIntegerText(text); }

std::int32_t parseInteger(std::string_view text) { return scanIntegerText(text).value; }

ScannedNumber<float> scanReal(std::string_view text) { return scanRealText(text); }

float parseReal(std::string_view text) { return scanRealText(text).value; }

float roundToFloat(double value) {
  constexpr double kFloatMax = std::numeric_limits<float>::max();
  // Halfway between the largest float and the next power of two: from here on
  // round-to-nearest gives infinity (the largest float's last bit is odd, so
  // the tie goes up too).
  constexpr double kOverflowEdge = kFloatMax + 0x1p103;
  if (std::isnan(value)) {
    return std::numeric_limits<float>::quiet_NaN();
  }
  if (std::fabs(value) >= kOverflowEdge) {
    return value > 0 ? std::numeric_limits<float>::infinity()
                     : -std::numeric_limits<float>::infinity();
  }
  if (std::fabs(value) > kFloatMax) {
    return value > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
  }
  return static_cast<float>(value);
}

namespace {

template <typename Int>
Int truncateSaturating(double value) {
  if (std::isnan(value)) {
    return 0;
  }
  // Both bounds are powers of two, so they are exact doubles.
  constexpr double kUpper = -static_cast<double>(std::numeric_limits<Int>::min());
  constexpr double kLower = static_cast<double>(std::numeric_limits<Int>::min());
  if (value >= kUpper) {
    return std::numeric_limits<Int>::max();
  }
  if (value <= kLower) {
    return std::numeric_limits<Int>::min();
  }
  return static_cast<Int>(value);
}

}  // namespace

std::int32_t truncateToInt32(double value) { return truncateSaturating<std::int32_t>(value); }

std::int64_t truncateToInt64(double value) { return truncateSaturating<std::int64_t>(value); }
