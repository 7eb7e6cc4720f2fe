// The model on its own: no window, no Qt.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "model/Configuration.h"
#include "model/EngineCurve.h"
#include "model/MinMax.h"
#include "model/Settings.h"
#include "model/SpeedReadout.h"
#include "model/TorqueStats.h"
#include "model/WheelTorque.h"

namespace {

// Builds 1-based gear slots in which gear k ends at xxEnds[k-1] and starts where gear k-1 ended,
// with first gear starting at 0. For example, ends {10,20,30,40} give segments 0–10, 10–20, 20–30
// and 30–40. Only the first nGears factors are used, so xxFactors may be longer than xxEnds.
TTorqueSteps Steps(std::vector<long double> xxEnds, std::vector<long double> xxFactors) {
  TTorqueSteps s;
  s.nGears = int(xxEnds.size());
  for (int k = 1; k <= s.nGears; ++k) {
    s.EndMPH[k] = xxEnds[k - 1];
    s.StartMPH[k] = k == 1 ? 0 : xxEnds[k - 2];
    s.Factor[k] = xxFactors[k - 1];
  }
  return s;
}

// A settings file of these keys.
Settings Read(const std::map<std::string, std::string>& xxKeys) {
  // ReadSettings receives a lookup instead of a file. A key missing from the map comes back as an
  // empty string, so Read({}) yields every default.
  return ReadSettings([&](const std::string& k) {
    auto i = xxKeys.find(k);
    return i == xxKeys.end() ? std::string() : i->second;
  });
}

}  // namespace

TEST(NumericHelpers, LargerAndSmallerWithTheSecondWinningTies) {
  EXPECT_EQ(iMax(3, 7), 7);
  EXPECT_EQ(iMax(7, 3), 7);
  // A long double and an int literal mix here, and -1 still compares as a number.
  EXPECT_EQ(fMax(2.5L, -1), 2.5L);
  EXPECT_EQ(fMin(2.5L, -1), -1);
}

TEST(SpeedArithmetic, RoadSpeedAndEngineSpeedOfTheDefaultConfiguration) {
  const Configuration c = DefaultConfiguration(1);
  // 24.9 in tire, 4.23 first gear, 3.15 final drive at 5000 rpm, worked by hand: 27.79741 mph.
  EXPECT_NEAR(double(RoadSpeed(c, 4.23L, 5000)), 27.79741, 0.00001);
  // The round trip must hold exactly for all six gears: EngineSpeed of the road speed RoadSpeed
  // gives for a gear and rpm returns that same whole rpm.
  for (int rpm : {1000, 4321, 6500, 8500})
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(EngineSpeed(c, c.Ratios[k], RoadSpeed(c, c.Ratios[k], rpm)), rpm);
  // A ratio this large gives an engine speed that no rpm value can hold, and EngineSpeed must
  // throw std::range_error instead of returning it.
  EXPECT_THROW(EngineSpeed(c, 1e30L, 100), std::range_error);
}

