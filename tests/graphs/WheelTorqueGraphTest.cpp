#include "model/WheelTorque.h"

#include "GraphTestHelpers.h"
#include "support/RecordingCanvas.h"

using namespace vcl;

namespace {

class WheelTorque : public ProgramFixture {
 protected:
  TMainForm* m = nullptr;
  void SetUp() override {
    ProgramFixture::SetUp();
    m = Start();
    m->WheelTorquegivenBasisEngineinGears1Click();
  }
  // Gives configuration 1 a reference engine of these points.
  void Engine1(const std::vector<std::pair<int, double>>& xxPts) {
    m->C1engRawDataPtsN = int(xxPts.size());
    for (size_t i = 0; i < xxPts.size(); ++i) {
      m->C1engRawRPMvalues[i + 1] = xxPts[i].first;
      m->C1engRawTorqueValues[i + 1] = xxPts[i].second;
    }
  }
  // The points of each gear, split at the markers.
  static std::vector<std::vector<std::pair<double, double>>> Gears(const TWheelCurve& xxC) {
    std::vector<std::vector<std::pair<double, double>>> wrk(1);
    for (int k = 1; k <= xxC.npts; ++k) {
      if (xxC.rwt[k] == -1.0 && xxC.mph[k] == -1.0) wrk.emplace_back();
      else wrk.back().push_back({xxC.mph[k], xxC.rwt[k]});
    }
    return wrk;
  }
  TWheelCurve curve;
  TExtents e;
};

}  // namespace

TEST_F(WheelTorque, TheSweepEndsExactlyAtTheShiftPoint) {
  Engine1({{2000, 200}, {7000, 300}});
  struct Case {
    int shift;
    std::vector<int> tail;
    size_t count;
  } cases[] = {{6475, {6400, 6450, 6475}, 91}, {6500, {6400, 6450, 6500}, 91}};
  for (const Case& c : cases) {
    m->C1shiftPoint = c.shift;
    SweepCurve(m->C1, m->Engine1, false, curve, e);
    auto first = Gears(curve)[0];
    ASSERT_EQ(first.size(), c.count) << c.shift;
    EXPECT_EQ(first[0].first, double(m->ComputeC1V(m->C1gear1Ratio, 2000)));
    for (size_t i = 0; i < 3; ++i)
      EXPECT_EQ(first[first.size() - 3 + i].first, double(m->ComputeC1V(m->C1gear1Ratio, c.tail[i]))) << c.shift;
    // Torque interpolated between the two points, times the overall ratio.
    double tq = 200 + 100 * (c.shift - 2000) / 5000.0;
    EXPECT_DOUBLE_EQ(first.back().second, tq * double(m->C1finalRatio * m->C1gear1Ratio));
  }
}

TEST_F(WheelTorque, GearChangesAtTheEndsOfTheEngineData) {
  // Shift point above the last data rpm: each gear ends at 5000, the next starts at the
  // shift-point speed, leaving a gap.
  Engine1({{1000, 150}, {3000, 200}, {5000, 180}});
  m->C1shiftPoint = 6500;
  SweepCurve(m->C1, m->Engine1, false, curve, e);
  auto g = Gears(curve);
  ASSERT_EQ(g.size(), 5u);
  EXPECT_EQ(g[0].back().first, double(m->ComputeC1V(m->C1gear1Ratio, 5000)));
  int start2 = m->ComputeC1RPM(m->C1gear2Ratio, m->ComputeC1V(m->C1gear1Ratio, 6500));
  EXPECT_EQ(g[1].front().first, double(m->ComputeC1V(m->C1gear2Ratio, start2)));
  EXPECT_GT(g[1].front().first, g[0].back().first) << "a gap in speed";

  // Next gear starting below the first data rpm: it starts at the first data rpm.
  Engine1({{4000, 150}, {7000, 200}});
  SweepCurve(m->C1, m->Engine1, false, curve, e);
  g = Gears(curve);
  ASSERT_LT(m->ComputeC1RPM(m->C1gear2Ratio, m->ComputeC1V(m->C1gear1Ratio, 6500)), 4000);
  EXPECT_EQ(g[1].front().first, double(m->ComputeC1V(m->C1gear2Ratio, 4000)));
}

