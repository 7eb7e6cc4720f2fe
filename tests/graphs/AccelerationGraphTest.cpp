// Graph mode 4 and the best shift ticks of mode 3, painted on the recording canvas.
#include <cctype>
#include <cmath>

#include "GraphTestHelpers.h"
#include "engines/KorvaltRawData.h"
#include "graphs/Graphs.h"
#include "model/Acceleration.h"

using namespace vcl;

namespace {

std::string FormatThousands(int xxX) {
  std::string wrk = std::to_string(xxX);
  if (wrk.size() > 3) wrk.insert(wrk.size() - 3, ",");
  return wrk;
}

const char* const kDash = "\xE2\x80\x93";

EngineCurve Library(const std::string& xxName) { return ReadEngineCurve(LibraryEngineLines(xxName)); }

// Both configurations with their engines and vehicles, painted in one mode.
struct TScene {
  Configuration C1 = DefaultConfiguration(1), C2 = DefaultConfiguration(2);
  EngineCurve E1, E2;
  Vehicle V1, V2;
  double Rollout = DefaultRollout;
  TConditions Air;
  TUnits Units = TUnits::Imperial;
  TRecordingCanvas Rec{976, 624};
  std::optional<TFrameEdges> Edges;

  TScene& Paint(int xxMode = GraphModeAcceleration) {
    Rec.Calls.clear();
    std::vector<TRect> cells;
    GraphStyle style = DefaultGraphStyle();
    style.Units = Units;
    Edges = PaintGraph(Rec, xxMode, {C1, C2, 7000, 5000, E1, E2, V1, V2, Rollout, Air}, style, cells);
    return *this;
  }
  // The run timed at xxM's milestones, by default those of the scene's units.
  AccelerationResult Run(int xxN, std::optional<TMilestones> xxM = std::nullopt) const {
    SimulationOptions o;
    o.Milestones = xxM.value_or(RoadTestMilestones(Units));
    o.Conditions = Air;
    return *SimulateAcceleration(xxN == 1 ? C1 : C2, xxN == 1 ? V1 : V2, xxN == 1 ? E1 : E2, Rollout, o);
  }
  bool Has(const std::string& s) const { return Rec.FindText(s) != nullptr; }
  // The results block: the texts in the statistics' olive and the configurations' colours, but
  // not the gear numbers on the traces.
  std::vector<Call> Block() const {
    std::vector<Call> wrk;
    for (const Call& t : Rec.Of(Op::Text))
      if (t.Font.Height == DefaultGraphStyle().TMvaluesFont.Height &&
          (t.Color == clOlive || t.Color == C1.Color1 || t.Color == C2.Color1) && !IsGearNumber(t.Text))
        wrk.push_back(t);
    return wrk;
  }
  static bool IsGearNumber(const std::string& xxText) { return xxText.size() == 1 && std::isdigit((unsigned char)xxText[0]); }
  // A run's samples from its rollout on, where the graph's clock starts.
  std::vector<TTraceSample> Drawn(const AccelerationResult& xxR) const {
    std::vector<TTraceSample> wrk;
    for (const TTraceSample& t : xxR.Trace)
      if (t.Time > *xxR.RolloutTime) wrk.push_back(t);
    return wrk;
  }
};

// Both active: configuration 1 the Z3, configuration 2 the same car with the B10 Alpina's engine.
TScene ZThreeAgainstAlpina() {
  TScene s;
  s.C2.Active = true;
  s.E1 = Library(kZ3);
  s.E2 = Library(kB10);
  return s;
}

std::string Secs(double xxT) { return FloatToStrF(xxT, 2) + " s"; }

bool Inside(const TRect& r, int x, int y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; }

}  // namespace

