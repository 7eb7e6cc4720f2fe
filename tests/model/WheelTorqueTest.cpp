// The rear wheel torque sweep: a reference engine run through the gears of a configuration.
#include "model/WheelTorque.h"
#include "tests/model/WheelTorqueSweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// C1 is configuration one's defaults and E the curve set by Engine1; each sweep writes its points
// to curve and its extents to e.
class WheelTorqueCurve : public ::testing::Test {
 protected:
  // Gives the configuration a reference engine of these points.
  void Engine1(const std::vector<std::pair<int, double>>& xxPts) { E = CurveOf(xxPts); }
  // Splits the sweep at its (-1, -1) markers, giving one vector per gear.
  static std::vector<std::vector<std::pair<double, double>>> Gears(const TWheelCurve& xxC) { return SweepGears(xxC); }
  Configuration C1 = DefaultConfiguration(1);
  EngineCurve E;
  TWheelCurve curve;
  TExtents e;
};

}  // namespace

// Both shift points give 91 first-gear points. The sweep steps 50 rpm from 2000 and adds the shift
// point itself when no step falls on it: 6475 ends 6400, 6450, 6475, and 6500 ends 6400, 6450,
// 6500.
TEST_F(WheelTorqueCurve, TheSweepEndsExactlyAtTheShiftPoint) {
  Engine1({{2000, 200}, {7000, 300}});
  struct Case {
    int shift;
    std::vector<int> tail;
    size_t count;
  } cases[] = {{6475, {6400, 6450, 6475}, 91}, {6500, {6400, 6450, 6500}, 91}};
  for (const Case& c : cases) {
    C1.ShiftPoint = c.shift;
    SweepCurve(C1, E, false, curve, e);
    auto first = Gears(curve)[0];
    ASSERT_EQ(first.size(), c.count) << c.shift;
    EXPECT_EQ(first[0].first, double(RoadSpeed(C1, C1.Ratios[1], 2000)));
    for (size_t i = 0; i < 3; ++i)
      EXPECT_EQ(first[first.size() - 3 + i].first, double(RoadSpeed(C1, C1.Ratios[1], c.tail[i]))) << c.shift;
    // Torque interpolated between the two points, times the overall ratio.
    double tq = 200 + 100 * (c.shift - 2000) / 5000.0;
    // At 6500 the torque is 200 + 100 × 4500 / 5000 = 290, multiplied by the final drive and first
    // gear's ratio.
    EXPECT_DOUBLE_EQ(first.back().second, tq * double(C1.FinalRatio * C1.Ratios[1]));
  }
}

TEST_F(WheelTorqueCurve, GearChangesAtTheEndsOfTheEngineData) {
  // Shift point above the last data rpm: each gear ends at 5000, the next starts at the
  // shift-point speed, leaving a gap.
  Engine1({{1000, 150}, {3000, 200}, {5000, 180}});
  C1.ShiftPoint = 6500;
  SweepCurve(C1, E, false, curve, e);
  auto g = Gears(curve);
  // The sweep still splits into one group per gear.
  ASSERT_EQ(g.size(), 5u);
  EXPECT_EQ(g[0].back().first, double(RoadSpeed(C1, C1.Ratios[1], 5000)));
  // Second gear starts at the engine speed that the first-gear speed at 6500 gives in second. That
  // speed lies above where first gear ended at 5000, so there is a gap.
  int start2 = EngineSpeed(C1, C1.Ratios[2], RoadSpeed(C1, C1.Ratios[1], 6500));
  EXPECT_EQ(g[1].front().first, double(RoadSpeed(C1, C1.Ratios[2], start2)));
  EXPECT_GT(g[1].front().first, g[0].back().first) << "a gap in speed";

  // Next gear starting below the first data rpm: it starts at the first data rpm.
  Engine1({{4000, 150}, {7000, 200}});
  SweepCurve(C1, E, false, curve, e);
  g = Gears(curve);
  // The drop after the shift lands below 4000, the first data rpm, so second gear starts at 4000
  // instead.
  ASSERT_LT(EngineSpeed(C1, C1.Ratios[2], RoadSpeed(C1, C1.Ratios[1], 6500)), 4000);
  EXPECT_EQ(g[1].front().first, double(RoadSpeed(C1, C1.Ratios[2], 4000)));
}