TEST_F(WheelTorque, AHigherNextRatioGivesNoPointsAndTheGearAfterStartsFromIt) {
  Engine1({{1000, 150}, {8000, 200}});
  m->C1gear3Ratio = 3.0L;
  SweepCurve(m->C1, m->Engine1, false, curve, e);
  auto g = Gears(curve);
  ASSERT_EQ(g.size(), 5u) << "the marker of the empty gear is still there";
  EXPECT_TRUE(g[2].empty());
  int start4 = m->ComputeC1RPM(m->C1gear4Ratio, m->ComputeC1V(3.0L, 6500));
  EXPECT_EQ(g[3].front().first, double(m->ComputeC1V(m->C1gear4Ratio, start4)));
}

TEST_F(WheelTorque, MarkersStayOutOfTheExtents) {
  Engine1({{1000, 150}, {8000, 200}});
  SweepCurve(m->C1, m->Engine1, false, curve, e);
  double maxMph = -1, minRwt = 1e9;
  for (const auto& gear : Gears(curve))
    for (auto [mph, rwt] : gear) maxMph = std::max(maxMph, mph), minRwt = std::min(minRwt, rwt);
  EXPECT_EQ(e.maxMPH, maxMph);
  EXPECT_EQ(e.minRWT, minRwt);
  EXPECT_GT(e.minRWT, 0);
  EXPECT_EQ(e.minMPH, 0);
}

TEST_F(WheelTorque, TheSearchFromThePreviousCellFindsTheSameCells) {
  Engine1({{1514, 233.7}, {2010, 244.1}, {2494, 262.7}, {3004, 262.1}, {3601, 282.6}, {3797, 295.0},
           {3995, 299.5}, {4498, 304.1}, {5007, 297.8}, {5506, 282.1}, {5704, 274.4}, {5904, 262.0}, {6110, 250.6}});
  const EngineCurve& in = m->Engine1;
  int prev = 1;
  for (double rpm = 1514; rpm <= 6110; rpm += 7) {
    int fromPrev = BracketingCell(in, rpm, prev);
    EXPECT_EQ(fromPrev, BracketingCell(in, rpm, 0)) << rpm;
    prev = fromPrev;
  }
  TWheelCurve other;
  TExtents e2;
  SweepCurve(m->C1, in, true, other, e2);
  SweepCurve(m->C1, in, false, curve, e);
  ASSERT_EQ(other.npts, curve.npts);
  for (int k = 1; k <= curve.npts; ++k) EXPECT_EQ(other.rwt[k], curve.rwt[k]);
}

TEST_F(WheelTorque, UnusableEngineDataAndTheCapacity) {
  Engine1({{3000, 200}});
  EXPECT_FALSE(Usable(m->Engine1)) << "one point";
  Engine1({{3000, 200}, {3000, 210}, {5000, 220}});
  EXPECT_FALSE(Usable(m->Engine1)) << "engine speeds that do not rise";
  Engine1({{3000, 200}, {5000, 220}});
  EXPECT_TRUE(Usable(m->Engine1));
  // Far outside the editing limits: more positions than the arrays hold.
  Engine1({{100, 100}, {30000, 100}});
  m->C1shiftPoint = 30000;
  SweepCurve(m->C1, m->Engine1, false, curve, e);
  EXPECT_EQ(curve.npts, maxCurvePts);
}

