/*
 * Tests the plot frame by painting it onto a recording canvas and reading back the recorded line,
 * pixel and text calls. Each test builds a FrameOnRecording, which frames itself on construction,
 * so the frame's navy lines are always recorded first. The test then sets ranges and ticks,
 * directly or through the Choose calls, draws axes and compares the recorded coordinates with the
 * frame's edge fields and its x and y mappings.
 */
#include "graphs/GraphFrame.h"

#include <gtest/gtest.h>
#include "support/RecordingCanvas.h"

using namespace vcl;
using Op = TRecordingCanvas::Op;

namespace {

// A frame on a recording canvas with the window font; the axis label height is Tahoma's 13.
struct FrameOnRecording {
  // The defaults give the 976 by 624 graph box. Calling Frame here computes the edges before any
  // test reads them, and records the six frame lines that later counts are measured against.
  explicit FrameOnRecording(const TTickTable& xxTicks = SpeedTicks, int w = 976, int h = 624)
      : rec(w, h), f(rec, TFont(), TFont(), 13, xxTicks) {
    f.Frame();
  }
  // Filters the recorded text calls with a predicate that also sees the frame, so a label can be
  // recognised by where it sits relative to the computed edges.
  std::vector<TRecordingCanvas::Call> TextsWhere(bool (*xxPick)(const TRecordingCanvas::Call&, const TPlotFrame&)) {
    std::vector<TRecordingCanvas::Call> wrk;
    for (const auto& c : rec.Of(Op::Text))
      if (xxPick(c, f)) wrk.push_back(c);
    return wrk;
  }
  TRecordingCanvas rec;
  TPlotFrame f;
};

// Tick labels are found by position, 7 px below the X axis or 7 px right of the Y axis, which
// leaves titles out of the comparison.
bool XLabel(const TRecordingCanvas::Call& c, const TPlotFrame& f) { return c.Y1 == f.pxlDB + 7; }
bool YLabel(const TRecordingCanvas::Call& c, const TPlotFrame& f) { return c.X1 == f.pxlDR + 7; }

}  // namespace

TEST(PlotFrame, EdgesBorderAndAxes) {
  FrameOnRecording t;
  EXPECT_EQ(t.f.pxlR, 975);
  EXPECT_EQ(t.f.pxlB, 623);
  EXPECT_EQ(t.f.pxlDR, 975 - 6 - 10 * 6) << "\" 22  xxxxx\" is 10 characters of 6 px";
  // With 624 rows the bottom pixel is 623; 6 px of border and 35 px for the X labels and title
  // leave 582.
  EXPECT_EQ(t.f.pxlDB, 623 - 6 - 35);
  auto lines = t.rec.Of(Op::Line);
  // The last two frame lines are the axes: the X axis runs from x 1 along pxlDB, and the Y axis
  // ends at y 1 on pxlDR.
  ASSERT_EQ(lines.size(), 6u);
  for (const auto& l : lines) EXPECT_EQ(l.Color, clNavy);
  EXPECT_EQ(lines[4].X1, 1);
  EXPECT_EQ(lines[4].Y1, t.f.pxlDB);
  EXPECT_EQ(lines[5].X2, t.f.pxlDR);
  EXPECT_EQ(lines[5].Y2, 1);
}

TEST(PlotFrame, TickChoiceFromTheDataRange) {
  EXPECT_EQ(TPlotFrame::TickIndex(SpeedTicks, 1000, 7600, 100000), 1) << "more ticks wanted than any step gives";
  EXPECT_EQ(TPlotFrame::TickIndex(SpeedTicks, 1000, 7600, 0), 12);
  EXPECT_EQ(TPlotFrame::TickIndex(SpeedTicks, 1000, 7600, 1000), 3) << "5: 1520 - 200 boundaries";
  EXPECT_EQ(TPlotFrame::TickIndex(SpeedTicks, 1000, 7600, 7), 9) << "500: 15 - 2 = 13 boundaries";
  EXPECT_EQ(TPlotFrame::TickIndex(TorqueTicks, 3.15L, 3.15L, 3), 1) << "a zero-length range";
}