TEST_F(WheelTorqueCurve, AHigherNextRatioGivesNoPointsAndTheGearAfterStartsFromIt) {
  Engine1({{1000, 150}, {8000, 200}});
  // A third ratio of 3.0 is taller than second's, so at the shift speed third gear has no engine
  // speed below the shift point and gets no points.
  C1.Ratios[3] = 3.0L;
  SweepCurve(C1, E, false, curve, e);
  auto g = Gears(curve);
  ASSERT_EQ(g.size(), 5u) << "the marker of the empty gear is still there";
  EXPECT_TRUE(g[2].empty());
  // Fourth gear starts from the speed at which third, at 3.0, would have reached the shift point.
  int start4 = EngineSpeed(C1, C1.Ratios[4], RoadSpeed(C1, 3.0L, 6500));
  EXPECT_EQ(g[3].front().first, double(RoadSpeed(C1, C1.Ratios[4], start4)));
}

TEST_F(WheelTorqueCurve, MarkersStayOutOfTheExtents) {
  Engine1({{1000, 150}, {8000, 200}});
  SweepCurve(C1, E, false, curve, e);
  // The extents must match the largest speed and the smallest torque among real points, so the -1
  // markers never count; minMPH stays 0.
  double maxMph = -1, minRwt = 1e9;
  for (const auto& gear : Gears(curve))
    for (auto [mph, rwt] : gear) maxMph = std::max(maxMph, mph), minRwt = std::min(minRwt, rwt);
  EXPECT_EQ(e.maxMPH, maxMph);
  EXPECT_EQ(e.minRWT, minRwt);
  EXPECT_GT(e.minRWT, 0);
  EXPECT_EQ(e.minMPH, 0);
}

TEST_F(WheelTorqueCurve, TheSearchFromThePreviousCellFindsTheSameCells) {
  Engine1({{1514, 233.7}, {2010, 244.1}, {2494, 262.7}, {3004, 262.1}, {3601, 282.6}, {3797, 295.0},
           {3995, 299.5}, {4498, 304.1}, {5007, 297.8}, {5506, 282.1}, {5704, 274.4}, {5904, 262.0}, {6110, 250.6}});
  const EngineCurve& in = E;
  int prev = 1;
  for (double rpm = 1514; rpm <= 6110; rpm += 7) {
    // A search started from the cell found for the previous, lower rpm must land on the same cell
    // as a search from 0, for rpm rising by 7 across the whole data range.
    int fromPrev = BracketingCell(in, rpm, prev);
    EXPECT_EQ(fromPrev, BracketingCell(in, rpm, 0)) << rpm;
    prev = fromPrev;
  }
  TWheelCurve other;
  TExtents e2;
  // The sweep is run with its third argument true and false, and both must give identical torques.
  SweepCurve(C1, in, true, other, e2);
  SweepCurve(C1, in, false, curve, e);
  ASSERT_EQ(other.npts, curve.npts);
  for (int k = 1; k <= curve.npts; ++k) EXPECT_EQ(other.rwt[k], curve.rwt[k]);
}

TEST_F(WheelTorqueCurve, UnusableEngineDataAndTheCapacity) {
  Engine1({{3000, 200}});
  // Usable refuses a single point and engine speeds that do not rise.
  EXPECT_FALSE(Usable(E)) << "one point";
  Engine1({{3000, 200}, {3000, 210}, {5000, 220}});
  EXPECT_FALSE(Usable(E)) << "engine speeds that do not rise";
  Engine1({{3000, 200}, {5000, 220}});
  EXPECT_TRUE(Usable(E));
  // Far outside the editing limits: more positions than the arrays hold.
  Engine1({{100, 100}, {30000, 100}});
  C1.ShiftPoint = 30000;
  SweepCurve(C1, E, false, curve, e);
  EXPECT_EQ(curve.npts, maxCurvePts);
}