TEST(SpeedReadoutRows, FifthToEighthGearRowsNeedAnActiveConfigurationWithThem) {
  // a1/a2 are the Active flags, g1/g2 the gear counts and rows the expected row count. In every
  // case the count is 4 when neither configuration is active. Otherwise it is the larger gear
  // count of the two, at least 4, even when that count belongs to the inactive one:
  // {true,4,false,6} gives 6.
  struct Case {
    bool a1;
    int g1;
    bool a2;
    int g2;
    int rows;
  } cases[] = {{true, 5, false, 5, 5}, {true, 4, false, 4, 4}, {false, 6, false, 6, 4},
               {false, 4, true, 6, 6}, {true, 4, false, 6, 6}, {false, 5, false, 4, 4},
               {true, 8, true, 5, 8},  {true, 5, true, 7, 7},  {false, 8, true, 6, 8},
               {false, 8, false, 7, 4}};
  for (const Case& t : cases) {
    Configuration c1 = DefaultConfiguration(1), c2 = DefaultConfiguration(2);
    c1.Active = t.a1, c1.nGears = t.g1, c2.Active = t.a2, c2.nGears = t.g2;
    const auto rows = SpeedAtRPMrows(c1, c2, 5000);
    ASSERT_EQ(int(rows.size()), t.rows) << t.a1 << t.g1 << t.a2 << t.g2;
    for (const TSpeedRow& r : rows) {
      // A row fills a configuration's column only when that configuration is active and has that
      // gear.
      EXPECT_EQ(r.Has1, t.a1 && r.Gear <= t.g1);
      EXPECT_EQ(r.Has2, t.a2 && r.Gear <= t.g2);
      if (r.Has1) {
        // Exact equality means the readout carries the unrounded RoadSpeed.
        EXPECT_EQ(r.Speed1, RoadSpeed(c1, c1.Ratios[r.Gear], 5000));
      }
    }
  }
}

TEST(TorqueStatistics, AverageFactorIsWeightedBySpeed) {
  // Each factor is weighted by its speed width. The first gives (4·10+3·10+2·10+1·10)/40 = 2.5.
  // The second gives (40+30+20+1·50)/80 = 1.75, because the last gear spans 30–80.
  EXPECT_EQ(AverageFactor(Steps({10, 20, 30, 40}, {4, 3, 2, 1})), 2.5L);
  EXPECT_EQ(AverageFactor(Steps({10, 20, 30, 80}, {4, 3, 2, 1})), 1.75L);
}

TEST(TorqueStatistics, LeadingSharesOfTheCommonRangeAndTheTieRule) {
  // cr and ref are the two sets of gear ends, and the shares are fractions of the common range. In
  // the first case the range ends at 40. cr takes 0–10, 15–20, 25–30 and 35–40 (25 mph), and ref
  // takes 10–15, 20–25 and 30–35 (15 mph).
  struct Case {
    std::vector<long double> cr, ref;
    long double crShare, refShare;
  } cases[] = {
      // Segments to the gear ending at their top; the range ends at the top of the one that ends lower.
      {{10, 20, 30, 40}, {15, 25, 35, 45}, 25.0L / 40, 15.0L / 40},
      {{15, 25, 35, 45}, {10, 20, 30, 40}, 15.0L / 40, 25.0L / 40},
      // Gears that end at the same speed: configuration 1 takes the segment.
      {{10, 20, 30, 40}, {10, 20, 30, 40}, 1, 0},
      {{10, 20, 30, 40, 50}, {10, 20, 30, 40}, 1, 0},
  };
  for (const Case& t : cases) {
    // Five cr factors cover the five-gear case. Every ref factor is higher than cr's, yet the
    // expected shares follow only where the segments end.
    const TLeadingShares s = LeadingShares(Steps(t.cr, {4, 3, 2, 1, 0.5L}), Steps(t.ref, {4.1L, 3.1L, 2.1L, 1.1L}));
    EXPECT_NEAR(double(s.Cr), double(t.crShare), 1e-12);
    EXPECT_NEAR(double(s.Ref), double(t.refShare), 1e-12);
  }
}

TEST(TorqueStatistics, StepsFollowOneAnotherAtTheShiftPoint) {
  Configuration c = DefaultConfiguration(1);
  c.nGears = 6;
  // 6500 rpm is the shift point at which each gear's segment ends.
  const TTorqueSteps s = TorqueSteps(c, 6500);
  ASSERT_EQ(s.nGears, 6);
  EXPECT_EQ(s.StartMPH[1], 0);
  for (int k = 1; k <= 6; ++k) {
    // The step's factor is exactly the gear ratio times the final drive.
    EXPECT_EQ(s.Factor[k], c.Ratios[k] * c.FinalRatio);
    EXPECT_EQ(s.EndMPH[k], RoadSpeed(c, c.Ratios[k], 6500));
    // The next gear starts where this one ends, to the whole rpm its engine speed is rounded to.
    if (k > 1) {
      // The tolerance is the road speed of half an rpm in gear k. That is the most that rounding
      // the engine speed to a whole rpm can move the start.
      EXPECT_NEAR(double(s.StartMPH[k]), double(s.EndMPH[k - 1]), double(RoadSpeed(c, c.Ratios[k], 0.5L)));
    }
  }
}

