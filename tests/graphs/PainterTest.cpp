// The painters on their own: model data in, drawing calls out, no window.
#include <gtest/gtest.h>

#include <cmath>

#include "engines/KorvaltRawData.h"
#include "graphs/Graphs.h"
#include "model/Settings.h"
#include "model/TorqueStats.h"
#include "GraphTestHelpers.h"

using namespace vcl;

namespace {

struct Painted {
  TRecordingCanvas Rec{976, 624};
  int pxlDR = 0, pxlDB = 0;
  const Call& Text(const std::string& s) const {
    const Call* t = Rec.FindText(s);
    if (!t) throw std::runtime_error("no text " + s);
    return *t;
  }
};

Painted Paint(int xxMode, const Configuration& xxC1, const Configuration& xxC2, const EngineCurve& xxE) {
  Painted p;
  std::vector<TRect> cells;
  const Vehicle v;
  PaintGraph(p.Rec, xxMode, {xxC1, xxC2, 7000, 5000, xxE, xxE, v, v, DefaultRollout}, DefaultGraphStyle(), cells);
  // A graph with nothing to plot draws no frame.
  if (LinesIn(p.Rec, clNavy).size() > 4) std::tie(p.pxlDR, p.pxlDB) = PlotEdges(p.Rec);
  return p;
}

EngineCurve FlatEngine() { return ReadEngineCurve({"1000 50 200", "7000 300 200"}); }

}  // namespace

TEST(Painters, TheTorqueGraphsKeepAFifthOfTheirMarginsForSpeedAndMoreForTorque) {
  const Configuration c1 = DefaultConfiguration(1), c2 = DefaultConfiguration(2);
  // Torque multiplication: 1st gear, the highest factor, sits 0.15 of the factor range above
  // the plot's top; 0 mph 0.05 of the speed range right of its left edge.
  Painted t = Paint(GraphModeTorqueMult, c1, c2, EngineCurve());
  const TTorqueAxes a = TorqueAxes(c1, c2, 7000);
  std::vector<Call> red;
  for (const Call& l : t.Rec.Of(Op::Line))
    if (l.Color == clRed) red.push_back(l);
  ASSERT_FALSE(red.empty());
  EXPECT_EQ(red[0].Y1, std::lround(0.15 / 1.3 * t.pxlDB));
  EXPECT_EQ(red[0].X1, std::lround(0.05 / 1.1 * t.pxlDR));
  EXPECT_EQ(red[0].X2, std::lround((0.05 * a.MaxMPH + RoadSpeed(c1, c1.Ratios[1], ShownShiftPoint(6500))) /
                                   (1.1 * a.MaxMPH) * t.pxlDR));

  // Rear wheel torque: the highest wheel torque (1st gear of a flat curve) the same way.
  Painted w = Paint(GraphModeWheelTorqueEngine, c1, c2, FlatEngine());
  std::vector<Call> curve;
  for (const Call& l : w.Rec.Of(Op::Line))
    if (l.Color == clRed) curve.push_back(l);
  ASSERT_FALSE(curve.empty());
  EXPECT_EQ(curve[0].Y1, std::lround(0.15 / 1.3 * w.pxlDB));
}

TEST(Painters, TitlesSitWhereTheDesignPutsThem) {
  const Configuration c1 = DefaultConfiguration(1), c2 = DefaultConfiguration(2);
  Painted w = Paint(GraphModeWheelTorqueEngine, c1, c2, FlatEngine());
  const Call& title = w.Text("Rear Wheel Torque as a Function of Velocity");
  EXPECT_EQ(title.Y1, 4);
  w.Rec.Font = DefaultGraphStyle().TorqueTitleFont;
  EXPECT_EQ(title.X1, w.pxlDR / 2 - w.Rec.TextWidth("Rear Wheel Torque as a Function of Velocity") / 2);
  // The X axis title: 7 px below the axis plus 20/16 of its text height.
  for (int mode : {GraphModeTorqueMult, GraphModeWheelTorqueEngine}) {
    Painted p = Paint(mode, c1, c2, FlatEngine());
    const Call& x = p.Text("S p e e d  (mph)");
    EXPECT_EQ(x.Y1, p.pxlDB + 7 + 13 * 20 / 16) << mode;
  }
  Painted s = Paint(GraphModeSpeedRPMgears, c1, c2, EngineCurve());
  EXPECT_EQ(s.Text("E n g i n e   S p e e d    (rpm)").Y1, s.pxlDB + 7 + 13 * 20 / 16);
}

