// The painters in metric: every shown speed, torque and title in km/h and N·m, the ticks round in
// the shown unit, and imperial drawn exactly as before.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engines/KorvaltRawData.h"
#include "graphs/Graphs.h"
#include "model/Settings.h"
#include "model/SpeedReadout.h"
#include "model/TorqueStats.h"
#include "GraphTestHelpers.h"

using namespace vcl;

namespace {

// A 976 × 624 recording canvas and the plot's right and bottom edges, which PlotEdges finds after
// the paint.
struct Painted {
  TRecordingCanvas Rec{976, 624};
  int pxlDR = 0, pxlDB = 0;
  bool Has(const std::string& s) const { return HasTextContaining(Rec, s); }
  // The major tick labels under the X axis, or right of the Y axis, as numbers, in drawing order.
  std::vector<long> XLabels() const { return Labels(true); }
  std::vector<long> YLabels() const { return Labels(false); }

 private:
  std::vector<long> Labels(bool xxX) const {
    std::vector<long> wrk;
    for (const Call& t : Rec.Of(Op::Text)) {
      // X-axis labels stand 7 px below the plot and Y-axis labels 7 px right of it.
      if (xxX ? t.Y1 != pxlDB + 7 : t.X1 != pxlDR + 7) continue;
      // Texts with anything but digits and minus signs, such as titles, are skipped so std::stol
      // only sees numbers.
      if (t.Text.empty() || t.Text.find_first_not_of("-0123456789") != std::string::npos) continue;
      wrk.push_back(std::stol(t.Text));
    }
    return wrk;
  }
};

EngineCurve Engine(const char* xxName) { return ReadEngineCurve(LibraryEngineLines(xxName)); }

Painted Paint(int xxMode, TUnits xxUnits, bool xxBoth = true) {
  // The two library curves are read once and kept for every later call.
  static const EngineCurve b10 = Engine("B10 Alpina 1997 auto 4222cc 335hp 347ftlb.dynodata");
  static const EngineCurve z3 = Engine("M52B28 - BMW Z3 1998 2793cc 190hp 207ftlb.dynodata");
  Configuration c1 = DefaultConfiguration(1), c2 = DefaultConfiguration(2);
  c2.Active = xxBoth;
  // Configuration 2 gets a 3.64 final so its curves differ from configuration 1's when it is
  // active.
  c2.FinalRatio = 3.64L;
  const Vehicle v;
  GraphStyle style = DefaultGraphStyle();
  style.Units = xxUnits;
  Painted p;
  std::vector<TRect> cells;
  // The 5000 here matches the read-out title "Speeds at 5000 RPM" checked below; the cells the
  // call fills are not used.
  PaintGraph(p.Rec, xxMode, {c1, c2, 7000, 5000, z3, b10, v, v, DefaultRollout}, style, cells);
  std::tie(p.pxlDR, p.pxlDB) = PlotEdges(p.Rec);
  return p;
}

// Labels a whole multiple of one 1-2-5 step apart, as a round axis has them.
void ExpectRound(const std::vector<long>& xxLabels, const std::string& xxWhat) {
  // The step comes from the first two labels; with labels 0, 20, 40 it is 20, which is in the
  // 1-2-5 set.
  ASSERT_GE(xxLabels.size(), 3u) << xxWhat;
  const long step = xxLabels[1] - xxLabels[0];
  std::set<long> steps;
  // The set runs from 1 to 500000: 1, 2 and 5 times each power of ten up to 100000.
  for (long m = 1; m <= 100000; m *= 10)
    for (long k : {1, 2, 5}) steps.insert(k * m);
  EXPECT_TRUE(steps.count(step)) << xxWhat << ": step " << step;
  for (size_t k = 0; k < xxLabels.size(); ++k) {
    EXPECT_EQ(xxLabels[k] % step, 0) << xxWhat << ": " << xxLabels[k];
    if (k) { EXPECT_EQ(xxLabels[k] - xxLabels[k - 1], step) << xxWhat; }
  }
}

const int kModes[] = {GraphModeSpeedRPMgears, GraphModeTorqueMult, GraphModeWheelTorqueEngine, GraphModeAcceleration};

}  // namespace