TEST_F(WheelTorque, WithoutACurveTheTitleAndNotesSayWhichConfigurationNeedsWhat) {
  const std::string needs1 = "Configuration #1 needs a reference engine (pick one in its Reference Engine list)";
  const std::string needs2 = "Configuration #2 needs a reference engine (pick one in its Reference Engine list)";
  const std::string flat1 = "Configuration #1 has no wheel torque to draw with these values";
  struct Case {
    std::string what;
    bool active1, active2;
    int points1;
    double torque2;  // the second point's torque; equal to the first's makes a flat curve
    std::vector<std::string> notes;
  };
  const std::vector<Case> cases = {
      {"no engine", true, false, 0, 250, {needs1}},
      {"one point", true, false, 1, 250, {needs1}},
      {"neither has one", true, true, 0, 250, {needs1, needs2}},
      {"none active", false, false, 2, 250, {"No configuration is active: tick Active in a configuration row"}},
      {"nothing to scale", true, false, 2, 200, {flat1}},
      {"flat and missing", true, true, 2, 200, {flat1, needs2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m->C1ActiveCB->SetChecked(c.active1);
    m->C2ActiveCB->SetChecked(c.active2);
    Engine1({{2000, 200}, {6000, c.torque2}});
    m->C1engRawDataPtsN = c.points1;
    if (c.torque2 == 200) m->C1gear1Ratio = m->C1gear2Ratio = m->C1gear3Ratio = m->C1gear4Ratio = m->C1gear5Ratio = 1;
    TRecordingCanvas rec = PaintGraph(m);
    EXPECT_EQ(rec.Texts(), [&] {
      std::vector<std::string> wrk = {"Rear Wheel Torque as a Function of Velocity"};
      wrk.insert(wrk.end(), c.notes.begin(), c.notes.end());
      return wrk;
    }());
    EXPECT_TRUE(rec.Of(Op::Line).empty()) << "no frame, no trace";
    const Comparison data = m->GraphData();
    EXPECT_EQ(WheelTorqueNotes(data), c.notes);
    // Centred, one under the other.
    const std::vector<Call> texts = rec.Of(Op::Text);
    for (size_t k = 1; k < texts.size(); ++k) {
      EXPECT_NEAR(texts[k].X1 + texts[k].X2 / 2.0, 976 / 2.0, 1.0) << texts[k].Text;
      if (k > 1) {
        EXPECT_GT(texts[k].Y1, texts[k - 1].Y1);
      }
    }
  }
  m->C1gear1Ratio = 3.5;
  m->C1ActiveCB->SetChecked(true);
  m->C2ActiveCB->SetChecked(false);
  Engine1({{2000, 200}, {6000, 250}});
  EXPECT_TRUE(WheelTorqueNotes(m->GraphData()).empty()) << "a curve to draw";
}

TEST_F(WheelTorque, TracesLiftThePenAtGearChangesAndTheSpeedAxisStartsAtZero) {
  Engine1({{2000, 200}, {4000, 260}, {6000, 250}, {7000, 220}});
  TRecordingCanvas rec = PaintGraph(m);
  SweepCurve(m->C1, m->Engine1, false, curve, e);
  auto gears = Gears(curve);
  size_t points = 0;
  for (const auto& g : gears) points += g.size();
  EXPECT_EQ(LinesIn(rec, clRed).size(), points - gears.size()) << "each gear starts with a MoveTo";
  EXPECT_NE(rec.FindText("Rear Wheel Torque as a Function of Velocity"), nullptr);
  EXPECT_NE(rec.FindText("Torque at Rear Wheels (ft-lbs)"), nullptr);
  const Call* zero = nullptr;
  for (const Call& t : rec.Of(Op::Text))
    if (t.Text == "0" && t.Y1 == m->pxlDB + 7) zero = &t;
  ASSERT_NE(zero, nullptr) << "a label 0 at 0 mph";
  // The title comes before the traces.
  size_t titleAt = 0, firstTrace = rec.Calls.size();
  for (size_t i = 0; i < rec.Calls.size(); ++i) {
    if (rec.Calls[i].Text == "Rear Wheel Torque as a Function of Velocity") titleAt = i;
    if (rec.Calls[i].Kind == Op::Line && rec.Calls[i].Color == clRed) firstTrace = std::min(firstTrace, i);
  }
  EXPECT_LT(titleAt, firstTrace);
}

TEST_F(WheelTorque, OnlyConfigurationTwoSetsTheAxes) {
  m->C1ActiveCB->SetChecked(false);
  m->C2ActiveCB->SetChecked(true);
  m->C2engRawDataPtsN = 2;
  m->C2engRawRPMvalues[1] = 2000, m->C2engRawRPMvalues[2] = 6000;
  m->C2engRawTorqueValues[1] = 200, m->C2engRawTorqueValues[2] = 250;
  TRecordingCanvas rec = PaintGraph(m);
  EXPECT_TRUE(LinesIn(rec, clRed).empty());
  EXPECT_FALSE(LinesIn(rec, clMaroon).empty());
}