// Every graph's title, where its design puts it: centred over the plot, centred in the box (the
// acceleration graph without a run) or at a fixed point.
TEST(Painters, EveryGraphTitleSitsAtItsPlace) {
  enum TCentred { cnNone, cnPlot, cnBox };
  const Configuration c1 = DefaultConfiguration(1), c2 = DefaultConfiguration(2);
  const EngineCurve z3 = ReadEngineCurve(LibraryEngineLines("M52B28 - BMW Z3 1998 2793cc 190hp 207ftlb.dynodata"));
  const GraphStyle style = DefaultGraphStyle();
  const struct {
    int Mode;
    bool Engine;
    const char* Title;
    TFont Font;
    TCentred Centred;
    int X, Y;  // X only where not centred
  } cases[] = {
      {GraphModeSpeedRPMgears, false, "Velocity (MPH) as Function of Engine RPM and Gearing", style.SpeedTitleFont, cnPlot, 0, 2},
      {GraphModeTorqueMult, false, "Torque Multiplication at Speed", style.TorqueTitleFont, cnNone, 6, 4},
      {GraphModeWheelTorqueEngine, true, "Rear Wheel Torque as a Function of Velocity", style.TorqueTitleFont, cnPlot, 0, 4},
      {GraphModeAcceleration, true, "Road Speed against Time from a Standing Start", style.TorqueTitleFont, cnPlot, 0, 4},
      {GraphModeAcceleration, false, "Road Speed against Time from a Standing Start", style.TorqueTitleFont, cnBox, 0, 4},
  };
  for (const auto& t : cases) {
    Painted p = Paint(t.Mode, c1, c2, t.Engine ? z3 : EngineCurve());
    const Call& title = p.Text(t.Title);
    p.Rec.Font = t.Font;
    const int w = p.Rec.TextWidth(t.Title);
    const int x = t.Centred == cnPlot ? p.pxlDR / 2 - w / 2 : t.Centred == cnBox ? 976 / 2 - w / 2 : t.X;
    EXPECT_EQ(title.X1, x) << t.Title << " " << t.Engine;
    EXPECT_EQ(title.Y1, t.Y) << t.Title << " " << t.Engine;
    EXPECT_EQ(title.Color, t.Font.Color) << t.Title;
  }
}

TEST(Painters, TheWindowAndTheRendererDrawWithTheSameStyle) {
  const GraphStyle s = DefaultGraphStyle();
  EXPECT_EQ(s.YAxisFont.Orientation, 2700);
  EXPECT_EQ(s.SpeedTitleFont, Tahoma(-15, clGreen, true));
  EXPECT_EQ(s.TMvaluesFont, Tahoma(-11, clOlive));
  EXPECT_EQ(s.Background, clWhite);
}

// What the tests on data stand for: started without a settings file, with both configurations and
// an engine each, the window paints every mode call for call as the same data paint on their own.
TEST_F(StartedProgram, TheWindowPaintsEveryModeAsItsDataDo) {
  m->C2ActiveCB->SetChecked(true);
  PickEngine(m->C1RefEngCB, kZ3);
  PickEngine(m->C2RefEngCB, kB10);
  GraphScene g;
  g.S.C2.Active = true;
  g.Engine1 = ReadEngineCurve(LibraryEngineLines(kZ3));
  g.Engine2 = ReadEngineCurve(LibraryEngineLines(kB10));
  const auto fields = [](const Call& c) {
    return std::tie(c.Kind, c.X1, c.Y1, c.X2, c.Y2, c.Text, c.Color, c.BrushColor, c.Font);
  };
  for (int mode = GraphModeSpeedRPMgears; mode <= GraphModeTimeGap; ++mode) {
    m->GraphMode = mode;
    g.S.GraphMode = mode;
    const TRecordingCanvas window = PaintGraph(m), data = g.Paint();
    ASSERT_EQ(window.Calls.size(), data.Calls.size()) << "mode " << mode;
    for (size_t i = 0; i < data.Calls.size(); ++i)
      EXPECT_TRUE(fields(window.Calls[i]) == fields(data.Calls[i])) << "mode " << mode << ", call " << i;
  }
}