// The time axis is the slip's clock: it starts at the rollout, where the times start.
TEST(AccelerationGraph, AxesRunFromTheRolloutToTheLaterQuarterMileAndTheHighestSpeed) {
  TScene s = ZThreeAgainstAlpina();
  s.Paint();
  ASSERT_TRUE(s.Edges);
  const int dr = s.Edges->pxlDR, db = s.Edges->pxlDB;
  const AccelerationResult r1 = s.Run(1), r2 = s.Run(2);
  ASSERT_TRUE(r1.QuarterMile && r2.QuarterMile);
  // The Z3 is the slower: its trace ends last, at the right end of the data range.
  EXPECT_GT(r1.QuarterMile->Time, r2.QuarterMile->Time);
  double top = 0;
  for (const auto* r : {&r1, &r2})
    for (const TTraceSample& t : r->Trace) top = std::max(top, t.Speed);

  const std::vector<Call> red = LinesIn(s.Rec, s.C1.Color1);
  ASSERT_FALSE(red.empty());
  EXPECT_EQ(red.front().X1, 0) << "the rollout, 0 s, at the left edge";
  // The car is moving by then, at the trace's speed at the rollout.
  double atRollout = 0;
  for (size_t k = 0; k + 1 < r1.Trace.size(); ++k) {
    const TTraceSample &a = r1.Trace[k], &b = r1.Trace[k + 1];
    if (a.Time <= *r1.RolloutTime && *r1.RolloutTime <= b.Time)
      atRollout = a.Speed + (b.Speed - a.Speed) * (*r1.RolloutTime - a.Time) / (b.Time - a.Time);
  }
  ASSERT_GT(atRollout, 1);
  EXPECT_NEAR(red.front().Y1, db * (1 - atRollout / (top * 1.05)), 1);
  EXPECT_NEAR(red.back().X2, dr / 1.05, 1) << "the later quarter mile, with the usual margin";
  int highest = db;
  for (const std::vector<Call>& lines : {red, LinesIn(s.Rec, s.C2.Color1)})
    for (const Call& l : lines) highest = std::min({highest, l.Y1, l.Y2});
  EXPECT_NEAR(highest, db * 0.05 / 1.05, 1) << "the highest speed, with the usual margin";
  const Call* zero = s.Rec.FindText("0");
  ASSERT_NE(zero, nullptr);
  EXPECT_EQ(zero->X1, 2);
  EXPECT_EQ(zero->Y1, db + 7);
  EXPECT_TRUE(s.Has("T i m e   a f t e r   t h e   r o l l o u t   (s)"));
  EXPECT_TRUE(s.Has("Road  Speed  (mph)"));
  s.Rollout = 0;
  s.Paint();
  EXPECT_TRUE(s.Has("T i m e   f r o m   s t a n d s t i l l   (s)"));
  EXPECT_EQ(LinesIn(s.Rec, s.C1.Color1).front().Y1, s.Edges->pxlDB) << "0 mph on the X axis";
}

// Configuration 2's secondary colour is teal; configuration 1's is the grid's grey, so its gaps are
// dotted in its primary colour instead. Each gear is numbered where it starts.
TEST(AccelerationGraph, DrivingInThePrimaryColourAndEachShiftGapInTheSecondary) {
  TScene s = ZThreeAgainstAlpina();
  s.Paint();
  ASSERT_EQ(s.C1.Color2, clGray);
  for (int n : {1, 2}) {
    const Configuration& c = n == 1 ? s.C1 : s.C2;
    const AccelerationResult r = s.Run(n);
    const std::vector<TTraceSample> drawn = s.Drawn(r);
    size_t gaps = 0;
    for (size_t k = 0; k + 1 < drawn.size(); ++k) gaps += drawn[k].Shifting;
    EXPECT_GE(gaps, 2u) << n;
    // One more segment than samples after the rollout: the one across it.
    EXPECT_EQ(LinesIn(s.Rec, c.Color1).size(), drawn.size() - gaps) << n;
    size_t dotted = 0;
    for (const Call& p : s.Rec.Of(Op::Pixel)) dotted += p.Color == c.Color1;
    if (n == 1) {
      EXPECT_TRUE(LinesIn(s.Rec, c.Color2).empty()) << "no gap in the grid's grey";
      EXPECT_GE(dotted, gaps) << "every gap has its dots";
    } else {
      EXPECT_EQ(LinesIn(s.Rec, c.Color2).size(), gaps);
      EXPECT_EQ(dotted, 0u);
    }
    std::string numbers;
    for (const Call& t : TextsIn(s.Rec, c.Color1))
      if (TScene::IsGearNumber(t.Text)) numbers += t.Text;
    EXPECT_EQ(numbers, std::string("12345").substr(0, size_t(drawn.back().Gear))) << n;
  }
}

