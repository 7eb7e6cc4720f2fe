// The rear wheel torque graph painted from the model's data.
#include "model/WheelTorque.h"
#include "tests/model/WheelTorqueSweep.h"

#include <algorithm>

#include "GraphTestHelpers.h"
#include "support/RecordingCanvas.h"

using namespace vcl;

namespace {

class WheelTorque : public ::testing::Test {
 protected:
  // Gives the configuration a reference engine of these points.
  void Engine1(const std::vector<std::pair<int, double>>& xxPts) { g.Engine1 = CurveOf(xxPts); }
  // Splits a swept curve into one list of points per gear.
  static std::vector<std::vector<std::pair<double, double>>> Gears(const TWheelCurve& xxC) { return SweepGears(xxC); }
  GraphScene g{GraphModeWheelTorqueEngine};
  TWheelCurve curve;
  // curve and e are filled by SweepCurve in the tests that need the model's own points.
  TExtents e;
};

}  // namespace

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
    g.S.C1.Active = c.active1;
    g.S.C2.Active = c.active2;
    Engine1({{2000, 200}, {6000, c.torque2}});
    // N is cut after the two points are built, so 0 or 1 leaves configuration 1 without a usable
    // curve.
    g.Engine1.N = c.points1;
    // Equal torques make a flat curve, and gears 1 to 5 at 1.0 give the case the note calls
    // nothing to draw.
    if (c.torque2 == 200) std::fill(g.S.C1.Ratios.begin() + 1, g.S.C1.Ratios.begin() + 6, 1.0L);
    TRecordingCanvas rec = g.Paint();
    EXPECT_EQ(rec.Texts(), [&] {
      std::vector<std::string> wrk = {"Rear Wheel Torque as a Function of Velocity"};
      wrk.insert(wrk.end(), c.notes.begin(), c.notes.end());
      return wrk;
    }());
    // With only notes there is no frame and no trace, so not a single line is recorded.
    EXPECT_TRUE(rec.Of(Op::Line).empty()) << "no frame, no trace";
    const Comparison data = g.Data();
    // The notes the painter draws are the ones WheelTorqueNotes gives for the same data.
    EXPECT_EQ(WheelTorqueNotes(data), c.notes);
    // Centred, one under the other.
    const std::vector<Call> texts = rec.Of(Op::Text);
    for (size_t k = 1; k < texts.size(); ++k) {
      // X2 holds the text's width, so X1 + X2/2 is its centre, which must be within a pixel of the
      // 976-pixel canvas's middle; the title is skipped.
      EXPECT_NEAR(texts[k].X1 + texts[k].X2 / 2.0, 976 / 2.0, 1.0) << texts[k].Text;
      if (k > 1) {
        EXPECT_GT(texts[k].Y1, texts[k - 1].Y1);
      }
    }
  }
  // Gear 1 at 3.5 with a rising curve gives something to draw, so no note remains.
  g.S.C1.Ratios[1] = 3.5;
  g.S.C1.Active = true;
  g.S.C2.Active = false;
  Engine1({{2000, 200}, {6000, 250}});
  EXPECT_TRUE(WheelTorqueNotes(g.Data()).empty()) << "a curve to draw";
}

TEST_F(WheelTorque, TracesLiftThePenAtGearChangesAndTheSpeedAxisStartsAtZero) {
  Engine1({{2000, 200}, {4000, 260}, {6000, 250}, {7000, 220}});
  TRecordingCanvas rec = g.Paint();
  SweepCurve(g.S.C1, g.Engine1, false, curve, e);
  auto gears = Gears(curve);
  size_t points = 0;
  for (const auto& g : gears) points += g.size();
  // Each gear's polyline starts with a move, so a gear of p points draws p − 1 lines: 3 gears of
  // 10 points draw 27.
  EXPECT_EQ(LinesIn(rec, clRed).size(), points - gears.size()) << "each gear starts with a MoveTo";
  EXPECT_NE(rec.FindText("Rear Wheel Torque as a Function of Velocity"), nullptr);
  EXPECT_NE(rec.FindText("Torque at Rear Wheels (ft-lbs)"), nullptr);
  const Call* zero = nullptr;
  for (const Call& t : rec.Of(Op::Text))
    if (t.Text == "0" && t.Y1 == g.Frame.pxlDB + 7) zero = &t;
  ASSERT_NE(zero, nullptr) << "a label 0 at 0 mph";
  // The title comes before the traces.
  size_t titleAt = 0, firstTrace = rec.Calls.size();
  for (size_t i = 0; i < rec.Calls.size(); ++i) {
    if (rec.Calls[i].Text == "Rear Wheel Torque as a Function of Velocity") titleAt = i;
    // The title's index is the last call carrying its text, and the trace's the first red line.
    if (rec.Calls[i].Kind == Op::Line && rec.Calls[i].Color == clRed) firstTrace = std::min(firstTrace, i);
  }
  EXPECT_LT(titleAt, firstTrace);
}

TEST_F(WheelTorque, OnlyConfigurationTwoSetsTheAxes) {
  g.S.C1.Active = false;
  g.S.C2.Active = true;
  g.Engine2.N = 2;
  // Engine 2 gets two points, 200 ft-lb at 2000 rpm rising to 250 at 6000, enough for a curve.
  g.Engine2.RPM[1] = 2000, g.Engine2.RPM[2] = 6000;
  g.Engine2.Torque[1] = 200, g.Engine2.Torque[2] = 250;
  TRecordingCanvas rec = g.Paint();
  EXPECT_TRUE(LinesIn(rec, clRed).empty());
  // Configuration 2 draws in maroon; no red line shows configuration 1 drew nothing while
  // inactive.
  EXPECT_FALSE(LinesIn(rec, clMaroon).empty());
}
