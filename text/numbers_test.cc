/*
 * Checks the number rules case by case: the value, the bytes used and the saturation flag from
 * scanInteger and scanReal. It also checks that parseInteger and parseReal give the same value as
 * the scans. Reals are compared by bit pattern, so a sign of zero or an infinity cannot slip past.
 * Further tests cover rounding through double before float, roundToFloat near the float overflow
 * point and the truncations, including NaN and infinities.
 */
#include "text/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace {

constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();

// Each case: the value, the bytes the rule used (0: no number) and whether
// the number was held at a bound of the 32-bit range.
TEST(ParseInteger, FollowsTheDecimalRule) {
  // "+-12" allows only one sign, so no digit follows and nothing is used. "0x10" and "1e3" stop
  // after their first digit, since the integer rule knows no prefix or exponent. "-2147483648"
  // fits and is not flagged, but one more in either direction saturates. In the longest texts the
  // magnitude stops growing past 2^32, yet every digit counts toward the length.
  const struct {
    const char* text;
    std::int32_t expected;
    std::size_t length;
    bool saturated;
  } cases[] = {
      {"12", 12, 2, false},
      {" \t\n\v\f\r12", 12, 8, false},
      {"+12", 12, 3, false},
      {"-12", -12, 3, false},
      {"-0", 0, 2, false},
      {"+-12", 0, 0, false},
      {"- 12", 0, 0, false},
      {"-", 0, 0, false},
      {" \t", 0, 0, false},
      {"12abc", 12, 2, false},
      {"12 34", 12, 2, false},
      {"abc", 0, 0, false},
      {"", 0, 0, false},
      {"007", 7, 3, false},
      {"00000000000000000001", 1, 20, false},
      {"0x10", 0, 1, false},
      {"1e3", 1, 1, false},
      {"12.9", 12, 2, false},
      {"-12.9", -12, 3, false},
      {"2147483647", kMax32, 10, false},
      {"2147483648", kMax32, 10, true},
      {"-2147483648", kMin32, 11, false},
      {"-2147483649", kMin32, 11, true},
      {"4294967296", kMax32, 10, true},
      {"99999999999999999999999999", kMax32, 26, true},
      {"-99999999999999999999999999", kMin32, 27, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const ScannedNumber<std::int32_t> scanned = scanInteger(c.text);
    EXPECT_EQ(scanned.value, c.expected);
    EXPECT_EQ(scanned.length, c.length);
    EXPECT_EQ(scanned.saturated, c.saturated);
    EXPECT_EQ(parseInteger(c.text), c.expected);
  }
}

// Copies the float's bits out, because comparing floats would call -0 and +0 equal.
std::uint32_t bitsOf(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Each case: the value, the bytes the rule used (0: no number) and whether
// the number lay beyond the 32-bit real range.
TEST(ParseReal, FollowsTheDecimalRule) {
  // An exponent letter without a digit after it ends the number before the letter ("1e+" uses 1
  // byte). A zero mantissa still consumes its exponent ("0.0e5" uses 5 bytes). "1e39" fits a
  // double but not a float, so it becomes infinite and saturated, while "1e-400" underflows to 0
  // without the flag. Only one exponent is read: "1e2d3" stops at the 'd'.
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    const char* text;
    float expected;
    std::size_t length;
    bool saturated;
  } cases[] = {
      {"12", 12.0F, 2, false},
      {" 1.5", 1.5F, 4, false},
      {"-12.9", -12.9F, 5, false},
      {"+.5", 0.5F, 3, false},
      {"-.5", -0.5F, 3, false},
      {"5.", 5.0F, 2, false},
      {"1.5e2", 150.0F, 5, false},
      {"1.5E2", 150.0F, 5, false},
      {"1E-3", 0.001F, 4, false},
      {"+1.25E+10", 1.25e10F, 9, false},
      {"1e+", 1.0F, 1, false},
      {"1e-", 1.0F, 1, false},
      {"1e", 1.0F, 1, false},
      {"1e5x", 1e5F, 3, false},
      {"2e-1x", 0.2F, 4, false},
      {"1,5", 1.0F, 1, false},
      {"1.2.3", 1.2F, 3, false},
      {"0x10", 0.0F, 1, false},
      {"0.0e5", 0.0F, 5, false},
      {"inf", 0.0F, 0, false},
      {"nan", 0.0F, 0, false},
      {"-inf", 0.0F, 0, false},
      {".", 0.0F, 0, false},
      {"-", 0.0F, 0, false},
      {"", 0.0F, 0, false},
      {"abc", 0.0F, 0, false},
      {"1e39", inf, 4, true},
      {"-1e39", -inf, 5, true},
      {"1e400", inf, 5, true},
      {"1e-400", 0.0F, 6, false},
      {"3.4028235e38", std::numeric_limits<float>::max(), 12, false},
      {"1e99999999999999999999", inf, 22, true},
      {"7.5 ; max", 7.5F, 3, false},
      {"3 ; old", 3.0F, 1, false},
      {"1D2", 100.0F, 3, false},
      {"1d2", 100.0F, 3, false},
      {"2d+1", 20.0F, 4, false},
      {"-2.5d-1", -0.25F, 7, false},
      {"1d", 1.0F, 1, false},
      {"1D+", 1.0F, 1, false},
      {"1e2d3", 100.0F, 3, false},
      {"4d1e1", 40.0F, 3, false},
      {"1d39", inf, 4, true},
      {"0d5", 0.0F, 3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const ScannedNumber<float> scanned = scanReal(c.text);
    EXPECT_EQ(bitsOf(scanned.value), bitsOf(c.expected));
    EXPECT_EQ(scanned.length, c.length);
    EXPECT_EQ(scanned.saturated, c.saturated);
    EXPECT_EQ(bitsOf(parseReal(c.text)), bitsOf(c.expected));
  }
}

TEST(ParseReal, RoundsToDoubleFirstThenToFloat) {
  // 1 + 2^-24 + 2^-60: the nearest float to the text itself is 1 + 2^-23,
  // but the nearest double is 1 + 2^-24 (the 2^-60 is lost), a tie that
  // rounds to 1 in single precision.
  const std::string text = "1.00000005960464477539930799734";
  // The text lies just above the halfway point between 1 and the next float. Rounding to double
  // first lands exactly on that halfway point, and the tie then goes to even.
  EXPECT_EQ(parseReal(text), 1.0F);
  // This text reads as infinity, while "3.4028235e38" reads as the largest float: the point where
  // rounding to float overflows lies between them.
  EXPECT_EQ(bitsOf(parseReal("3.4028235677973366e38")),
            bitsOf(std::numeric_limits<float>::infinity()));
  EXPECT_EQ(parseReal("3.4028235e38"), std::numeric_limits<float>::max());
}

TEST(RoundToFloat, IsDefinedForEveryDouble) {
  constexpr double kFloatMax = std::numeric_limits<float>::max();
  EXPECT_EQ(roundToFloat(kFloatMax), std::numeric_limits<float>::max());
  // Adding 2^102 stays below the halfway point to the next power of two, so the value rounds down
  // to the largest float. Adding 2^103 reaches it, and the tie goes to infinity.
  EXPECT_EQ(roundToFloat(kFloatMax + 0x1p102), std::numeric_limits<float>::max());
  EXPECT_TRUE(std::isinf(roundToFloat(kFloatMax + 0x1p103)));
  EXPECT_TRUE(std::isinf(roundToFloat(-1e300)));
  EXPECT_TRUE(roundToFloat(-1e300) < 0);
  EXPECT_TRUE(std::isnan(roundToFloat(std::nan(""))));
  // Float spacing near 15 is 2^-20, and the value lies only about 1.5e-8 below 15, so it rounds to
  // 15.
  EXPECT_EQ(roundToFloat(14.99999998509884), 15.0F);
}

TEST(TruncateToInt32, TruncatesTowardZeroAndSaturates) {
  const struct {
    double value;
    std::int32_t expected;
  } cases[] = {
      {14.99, 14},
      {-14.99, -14},
      {0.0, 0},
      {std::nan(""), 0},
      {1e10, kMax32},
      {-1e10, kMin32},
      {2147483647.9, kMax32},
      {-2147483648.9, kMin32},
      {std::numeric_limits<double>::infinity(), kMax32},
      {-std::numeric_limits<double>::infinity(), kMin32},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(truncateToInt32(c.value), c.expected);
  }
  EXPECT_EQ(truncateToInt64(1e30), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(truncateToInt64(-5.5), -5);
}

}  // namespace