TEST(AccelerationGraph, TheResultsBlockListsBothConfigurationsTimes) {
  TScene s = ZThreeAgainstAlpina();
  s.Paint();
  for (const char* label : {"Times after a 1 ft rollout", "0\xE2\x80\x93" "30 mph", "0\xE2\x80\x93" "60 mph",
                            "0\xE2\x80\x93" "100 mph", "60 ft", "330 ft", "1/8 mile", "1000 ft", "1/4 mile",
                            "50\xE2\x80\x93" "70 mph in top gear", "Top speed", "Top speed set by", "Ahead"})
    EXPECT_TRUE(s.Has(label)) << label;
  for (int n : {1, 2}) {
    const AccelerationResult r = s.Run(n);
    const Call* head = s.Rec.FindText("Config #" + std::to_string(n));
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->Color, (n == 1 ? s.C1 : s.C2).Color1);
    for (const std::optional<double>& t :
         {r.ToSpeed[0], r.ToSpeed[1], r.ToSpeed[2], r.RollOn, r.Feet60, r.Feet330, r.Feet1000}) {
      ASSERT_TRUE(t);
      EXPECT_TRUE(s.Has(Secs(*t))) << Secs(*t);
    }
    for (const std::optional<TTimeAndSpeed>& at : {r.EighthMile, r.QuarterMile}) {
      const std::string text = Secs(at->Time) + " @ " + FloatToStrF(at->Speed, 1) + " mph";
      EXPECT_TRUE(s.Has(text)) << text;
    }
    EXPECT_TRUE(s.Has(FloatToStrF(r.TopSpeed, 1) + " mph"));
  }
  // The Z3's documented figures.
  EXPECT_TRUE(s.Has("6.08 s"));
  EXPECT_TRUE(s.Has("14.74 s @ 91.6 mph"));
  EXPECT_TRUE(s.Has("drag")) << "what sets the Z3's top speed";
  s.Rollout = 0;
  EXPECT_TRUE(s.Paint().Has("Times from standstill"));
}

// The last column: which configuration is ahead at each mark and by how much, with no sign to
// read: the Alpina's engine leads everywhere, so every lead is #2's.
TEST(AccelerationGraph, TheBlockSaysWhichConfigurationLeadsAtEachMarkWithoutASign) {
  TScene s = ZThreeAgainstAlpina();
  s.Paint();
  const AccelerationResult r1 = s.Run(1), r2 = s.Run(2);
  auto lead = [](double xxX, int xxDecimals, const std::string& xxUnit) {
    return std::string(xxX < 0 ? "#2" : "#1") + " by " + FloatToStrF(std::fabs(xxX), xxDecimals) + " " + xxUnit;
  };
  for (const auto& [t1, t2] : {std::pair{r1.Feet60, r2.Feet60}, {r1.Feet330, r2.Feet330}, {r1.Feet1000, r2.Feet1000},
                               {r1.ToSpeed[1], r2.ToSpeed[1]}, {std::optional<double>(r1.QuarterMile->Time),
                                                                 std::optional<double>(r2.QuarterMile->Time)}})
    EXPECT_TRUE(s.Has(lead(*t2 - *t1, 2, "s"))) << lead(*t2 - *t1, 2, "s");
  const std::string quarter = lead(r2.QuarterMile->Time - r1.QuarterMile->Time, 2, "s");
  EXPECT_EQ(quarter.rfind("#2 by ", 0), 0u) << "the Z3 is behind";
  EXPECT_TRUE(s.Has(lead(r1.TopSpeed - r2.TopSpeed, 1, "mph")));
  EXPECT_TRUE(s.Has("Ahead"));
  for (const std::string& t : s.Rec.Texts()) {
    EXPECT_EQ(t.find("\xE2\x88\x92"), std::string::npos) << t;
    EXPECT_EQ(t.find("ahead by -"), std::string::npos) << t;
  }
  s.C2.Active = false;
  s.Paint();
  EXPECT_FALSE(s.Has("Ahead")) << "no column with one run";
}

// What the reader must know before taking the gap for the gearing's doing: cars that differ,
// an engine run below its data, the air at the track.
TEST(AccelerationGraph, TheFooterWarnsOfDifferentCarsDataLeftBehindAndTheAir) {
  TScene s = ZThreeAgainstAlpina();
  s.Paint();
  EXPECT_FALSE(HasTextContaining(s.Rec, "The cars differ"));
  EXPECT_FALSE(HasTextContaining(s.Rec, "below the dyno data"));
  EXPECT_FALSE(HasTextContaining(s.Rec, "density altitude"));
  s.V1.Weight = 2900;
  s.V1.LaunchRPM = 1000;
  s.Air.Altitude = 5280, s.Air.AirTemp = 90;
  s.Paint();
  EXPECT_TRUE(s.Has("The cars differ: weight 2900 / 3100 lb, launch rpm 1000 / 0"));
  const AccelerationResult r1 = s.Run(1);
  ASSERT_TRUE(r1.BelowData);
  EXPECT_EQ(r1.BelowData->To, s.E1.RPM[1]);
  EXPECT_TRUE(s.Has("Config #1 runs below the dyno data, 1,000\xE2\x80\x93" + FormatThousands(s.E1.RPM[1]) + " rpm"));
  EXPECT_TRUE(s.Has(ConditionsLine(s.Air, TUnits::Imperial)));
  EXPECT_TRUE(HasTextContaining(s.Rec, "At 5,280 ft, 90 \xC2\xB0" "F, dry air: density altitude 8,3"));
  s.C2.Active = false;
  s.Paint();
  EXPECT_FALSE(HasTextContaining(s.Rec, "The cars differ")) << "only said of two runs";
}

