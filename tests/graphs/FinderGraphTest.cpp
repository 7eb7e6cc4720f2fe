// The gearing finder's picture on the recording canvas: a dot per candidate that reaches the
// target, greyed outside the limits, the front as a line, the marks, and a click finding a dot.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "graphs/FinderGraph.h"
#include "GraphTestHelpers.h"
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

// A designed gearbox's dot gets a blue diamond around it and a line in the key; a design that
// misses the target, or none, gets neither.
TEST(FinderGraph, ADesignedGearboxIsMarkedApart) {
  const std::vector<TRankRow> ranked = RankCandidates(zzResults, TFinderTarget::Quarter, {});
  const struct {
    std::optional<size_t> Designed;
    bool Marked;
  } zzCases[] = {{size_t(4), true}, {size_t(5), false}, {std::nullopt, false}};
  for (const auto& x : zzCases) {
    TRecordingCanvas c(800, 500);
    const std::vector<TFinderDot> dots = PaintFinderGraph(
        c, TFinderPicture{zzResults, ranked, std::nullopt, TFinderTarget::Quarter, std::nullopt, true, x.Designed},
        DefaultGraphStyle());
    std::vector<TRecordingCanvas::Call> blue;
    for (const auto& l : c.Of(TRecordingCanvas::Op::Line))
      if (l.Color == clBlue) blue.push_back(l);
    EXPECT_EQ(c.FindText("designed gearbox") != nullptr, x.Marked);
    if (!x.Marked) {
      EXPECT_TRUE(blue.empty());
      continue;
    }
    ASSERT_EQ(blue.size(), 16u) << "two diamonds of two outlines of four sides";
    const TFinderDot d = *std::find_if(dots.begin(), dots.end(), [&](const TFinderDot& y) { return y.Index == 4; });
    EXPECT_EQ(std::make_pair(blue[0].X1, blue[0].Y1), std::make_pair(d.X, d.Y - 6)) << "the diamond's top";
    EXPECT_EQ(std::make_pair(blue[0].X2, blue[0].Y2), std::make_pair(d.X + 6, d.Y));
  }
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

// The centre of each ellipse in xxColor, in drawing order.
std::vector<std::pair<int, int>> CentresOf(const TRecordingCanvas& c, TColor xxColor) {
  std::vector<std::pair<int, int>> wrk;
  for (const auto& e : c.Of(TRecordingCanvas::Op::Ellipse))
    if (e.BrushColor == xxColor) wrk.push_back({(e.X1 + e.X2 - 1) / 2, (e.Y1 + e.Y2 - 1) / 2});
  return wrk;
}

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

// The best mark sits on the quickest candidate within the limits, not on the quickest of all; a tie
// goes to the lower rpm; with nothing within the limits there is no best mark.
TEST(FinderGraph, TheBestMarkIsOnTheQuickestCandidateWithinTheLimits) {
  const struct {
    TFinderLimits Limits;
    std::optional<size_t> Best;
  } zzCases[] = {{{}, 1},                     // 13.5 s, the quickest of all
                 {{std::nullopt, 130}, 3},    // 1 is too slow at the top; 0 and 3 tie, 3 at less rpm
                 {{2700, std::nullopt}, 2},   // only 2 and 4 keep the rpm; 2 is quicker
                 {{1000, std::nullopt}, std::nullopt}};
  for (const auto& x : zzCases) {
    const std::vector<TRankRow> ranked = RankCandidates(zzResults, TFinderTarget::Quarter, x.Limits);
    TRecordingCanvas c(800, 500);
    const std::vector<TFinderDot> dots = PaintFinderGraph(
        c, TFinderPicture{zzResults, ranked, std::nullopt, TFinderTarget::Quarter, std::nullopt}, DefaultGraphStyle());
    const std::vector<std::pair<int, int>> green = CentresOf(c, clGreen);
    if (!x.Best) {
      EXPECT_TRUE(green.empty());
      EXPECT_EQ(c.FindText("best within the limits"), nullptr);
      continue;
    }
    ASSERT_EQ(green.size(), 2u) << "the mark, then the key's";
    const auto d = std::find_if(dots.begin(), dots.end(), [&](const TFinderDot& y) { return y.Index == *x.Best; });
    ASSERT_NE(d, dots.end());
    EXPECT_EQ(green[0], std::make_pair(d->X, d->Y)) << *x.Best;
  }
}

// In metric the picture names km/h, and a top-speed limit typed in km/h greys the candidates below
// it: 200 km/h is 124.3 mph, so the candidate of 120 mph is out and that of 125 mph in.
TEST(FinderGraph, InMetricTheTargetsAndTheCruiseSpeedAreKmhAndTheLimitsGreyInKmh) {
  std::vector<TFinderResult> r = zzResults;
  r[0].T60 = 7.1, r[1].T60 = 6.8, r[2].T60 = 7.4, r[3].T60 = 7.2, r[4].T60 = 7.6;
  r[4].TopSpeed = 125;
  const TFinderLimits limits{std::nullopt, double(Stored(TUnits::Metric, TQuantity::RoadSpeed, 200))};
  const std::vector<TRankRow> ranked = RankCandidates(r, TFinderTarget::T60, limits);
  GraphStyle style = DefaultGraphStyle();
  style.Units = TUnits::Metric;
  TRecordingCanvas c(800, 500);
  const std::vector<TFinderDot> dots =
      PaintFinderGraph(c, TFinderPicture{r, ranked, std::nullopt, TFinderTarget::T60, std::nullopt}, style);
  ASSERT_EQ(dots.size(), 5u);
  EXPECT_NE(c.FindText("Gearing Finder: 0\xE2\x80\x93" "100 km/h against Cruise RPM"), nullptr);
  EXPECT_NE(c.FindText("0\xE2\x80\x93" "100 km/h  (s)"), nullptr);
  bool cruise = false;
  for (const std::string& t : c.Texts()) cruise |= t.find("a t   110 km/h") != std::string::npos;
  EXPECT_TRUE(cruise) << "the cruise speed of the rpm axis";
  EXPECT_EQ(CountEllipses(c, clSilver), 1u + 1u) << "only the 120 mph candidate, and the key";
  EXPECT_FALSE(ranked[size_t(std::find_if(ranked.begin(), ranked.end(), [](auto& x) { return x.Index == 1; }) -
                            ranked.begin())]
                   .WithinLimits);
  // Best within the limits is candidate 0 (7.1 s): candidate 1 is quicker but out.
  const auto d0 = std::find_if(dots.begin(), dots.end(), [](const TFinderDot& y) { return y.Index == 0; });
  EXPECT_EQ(CentresOf(c, clGreen).front(), std::make_pair(d0->X, d0->Y));
}

// The time axis of a sweep whose times span under a second has several labels, each its own; the
// key lies where no dot is.
TEST(FinderGraph, TheTimeAxisHasReadableTicksAndTheKeyCoversNoDot) {
  std::vector<TFinderResult> r;
  for (int k = 0; k < 40; ++k) r.push_back(Made(14.2 + 0.02 * k, 2000 + 60 * k));  // a rising line over the plot
  const std::vector<TRankRow> ranked = RankCandidates(r, TFinderTarget::Quarter, {});
  TRecordingCanvas c(588, 542);
  const std::vector<TFinderDot> dots = PaintFinderGraph(
      c, TFinderPicture{r, ranked, Made(14.5, 2900), TFinderTarget::Quarter, std::nullopt}, DefaultGraphStyle());
  std::set<std::string> labels;
  for (const std::string& t : c.Texts())
    if (t.size() <= 4 && t.find_first_not_of("0123456789.") == std::string::npos && t.find('.') != std::string::npos)
      labels.insert(t);
  EXPECT_GE(labels.size(), 3u) << "time labels with their decimal";
  for (const char* line : {"within the limits", "outside the limits", "trade-off front", "configuration now"}) {
    const TRecordingCanvas::Call* t = c.FindText(line);
    ASSERT_NE(t, nullptr) << line;
    for (const TFinderDot& d : dots)
      EXPECT_FALSE(d.X >= t->X1 - 20 && d.X <= t->X1 + t->X2 && d.Y >= t->Y1 && d.Y <= t->Y1 + t->Y2)
          << line << " over dot " << d.Index;
  }
}

// While the sweep runs there is nothing to plot yet, and no verdict either.
TEST(FinderGraph, WhileTheSweepRunsItSaysSoAndGivesNoVerdict) {
  const std::vector<TFinderResult> none;
  const std::vector<TRankRow> ranked;
  TRecordingCanvas c(600, 400);
  TFinderPicture p{none, ranked, std::nullopt, TFinderTarget::Quarter, std::nullopt};
  p.Finished = false;
  EXPECT_TRUE(PaintFinderGraph(c, p, DefaultGraphStyle()).empty());
  EXPECT_NE(c.FindText("Running the gearings\xE2\x80\xA6"), nullptr);
  for (const std::string& t : c.Texts()) EXPECT_EQ(t.find("No candidate"), std::string::npos) << t;
}

// A car that cannot run at all (no engine) is named as such, finished or not: no verdict on the
// gearings.
TEST(FinderGraph, ACarMissingAnEngineSaysSoInsteadOfAVerdict) {
  const std::vector<TFinderResult> none;
  const std::vector<TRankRow> ranked;
  for (const bool finished : {true, false}) {
    TRecordingCanvas c(600, 400);
    TFinderPicture p{none, ranked, std::nullopt, TFinderTarget::Quarter, std::nullopt};
    p.Finished = finished;
    p.Missing = "Configuration #2 has no engine";
    EXPECT_TRUE(PaintFinderGraph(c, p, DefaultGraphStyle()).empty());
    EXPECT_NE(c.FindText("Configuration #2 has no engine"), nullptr);
    for (const std::string& t : c.Texts()) {
      EXPECT_EQ(t.find("No candidate"), std::string::npos) << t;
      EXPECT_EQ(t.find("Running"), std::string::npos) << t;
    }
  }
}

// A car matched to its owner's run says so in the key, which still covers no dot; no note, no line.
TEST(FinderGraph, AMatchedCarSaysSoInTheKey) {
  std::vector<TFinderResult> r;
  for (int k = 0; k < 40; ++k) r.push_back(Made(14.2 + 0.02 * k, 2000 + 60 * k));
  const std::vector<TRankRow> ranked = RankCandidates(r, TFinderTarget::Quarter, {});
  for (const char* note : {"", "Configuration #1 matched to your run of 2024-06-30"}) {
    SCOPED_TRACE(note);
    TRecordingCanvas c(588, 542);
    TFinderPicture p{r, ranked, Made(14.5, 2900), TFinderTarget::Quarter, std::nullopt};
    p.Matched = note;
    const std::vector<TFinderDot> dots = PaintFinderGraph(c, p, DefaultGraphStyle());
    EXPECT_EQ(HasTextContaining(c, "matched to your run"), *note != 0);
    if (!*note) continue;
    const TRecordingCanvas::Call* t = c.FindText(note);
    ASSERT_NE(t, nullptr);
    const TRecordingCanvas::Call* above = c.FindText("configuration now");
    ASSERT_NE(above, nullptr);
    EXPECT_GT(t->Y1, above->Y1) << "under the marks' lines";
    EXPECT_LE(t->X1 + c.TextWidth(note), 588) << "within the picture";
    for (const TFinderDot& d : dots)
      EXPECT_FALSE(d.X >= t->X1 && d.X <= t->X1 + t->X2 && d.Y >= t->Y1 && d.Y <= t->Y1 + t->Y2) << "over dot " << d.Index;
  }
}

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
