// The dyno data graph painted on the recording canvas. At the window's first size, 632 x 444,
// and the recording canvas's Tahoma cell heights (18, 13, 16) the frame is: top 56, right edge
// 631, vertical axis line 631 - 15 x 6 = 541, bottom edge 443, horizontal axis line 403.
#include <gtest/gtest.h>

#include <algorithm>

#include "Fixture.h"
#include "dyno/KorvaltDynoGrf.h"
#include "canvas/Pictures.h"
#include "support/PictureInspection.h"
#include "files/SysUtils.h"
#include "support/RecordingCanvas.h"

using namespace vcl;
using Op = TRecordingCanvas::Op;
using Call = TRecordingCanvas::Call;

namespace {

// Frame coordinates at the window's first size, as worked out in the comment at the top of the
// file.
constexpr int T = 56, R = 631, DR = 541, B = 443, DB = 403;

struct TPt {
  int RPM;
  long double HP, Torque;
};

// The graph's mapping of a value onto an axis from lo to hi over the given pixels.
int Map(long double v, long double xxLo, long double xxHi, int xxPixels) {
  // Divides the value's offset from lo by the units per pixel and rounds. For example, X(1000,
  // 700, 7300) is 300 / (6600 / 541), which is about 24.6 and gives 25.
  return int(Round((v - xxLo) / ((xxHi - xxLo) / xxPixels)));
}
int X(long double v, long double xxLo, long double xxHi) { return Map(v, xxLo, xxHi, DR); }
// The vertical axis runs downward from hi at T to lo at DB, over 347 pixels. For example, Y(60,
// 45, 375) is 56 + round(315 / (330 / 347)), which is 56 + 331 = 387.
int Y(long double v, long double xxLo, long double xxHi) { return T + int(Round((xxHi - v) / ((xxHi - xxLo) / (DB - T)))); }

class DataGraphTest : public ::testing::Test {
 protected:
  // FormCreate sets up the paint box and its size before any test reads or paints it.
  void SetUp() override { g.FormCreate(); }
  // The graph's arrays are used from index 1 to nDataPts, so index 0 is never written here.
  void SetPoints(const std::vector<TPt>& xxPoints) {
    g.nDataPts = int(xxPoints.size());
    for (int i = 1; i <= g.nDataPts; ++i) {
      g.RPMdatapts[i] = xxPoints[i - 1].RPM;
      g.HPdatapts[i] = xxPoints[i - 1].HP;
      g.TorqueDataPts[i] = xxPoints[i - 1].Torque;
    }
  }
  TRecordingCanvas Paint() {
    // The recording canvas has the paint box's size, so clipping and coordinates match the window.
    TRecordingCanvas rec(g.GraphPB->Width(), g.GraphPB->Height());
    g.GraphPB->PaintTo(rec);
    return rec;
  }
  // Line calls of one colour, in the order they were drawn.
  static std::vector<Call> Lines(const TRecordingCanvas& xxRec, TColor xxColor) {
    std::vector<Call> wrk;
    for (const Call& c : xxRec.Of(Op::Line))
      if (c.Color == xxColor) wrk.push_back(c);
    return wrk;
  }
  // The curve's points: the start of its first segment and the end of every segment.
  static std::vector<std::pair<int, int>> Curve(const TRecordingCanvas& xxRec, TColor xxColor) {
    std::vector<std::pair<int, int>> wrk;
    for (const Call& c : Lines(xxRec, xxColor)) {
      if (wrk.empty()) wrk.push_back({c.X1, c.Y1});
      wrk.push_back({c.X2, c.Y2});
    }
    return wrk;
  }
  // xxX chooses which coordinate must equal xxPos: X1 when true, Y1 when false.
  static std::vector<std::string> TextsAt(const TRecordingCanvas& xxRec, bool xxX, int xxPos) {
    std::vector<std::string> wrk;
    for (const Call& c : xxRec.Of(Op::Text))
      if ((xxX ? c.X1 : c.Y1) == xxPos) wrk.push_back(c.Text);
    return wrk;
  }
  // Speed labels sit 7 pixels below the horizontal axis line; vertical labels sit 7 pixels right
  // of the vertical axis line.
  static std::vector<std::string> SpeedLabels(const TRecordingCanvas& xxRec) { return TextsAt(xxRec, false, DB + 7); }
  static std::vector<std::string> VerticalLabels(const TRecordingCanvas& xxRec) {
    return TextsAt(xxRec, true, DR + 7);
  }
  TDataGraphForm g;
};

}  // namespace