// A car matched to its owner's run says so under its times, while it runs; the date is no
// difference between the cars.
TEST(AccelerationGraph, TheFooterSaysWhichCarIsMatchedToARun) {
  TScene s = ZThreeAgainstAlpina();
  s.V2.Matched = "2024-06-30";
  s.Paint();
  EXPECT_TRUE(s.Has("Config #2 matched to your run of 2024-06-30"));
  EXPECT_FALSE(HasTextContaining(s.Rec, "Config #1 matched"));
  EXPECT_FALSE(HasTextContaining(s.Rec, "The cars differ"));
  s.C2.Active = false;
  s.Paint();
  EXPECT_FALSE(HasTextContaining(s.Rec, "matched to your run")) << "only of a configuration drawn";
}

// Metric times its own milestones rather than naming the mph ones in km/h: the block holds the
// times to 50, 100 and 160 km/h and 80-120 km/h, and the leader line compares at 100 km/h.
TEST(AccelerationGraph, MetricTimesTheMetricRoadTestMilestones) {
  TScene s = ZThreeAgainstAlpina();
  s.Units = TUnits::Metric;
  s.Paint();
  for (const char* label : {"0\xE2\x80\x93" "50 km/h", "0\xE2\x80\x93" "100 km/h", "0\xE2\x80\x93" "160 km/h",
                            "80\xE2\x80\x93" "120 km/h in top gear"})
    EXPECT_TRUE(s.Has(label)) << label;
  for (const char* gone : {"48 km/h", "97 km/h", "161 km/h", "113 km/h", "mph"})
    EXPECT_FALSE(HasTextContaining(s.Rec, gone)) << gone;
  const AccelerationResult r1 = s.Run(1), r2 = s.Run(2), us1 = s.Run(1, TMilestones{});
  for (const AccelerationResult& r : {r1, r2})
    for (const std::optional<double>& t : {r.ToSpeed[0], r.ToSpeed[1], r.ToSpeed[2], r.RollOn}) {
      ASSERT_TRUE(t);
      EXPECT_TRUE(s.Has(Secs(*t))) << Secs(*t);
    }
  EXPECT_GT(*r1.ToSpeed[1], *us1.ToSpeed[1]) << "100 km/h comes after 60 mph (96.6 km/h)";
  EXPECT_FALSE(s.Has(Secs(*us1.ToSpeed[1])));
  ASSERT_LT(*r2.ToSpeed[1], *r1.ToSpeed[1]);
  const std::string leader = "Config #2 reaches 100 km/h " + FloatToStrF(*r1.ToSpeed[1] - *r2.ToSpeed[1], 2) +
                             " s sooner, the quarter mile " +
                             FloatToStrF(r1.QuarterMile->Time - r2.QuarterMile->Time, 2) + " s sooner";
  EXPECT_TRUE(s.Has(leader)) << leader;
}

TEST(AccelerationGraph, TheBlockStaysInTheLowerRightClearOfTheReadOutAndTheCurves) {
  TScene s = ZThreeAgainstAlpina();
  s.Paint();
  const std::vector<Call> block = s.Block();
  ASSERT_GE(block.size(), 8u * 3);
  TRect area{1 << 20, 1 << 20, 0, 0};
  for (const Call& t : block) {  // a text's cell: X2 its width, Y2 its height
    area = {std::min(area.Left, t.X1), std::min(area.Top, t.Y1), std::max(area.Right, t.X1 + t.X2),
            std::max(area.Bottom, t.Y1 + t.Y2)};
  }
  EXPECT_LE(area.Right, s.Edges->pxlDR);
  EXPECT_GE(area.Right, s.Edges->pxlDR - 20) << "right-aligned at the plot's right edge";
  EXPECT_LE(area.Bottom, s.Edges->pxlDB);
  EXPECT_GT(area.Top, s.Edges->pxlDB / 2);
  TRecordingCanvas readout(976, 624);
  std::vector<TRect> cells;
  PaintSpeedReadout(readout, {s.C1, s.C2, 7000, 5000, s.E1, s.E2, s.V1, s.V2, s.Rollout}, DefaultGraphStyle(), cells);
  ASSERT_FALSE(cells.empty());
  for (const TRect& c : cells) EXPECT_FALSE(area.Left < c.Right && c.Left < area.Right && area.Top < c.Bottom &&
                                            c.Top < area.Bottom);
  for (TColor colour : {s.C1.Color1, s.C1.Color2, s.C2.Color1, s.C2.Color2})
    for (const Call& l : LinesIn(s.Rec, colour))
      EXPECT_FALSE(Inside(area, l.X1, l.Y1) || Inside(area, l.X2, l.Y2)) << l.X1 << "," << l.Y1;
}

