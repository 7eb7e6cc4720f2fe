// A setup's values and its kept engine curve, with no window.
#include <gtest/gtest.h>

#include <algorithm>

#include "model/Setup.h"

namespace {

// Points sit at indices 1 to N, so index 0 of each array is never copied. The first line shows
// torque 259.0 as 259, and EXPECT_DOUBLE_EQ on 1/3 and 2/7 checks that the text keeps enough
// digits for those to read back within a few units in the last place.
TEST(Setup, TheCurveKeptReadsBackToTheSameNumbers) {
  EngineCurve e;
  e.N = 3;
  const int rpm[] = {0, 2496, 3004, 7250};
  const double hp[] = {0, 123.1, 158.09999999999999, 1.0 / 3.0};
  const double torque[] = {0, 259.0, 276.4, 2.0 / 7.0};
  for (size_t i = 1; i <= 3; ++i) e.RPM[i] = rpm[i], e.HP[i] = hp[i], e.Torque[i] = torque[i];
  const std::vector<std::string> lines = CurveLines(e);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "2496 123.1 259");
  const EngineCurve back = ReadEngineCurve(lines);
  ASSERT_EQ(back.N, 3);
  for (size_t i = 1; i <= 3; ++i) {
    EXPECT_EQ(back.RPM[i], e.RPM[i]);
    EXPECT_DOUBLE_EQ(back.HP[i], e.HP[i]);
    EXPECT_DOUBLE_EQ(back.Torque[i], e.Torque[i]);
  }
  // A default curve yields no lines at all.
  EXPECT_TRUE(CurveLines(EngineCurve{}).empty());
}

// The units are left out of a setup: settings that differ only there compare the same, and
// SetupTexts has exactly one text fewer than SettingsTexts, none of them under the units key.
TEST(Setup, HoldsEveryValueButTheUnits) {
  Settings a, b;
  b.Units = TUnits::Metric;
  EXPECT_TRUE(SameSetup(a, b)) << "the units are the reader's own";
  b.C2.FinalRatio = 3.64L;
  EXPECT_FALSE(SameSetup(a, b));
  const std::vector<TSettingText> texts = SetupTexts(a);
  EXPECT_EQ(texts.size() + 1, SettingsTexts(a).size());
  for (const TSettingText& t : texts) EXPECT_NE(t.Key, SettingName(TSettingKey::Units));
  Settings matched;
  matched.Vehicle2.Matched = "2024-06-30";
  EXPECT_FALSE(SameSetup(a, matched)) << "the date of a matched run goes with the car";
  const std::vector<TSettingText> kept = SetupTexts(matched);
  EXPECT_NE(std::find(kept.begin(), kept.end(), TSettingText{"c2matched", "2024-06-30"}), kept.end());
}

// Only the folder and a final ".korvalt" are dropped; a name that is nothing but that extension
// stays whole.
TEST(Setup, NamedByItsFile) {
  const struct {
    const char *Path, *Name;
  } kCases[] = {{"/home/me/s2000 3.91.korvalt", "s2000 3.91"},
                {"plain", "plain"},
                {"/a.b/setup.korvalt.bak", "setup.korvalt.bak"},
                {"/x/.korvalt", ".korvalt"}};
  for (const auto& c : kCases) EXPECT_EQ(SetupName(c.Path), c.Name) << c.Path;
}

}  // namespace