TEST_F(DataGraphTest, TheWindowAndItsPaintBox) {
  EXPECT_EQ(g.Caption(), "Dyno Data Graph");
  EXPECT_EQ(g.GraphPB->Width(), 632);
  EXPECT_EQ(g.GraphPB->Height(), 444);
  EXPECT_EQ(g.GraphPB->Color(), clWindow);
  EXPECT_EQ(g.nDataPts, 0);
}

TEST_F(DataGraphTest, NoPointsPaintOnlyTheBackground) {
  // Both a zero and a negative count must skip everything except the background fill.
  for (int n : {0, -3}) {
    g.nDataPts = n;
    TRecordingCanvas rec = Paint();
    ASSERT_EQ(rec.Calls.size(), 1u);
    EXPECT_EQ(rec.Calls[0].Kind, Op::Fill);
    EXPECT_EQ(rec.Calls[0].Color, clWindow);
    // The fill spans the whole paint box width of 632.
    EXPECT_EQ(rec.Calls[0].X2, 632);
  }
}

TEST_F(DataGraphTest, FrameBelowTheTitlesAndTheTitlesInPlace) {
  SetPoints({{1000, 60, 200}, {7000, 300, 250}});
  g.GraphTitleText = "B10";
  TRecordingCanvas rec = Paint();
  const std::vector<Call> navy = Lines(rec, clNavy);
  ASSERT_GE(navy.size(), 6u);
  // Expected draw order: top, right, bottom and left edges, then the horizontal axis from x 1 to
  // DR, then the vertical axis from DB up to T + 1.
  const int zzFrame[6][4] = {{0, T, R, T}, {R, T, R, B}, {R, B, 0, B}, {0, B, 0, T}, {1, DB, DR, DB}, {DR, DB, DR, T + 1}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(navy[i].X1, zzFrame[i][0]) << i;
    EXPECT_EQ(navy[i].Y1, zzFrame[i][1]) << i;
    EXPECT_EQ(navy[i].X2, zzFrame[i][2]) << i;
    EXPECT_EQ(navy[i].Y2, zzFrame[i][3]) << i;
  }
  struct TTextPlace {
    const char* Text;
    int X, Y, Height, Orientation;
    TColor Color;
  };
  // Each X is the centre minus half of the character count times a fixed width. For example, the
  // title has 58 characters at 8 pixels: 316 - 232 = 84.
  const TTextPlace zzTexts[] = {
      {"Engine Horsepower and Torque as a Function of Engine Speed", 316 - 58 * 8 / 2, 6, -15, 0, clBlack},
      {"B10", 316 - 3 * 6 / 2, 30, -12, 0, clBlue},
      {"Engine Speed   -  RPM", 270 - 21 * 7 / 2, B - 16 - 2, -13, 0, clWindowText},
      {"Horsepower and Torque (ft-lbs)", R - 2, (T + DB) / 2 - 30 * 7 / 2, -13, 2700, clWindowText},
  };
  for (const TTextPlace& t : zzTexts) {
    const Call* c = rec.FindText(t.Text);
    ASSERT_NE(c, nullptr) << t.Text;
    EXPECT_EQ(c->X1, t.X) << t.Text;
    EXPECT_EQ(c->Y1, t.Y) << t.Text;
    EXPECT_EQ(c->Font.Height, t.Height) << t.Text;
    EXPECT_EQ(c->Font.Orientation, t.Orientation) << t.Text;
    EXPECT_EQ(c->Color, t.Color) << t.Text;
  }
}

TEST_F(DataGraphTest, TheSpeedAxisIsTheFirstToLastRangeWidenedByAFifthOfATenthNeverBelowZero) {
  struct TSpeedCase {
    std::vector<int> RPM;
    long double MinAxis, MaxAxis;
    std::vector<std::string> Labels;
  };
  const std::vector<std::string> thousands = {"1000", "2000", "3000", "4000", "5000", "6000", "7000"};
  // 1000 to 7000 spans 6000 and is widened by 300 at each end. In the second case, 100 - 345 would
  // be negative, so the minimum is 0 and the maximum is 7000 + 345.
  const TSpeedCase zzCases[] = {
      {{1000, 4000, 7000}, 700, 7300, thousands},
      {{100, 4000, 7000}, 0, 7345, thousands},
      {{1000, 8000, 7000}, 700, 7300, thousands},  // out of order: first and last still rule
  };
  for (const TSpeedCase& c : zzCases) {
    std::vector<TPt> lclPoints;
    for (int r : c.RPM) lclPoints.push_back({r, 100, 200});
    SetPoints(lclPoints);
    TRecordingCanvas rec = Paint();
    std::vector<std::pair<int, int>> red = Curve(rec, clRed);
    ASSERT_EQ(red.size(), c.RPM.size());
    // X is checked for each point in its given order, including 8000, which lies beyond the axis
    // maximum.
    for (size_t i = 0; i < red.size(); ++i) EXPECT_EQ(red[i].first, X(c.RPM[i], c.MinAxis, c.MaxAxis)) << i;
    EXPECT_EQ(SpeedLabels(rec), c.Labels);
  }
}