TEST(AccelerationGraph, TheLeaderLineNamesWhoIsAheadAtSixtyAndAtTheQuarterMile) {
  TScene s = ZThreeAgainstAlpina();
  AccelerationResult r1 = s.Run(1), r2 = s.Run(2);
  ASSERT_LT(*r2.ToSpeed[1], *r1.ToSpeed[1]);
  std::string expected = "Config #2 reaches 60 mph " + FloatToStrF(*r1.ToSpeed[1] - *r2.ToSpeed[1], 2) +
                         " s sooner, the quarter mile " + FloatToStrF(r1.QuarterMile->Time - r2.QuarterMile->Time, 2) +
                         " s sooner";
  EXPECT_TRUE(s.Paint().Has(expected)) << expected;

  std::swap(s.E1, s.E2);
  expected.replace(expected.find("#2"), 2, "#1");
  EXPECT_TRUE(s.Paint().Has(expected)) << expected;

  s.E2 = s.E1;
  EXPECT_TRUE(s.Paint().Has("Config #1 and #2 reach 60 mph together, the quarter mile together"));

  // A car that cannot reach 60 mph: its times show a dash, and the other alone gets there.
  s.V1.Cd = 30;
  s.V1.Area = 60;
  r1 = s.Run(1);
  r2 = s.Run(2);
  ASSERT_FALSE(r1.ToSpeed[1]);
  ASSERT_TRUE(r1.QuarterMile);
  expected = "Config #2 alone reaches 60 mph, the quarter mile " +
             FloatToStrF(r1.QuarterMile->Time - r2.QuarterMile->Time, 2) + " s sooner";
  s.Paint();
  EXPECT_TRUE(s.Has(expected)) << expected;
  size_t dashes = 0;
  for (const Call& t : s.Block()) dashes += t.Text == kDash;
  EXPECT_GE(dashes, 3u) << "0-60, 0-100 and 50-70 mph of configuration 1";

  // Neither reaches a milestone: no leader line.
  s.V2 = s.V1;
  s.Paint();
  EXPECT_FALSE(HasTextContaining(s.Rec, "sooner"));
}

TEST(AccelerationGraph, OneFasterToSixtyAndTheOtherOverTheQuarterMile) {
  TScene s = ZThreeAgainstAlpina();
  // The Alpina's engine geared very long and launched at 1600 rpm: slow off the line, quick later.
  s.C2.FinalRatio = 1.3L;
  s.V2.LaunchRPM = 1600;
  const AccelerationResult r1 = s.Run(1), r2 = s.Run(2);
  ASSERT_LT(*r1.ToSpeed[1], *r2.ToSpeed[1]);
  ASSERT_GT(r1.QuarterMile->Time, r2.QuarterMile->Time);
  const std::string expected = "Config #1 reaches 60 mph " + FloatToStrF(*r2.ToSpeed[1] - *r1.ToSpeed[1], 2) +
                               " s sooner, Config #2 reaches the quarter mile " +
                               FloatToStrF(r1.QuarterMile->Time - r2.QuarterMile->Time, 2) + " s sooner";
  EXPECT_TRUE(s.Paint().Has(expected)) << expected;
}

TEST(AccelerationGraph, AConfigurationWithoutAnEngineIsNamed) {
  struct Case {
    bool active2;
    bool engine1, engine2;
    std::vector<std::string> says;
    bool framed;
  } cases[] = {
      {false, false, false, {"Configuration #1 needs a reference engine"}, false},
      {true, false, false,
       {"Configuration #1 needs a reference engine", "Configuration #2 needs a reference engine"}, false},
      {true, false, true, {"Configuration #1 needs a reference engine", "Config #2"}, true},
      {true, true, false, {"Configuration #2 needs a reference engine", "Config #1"}, true},
  };
  for (const Case& c : cases) {
    TScene s;
    s.C2.Active = c.active2;
    if (c.engine1) s.E1 = Library(kZ3);
    if (c.engine2) s.E2 = Library(kZ3);
    s.Paint();
    EXPECT_EQ(s.Edges.has_value(), c.framed);
    for (const std::string& text : c.says) EXPECT_TRUE(HasTextContaining(s.Rec, text)) << text;
    EXPECT_TRUE(HasTextContaining(s.Rec, "Road Speed against Time from a Standing Start"));
    EXPECT_FALSE(HasTextContaining(s.Rec, "sooner")) << "no leader with one run";
    if (!c.framed) {
      EXPECT_TRUE(LinesIn(s.Rec, s.C1.Color1).empty());
    }
  }
  TScene none;
  none.C1.Active = false;
  none.E1 = Library(kZ3);
  none.Paint();
  EXPECT_TRUE(HasTextContaining(none.Rec, "No configuration is active"));
}