TEST(TorqueStatistics, AxesCountConfigurationOneAlwaysAndConfigurationTwoWhileActive) {
  Configuration c1 = DefaultConfiguration(1), c2 = DefaultConfiguration(2);
  c1.Active = false;
  c2.FinalRatio = 5;
  // With c2 inactive, its larger final drive of 5 is ignored. Configuration one counts even though
  // its own Active is false. MaxTM is first gear 4.23·3.15, MinTM is top gear 1.0·3.15, and MaxMPH
  // is c1's top gear at 7000 rpm.
  TTorqueAxes a = TorqueAxes(c1, c2, 7000);
  EXPECT_EQ(a.MaxTM, 4.23L * 3.15L);
  EXPECT_EQ(a.MinTM, 1.0L * 3.15L);
  EXPECT_EQ(a.MaxMPH, RoadSpeed(c1, 1.0L, 7000));
  c2.Active = true;
  a = TorqueAxes(c1, c2, 7000);
  // Once c2 is active, its first gear times 5 raises the maximum. The minimum stays c1's, since
  // 1.0·3.15 is below 1.0·5.
  EXPECT_EQ(a.MaxTM, 4.23L * 5);
  EXPECT_EQ(a.MinTM, 1.0L * 3.15L);
}

TEST(EngineCurves, AtMostOneHundredPointsAndPartialLinesFillTheirFields) {
  std::vector<std::string> lines = {"* a comment", "", "not a number"};
  // Each data line is rpm, HP 100 and torque i, with rpm running 1050, 1100, … 8500.
  for (int i = 1; i <= 150; ++i) lines.push_back(std::to_string(1000 + 50 * i) + " 100 " + std::to_string(i));
  const EngineCurve e = ReadEngineCurve(lines);
  EXPECT_EQ(e.N, 100);
  EXPECT_EQ(e.RPM[100], 6000);
  EXPECT_EQ(e.Torque[100], 100);
  EXPECT_TRUE(Usable(e));

  // A line with one or two fields still fills them at the next position, which a full line
  // then overwrites.
  const EngineCurve p = ReadEngineCurve({"1000 50 80", "2000 60 x", "3000 y"});
  EXPECT_EQ(p.N, 1);
  EXPECT_EQ(p.RPM[2], 3000);
  EXPECT_EQ(p.HP[2], 60);
  EXPECT_EQ(p.Torque[2], 0);
  // With N at 1, the curve is refused.
  EXPECT_FALSE(Usable(p));
  // Two points at the same engine speed are refused too.
  EXPECT_FALSE(Usable(ReadEngineCurve({"2000 1 1", "2000 2 2"}))) << "engine speeds that do not rise";
}

