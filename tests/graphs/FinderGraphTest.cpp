// The gearing finder's picture on the recording canvas: a dot per candidate that reaches the
// target, greyed outside the limits, the front as a line, the marks, and a click finding a dot.
#include <gtest/gtest.h>

#include <algorithm>

#include "graphs/FinderGraph.h"
#include "support/RecordingCanvas.h"

using namespace vcl;

namespace {

TFinderResult Made(double xxQuarter, double xxRPM, double xxTop = 150) {
  TFinderResult wrk;
  wrk.Ran = true;
  wrk.Quarter = TTimeAndSpeed{xxQuarter, 95};
  wrk.CruiseRPM = xxRPM;
  wrk.TopSpeed = xxTop;
  return wrk;
}

size_t CountEllipses(const TRecordingCanvas& c, TColor xxColor) {
  const auto e = c.Of(TRecordingCanvas::Op::Ellipse);
  return size_t(std::count_if(e.begin(), e.end(), [&](const auto& x) { return x.BrushColor == xxColor; }));
}

const std::vector<TFinderResult> zzResults = {Made(14.0, 3000), Made(13.5, 3500, 120), Made(14.2, 2500),
                                              Made(14.0, 2800), Made(14.5, 2600),      TFinderResult{}};

}  // namespace

TEST(FinderGraph, EachCandidateADotGreyedOutsideTheLimitsWithTheFrontAndTheMarks) {
  const TFinderLimits limits{std::nullopt, 130};  // candidate 1 is too slow at the top
  const std::vector<TRankRow> ranked = RankCandidates(zzResults, TFinderTarget::Quarter, limits);
  TRecordingCanvas c(800, 500);
  const std::vector<TFinderDot> dots =
      PaintFinderGraph(c, TFinderPicture{zzResults, ranked, Made(14.3, 2900), TFinderTarget::Quarter, size_t(3)},
                       DefaultGraphStyle());
  ASSERT_EQ(dots.size(), 5u) << "the car that cannot run has no dot";
  // Four within the limits in navy and one greyed, then the best's larger dot and the key's.
  EXPECT_EQ(CountEllipses(c, clNavy), 4u + 1u);
  EXPECT_EQ(CountEllipses(c, clSilver), 1u + 1u);
  EXPECT_EQ(CountEllipses(c, clGreen), 1u + 1u);
  // Time runs up, so quicker is lower; more rpm is further right.
  auto dotOf = [&](size_t i) { return *std::find_if(dots.begin(), dots.end(), [&](auto& d) { return d.Index == i; }); };
  EXPECT_GT(dotOf(1).Y, dotOf(0).Y);
  EXPECT_GT(dotOf(0).X, dotOf(3).X);
  EXPECT_EQ(dotOf(0).Y, dotOf(3).Y);
  // The front runs through 2, 3 and 1, from the lowest rpm up.
  std::vector<TRecordingCanvas::Call> red;
  for (const auto& l : c.Of(TRecordingCanvas::Op::Line))
    if (l.Color == clRed) red.push_back(l);
  ASSERT_GE(red.size(), 2u);
  EXPECT_EQ(red[0].X1, dotOf(2).X);
  EXPECT_EQ(red[0].Y1, dotOf(2).Y);
  EXPECT_EQ(red[0].X2, dotOf(3).X);
  EXPECT_EQ(red[1].X2, dotOf(1).X);
  EXPECT_EQ(red[1].Y2, dotOf(1).Y);
  EXPECT_NE(c.FindText("Gearing Finder: 1/4 mile against Cruise RPM"), nullptr);
  EXPECT_NE(c.FindText("configuration now"), nullptr);
  EXPECT_NE(c.FindText("best within the limits"), nullptr);
  for (const TFinderDot& d : dots) EXPECT_EQ(FinderDotAt(dots, d.X + 2, d.Y - 1), d.Index);
  EXPECT_FALSE(FinderDotAt(dots, -100, -100));
}

TEST(FinderGraph, WithoutACandidateThatReachesTheTargetItSaysWhy) {
  const std::vector<TFinderResult> none = {TFinderResult{}, TFinderResult{}};
  const std::vector<TRankRow> ranked = RankCandidates(none, TFinderTarget::T60, {});
  TRecordingCanvas c(600, 400);
  GraphStyle style = DefaultGraphStyle();
  style.Units = TUnits::Metric;
  EXPECT_TRUE(PaintFinderGraph(c, TFinderPicture{none, ranked, std::nullopt, TFinderTarget::T60, std::nullopt}, style)
                  .empty());
  EXPECT_NE(c.FindText("No candidate reaches 0\xE2\x80\x93" "100 km/h (or the car cannot run with these values)"),
            nullptr);
  EXPECT_TRUE(c.Of(TRecordingCanvas::Op::Ellipse).empty());
}

namespace {

// Two gears and an ideal of constant force up to 20 mph then falling: the first gear lies under it.
TTractiveForces MadeForces() {
  TTractiveForces wrk;
  wrk.GripLimit = 8000;
  for (int v = 1; v <= 100; ++v) wrk.Ideal.push_back({double(v), std::min(8000.0, 160000.0 / v)});
  TGearForce first, second;
  for (int v = 0; v <= 50; v += 5) first.Curve.push_back({double(v), 5000});
  for (int v = 20; v <= 100; v += 5) second.Curve.push_back({double(v), 2500});
  first.From = 0, first.To = 50, first.Lost = 0.25;
  second.From = 50, second.To = 100, second.Lost = 0.125;
  wrk.Gears = {first, second};
  return wrk;
}

}  // namespace

TEST(FinderGraph, DesignPictureShadesEachGearUnderTheIdealAndWritesWhatItLoses) {
  TRecordingCanvas c(800, 500);
  const TTractiveForces forces = MadeForces();
  PaintDesignGraph(c, TDesignPicture{forces, forces, "5 gears: 14.71 s, 94.7 % of the ideal"}, DefaultGraphStyle());
  EXPECT_NE(c.FindText("1: 25.0 %"), nullptr);
  EXPECT_NE(c.FindText("2: 12.5 %"), nullptr);
  EXPECT_NE(c.FindText("5 gears: 14.71 s, 94.7 % of the ideal"), nullptr);
  EXPECT_NE(c.FindText("configuration as it is"), nullptr);
  // A shading column wherever a gear drives below the ideal, each from the ideal down to the gear.
  size_t shaded = 0;
  int left = 1 << 30, right = -1;
  for (const auto& l : c.Of(TRecordingCanvas::Op::Line))
    if (l.Color == TColor(0x00C8E4FF)) {
      ++shaded;
      EXPECT_EQ(l.X1, l.X2);
      EXPECT_LT(l.Y1, l.Y2) << "the ideal above the gear";
      left = std::min(left, l.X1), right = std::max(right, l.X1);
    }
  EXPECT_GT(shaded, 100u);
  EXPECT_LT(left + 50, right);
  TRecordingCanvas alone(800, 500);
  PaintDesignGraph(alone, TDesignPicture{forces, std::nullopt, ""}, DefaultGraphStyle());
  EXPECT_EQ(alone.FindText("configuration as it is"), nullptr);
}