TEST(AccelerationGraph, NoTextEverShowsANotANumber) {
  TScene base = ZThreeAgainstAlpina();
  std::vector<std::function<void(TScene&)>> changes = {
      [](TScene&) {},
      [](TScene& s) { s.Rollout = 0; },
      [](TScene& s) { s.Rollout = 1e6; },
      [](TScene& s) { s.V1.Weight = 1e6; },
      [](TScene& s) { s.V1.Cd = 0, s.V1.RollRes = 0; },
      [](TScene& s) { s.V2.Grip = 1e-9; },
      [](TScene& s) { s.V1.ShiftTime = 1e6; },
      [](TScene& s) { s.E1 = ReadEngineCurve({"1000 0 0", "7000 0 0"}); },
      [](TScene& s) { s.E2 = ReadEngineCurve({"1000 1 1e5", "1001 1 1e5"}); },
      [](TScene& s) { s.C1.ShiftPoint = 1500, s.V1.LaunchRPM = 1e6; },
      [](TScene& s) { s.C2.Ratios[1] = 0; },
  };
  for (size_t i = 0; i < changes.size(); ++i) {
    TScene s = base;
    changes[i](s);
    s.Paint();
    ASSERT_FALSE(s.Rec.Texts().empty()) << i;
    for (const std::string& t : s.Rec.Texts()) {
      std::string lower = t;
      for (char& ch : lower) ch = char(std::tolower((unsigned char)ch));
      EXPECT_EQ(lower.find("nan"), std::string::npos) << i << ": " << t;
      EXPECT_EQ(lower.find("inf"), std::string::npos) << i << ": " << t;
    }
  }
}

// ---------------------------------------------------------------- the time gap

// The Z3 against the Alpina's engine: the Alpina leads from the start, so the line runs below
// zero in configuration 2's colour, and the gap at the line is the quarter-mile times' difference.
TEST(TimeGapGraph, TheLineFollowsWhoLeadsAndEndsAtTheQuarterMilesGap) {
  TScene s = ZThreeAgainstAlpina();
  s.Paint(GraphModeTimeGap);
  ASSERT_TRUE(s.Edges);
  EXPECT_TRUE(s.Has("Time between the Cars against Distance"));
  EXPECT_TRUE(s.Has("D i s t a n c e   f r o m   t h e   s t a r t   (ft)"));
  EXPECT_TRUE(s.Has("Config  #1  ahead  by  (ms)"));
  const AccelerationResult r1 = s.Run(1), r2 = s.Run(2);
  const double gap = r2.QuarterMile->Time - r1.QuarterMile->Time;
  ASSERT_LT(gap, 0);
  EXPECT_TRUE(s.Has("Config #2 ahead by " + FloatToStrF(-gap, 3) + " s at the line"));
  const std::vector<Call> line = LinesIn(s.Rec, s.C2.Color1);
  ASSERT_GT(line.size(), 300u) << "a point every 2 ft";
  // The zero line: the navy one across the plot above the X axis.
  int zero = -1;
  for (const Call& l : LinesIn(s.Rec, clNavy))
    if (l.Y1 == l.Y2 && l.Y1 < s.Edges->pxlDB && l.X1 == s.Edges->pxlL + 1 && l.X2 == s.Edges->pxlDR) zero = l.Y1;
  ASSERT_GT(zero, s.Edges->pxlT);
  for (const Call& l : line) EXPECT_GE(std::max(l.Y1, l.Y2), zero) << "below zero: configuration 2 leads";
  int right = 0;
  for (const Call& l : line) right = std::max(right, l.X2);
  EXPECT_NEAR(right, s.Edges->pxlDR / 1.02, 2) << "to 1320 ft";
  // The slip's marks, each a dotted vertical.
  for (const char* mark : {"60 ft", "330 ft", "660 ft", "1000 ft", "1320 ft"}) EXPECT_TRUE(s.Has(mark)) << mark;
  size_t dots = 0;
  for (const Call& p : s.Rec.Of(Op::Pixel)) dots += p.Color == clNavy;
  EXPECT_GT(dots, 5u * 100);
}