TEST(SettingsMapping, ValuesAreReadOrFallBackToTheDefault) {
  const Settings d = Read({});
  EXPECT_TRUE(d.C1.Active);
  EXPECT_FALSE(d.C2.Active);
  // Exact equality checks that the default is stored as the long double 0.848, not rounded through
  // a double.
  EXPECT_EQ(d.C1.Ratios[6], 0.848L) << "the 6th gear's default keeps its digits";
  EXPECT_EQ(d.C1.FinalRatio, 3.15L);
  EXPECT_EQ(d.SpeedRPM, 5000);
  EXPECT_EQ(d.MaxGraphRPM, 7000);

  // The table shows that values are kept to three decimals. Ratios of 0.004, 400 and -2, a final
  // drive of 1e300, and tire 0.04 fall back to the default. Gear counts 4–8 are taken and 3, 9 and
  // -4 give 5. A flag is true only for "1", so "yes" is false. Colors are read as $-prefixed hex.
  struct Case {
    const char* key;
    const char* text;
    // field pulls the one value under test out of the Settings, widened to long double, so a
    // single column compares ratios, ints and flags.
    long double (*field)(const Settings&);
    long double expected;
  } cases[] = {
      {"c1gear1", "3.5", [](const Settings& s) { return s.C1.Ratios[1]; }, 3.5L},
      // Finer than the up-down's step, as a typed value is: kept to three decimals.
      {"c1gear1", "3.456", [](const Settings& s) { return s.C1.Ratios[1]; }, 3.456L},
      {"c1gear1", "3.4564", [](const Settings& s) { return s.C1.Ratios[1]; }, 3.456L},
      {"c1gear1", "6", [](const Settings& s) { return s.C1.Ratios[1]; }, 6.0L},
      {"c1gear1", "0.004", [](const Settings& s) { return s.C1.Ratios[1]; }, 4.23L},
      {"c1gear1", "400", [](const Settings& s) { return s.C1.Ratios[1]; }, 4.23L},
      {"c1gear1", "-2", [](const Settings& s) { return s.C1.Ratios[1]; }, 4.23L},
      {"c2final", "1e300", [](const Settings& s) { return s.C2.FinalRatio; }, 3.15L},
      {"c2final", "3.64", [](const Settings& s) { return s.C2.FinalRatio; }, 3.64L},
      {"c1tirediam", "26.14", [](const Settings& s) { return s.C1.TireDiam; }, 26.14L},
      {"c1tirediam", "0.04", [](const Settings& s) { return s.C1.TireDiam; }, 24.9L},
      {"c1ngears", "6", [](const Settings& s) { return (long double)s.C1.nGears; }, 6},
      {"c1ngears", "7", [](const Settings& s) { return (long double)s.C1.nGears; }, 7},
      {"c2ngears", "8", [](const Settings& s) { return (long double)s.C2.nGears; }, 8},
      {"c1ngears", "9", [](const Settings& s) { return (long double)s.C1.nGears; }, 5},
      {"c1gear7", "0.83", [](const Settings& s) { return s.C1.Ratios[7]; }, 0.83L},
      {"c2gear8", "0.667", [](const Settings& s) { return s.C2.Ratios[8]; }, 0.667L},
      {"c2gear8", "-1", [](const Settings& s) { return s.C2.Ratios[8]; }, 0.61L},
      {"c1ngears", "4", [](const Settings& s) { return (long double)s.C1.nGears; }, 4},
      {"c1ngears", "3", [](const Settings& s) { return (long double)s.C1.nGears; }, 5},
      {"c1ngears", "-4", [](const Settings& s) { return (long double)s.C1.nGears; }, 5},
      {"c2active", "1", [](const Settings& s) { return (long double)s.C2.Active; }, 1},
      {"c2active", "yes", [](const Settings& s) { return (long double)s.C2.Active; }, 0},
      {"c1shiftpt", "8800", [](const Settings& s) { return (long double)s.C1.ShiftPoint; }, 8800},
      {"c1shiftpt", "99999", [](const Settings& s) { return (long double)s.C1.ShiftPoint; }, 6500},
      {"c1color1", "$FF0000", [](const Settings& s) { return (long double)s.C1.Color1; }, 0xFF0000},
      {"speedrpm", "4350", [](const Settings& s) { return (long double)s.SpeedRPM; }, 4300},
      {"speedrpm", "5550", [](const Settings& s) { return (long double)s.SpeedRPM; }, 5550},
      {"speedrpm", "50000", [](const Settings& s) { return (long double)s.SpeedRPM; }, 50000},
      {"speedrpm", "2147483647", [](const Settings& s) { return (long double)s.SpeedRPM; }, 5000},
      {"maxgraphrpm", "8050", [](const Settings& s) { return (long double)s.MaxGraphRPM; }, 8000},
      {"maxgraphrpm", "99999999", [](const Settings& s) { return (long double)s.MaxGraphRPM; }, 7000},
  };
  // Each case reads a file holding only its key, so every other value stays at its default.
  for (const Case& t : cases) EXPECT_EQ(t.field(Read({{t.key, t.text}})), t.expected) << t.key << "=" << t.text;
}