TEST(PlotFrame, RpmAxisFrom670To7930HasMajorTicksFrom1000To7500) {
  FrameOnRecording t;
  // The range is 6600 and 5% of it is 330, so the axis runs from 1000 - 330 = 670 to 7600 + 330 =
  // 7930.
  t.f.SetXRange(1000, 7600, 0.05L);
  EXPECT_EQ(t.f.X.minAxis, 670);
  EXPECT_EQ(t.f.X.maxAxis, 7930);
  t.f.ChooseXTicks();
  // 976 / 126 truncates to 7 wanted ticks.
  EXPECT_EQ(t.f.X.DesiredTicks, 976 / 126);
  EXPECT_EQ(t.f.X.mjrTick, 500);
  EXPECT_EQ(t.f.X.mnrTick, 100);
  t.f.DrawXAxis(TTickRule::AboveAxisMin, TTickRule::All, "rpm");
  std::vector<std::string> labels;
  for (const auto& c : t.TextsWhere(XLabel)) labels.push_back(c.Text);
  std::vector<std::string> expected;
  // Multiples of 500 up to 7930 whose value is above 670, which gives 1000 through 7500; 500 is
  // dropped.
  for (int v = 500; v <= 7930; v += 500)
    if (v > 670) expected.push_back(std::to_string(v));
  EXPECT_EQ(labels, expected);
  // The first minor tick is the multiple of 100 at or below 670: left of the plot area.
  auto lines = t.rec.Of(Op::Line);
  const auto minor = std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return l.Y2 == t.f.pxlDB + 3; });
  ASSERT_NE(minor, lines.end());
  // 600 is below the axis minimum of 670, so its pixel maps to a negative x.
  EXPECT_EQ(minor->X1, t.f.x(600));
  EXPECT_LT(minor->X1, 0);
}

TEST(PlotFrame, NoMajorTickAtTheAxisMinimumAndLabelsClampedAtTheEdges) {
  FrameOnRecording t(TorqueTicks);
  t.f.SetXRange(0, 100, 0);
  // The steps are set by hand, without ChooseXTicks, so the label set is exact.
  t.f.X.mjrTick = 50;
  t.f.X.mnrTick = 10;
  t.f.DrawXAxis(TTickRule::AboveAxisMin, TTickRule::AboveZero, "");
  std::vector<std::string> xs;
  for (const auto& c : t.TextsWhere(XLabel)) xs.push_back(c.Text);
  EXPECT_EQ(xs, (std::vector<std::string>{"50", "100"})) << "0 lies at the axis minimum";
  t.f.DrawXAxis(TTickRule::AtOrAboveZero, TTickRule::AboveZero, "");
  auto zero = std::find_if(t.rec.Calls.begin(), t.rec.Calls.end(),
                           [&](const auto& c) { return c.Kind == Op::Text && c.Text == "0"; });
  ASSERT_NE(zero, t.rec.Calls.end());
  // A label that would cross the left edge of the box is pinned 2 px inside it instead.
  EXPECT_EQ(zero->X1, t.f.pxlL + 2) << "centred at x 0 it would start left of the box";

  t.f.SetYRange(100, 200, 0);
  t.f.Y.mjrTick = 50;
  t.f.Y.mnrTick = 10;
  t.f.DrawYAxis(TFont(), "");
  std::vector<std::string> ys;
  int topLabelY = -1;
  for (const auto& c : t.TextsWhere(YLabel)) {
    ys.push_back(c.Text);
    if (c.Text == "200") topLabelY = c.Y1;
  }
  EXPECT_EQ(ys, (std::vector<std::string>{"150", "200"}));
  // The top label is pinned in the same way, 2 px below the top edge.
  EXPECT_EQ(topLabelY, t.f.pxlT + 2);
}