// Each shift of either car within the quarter mile is ticked on the line with the gear it goes into.
TEST(TimeGapGraph, EachCarsShiftsAreMarked) {
  TScene s = ZThreeAgainstAlpina();
  s.Paint(GraphModeTimeGap);
  for (int n : {1, 2}) {
    const Configuration& c = n == 1 ? s.C1 : s.C2;
    const AccelerationResult r = s.Run(n);
    std::string shifts;
    for (size_t k = 1; k < r.Trace.size(); ++k)
      if (r.Trace[k].Shifting && !r.Trace[k - 1].Shifting) shifts += std::to_string(r.Trace[k].Gear + 1);
    ASSERT_GE(shifts.size(), 2u) << n;
    std::string marked;
    for (const Call& t : TextsIn(s.Rec, c.Color1))
      if (TScene::IsGearNumber(t.Text)) marked += t.Text;
    EXPECT_EQ(marked, shifts) << n;
    size_t ticks = 0;
    for (const Call& l : LinesIn(s.Rec, c.Color1)) ticks += l.X1 == l.X2 && l.Y2 - l.Y1 == 7;
    EXPECT_GE(ticks, shifts.size()) << n;
  }
}

TEST(TimeGapGraph, WithOneCarItSaysWhichConfigurationIsMissing) {
  struct TCase {
    bool Active2, Engine2;
    const char* Says;
  } cases[] = {
      {false, true, "Configuration #2 is not active"},
      {true, false, "Configuration #2 needs a reference engine"},
  };
  for (const TCase& k : cases) {
    TScene s = ZThreeAgainstAlpina();
    s.C2.Active = k.Active2;
    if (!k.Engine2) s.E2 = EngineCurve();
    s.Paint(GraphModeTimeGap);
    EXPECT_FALSE(s.Edges) << k.Says;
    EXPECT_TRUE(HasTextContaining(s.Rec, "The time gap needs both configurations running"));
    EXPECT_TRUE(HasTextContaining(s.Rec, k.Says)) << k.Says;
    EXPECT_TRUE(LinesIn(s.Rec, s.C1.Color1).empty());
  }
}

// ---------------------------------------------------------------- the best shift ticks of mode 3

TEST(WheelTorqueShiftTicks, AFivePixelTickOnEachGearsCurveAtItsBestShiftPoint) {
  TScene s = ZThreeAgainstAlpina();
  s.Paint(GraphModeWheelTorqueEngine);
  for (int n : {1, 2}) {
    const Configuration& c = n == 1 ? s.C1 : s.C2;
    const std::vector<Call> ticks = LinesIn(s.Rec, c.Color2);
    const TShiftPoints best = *BestShiftPoints(c, n == 1 ? s.E1 : s.E2, n == 1 ? s.V1 : s.V2);
    ASSERT_EQ(ticks.size(), size_t(c.nGears - 1)) << n;
    const std::vector<Call> curve = LinesIn(s.Rec, c.Color1);
    int previousX = -1;
    for (const Call& t : ticks) {
      EXPECT_EQ(t.X1, t.X2);
      EXPECT_EQ(t.Y2 - t.Y1, 5);
      EXPECT_GT(t.X1, previousX) << "one per gear, gear by gear";
      previousX = t.X1;
      // The tick's middle lies on the curve: some segment of it passes within a pixel.
      bool onCurve = false;
      for (const Call& l : curve) {
        if (t.X1 < std::min(l.X1, l.X2) || t.X1 > std::max(l.X1, l.X2)) continue;
        const double y = l.X1 == l.X2 ? l.Y1 : l.Y1 + double(l.Y2 - l.Y1) * (t.X1 - l.X1) / (l.X2 - l.X1);
        onCurve = onCurve || std::abs(y - (t.Y1 + 2)) <= 1.5;
      }
      EXPECT_TRUE(onCurve) << n << " at " << t.X1;
    }
    EXPECT_GT(best[1], 0);
  }
}

// The ticks are the best shifts of the configuration's own car: a heavy flywheel moves them.
TEST(WheelTorqueShiftTicks, TheTicksFollowTheConfigurationsVehicle) {
  TScene s = ZThreeAgainstAlpina();
  s.C2.Active = false;
  auto tickXs = [&] {
    std::vector<int> wrk;
    for (const Call& t : LinesIn(s.Paint(GraphModeWheelTorqueEngine).Rec, s.C1.Color2)) wrk.push_back(t.X1);
    return wrk;
  };
  const std::vector<int> light = tickXs();
  const TShiftPoints before = *BestShiftPoints(s.C1, s.E1, s.V1);
  s.V1.Inertia = 30;
  const TShiftPoints after = *BestShiftPoints(s.C1, s.E1, s.V1);
  ASSERT_LT(after[3], before[3] - 50) << "a heavy flywheel makes the lower gear's acceleration the dearer";
  const std::vector<int> heavy = tickXs();
  ASSERT_EQ(heavy.size(), light.size());
  EXPECT_NE(heavy, light);
  for (size_t k = 0; k < heavy.size(); ++k) EXPECT_LE(heavy[k], light[k]) << "earlier, never later";
}