TEST_F(DataGraphTest, MinorSpeedTicksStartAtOrBelowTheAxisMinimum) {
  SetPoints({{1000, 100, 200}, {7000, 100, 200}});
  TRecordingCanvas rec = Paint();
  std::vector<int> minors;
  for (const Call& c : Lines(rec, clNavy))
    if (c.Y1 == DB + 1 && c.Y2 == DB + 3) minors.push_back(c.X1);
  ASSERT_FALSE(minors.empty());
  // X(600, 700, 7300) is -100 * 541 / 6600, which rounds to -8, left of the plot.
  EXPECT_EQ(minors.front(), X(600, 700, 7300)) << "the multiple of 200 below 700";
  EXPECT_LT(minors.front(), 0);
}

TEST_F(DataGraphTest, HorsepowerAndTorqueShareTheVerticalAxis) {
  SetPoints({{1000, 60, 200}, {4000, 200, 360}, {7000, 300, 250}});
  TRecordingCanvas rec = Paint();
  // Horsepower 60 and torque 360 set the range; 300 is widened by 5%, that is 15, at each end.
  const long double lo = 45, hi = 375;  // 60 to 360 widened by 15 at each end
  const std::vector<std::pair<int, int>> red = Curve(rec, clRed), blue = Curve(rec, clBlue);
  ASSERT_EQ(red.size(), 3u);
  ASSERT_EQ(blue.size(), 3u);
  const long double hp[] = {60, 200, 300}, torque[] = {200, 360, 250};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(red[i].second, Y(hp[i], lo, hi)) << i;
    EXPECT_EQ(blue[i].second, Y(torque[i], lo, hi)) << i;
    // Both curves use the same x for a given point.
    EXPECT_EQ(blue[i].first, red[i].first);
  }
  EXPECT_EQ(VerticalLabels(rec), (std::vector<std::string>{"100", "200", "300"}));
  for (const Call& c : rec.Of(Op::Text))
    if (c.X1 == DR + 7) { EXPECT_EQ(c.Font.Height, -13) << "vertical labels in the axis title font"; }
  for (const Call& c : rec.Of(Op::Text))
    if (c.Y1 == DB + 7) { EXPECT_EQ(c.Font.Height, -11) << "speed labels in the paint box font"; }
}

TEST_F(DataGraphTest, TheCurveNamesAppearOnceEachBesideTheFirstPoint) {
  SetPoints({{1000, 60, 200}, {4000, 200, 360}, {7000, 300, 250}});
  TRecordingCanvas rec = Paint();
  const std::vector<std::string> texts = rec.Texts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Horsepower"), 1);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Torque"), 1);
  const Call* hp = rec.FindText("Horsepower");
  const Call* torque = rec.FindText("Torque");
  ASSERT_TRUE(hp && torque);
  // The names sit 6 pixels right of the first point, each at its own curve's height.
  EXPECT_EQ(hp->X1, X(1000, 700, 7300) + 6);
  EXPECT_EQ(hp->Y1, Y(60, 45, 375));
  EXPECT_EQ(torque->X1, X(1000, 700, 7300) + 6);
  EXPECT_EQ(torque->Y1, Y(200, 45, 375));
  EXPECT_EQ(hp->Font.Height, -11);
  EXPECT_EQ(torque->Font.Height, -11);
}

TEST_F(DataGraphTest, ALongNameIsCentredAndNotCut) {
  SetPoints({{1000, 60, 200}, {7000, 300, 250}});
  g.GraphTitleText = std::string(150, 'n');
  TRecordingCanvas rec = Paint();
  const Call* name = rec.FindText(g.GraphTitleText);
  ASSERT_NE(name, nullptr);
  // 150 characters at 6 pixels: 316 - 450 = -134. The start is not clamped to 0.
  EXPECT_EQ(name->X1, 316 - 150 * 6 / 2);
  EXPECT_LT(name->X1, 0);
}