TEST(MetricGraphs, EveryTitleAndLabelNamesTheMetricUnitAndNoneTheImperial) {
  for (int mode : kModes) {
    SCOPED_TRACE(mode);
    const Painted m = Paint(mode, TUnits::Metric), i = Paint(mode, TUnits::Imperial);
    EXPECT_TRUE(m.Has("km/h"));
    // " ft " with its spaces matches the imperial rollout text "Times after a 1 ft rollout"; ft-lb
    // is checked on its own.
    for (const char* imperial : {"mph", "MPH", "ft-lb", " ft "}) EXPECT_FALSE(m.Has(imperial)) << imperial;
    EXPECT_TRUE(i.Has("mph") || i.Has("MPH"));
    EXPECT_FALSE(i.Has("km/h"));
  }
  const Painted speed = Paint(GraphModeSpeedRPMgears, TUnits::Metric);
  EXPECT_NE(speed.Rec.FindText("Road  Speed  (km/h)"), nullptr);
  EXPECT_NE(speed.Rec.FindText("Velocity (km/h) as Function of Engine RPM and Gearing"), nullptr);
  EXPECT_NE(speed.Rec.FindText("E n g i n e   S p e e d    (rpm)"), nullptr) << "rpm in both";
  EXPECT_NE(speed.Rec.FindText("Speeds at 5000 RPM in km/h"), nullptr);
  const Painted torque = Paint(GraphModeTorqueMult, TUnits::Metric);
  EXPECT_NE(torque.Rec.FindText("S p e e d  (km/h)"), nullptr);
  EXPECT_TRUE(torque.Has("Avg Cr TMF across KM/H range:"));
  EXPECT_TRUE(torque.Has("Pct of common KM/H range Ref gtr TMF:"));
  const Painted wheel = Paint(GraphModeWheelTorqueEngine, TUnits::Metric);
  EXPECT_NE(wheel.Rec.FindText("S p e e d  (km/h)"), nullptr);
  EXPECT_NE(wheel.Rec.FindText("Torque at Rear Wheels (N\xC2\xB7m)"), nullptr);
  const Painted accel = Paint(GraphModeAcceleration, TUnits::Metric);
  EXPECT_NE(accel.Rec.FindText("Road  Speed  (km/h)"), nullptr);
  // The metric road tests' milestones; the rollout in m.
  for (const char* label : {"0\xE2\x80\x93" "50 km/h", "0\xE2\x80\x93" "100 km/h", "0\xE2\x80\x93" "160 km/h",
                            "80\xE2\x80\x93" "120 km/h in top gear", "Times after a 0.30 m rollout"})
    EXPECT_NE(accel.Rec.FindText(label), nullptr) << label;
  EXPECT_TRUE(accel.Has("reaches 100 km/h")) << "the leader line";
}

TEST(MetricGraphs, TheReadOutShowsKilometresPerHour) {
  const Painted m = Paint(GraphModeSpeedRPMgears, TUnits::Metric, false);
  const Painted i = Paint(GraphModeSpeedRPMgears, TUnits::Imperial, false);
  // 27.8 mph × 1.609344 ≈ 44.74, shown to one decimal as 44.7.
  EXPECT_NE(m.Rec.FindText("44.7"), nullptr) << "first gear at 5000 rpm";
  EXPECT_NE(i.Rec.FindText("27.8"), nullptr);
  const Configuration c = DefaultConfiguration(1);
  for (int g = 1; g <= c.nGears; ++g) {
    const long double mph = RoadSpeed(c, c.Ratios[g], 5000);
    // Every gear's speed at 5000 rpm, converted and formatted to one decimal, must appear in the
    // metric read-out.
    EXPECT_NE(m.Rec.FindText(FloatToStrF(mph * 1.609344L, 1)), nullptr) << g;
  }
}

