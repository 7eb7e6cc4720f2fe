// The number and text helpers of the model: how values become text and text values, in the
// locale's decimal separator.
#include "model/Numbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <stdexcept>

namespace {

// Runs a block with a given decimal separator and puts the old one back.
struct SeparatorScope {
  // The initializer stores the current separator in old before the body changes it, so the
  // destructor puts back what was in force on entry, also when an ASSERT ends the test early.
  explicit SeparatorScope(char c) : old(DecimalSeparator()) { SetDecimalSeparator(c); }
  ~SeparatorScope() { SetDecimalSeparator(old); }
  char old;
};

}  // namespace

// Each value is cut to seven significant digits and then shown with the given digits after the
// point, halves going away from zero. So 0.125 gives 0.13 and -0.125 gives -0.13, 9.995 carries
// into 10.00, 1234567.89 keeps seven digits as 1234568.00, and -0.001 shows as 0.00 without a
// minus sign.
TEST(FloatToStrF, FixedWithSevenSignificantDigitsHalvesAwayFromZero) {
  struct Case {
    long double v;
    int digits;
    const char* shown;
  } cases[] = {
      {4.23L, 2, "4.23"},     {1, 2, "1.00"},          {0.848L, 2, "0.85"},     {0.125L, 2, "0.13"},
      {24.9L, 1, "24.9"},     {117.583L, 1, "117.6"},  {5.0L, 2, "5.00"},       {0.5L, 2, "0.50"},
      {232, 1, "232.0"},      {-0.125L, 2, "-0.13"},   {0.004L, 2, "0.00"},     {0.005L, 2, "0.01"},
      {-0.001L, 2, "0.00"},   {9.995L, 2, "10.00"},    {0, 1, "0.0"},           {1234567.89L, 2, "1234568.00"},
      {27.79723L, 1, "27.8"}, {99.95L, 1, "100.0"},    {4.323L, 3, "4.323"},
  };
  // The value is cast to double only for the failure message; the comparison itself uses the long
  // double result.
  for (const Case& c : cases) EXPECT_EQ(FloatToStrF(c.v, c.digits), c.shown) << double(c.v);
}

// With a comma in force the fraction follows a comma. 123456789, with nine digits before the
// point, is past seven significant digits and comes back in the E form.
TEST(FloatToStrF, UsesTheLocaleSeparatorAndScientificBeyondSevenDigits) {
  SeparatorScope comma(',');
  EXPECT_EQ(FloatToStrF(4.23L, 2), "4,23");
  EXPECT_EQ(FloatToStrF(123456789.0L, 1).find('E') != std::string::npos, true);
}

// Fifteen significant digits with no trailing zeros. 0.1 + 0.2 is 0.30000000000000004 as a double
// and shows as 0.3. 123456789012345 still fits in plain form, while 1e15 and 1e-6 switch to E but
// 0.00001 does not.
TEST(FloatToStr, GeneralFifteenDigits) {
  struct Case {
    double v;
    const char* shown;
  } cases[] = {
      {4.23, "4.23"}, {0.848, "0.848"}, {24.9, "24.9"}, {1, "1"},          {3.15, "3.15"},
      {0.85, "0.85"}, {-2.5, "-2.5"},   {1e-6, "1E-6"}, {0.00001, "0.00001"}, {1e15, "1E15"},
      {123456789012345.0, "123456789012345"}, {0.1 + 0.2, "0.3"}, {5.01, "5.01"},
  };
  for (const Case& c : cases) EXPECT_EQ(FloatToStr(c.v), c.shown) << c.v;
}

// The settings file holds a point in every locale, and a file written with a comma still reads.
TEST(FloatToStr, TheSettingsFileRoundTripsInEveryLocale) {
  for (char sep : {'.', ','}) {
    SeparatorScope scope(sep);
    for (double v : {4.23, 0.848, 24.9, 3.15, 32.8, 5.01, 1e-7}) {
      // The explicit point overrides the locale, so no comma may appear even while the comma scope
      // is active.
      const std::string text = FloatToStr(v, '.');
      EXPECT_EQ(text.find(','), std::string::npos) << text;
      double back = 0;
      // TryStrToFloat must read the point form under either locale; ASSERT stops this test here if
      // it cannot.
      ASSERT_TRUE(TryStrToFloat(text, back)) << text;
      EXPECT_DOUBLE_EQ(back, v);
    }
    // Without the second argument the locale separator is used.
    EXPECT_EQ(FloatToStr(3.91), sep == ',' ? "3,91" : "3.91") << "labels keep the locale's separator";
  }
}

// Either separator is read under either locale, and spaces round the number are skipped. A second
// separator of any kind, a doubled sign, an inner space or an overflowing exponent such as 1e999
// fails.
TEST(TryStrToFloat, TakesAPointOrAComma) {
  for (char sep : {'.', ','}) {
    SeparatorScope scope(sep);
    const struct {
      const char* text;
      bool ok;
      double value;
    } cases[] = {
        {" 1.7 ", true, 1.7}, {"1,7", true, 1.7}, {"-3,5", true, -3.5}, {"4", true, 4},   {"", false, 0},
        {"abc", false, 0},    {"1e999", false, 0}, {"1,7.2", false, 0}, {"1.7,2", false, 0}, {"1,,7", false, 0},
        {"--5", false, 0},    {"+-5", false, 0},  {"1 7", false, 0},
    };
    for (const auto& c : cases) {
      double v = 0;
      EXPECT_EQ(TryStrToFloat(c.text, v), c.ok) << c.text << " with " << sep;
      // The value is checked only for accepted texts; after a failure nothing is said about what v
      // holds.
      if (c.ok) { EXPECT_DOUBLE_EQ(v, c.value) << c.text; }
    }
  }
}

