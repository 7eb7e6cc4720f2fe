/*
 * Typed text becomes a value, the up-down position that shows it, and a refusal that is empty when
 * the text is taken; ratios, tire diameters and engine speeds each have a reader, and ReadSettings
 * rounds what a settings file holds the same way. The decimal separator is shared state set by
 * SetDecimalSeparator, so each test sets it before typing, and the comma test puts the point back
 * when done.
 */
#include "model/TypedValues.h"

#include <gtest/gtest.h>

#include <map>

#include "model/Numbers.h"
#include "model/Settings.h"

// A ratio's position is in hundredths: 4.227 is kept to three decimals but shows at 422.7, rounded
// to 423, and 327.67 is position 32767. Extra decimals are rounded off (4.2274 becomes 4.227), yet
// 0.006 is refused like 0.004, below 0.01.
TEST(TypedValues, ARatioKeepsThreeDecimalsAndItsUpDownMustHoldIt) {
  SetDecimalSeparator('.');
  const struct {
    const char* Text;
    long double Value;
    int Position;
  } zzTaken[] = {{"4.227", 4.227L, 423}, {" 3.64 ", 3.64L, 364}, {"4.2274", 4.227L, 423},
                 {"12", 12.0L, 1200},    {"0.01", 0.01L, 1},     {"327.67", 327.67L, 32767}};
  for (const auto& c : zzTaken) {
    const TTypedValue t = TypedRatio(c.Text);
    EXPECT_EQ(t.Refusal, "") << c.Text;
    EXPECT_EQ(t.Value, c.Value) << c.Text;
    EXPECT_EQ(t.Position, c.Position) << c.Text;
  }
  for (const char* text : {"", "abc", "4.2x", "0", "-3.15", "0.004", "0.006", "327.68", "1e400", "nan", "\x01\xff",
                           "--5", "+-5", "4..2"})
    EXPECT_EQ(TypedRatio(text).Refusal, "a ratio from 0.01 to 327.67") << text;
  EXPECT_EQ(TypedRatio("3,91").Refusal, "a ratio from 0.01 to 327.67, written with a decimal point")
      << "a comma locale's form, typed where the locale writes a point";
}

TEST(TypedValues, TheLocalesSeparatorIsTakenBesideThePoint) {
  SetDecimalSeparator(',');
  EXPECT_EQ(TypedRatio("4,227").Value, 4.227L);
  EXPECT_EQ(TypedRatio("4.227").Value, 4.227L);
  SetDecimalSeparator('.');
}

TEST(TypedValues, ATireDiameterKeepsThreeDecimalsOfAnInchOrAMillimetre) {
  SetDecimalSeparator('.');
  EXPECT_EQ(TypedTireDiam("24.93", false).Value, 24.93L);
  // Inches keep three decimals while the position is in tenths (33 in is 330). Millimetres are
  // first taken as whole millimetres, so 632.4 acts as 632, which is 24.8819 in, kept as 24.882.
  EXPECT_EQ(TypedTireDiam("24.9349", false).Value, 24.935L);
  EXPECT_EQ(TypedTireDiam("1000", false).Position, 10000);
  EXPECT_EQ(TypedTireDiam("33", false).Position, 330);
  const TTypedValue mm = TypedTireDiam("632", true);
  EXPECT_EQ(mm.Value, 24.882L);
  EXPECT_EQ(Round(mm.Value * kMmPerInch), 632) << "shown again as the millimetres typed";
  EXPECT_EQ(TypedTireDiam("632.4", true).Value, 24.882L);
  // The bounds are the settings table's: the acceleration runs no tire above 1000 in.
  for (const char* text : {"0", "0.05", "-25", "wide", "1000.1", "3276.7"})
    EXPECT_EQ(TypedTireDiam(text, false).Refusal, "a diameter in inches from 0.1 to 1000") << text;
  // The millimetre bounds are the inch ones converted and rounded: 0.1 in is about 3 mm, and 1000
  // in is 25400 mm.
  EXPECT_EQ(TypedTireDiam("0.1", true).Refusal, "a diameter from 3 to 25400 mm");
}

// Min and Max are positions and PerPosition is the rpm per step. At 100 per step, 5230 is position
// 52.3, rounded to 52, which gives the value 5200, and the refusal states the range as 20 × 100 to
// 200 × 100 rpm.
TEST(TypedValues, AnEngineSpeedStaysInItsUpDownsRange) {
  SetDecimalSeparator('.');
  const struct {
    const char* Text;
    int PerPosition, Min, Max;
    const char* Refusal;
    long double Value;
    int Position;
  } zzCases[] = {
      {"6550", 1, 3000, 8500, "", 6550, 6550},
      {"8500", 1, 3000, 8500, "", 8500, 8500},
      {"8501", 1, 3000, 8500, "an engine speed from 3000 to 8500 rpm", 0, 0},
      {"2999", 1, 3000, 8500, "an engine speed from 3000 to 8500 rpm", 0, 0},
      {"5230", 100, 10, 200, "", 5200, 52},
      {"20000", 100, 20, 200, "", 20000, 200},
      {"20100", 100, 20, 200, "an engine speed from 2000 to 20000 rpm", 0, 0},
      {"fast", 100, 10, 200, "an engine speed from 1000 to 20000 rpm", 0, 0},
  };
  for (const auto& c : zzCases) {
    const TTypedValue t = TypedEngineSpeed(c.Text, c.PerPosition, c.Min, c.Max);
    EXPECT_EQ(t.Refusal, c.Refusal) << c.Text;
    if (!t.Refusal.empty()) continue;
    EXPECT_EQ(t.Value, c.Value) << c.Text;
    EXPECT_EQ(t.Position, c.Position) << c.Text;
  }
}

// What the file holds is kept to three decimals, in either locale's form, whatever the locale;
// the defaults are kept as they are.
TEST(TypedValues, ReadingTheSettingsKeepsThreeDecimals) {
  SetDecimalSeparator('.');
  const std::map<std::string, std::string> keys = {{"c1gear1", "4.227"}, {"c1gear2", "2.5"},    {"c1final", "3.6449"},
                                                   {"c1tirediam", "24.882"}, {"c2tirediam", "33"}, {"c2final", "3,91"},
                                                   {"c2gear1", "0.005"}};
  const Settings s = ReadSettings([&](const std::string& k) {
    const auto i = keys.find(k);
    return i == keys.end() ? std::string() : i->second;
  });
  EXPECT_EQ(s.C1.Ratios[1], 4.227L);
  EXPECT_EQ(s.C1.Ratios[2], 250 / 100.0L);
  EXPECT_EQ(s.C1.FinalRatio, 3.645L);
  EXPECT_EQ(s.C1.TireDiam, 24.882L);
  EXPECT_EQ(s.C2.TireDiam, 330 / 10.0L);
  EXPECT_EQ(s.C2.FinalRatio, 3.91L) << "written by a comma locale";
  // A gear of 0.005, below the table's lower bound, leaves configuration 2's first gear at its
  // default instead.
  EXPECT_EQ(s.C2.Ratios[1], 4.23L) << "below the table's 0.01";
  EXPECT_EQ(s.C1.Ratios[6], 0.848L) << "the default as it is, not on its up-down's step";
}
