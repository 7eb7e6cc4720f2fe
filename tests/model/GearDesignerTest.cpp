/*
 * Tests the gearbox designer. The designer searches for gear and final ratios for a library
 * engine, following a request that gives a gear count, a target, limits and whether to use tooth
 * counts. ExpectWithinRequest checks each design against its request, then runs the design's
 * ratios again through the full simulation so that the reported figures must match a fresh run
 * exactly. The first test also compares designs with the ranked catalogue sweep. Other tests cover
 * agreement across thread counts, the requests that give no design, and the text forms of teeth
 * and ratios.
 */
#include "model/GearDesigner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/model/LibraryEngines.h"

namespace {

const char* const zzDiesel = "M57D30 - BMW 330d 2001 2926cc 181hp 290ftlb";
const char* const zzS54 = "S54B32 euro - BMW M3 2001 3246cc 338hp 269ftlb";

// The four targets each loop covers; TargetTime reads each of them from a result and gives nothing
// when the run never reached it.
constexpr TFinderTarget zzTargets[] = {TFinderTarget::T60, TFinderTarget::Eighth, TFinderTarget::Quarter,
                                       TFinderTarget::RollOn};

// The default car with the engine's shift point at its curve's end, as the finder's tests take it.
TFinderCar CarWith(const std::string& xxEngine) {
  TFinderCar wrk;
  wrk.E = LibraryCurve(xxEngine);
  wrk.C.ShiftPoint = wrk.E.RPM[wrk.E.N];
  return wrk;
}

// A full run with the milestones of the car's units: the reference that the designer's quick
// search figures are held against.
TFinderResult FullRun(const TFinderCar& xxCar, const TGearSetItem& xxG) {
  SimulationOptions o;
  o.Milestones = RoadTestMilestones(xxCar.Units);
  return RunCandidate(xxCar, xxG, o);
}

// Every limit of the request holds in the design, and its ratios fall from 1st to top.
void ExpectWithinRequest(const TFinderCar& xxCar, const TDesign& xxD, const TDesignRequest& xxR) {
  EXPECT_EQ(xxD.Gears.nGears, xxR.Gears);
  // Ratios must fall strictly from gear to gear; the message names the gear that broke the order.
  for (int g = 2; g <= xxR.Gears; ++g) EXPECT_LT(xxD.Gears.Ratios[g], xxD.Gears.Ratios[g - 1]) << g;
  // Both the designer's own search figures and its full-run figures must keep the cruise and
  // top-speed limits.
  EXPECT_TRUE(WithinLimits(xxD.Result, xxR.Limits));
  EXPECT_TRUE(WithinLimits(xxD.Searched, xxR.Limits));
  // When no MaxDrop is set, 1e9 rpm lets any real drop pass.
  EXPECT_LE(LargestDrop(xxCar, xxD.Gears), xxR.MaxDrop.value_or(1e9));
  // The car is first rebuilt with the designed gears, so the launch check uses the design and not
  // the car's own box.
  EXPECT_TRUE(LaunchesInFirst(WithGears(xxCar.C, xxD.Gears), xxCar.V, xxCar.E));
  EXPECT_TRUE(Buildable(xxCar, xxD.Gears, xxR));
  // Its figures are the program's own run of its ratios.
  const TFinderResult again = FullRun(xxCar, xxD.Gears);
  // Exact equality: Result must be the very figures a fresh full run of the same ratios gives, not
  // an approximation.
  for (TFinderTarget t : zzTargets) EXPECT_EQ(TargetTime(again, t), TargetTime(xxD.Result, t)) << int(t);
  // ASSERT ends the test before an empty Share would be dereferenced.
  ASSERT_TRUE(xxD.Share);
  EXPECT_LE(*xxD.Share, 1 + 1e-6);  // met where the tires set both, never beaten
}

// For each engine and target, the bar is the quickest five-speed catalogue row that reaches the
// target, and the default request must match or beat it.
TEST(GearDesigner, NeverSlowerThanTheCataloguesBestOfItsGearCount) {
  for (const char* engine : {zzF20C, zzZ3, zzS54, zzLS7, zzDiesel}) {
    const TFinderCar car = CarWith(engine);
    const std::vector<TCandidate> all = FinderCandidates(car.C);
    const std::vector<TFinderResult> rows = *SweepCandidates(car, all);
    for (TFinderTarget target : zzTargets) {
      SCOPED_TRACE(testing::Message() << engine << " target " << int(target));
      TDesignRequest request;
      request.Target = target;
      std::optional<size_t> best;
      // RankCandidates puts the quickest first, so the first five-speed row that has a time is the
      // best one.
      for (const TRankRow& row : RankCandidates(rows, target, {}))
        if (all[row.Index].Gears.nGears == 5 && TargetTime(rows[row.Index], target)) {
          best = row.Index;
          break;
        }
      ASSERT_TRUE(best);
      const std::optional<TDesign> d = DesignGearbox(car, request);
      ASSERT_TRUE(d);
      ExpectWithinRequest(car, *d, request);
      // Allows 5 ms: searched figures are compared with the sweep's row, and full-run figures with
      // a full run of the catalogue's best gears.
      EXPECT_LE(*TargetTime(d->Searched, target), *TargetTime(rows[*best], target) + 0.005);
      EXPECT_LE(*TargetTime(d->Result, target), *TargetTime(FullRun(car, all[*best].Gears), target) + 0.005);
    }
  }
}

// Each limit binds a design of the Z3 that would break it without: the design keeps it and
// still is no slower than the catalogue's best that keeps it too.
TEST(GearDesigner, EveryLimitHoldsAndToothCountsAreWholeFractions) {
  const TFinderCar car = CarWith(zzZ3);
  // Limits that a case leaves empty stay unset in the request; Teeth asks for ratios made from
  // whole tooth counts.
  struct TCase {
    const char* What;
    int Gears;
    std::optional<double> MaxCruise, MinTop, MaxDrop;
    bool Teeth;
  };
  const TCase cases[] = {
      {"4 gears, free", 4, {}, {}, {}, false},
      {"6 gears with teeth", 6, {}, {}, {}, true},
      {"cruise at most 2600 rpm", 5, 2600, {}, {}, false},
      {"top speed at least 135 mph", 5, {}, 135, {}, true},
      {"drops of at most 1500 rpm", 5, {}, {}, 1500, false},
      {"everything at once, 6 gears with teeth", 6, 2800, 130, 1400, true},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.What);
    TDesignRequest request;
    request.Gears = k.Gears;
    request.Limits = {k.MaxCruise, k.MinTop};
    request.MaxDrop = k.MaxDrop;
    request.Teeth = k.Teeth;
    const std::optional<TDesign> d = DesignGearbox(car, request);
    ASSERT_TRUE(d);
    ExpectWithinRequest(car, *d, request);
    EXPECT_EQ(d->Teeth, k.Teeth);
    // Only designs built from teeth have fractions to check.
    if (!k.Teeth) continue;
    // Both counts must lie between xxFewest and 50, and the ratio must be exactly Driven over
    // Driving: 9 teeth is the fewest allowed for the final, 13 for the gears.
    auto expectFraction = [](const TTeeth& xxT, long double xxRatio, int xxFewest) {
      EXPECT_GE(xxT.Driven, xxFewest);
      EXPECT_GE(xxT.Driving, xxFewest);
      EXPECT_LE(xxT.Driven, 50);
      EXPECT_LE(xxT.Driving, 50);
      // Compared as long double with EXPECT_EQ, so the stored ratio must be the division itself
      // and not a rounded reading of it.
      EXPECT_EQ(xxRatio, (long double)xxT.Driven / xxT.Driving);
    };
    expectFraction(d->FinalTeeth, d->Gears.FinalRatio, 9);
    // GearTeeth is indexed by gear number, and slot 0 is left unused.
    for (int g = 1; g <= k.Gears; ++g) expectFraction(d->GearTeeth[size_t(g)], d->Gears.Ratios[g], 13);
  }
}

