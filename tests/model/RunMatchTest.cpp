// Matching the model to a user's run: the fitted car reproduces the run it was fitted to.
#include "model/RunMatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/model/LibraryEngines.h"

// A car that lost more of its power and gripped less than the defaults say made a run; matched
// to its slip from the defaults, the model gives the slip's quarter mile and trap within 0.5 %,
// and the values it fitted come back near the car's own.
TEST(RunMatch, AMatchedCarReproducesItsQuarterMileAndTrap) {
  struct TCase {
    const char* Engine;
    double Loss, Grip;
    TTransmission Trans;
  };
  const TCase cases[] = {
      {zzZ3, 15, 0.85, TTransmission::Manual},
      {zzLS7, 12, 0.9, TTransmission::Manual},
      {zzMX5, 20, 1.0, TTransmission::Automatic},
      {zzZ3, 5, 1.2, TTransmission::DualClutch},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Engine);
    const EngineCurve e = LibraryCurve(k.Engine);
    const Configuration c = DefaultConfiguration(1);
    Vehicle real;
    real.DriveLoss = k.Loss, real.Grip = k.Grip, real.Trans = k.Trans;
    const AccelerationResult run = Simulate(c, real, e);
    ASSERT_TRUE(run.QuarterMile && run.Feet60);
    TRunSlip slip;
    slip.Feet60 = *run.Feet60;
    slip.Quarter = run.QuarterMile->Time;
    slip.QuarterTrap = run.QuarterMile->Speed;
    Vehicle start;
    start.Trans = k.Trans;
    const std::optional<TRunMatch> m = MatchRun(c, start, e, DefaultRollout, slip);
    ASSERT_TRUE(m && m->After.QuarterMile && m->Before.QuarterMile);
    EXPECT_NEAR(m->After.QuarterMile->Time, *slip.Quarter, *slip.Quarter * 0.005);
    EXPECT_NEAR(m->After.QuarterMile->Speed, *slip.QuarterTrap, *slip.QuarterTrap * 0.005);
    EXPECT_NEAR(m->Fitted.DriveLoss, k.Loss, 1.5);
    EXPECT_LT(std::fabs(m->After.QuarterMile->Time - *slip.Quarter),
              std::fabs(m->Before.QuarterMile->Time - *slip.Quarter));
    EXPECT_EQ(m->Before.QuarterMile->Time, Simulate(c, start, e).QuarterMile->Time) << "before: the car as it was";
    EXPECT_EQ(m->Fitted.Weight, start.Weight) << "only the loss and the grip are fitted";
  }
}

// A 0–60 alone fits the power that reaches the wheels; an eighth mile with its trap fits both.
TEST(RunMatch, ASingleTimeOrAnEighthMileFitsWhatItCan) {
  const EngineCurve z3 = LibraryCurve(zzZ3);
  const Configuration c = DefaultConfiguration(1);
  TRunSlip sixty;
  sixty.ZeroToSixty = 7.0;
  std::optional<TRunMatch> m = MatchRun(c, Vehicle{}, z3, DefaultRollout, sixty);
  ASSERT_TRUE(m && m->After.ToSpeed[1]);
  EXPECT_NEAR(*m->After.ToSpeed[1], 7.0, 0.035);
  EXPECT_GT(m->Fitted.DriveLoss, 0);
  EXPECT_EQ(m->Fitted.Grip, Vehicle{}.Grip);

  Vehicle real;
  real.DriveLoss = 10, real.Grip = 0.9;
  const AccelerationResult run = Simulate(c, real, z3);
  TRunSlip eighth;
  eighth.Eighth = run.EighthMile->Time;
  eighth.EighthTrap = run.EighthMile->Speed;
  m = MatchRun(c, Vehicle{}, z3, DefaultRollout, eighth);
  ASSERT_TRUE(m && m->After.EighthMile);
  EXPECT_NEAR(m->After.EighthMile->Time, *eighth.Eighth, *eighth.Eighth * 0.005);
  EXPECT_NEAR(m->After.EighthMile->Speed, *eighth.EighthTrap, *eighth.EighthTrap * 0.005);
}

TEST(RunMatch, ASlipWithNothingUsableGivesNoResult) {
  const EngineCurve z3 = LibraryCurve(zzZ3);
  const Configuration c = DefaultConfiguration(1);
  EXPECT_FALSE(MatchRun(c, Vehicle{}, z3, DefaultRollout, TRunSlip{}));
  for (double bad : {0.0, -14.2, 1000.0, std::nan("")}) {
    TRunSlip slip;
    slip.Quarter = 14.2;
    slip.QuarterTrap = bad;
    EXPECT_FALSE(MatchRun(c, Vehicle{}, z3, DefaultRollout, slip)) << bad;
  }
  Configuration none = c;
  none.FinalRatio = 0;
  TRunSlip slip;
  slip.Quarter = 14.2;
  EXPECT_FALSE(MatchRun(none, Vehicle{}, z3, DefaultRollout, slip));
}

// A run quicker than the car could ever make leaves the fit at its bounds, finite.
TEST(RunMatch, AnImpossibleRunStaysWithinTheBounds) {
  TRunSlip slip;
  slip.Feet60 = 1.0, slip.Quarter = 8.0, slip.QuarterTrap = 200;
  const std::optional<TRunMatch> m = MatchRun(DefaultConfiguration(1), Vehicle{}, LibraryCurve(zzMX5), DefaultRollout, slip);
  ASSERT_TRUE(m);
  EXPECT_TRUE(Valid(m->Fitted));
  EXPECT_NEAR(m->Fitted.DriveLoss, 0, 1e-6);
  EXPECT_NEAR(m->Fitted.Grip, 3, 1e-6);
}

// The fitted values are what make a car the matched one: a hand change of either forgets the run,
// while any other change is a prediction from the matched car and keeps it.
TEST(RunMatch, AHandChangeOfTheFittedValuesForgetsTheRun) {
  struct TCase {
    const char *Suffix, *Text;
    bool Kept;
  };
  const TCase cases[] = {
      {"driveloss", "9", false}, {"grip", "1.2", false}, {"driveloss", "12.5", true}, {"grip", "0.95", true},
      {"weight", "2900", true},  {"cd", "0.3", true},    {"trans", "dct", true},
  };
  Vehicle matched;
  matched.DriveLoss = 12.5, matched.Grip = 0.95;
  ASSERT_TRUE(SetVehicleValue(matched, "matched", "2024-06-30"));
  EXPECT_EQ(MatchedNote(matched), "matched to your run of 2024-06-30");
  for (const TCase& k : cases) {
    SCOPED_TRACE(std::string(k.Suffix) + "=" + k.Text);
    Vehicle now = matched;
    ASSERT_TRUE(SetVehicleValue(now, k.Suffix, k.Text));
    ForgetMatchIfRefitted(matched, now);
    EXPECT_EQ(now.Matched, k.Kept ? "2024-06-30" : "");
    EXPECT_EQ(MatchedNote(now).empty(), !k.Kept);
  }
  EXPECT_EQ(MatchedNote(Vehicle{}), "") << "a car never matched says nothing";
}