TEST(SettingsMapping, GraphModeIsOneToFiveOrTheSpeedGraph) {
  // Only the whole numbers 1–5 are kept. Empty, out-of-range, fractional and non-numeric text all
  // give 1.
  const std::vector<std::pair<std::string, int>> cases = {{"", 1},  {"1", 1},  {"2", 2},   {"3", 3},   {"4", 4},    {"5", 5},
                                                          {"0", 1}, {"6", 1}, {"-3", 1}, {"3.5", 1}, {"wheel", 1}};
  for (const auto& [text, mode] : cases) EXPECT_EQ(Read({{"graphmode", text}}).GraphMode, mode) << text;
}

TEST(SettingsMapping, EnginesAreReadAsWrittenPerConfiguration) {
  // Engine names are kept verbatim, with spaces, the extension and a full path.
  const Settings s = Read({{"c1engine", "B10 Alpina 1997 auto 4222cc 335hp 347ftlb.dynodata"},
                           {"c2engine", "/home/me/runs/My Civic.csv"}});
  EXPECT_EQ(s.EngineOf(1), "B10 Alpina 1997 auto 4222cc 335hp 347ftlb.dynodata");
  EXPECT_EQ(s.EngineOf(2), "/home/me/runs/My Civic.csv");
  // A missing key leaves an empty engine name.
  EXPECT_EQ(Read({}).Engine1, "");
  EXPECT_EQ(Read({}).Engine2, "");
}

TEST(SettingsMapping, WhatTheGraphsReadFromTheirUpDowns) {
  // These cases clamp the shown maximum to 2000–20000.
  EXPECT_EQ(ShownMaxGraphRPM(7000), 7000);
  EXPECT_EQ(ShownMaxGraphRPM(1500), 2000);
  EXPECT_EQ(ShownMaxGraphRPM(25000), 20000);
  // The shift point is shown within 3000–8500, even though settings accepted c1shiftpt 8800.
  EXPECT_EQ(ShownShiftPoint(8800), 8500);
  EXPECT_EQ(ShownShiftPoint(2000), 3000);
  EXPECT_EQ(ShownShiftPoint(6500), 6500);
}

TEST(WheelTorqueSweep, EngineSpeedsAcrossTheWholeIntegerRangeGiveFiniteValues) {
  // Rising, but their difference does not fit an int.
  const EngineCurve e = ReadEngineCurve({"-2147483648 100 100", "48 100 150", "2147483647 100 200"});
  ASSERT_TRUE(Usable(e));
  Configuration c = DefaultConfiguration(1);
  c.nGears = 4;
  TWheelCurve curve;
  TExtents x;
  SweepCurve(c, e, true, curve, x);
  ASSERT_GT(curve.npts, 0);
  // Points are 1-based, and each must be a finite number despite the extreme engine speeds.
  for (int k = 1; k <= curve.npts; ++k) EXPECT_TRUE(std::isfinite(curve.rwt[k])) << k;
  // At 0 rpm the torque lies between the first two points.
  EXPECT_GT(curve.rwt[1], 100 * double(c.FinalRatio * c.Ratios[1]));
}