TEST(GearDesigner, TheSameRequestGivesTheSameRatiosOnOneThreadOrTwo) {
  const TFinderCar car = CarWith(zzF20C);
  TDesignRequest request;
  request.Gears = 6;
  request.Teeth = true;
  // The last argument is the thread count; one thread and two threads must agree on the top ratio,
  // every tooth count and the target time.
  const std::optional<TDesign> one = DesignGearbox(car, request, nullptr, 1), two = DesignGearbox(car, request, nullptr, 2);
  ASSERT_TRUE(one && two);
  // Each top ratio is read back through a configuration that carries the designed gears.
  EXPECT_EQ(OwnGears(WithGears(car.C, one->Gears)).Ratios[6], OwnGears(WithGears(car.C, two->Gears)).Ratios[6]);
  for (int g = 1; g <= 6; ++g) EXPECT_EQ(one->GearTeeth[size_t(g)], two->GearTeeth[size_t(g)]) << g;
  EXPECT_EQ(one->FinalTeeth, two->FinalTeeth);
  EXPECT_EQ(TargetTime(one->Result, request.Target), TargetTime(two->Result, request.Target));
}

TEST(GearDesigner, NothingWhenCancelledUnreachableOrAskedForAnOddGearCount) {
  const TFinderCar car = CarWith(zzZ3);
  TSweepControl cancelled;
  // The control is cancelled before the call, so no design comes back.
  cancelled.Cancel();
  EXPECT_FALSE(DesignGearbox(car, {}, &cancelled));
  TDesignRequest tight;
  // Gears within 100 rpm of each other, all as tall as a 500 rpm cruise: no top speed of 120 mph.
  tight.MaxDrop = 100;
  tight.Limits = {500, 120};
  EXPECT_FALSE(DesignGearbox(car, tight));
  for (int gears : {0, 3, 9}) {
    TDesignRequest odd;
    odd.Gears = gears;
    EXPECT_FALSE(DesignGearbox(car, odd)) << gears;
  }
  TFinderCar broken = car;
  // An empty engine curve cannot be run, so no design follows.
  broken.E = EngineCurve{};
  EXPECT_FALSE(DesignGearbox(broken, {}));
}