TEST(PlotFrame, GridDotsEveryEightPixels) {
  FrameOnRecording t;
  t.f.SetXRange(0, 100, 0);
  t.f.X.mjrTick = 100;
  t.f.X.mnrTick = 100;
  t.f.DrawXAxis(TTickRule::AboveAxisMin, TTickRule::All, "");
  std::vector<int> column;
  for (const auto& p : t.rec.Of(Op::Pixel)) {
    EXPECT_EQ(p.Color, clGray);
    if (p.X1 == t.f.x(100)) column.push_back(p.Y1);
  }
  std::vector<int> expected;
  // The grid column starts at y 3 and steps 8 px while it stays more than 3 px above the X axis.
  for (int y = 3; y < t.f.pxlDB - 3; y += 8) expected.push_back(y);
  EXPECT_EQ(column, expected);

  FrameOnRecording u;
  u.f.SetYRange(0, 100, 0);
  u.f.Y.mjrTick = 100;
  u.f.Y.mnrTick = 100;
  u.f.DrawYAxis(TFont(), "");
  std::vector<int> row;
  for (const auto& p : u.rec.Of(Op::Pixel)) row.push_back(p.X1);
  std::vector<int> expectedRow;
  // The grid row starts 3 px left of the Y axis and steps 8 px to the left while x is above 2.
  for (int x = u.f.pxlDR - 3; x > 2; x -= 8) expectedRow.push_back(x);
  EXPECT_EQ(row, expectedRow) << "one row, at 100; 0 is the axis minimum";
}

TEST(PlotFrame, FractionalStepsShowRoundedLabelsTiesToEven) {
  FrameOnRecording t(TorqueTicks);
  t.f.SetYRange(0, 3, 0);
  t.f.Y.mjrTick = 0.5L;
  t.f.Y.mnrTick = 0.1L;
  t.f.DrawYAxis(TFont(), "");
  std::vector<std::string> ys;
  for (const auto& c : t.TextsWhere(YLabel)) ys.push_back(c.Text);
  // The labels are the values 0.5 through 3; 0.5 rounds to 0, and both 1.5 and 2.5 round to 2.
  EXPECT_EQ(ys, (std::vector<std::string>{"0", "1", "2", "2", "2", "3"}));
}

TEST(PlotFrame, TheVerticalTitleIsTurnedAndCentredAtTheRightEdge) {
  FrameOnRecording t;
  t.f.SetYRange(0, 10, 0);
  TFont turned = CreateAngledFont(TFont(), 2700);
  EXPECT_EQ(turned.Orientation, 2700);
  EXPECT_EQ(CreateAngledFont(turned, 2700), turned) << "applying it again changes nothing";
  t.f.DrawYAxis(turned, "Road  Speed  (mph)");
  const auto* title = t.rec.FindText("Road  Speed  (mph)");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->Font.Orientation, 2700);
  EXPECT_EQ(title->X1, t.f.pxlR - 4);
  // The title is 18 characters of 6 px, so its start sits 54 px above the middle of the Y axis.
  EXPECT_EQ(title->Y1, (t.f.pxlT + t.f.pxlDB) / 2 - 18 * 6 / 2);
}

TEST(PlotFrame, AZeroLengthRangeGetsAnAxisAroundItsValue) {
  for (long double v : {0.0L, 3.15L, 250.0L}) {
    FrameOnRecording t;
    // Even with no spread, the 0.15 margin must yield an axis wide enough for a positive value per
    // pixel.
    t.f.SetYRange(v, v, 0.15L);
    EXPECT_LT(t.f.Y.minAxis, v);
    EXPECT_GT(t.f.Y.maxAxis, v);
    EXPECT_GT(t.f.Y.pxlVal, 0);
    int iy = t.f.y(v);
    EXPECT_GT(iy, t.f.pxlT);
    EXPECT_LT(iy, t.f.pxlDB);
  }
}

TEST(PlotFrame, AnAbsurdRangeDrawsNoTicksInsteadOfLoopingWithoutEnd) {
  FrameOnRecording t;
  // A 1e300 range with a 5% margin cannot produce usable ticks, so only the title is drawn.
  t.f.SetXRange(0, 1e300L, 0.05L);
  t.f.ChooseXTicks();
  t.f.DrawXAxis(TTickRule::AtOrAboveZero, TTickRule::AboveZero, "title");
  EXPECT_EQ(t.rec.Texts(), std::vector<std::string>{"title"});
}