TEST(SettingsMapping, VehicleValuesAndTheRolloutAreReadPerConfigurationOrFallBackToTheDefault) {
  const Settings d = Read({});
  // The defaults are compared through a default-constructed Vehicle, so the test does not
  // hard-code them.
  EXPECT_EQ(VehicleValueText(d.Vehicle1, "weight"), VehicleValueText(Vehicle{}, "weight"));
  EXPECT_EQ(d.Rollout, DefaultRollout);

  // The table shows that refused values fall back per key: weight 0, -5 and "3,100" give 3100.
  // Driveloss 101 gives 0, drivenshare 150 gives 50 and shiftmode 2 gives 0. Drive is read
  // case-insensitively, and an unknown word gives rear. A rollout of 0 is accepted, while -1 and
  // inf give 1.
  struct Case {
    const char* key;
    const char* text;
    int config;           // whose vehicle holds the value; 0 for the rollout
    const char* suffix;
    const char* expected;  // as VehicleValueText (RolloutText) gives it back
  } cases[] = {
      {"c1weight", "2850", 1, "weight", "2850"},
      {"c2weight", "3400.5", 2, "weight", "3400.5"},
      {"c1weight", "0", 1, "weight", "3100"},
      {"c1weight", "-5", 1, "weight", "3100"},
      {"c1weight", "3,100", 1, "weight", "3100"},
      {"c1cd", "0.31", 1, "cd", "0.31"},
      {"c1cd", "-0.3", 1, "cd", "0.4"},
      {"c2area", "21", 2, "area", "21"},
      {"c1rollres", "abc", 1, "rollres", "0.015"},
      {"c1driveloss", "15", 1, "driveloss", "15"},
      {"c1driveloss", "101", 1, "driveloss", "0"},
      {"c2shifttime", "0.5", 2, "shifttime", "0.5"},
      {"c1launchrpm", "4000", 1, "launchrpm", "4000"},
      {"c1launchrpm", "nan", 1, "launchrpm", "0"},
      {"c2drive", "FRONT", 2, "drive", "front"},
      {"c2drive", "four", 2, "drive", "rear"},
      {"c1drivenshare", "62", 1, "drivenshare", "62"},
      {"c1drivenshare", "150", 1, "drivenshare", "50"},
      {"c1grip", "0.9", 1, "grip", "0.9"},
      {"c1grip", "0", 1, "grip", "1.1"},
      {"c2inertia", "1e300", 2, "inertia", "3.5"},
      {"c1shiftmode", "1", 1, "shiftmode", "1"},
      {"c1shiftmode", "2", 1, "shiftmode", "0"},
      {"rollout", "0", 0, "", "0"},
      {"rollout", "-1", 0, "", "1"},
      {"rollout", "inf", 0, "", "1"},
  };
  for (const Case& t : cases) {
    const Settings s = Read({{t.key, t.text}});
    // config 0 routes the case to the rollout text instead of a vehicle value.
    const std::string got = t.config == 0 ? RolloutText(s.Rollout) : VehicleValueText(s.VehicleOf(t.config), t.suffix);
    EXPECT_EQ(got, t.expected) << t.key << "=" << t.text;
    // The other configuration keeps its default.
    if (t.config != 0) {
      // 3 - config picks the other of configurations 1 and 2.
      EXPECT_EQ(VehicleValueText(s.VehicleOf(3 - t.config), t.suffix), VehicleValueText(Vehicle{}, t.suffix)) << t.key;
    }
  }
}

TEST(SettingsMapping, ARefusedVehicleValueLeavesTheOthersAsRead) {
  // The refusal is per key. The bad weight and grip fall back while cd and drive from the same
  // file are kept, and the resulting vehicle still passes Valid.
  const Settings s = Read({{"c1weight", "x"}, {"c1cd", "0.33"}, {"c1drive", "all"}, {"c1grip", "-1"}});
  EXPECT_EQ(s.Vehicle1.Weight, Vehicle{}.Weight);
  EXPECT_EQ(s.Vehicle1.Cd, 0.33);
  EXPECT_EQ(s.Vehicle1.Drive, TDrive::All);
  EXPECT_EQ(s.Vehicle1.Grip, Vehicle{}.Grip);
  EXPECT_TRUE(Valid(s.Vehicle1));
}