// Only all three bytes of the mark at the very start are removed. Two of them alone, or the full
// mark after other text, leave the string unchanged.
TEST(WithoutBOM, SkipsOnlyALeadingByteOrderMark) {
  EXPECT_EQ(WithoutBOM("\xEF\xBB\xBF[config]"), "[config]");
  EXPECT_EQ(WithoutBOM("[config]"), "[config]");
  EXPECT_EQ(WithoutBOM("\xEF\xBB"), "\xEF\xBB");
  EXPECT_EQ(WithoutBOM("a\xEF\xBB\xBF"), "a\xEF\xBB\xBF");
}

// Hexadecimal takes 0x, 0X or $ with digits in either case: 0x1A2C is 4096 + 10*256 + 2*16 + 12 =
// 6700. $FFFFFFFF reads as -1, its 32 bits taken as a signed int, while decimal stops at the int
// range and 2147483648 fails. One leading sign is allowed, none after a prefix, and values at or
// past the 64-bit limits fail rather than wrap.
TEST(TryStrToInt, DecimalAndHexadecimal) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  } cases[] = {
      {"6500", true, 6500},  {"-12", true, -12},      {"0x1A2C", true, 6700}, {"0X1a2c", true, 6700},
      {"$1A2C", true, 6700}, {" 42 ", true, 42},      {"yes", false, 0},      {"", false, 0},
      {"12.5", false, 0},    {"99999999999", false, 0}, {"0x", false, 0},     {"$FFFFFFFF", true, -1},
      {"2147483647", true, 2147483647}, {"-2147483648", true, INT32_MIN}, {"2147483648", false, 0},
      {"--5", false, 0}, {"+-5", false, 0}, {"-+5", false, 0}, {"- 5", false, 0}, {"$-5", false, 0},
      {"0x-5", false, 0}, {"--9223372036854775808", false, 0}, {"-9223372036854775808", false, 0},
      {"9223372036854775807", false, 0}, {"18446744073709551616", false, 0}, {"-0", true, 0}, {"+7", true, 7},
  };
  for (const Case& c : cases) {
    int v = 0;
    EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << c.text;
    if (c.ok) { EXPECT_EQ(v, c.value) << c.text; }
  }
}

// Only the data-line form is accepted: an optional sign, digits with at most one point (a leading
// point allowed, as in .5), and an exponent that must carry digits. A comma never counts as the
// point.
TEST(TryParseDecimal, TheDataLineSyntaxOnly) {
  struct Case {
    const char* text;
    bool ok;
    long double value;
  } cases[] = {
      {"2496", true, 2496},    {"123.1", true, 123.1L}, {"-4.5", true, -4.5L},   {"+7", true, 7},
      {"1e3", true, 1000},     {"2.5E-1", true, 0.25L}, {"200.275.4", false, 0}, {",", false, 0},
      {"12a", false, 0},       {"", false, 0},          {"1,5", false, 0},       {"e5", false, 0},
      {"1e", false, 0},        {".5", true, 0.5L},
  };
  for (const Case& c : cases) {
    long double v = 0;
    EXPECT_EQ(TryParseDecimal(c.text, v), c.ok) << c.text;
    // Exact equality means the parse must land on the same long double as the compiler's literal,
    // such as 123.1L.
    if (c.ok) { EXPECT_EQ(v, c.value) << c.text; }
  }
  // Set only after the table, so the cases above run under whatever separator was in force.
  SeparatorScope comma(',');
  long double v = 0;
  EXPECT_TRUE(TryParseDecimal("1.5", v)) << "the point stays '.' whatever the locale";
}

// Round sends halves to the even neighbour: 2496.5 to 2496, 2497.5 to 2498, -0.5 to 0. RoundToInt
// throws range_error when the rounded value, here 3e9, is beyond int.
TEST(Rounding, HalvesToEvenAndTruncTowardZero) {
  EXPECT_EQ(Round(2496.5L), 2496);
  EXPECT_EQ(Round(2497.5L), 2498);
  EXPECT_EQ(Round(-0.5L), 0);
  EXPECT_EQ(Trunc(-2.7L), -2);
  EXPECT_EQ(RoundToInt(84.8L), 85);
  EXPECT_THROW(RoundToInt(3e9L), std::range_error);
}

// Rounding happens before grouping, so 999.5 becomes 1000 and gains a group, and -999.6 becomes
// -1,000 with the sign ahead of the groups.
TEST(Thousands, RoundsAndGroupsEveryThreeDigits) {
  const std::pair<long double, const char*> cases[] = {
      {0, "0"},         {999.4L, "999"},       {999.5L, "1,000"},         {1077.4L, "1,077"},
      {8376, "8,376"},  {-1234567, "-1,234,567"}, {-999.6L, "-1,000"}, {123456, "123,456"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(Thousands(value), text) << double(value);
}