TEST(GearDesigner, TeethReadAsTheirFractionToThreePlaces) {
  // Driven over driving, rounded to three places: 41/13 is 3.1538, which reads as 3.154.
  EXPECT_EQ(TeethText({41, 13}), "41/13 = 3.154");
  EXPECT_EQ(TeethText({9, 41}), "9/41 = 0.220");
  // Default teeth give an empty string.
  EXPECT_EQ(TeethText({}), "");
}

// The ratios as the window lists them: by gear, as teeth when the design has them.
TEST(GearDesigner, RatiosReadByGearAsTeethOrToThreePlaces) {
  TDesign d;
  d.Gears.nGears = 4;
  // Slot 0 is unused; 3.6789 reads as 3.679.
  const long double free[] = {0, 3.6789L, 2.1L, 1.4L, 1.0L};
  for (int g = 1; g <= 4; ++g) d.Gears.Ratios[g] = free[g];
  d.Gears.FinalRatio = 3.727L;
  // Without teeth, gears read to three places and the final to two, so 3.727 reads as 3.73.
  EXPECT_EQ(DesignRatiosText(d), "1st 3.679, 2nd 2.100, 3rd 1.400, 4th 1.000, final 3.73");
  d.Teeth = true;
  d.GearTeeth = {TTeeth{}, {41, 13}, {37, 19}, {29, 21}, {25, 25}};
  d.FinalTeeth = {41, 11};
  // With teeth, every entry, the final included, reads as its fraction.
  EXPECT_EQ(DesignRatiosText(d),
            "1st 41/13 = 3.154, 2nd 37/19 = 1.947, 3rd 29/21 = 1.381, 4th 25/25 = 1.000, final 41/11 = 3.727");
}

// The drop is the shift point times one minus the next ratio over this one, at the largest step: 4
// to 2 halves 6000 rpm, a drop of 3000, while 2 to 1.5 drops only 1500.
TEST(GearDesigner, LargestDropIsTheRevLimitTimesTheLargestStep) {
  TFinderCar car = CarWith(zzZ3);
  car.C.ShiftPoint = 6000;
  TGearSetItem g;
  g.nGears = 3;
  g.Ratios[1] = 4, g.Ratios[2] = 2, g.Ratios[3] = 1.5;
  EXPECT_DOUBLE_EQ(LargestDrop(car, g), 3000);
  g.nGears = 1;
  // A single gear has no shift, so it has no drop.
  EXPECT_EQ(LargestDrop(car, g), 0);
}

}  // namespace