TEST(WheelTorqueShiftTicks, NoTickWhereTheShiftPointEndsTheGearFirst) {
  TScene s = ZThreeAgainstAlpina();
  s.C2.Active = false;
  const TShiftPoints best = *BestShiftPoints(s.C1, s.E1, s.V1);
  s.C1.ShiftPoint = int(std::floor(*std::min_element(best.begin() + 1, best.begin() + s.C1.nGears))) - 100;
  s.Paint(GraphModeWheelTorqueEngine);
  EXPECT_TRUE(LinesIn(s.Rec, s.C1.Color2).empty());
  EXPECT_FALSE(LinesIn(s.Rec, s.C1.Color1).empty());
  s.C1.ShiftPoint = 6500;
  s.E1 = EngineCurve();
  s.C2.Active = true;
  s.E2 = Library(kB10);
  s.Paint(GraphModeWheelTorqueEngine);
  EXPECT_TRUE(LinesIn(s.Rec, s.C1.Color2).empty()) << "no engine, no ticks";
  EXPECT_EQ(LinesIn(s.Rec, s.C2.Color2).size(), size_t(s.C2.nGears - 1));
}

// ---------------------------------------------------------------- in the main window

TEST_F(ProgramFixture, TheAccelerationModeRunsTheWindowsVehiclesAndEngines) {
  TMainForm* m = Start();
  m->Acceleration1Click();
  EXPECT_TRUE(HasTextContaining(PaintGraph(m), "Configuration #1 needs a reference engine"));
  const auto items = m->C1RefEngCB->Items();
  m->C1RefEngCB->Pick(int(std::find(items.begin(), items.end(), kZ3) - items.begin()));
  TRecordingCanvas rec = PaintGraph(m);
  EXPECT_NE(rec.FindText("6.08 s"), nullptr);
  m->Vehicle1.Weight = 4000;
  const AccelerationResult heavy = *SimulateAcceleration(m->C1, m->Vehicle1, m->Engine1, m->Rollout);
  EXPECT_NE(PaintGraph(m).FindText(FloatToStrF(*heavy.ToSpeed[1], 2) + " s"), nullptr);
  EXPECT_EQ(PaintGraph(m).FindText("6.08 s"), nullptr);
}

// The gear numbers on the gap line keep off the slip marks' names, in either units, for a range
// of gaps that puts the shifts at the top of the plot; in metric the distance axis is in metres
// and the line ends at 402 m, the marks still named in feet as on every slip.
TEST(TimeGapGraph, GearNumbersKeepOffTheSlipMarksAndMetricIsInMetres) {
  for (TUnits units : {TUnits::Imperial, TUnits::Metric})
    for (long double final2 : {3.15L, 3.46L, 3.91L, 4.44L}) {
      SCOPED_TRACE(testing::Message() << (units == TUnits::Metric ? "metric " : "imperial ") << double(final2));
      TScene s = ZThreeAgainstAlpina();
      s.Units = units;
      s.C2.FinalRatio = final2;
      s.Paint(GraphModeTimeGap);
      ASSERT_TRUE(s.Edges);
      std::vector<Call> names, gears;
      for (const Call& t : s.Rec.Of(Op::Text)) {
        if (t.Text.size() > 3 && t.Text.substr(t.Text.size() - 3) == " ft") names.push_back(t);
        if (TScene::IsGearNumber(t.Text)) gears.push_back(t);
      }
      ASSERT_EQ(names.size(), 5u);
      ASSERT_FALSE(gears.empty());
      for (const Call& g : gears)
        for (const Call& n : names)
          EXPECT_FALSE(g.X1 < n.X1 + n.X2 && n.X1 < g.X1 + g.X2 && g.Y1 < n.Y1 + n.Y2 && n.Y1 < g.Y1 + g.Y2)
              << "gear " << g.Text << " on " << n.Text;
      const bool metric = units == TUnits::Metric;
      EXPECT_TRUE(s.Has(std::string("D i s t a n c e   f r o m   t h e   s t a r t   (") + (metric ? "m" : "ft") + ")"));
      int right = 0;
      for (const Call& l : LinesIn(s.Rec, s.C2.Color1)) right = std::max(right, l.X2);
      for (const Call& l : LinesIn(s.Rec, s.C1.Color1)) right = std::max(right, l.X2);
      EXPECT_NEAR(right, s.Edges->pxlDR / 1.02, 3) << "the strip's end at the axis' end";
      EXPECT_EQ(s.Has("1200"), !metric) << "a tick at 1200 ft, beyond the strip in metres";
    }
}