TEST(MetricGraphs, TicksAreRoundInTheShownUnit) {
  for (int mode : {GraphModeTorqueMult, GraphModeWheelTorqueEngine}) {
    SCOPED_TRACE(mode);
    const Painted m = Paint(mode, TUnits::Metric), i = Paint(mode, TUnits::Imperial);
    ExpectRound(m.XLabels(), "metric speed");
    ExpectRound(i.XLabels(), "imperial speed");
    // km/h, not mph relabelled: the axis reaches about 1.6 times as far.
    const double ratio = double(m.XLabels().back()) / i.XLabels().back();
    EXPECT_GT(ratio, 1.3);
    EXPECT_LT(ratio, 2.0);
  }
  for (int mode : {GraphModeSpeedRPMgears, GraphModeAcceleration}) {
    SCOPED_TRACE(mode);
    ExpectRound(Paint(mode, TUnits::Metric).YLabels(), "metric speed");
  }
  ExpectRound(Paint(GraphModeWheelTorqueEngine, TUnits::Metric).YLabels(), "N·m");
}

TEST(MetricGraphs, ATickLabelSitsWhereItsMetricValueIsDrawn) {
  // 1st gear's line in the speed graph: at 7000 rpm (x of the line's end) its speed in km/h maps
  // to the y the line ends at, on the axis the labels describe.
  const Painted m = Paint(GraphModeSpeedRPMgears, TUnits::Metric, false);
  std::vector<std::pair<long, int>> ticks;  // value, label centre (a text call keeps its cell's size)
  for (const Call& t : m.Rec.Of(Op::Text))
    if (t.X1 == m.pxlDR + 7 && t.Text.find_first_not_of("0123456789") == std::string::npos)
      ticks.push_back({std::stol(t.Text), t.Y1 + t.Y2 / 2});
  ASSERT_GE(ticks.size(), 3u);
  // The top label may be held inside the plot: the lowest and the last but one.
  const auto [v0, y0] = ticks.front();
  const auto [v1, y1] = ticks[ticks.size() - 2];
  const Configuration c = DefaultConfiguration(1);
  const long double kmh = RoadSpeed(c, c.Ratios[1], 7000) * 1.609344L;
  // Linear interpolation between two labels: with 0 at y 600 and 100 at y 100, a speed of 50 km/h
  // maps to y 350.
  const double yAt = y0 + double(kmh - v0) * (y1 - y0) / (v1 - v0);
  std::vector<Call> red;
  for (const Call& l : m.Rec.Of(Op::Line))
    if (l.Color == clRed && l.X2 - l.X1 > m.pxlDR / 2) red.push_back(l);
  ASSERT_FALSE(red.empty());
  EXPECT_NEAR(red[0].Y2, yAt, 2.0);
}

TEST(MetricGraphs, ImperialIsTheDefaultAndKeepsItsTexts) {
  // A default style draws imperial, so painters that never set Units keep their imperial texts.
  EXPECT_EQ(DefaultGraphStyle().Units, TUnits::Imperial);
  const Painted a = Paint(GraphModeAcceleration, TUnits::Imperial);
  for (const char* label : {"0\xE2\x80\x93" "30 mph", "0\xE2\x80\x93" "60 mph", "0\xE2\x80\x93" "100 mph",
                            "50\xE2\x80\x93" "70 mph in top gear", "Times after a 1 ft rollout", "Road  Speed  (mph)"})
    EXPECT_NE(a.Rec.FindText(label), nullptr) << label;
  EXPECT_TRUE(a.Has("reaches 60 mph"));
  EXPECT_TRUE(a.Has(" mph"));
  const Painted s = Paint(GraphModeSpeedRPMgears, TUnits::Imperial);
  EXPECT_NE(s.Rec.FindText("Speeds at 5000 RPM"), nullptr);
  EXPECT_NE(s.Rec.FindText("Velocity (MPH) as Function of Engine RPM and Gearing"), nullptr);
  const Painted w = Paint(GraphModeWheelTorqueEngine, TUnits::Imperial);
  EXPECT_NE(w.Rec.FindText("Torque at Rear Wheels (ft-lbs)"), nullptr);
  EXPECT_NE(w.Rec.FindText("S p e e d  (mph)"), nullptr);
  EXPECT_TRUE(Paint(GraphModeTorqueMult, TUnits::Imperial).Has("Avg Cr TMF across MPH range:"));
}