// A range of zero length gets a fixed span around its value: every point lands inside the
// plot area (0 rpm on its left edge) and the ticks stay few and readable.
TEST_F(DataGraphTest, OneSpeedOrOneValueGivesAnAxisAroundIt) {
  struct TZeroCase {
    const char* What;
    std::vector<TPt> Points;
  };
  const TZeroCase zzCases[] = {
      {"one point", {{3000, 150, 200}}},
      {"first and last at one speed", {{3000, 150, 200}, {3200, 180, 210}, {3000, 160, 190}}},
      {"one point at 0 rpm", {{0, 1, 2}}},
      {"horsepower equal to torque", {{5252, 300, 300}}},
      {"every value equal", {{2000, 100, 100}, {2000, 100, 100}}},
  };
  for (const TZeroCase& c : zzCases) {
    SetPoints(c.Points);
    TRecordingCanvas rec = Paint();
    for (TColor color : {clRed, clBlue}) {
      std::vector<std::pair<int, int>> curve = Curve(rec, color);
      if (curve.empty()) {  // one point: no segment, only the name beside it
        const Call* name = rec.FindText(color == clRed ? "Horsepower" : "Torque");
        ASSERT_NE(name, nullptr) << c.What;
        // Rebuilds the single point from the name's position by taking back the 6-pixel offset.
        curve.push_back({name->X1 - 6, name->Y1});
      }
      for (const auto& [x, y] : curve) {
        EXPECT_GE(x, 0) << c.What;
        EXPECT_LT(x, DR) << c.What;
        EXPECT_GT(y, T) << c.What;
        EXPECT_LT(y, DB) << c.What;
      }
    }
    // Between 2 and 12 labels per axis means the fixed span neither collapses nor floods with
    // ticks.
    const size_t speedLabels = SpeedLabels(rec).size(), verticalLabels = VerticalLabels(rec).size();
    EXPECT_GE(speedLabels, 2u) << c.What;
    EXPECT_LE(speedLabels, 12u) << c.What;
    EXPECT_GE(verticalLabels, 2u) << c.What;
    EXPECT_LE(verticalLabels, 12u) << c.What;
  }
}

// Numbers the editor accepts but no engine has still paint at once, without ticks in the
// millions.
TEST_F(DataGraphTest, AbsurdValuesStillPaint) {
  const std::vector<TPt> zzCases[] = {
      {{1000, 1e300L, 200}, {7000, 300, 250}},
      {{1000, -1.1e4932L, 200}, {7000, 1.1e4932L, 250}},  // their difference overflows
      {{-2147483647 - 1, 60, 200}, {2147483647, 300, 250}},
  };
  for (const std::vector<TPt>& c : zzCases) {
    SetPoints(c);
    TRecordingCanvas rec = Paint();
    // A cap on recorded calls, so a huge range cannot yield a flood of ticks.
    EXPECT_LT(rec.Calls.size(), 3000u);
    EXPECT_NE(rec.FindText("Engine Horsepower and Torque as a Function of Engine Speed"), nullptr);
  }
}

// Engine speeds out of order and at the ends of the int range, on the canvases that set pixels:
// the paint finishes, and the long segments cross the picture as one row of torque blue.
TEST_F(DataGraphTest, HostileSpeedsPaintOnTheRealCanvasesAndFinish) {
  // Speeds out of order and at both ends of the int range, all with horsepower and torque 100.
  SetPoints({{2000, 100, 100}, {2147483647, 100, 100}, {-2147483647 - 1, 100, 100}, {2500, 100, 100}});
  // The largest count of torque-blue pixels found in any single row.
  auto longestBlueRow = [](auto&& xxPixel, int w, int h) {
    int wrk = 0;
    for (int y = 0; y < h; ++y) {
      int n = 0;
      for (int x = 0; x < w; ++x) n += xxPixel(x, y) == clBlue;
      wrk = std::max(wrk, n);
    }
    return wrk;
  };
  g.GraphPB->Invalidate();
  // Invalidate, then Update, to paint the box on its own pixels before they are read.
  g.GraphPB->Update();
  const int w = g.GraphPB->Width(), h = g.GraphPB->Height();
  EXPECT_GT(longestBlueRow([&](int x, int y) { return g.GraphPB->Pixel(x, y); }, w, h), w / 2) << "paint box";

  TempFolder folder;
  for (const char* name : {"graph.png", "graph.svg"}) {
    // Paints into each file format through the same PaintTo path as the recording canvas.
    SavePicture(folder.File(name), w, h, [&](TCanvas& c) { g.GraphPB->PaintTo(c); });
    const TPictureInfo p = InspectPicture(folder.File(name));
    EXPECT_TRUE(p.Valid) << name;
    // More non-white pixels than one row's width, so more than a blank picture.
    EXPECT_GT(p.NonWhite, w) << name;
  }
  TBitmap bmp(w, h);
  // Only needs to finish; the bitmap is not inspected.
  g.GraphPB->PaintTo(bmp.Canvas());
}