TEST(PlotFrame, AFloorRaisesTheAxisMinimumAndRescales) {
  FrameOnRecording t;
  const int pixels = t.f.pxlDR - t.f.pxlL;
  t.f.SetXRange(100, 7000, 0.05L);
  t.f.FloorXAxis(0);
  EXPECT_EQ(t.f.X.minAxis, 0);
  // pxlVal is the value per pixel: once the minimum is floored at 0, the whole maxAxis spans the
  // plot width.
  EXPECT_EQ(t.f.X.pxlVal, t.f.X.maxAxis / pixels);
  EXPECT_EQ(t.f.x(0), 0);
  t.f.SetXRange(1000, 7000, 0.05L);
  t.f.FloorXAxis(0);
  // Here the margin is 300, so the axis minimum is 700, which already lies above the 0 floor.
  EXPECT_EQ(t.f.X.minAxis, 700) << "already above the floor";
}

// A step that would give more ticks than the axis has pixels draws none: absurd data cannot
// keep the painter in a loop for ever.
TEST(PlotFrame, AStepTooFineForTheAxisDrawsNoTicks) {
  FrameOnRecording t;
  // This count is taken after the constructor has drawn the frame, so any later tick line would
  // raise it.
  const size_t frameLines = t.rec.Of(Op::Line).size();
  t.f.SetXRange(0, 1e300L, 0);
  t.f.X.mjrTick = 5000;
  t.f.X.mnrTick = 1000;
  t.f.SetYRange(-1e9L, 1e9L, 0);
  t.f.Y.mjrTick = 5000;
  t.f.Y.mnrTick = 1000;
  t.f.DrawXTicks(TTickRule::All, TTickRule::All);
  t.f.DrawYTicks(TFont());
  EXPECT_EQ(t.rec.Of(Op::Line).size(), frameLines);
  EXPECT_TRUE(t.rec.Of(Op::Text).empty());
  EXPECT_EQ(TPlotFrame::TickIndex(SpeedTicks, -1e300L, 1e300L, 7), 12) << "a count beyond the integers";

  t.f.SetYRange(0, 100000, 0);  // 21 majors and 101 minors on 582 pixels: all drawn
  t.f.DrawYTicks(TFont());
  EXPECT_EQ(t.rec.Of(Op::Text).size(), 20u) << "0 lies at the axis minimum";
}

TEST(PlotFrame, TickLabelsInAGivenFontAndTheFrameForGivenEdges) {
  FrameOnRecording t;
  TFont big;
  big.Height = -13;
  t.f.SetYRange(0, 100, 0);
  t.f.ChooseYTicks(big);
  // With this font, 624 rows give 4 wanted ticks.
  EXPECT_EQ(t.f.Y.DesiredTicks, 624 / (8 * 16));
  t.f.Y.mjrTick = 50;
  t.f.DrawYTicks(big);
  const auto texts = t.rec.Of(Op::Text);
  ASSERT_EQ(texts.size(), 2u);
  for (const auto& c : texts) EXPECT_EQ(c.Font.Height, -13);

  TRecordingCanvas rec(100, 100);
  TPlotFrame f(rec, TFont(), TFont(), 13, SpeedTicks);
  // The edges are set by hand and DrawFrame is called without Frame, so the lines follow exactly
  // these values.
  f.pxlL = 0, f.pxlT = 10, f.pxlR = 99, f.pxlB = 99, f.pxlDR = 80, f.pxlDB = 90;
  f.DrawFrame();
  const auto lines = rec.Of(Op::Line);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0].Y1, 10);
  EXPECT_EQ(lines[4].Y1, 90);
  EXPECT_EQ(lines[5].X1, 80);
  // The Y axis ends one pixel below pxlT, which matches the y of 1 in the full-size frame.
  EXPECT_EQ(lines[5].Y2, 11);
}
