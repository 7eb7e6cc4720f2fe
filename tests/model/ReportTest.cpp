// The report's pages as laid out, before any drawing: what is on them and that it fits.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "model/Acceleration.h"
#include "model/Numbers.h"
#include "model/Report.h"
#include "support/ModelEngine.h"

namespace {

// Every character 6 wide, 8 in the title; a UTF-8 sequence counts once.
int FixedWidth(TReportFont xxFont, const std::string& xxText) {
  int chars = 0;
  // A byte counts unless its top two bits are 10, the mark of a UTF-8 continuation byte, so a
  // two-byte sequence adds one character.
  for (unsigned char c : xxText) chars += (c & 0xC0) != 0x80;
  return chars * (xxFont == TReportFont::Title ? 8 : 6);
}

// Twenty-five lines, 1000 to 7000 rpm in steps of 250, each giving rpm, power and torque as text
// for ReadEngineCurve.
EngineCurve SmoothEngine() {
  std::vector<std::string> lines;
  for (int rpm = 1000; rpm <= 7000; rpm += 250)
    lines.push_back(std::to_string(rpm) + " " + korvalt_test::Num(korvalt_test::ModelPower(rpm)) + " " +
                    korvalt_test::Num(korvalt_test::ModelTorque(rpm)));
  return ReadEngineCurve(lines);
}

// The fullest report: eight gears and automatics in both, both running, a finder with 25 rows.
struct FullReport {
  Settings S;
  EngineCurve E = SmoothEngine();
  std::vector<TCandidate> Candidates;
  std::vector<TFinderResult> Results;
  std::vector<TRankRow> Ranked;
  FullReport() {
    for (int n : {1, 2}) {
      S.Config(n).Active = true;
      S.Config(n).nGears = 8;
    }
    S.Vehicle1.Trans = S.Vehicle2.Trans = TTransmission::Automatic;
    S.Engine1 = "/home/someone/engines/A very long engine name that will not fit in its column at all.csv";
    SetCondition(S.Conditions, "altitude", "5280");
    // Configuration 1 also feeds the finder: its candidates are cut to 25, each is run with the
    // full options, and the results are ranked by quarter mile.
    const TFinderCar car = FinderCar(S, 1, E);
    Candidates = FinderCandidates(S.C1, {3.0, 3.2, 0.1, 0.01});
    // std::min<size_t> names the type because size() and the literal 25 differ in type.
    Candidates.resize(std::min<size_t>(Candidates.size(), 25));
    // Results is sized first so that Results[i] holds the run of Candidates[i].
    Results.resize(Candidates.size());
    for (size_t i = 0; i < Candidates.size(); ++i) Results[i] = RunCandidate(car, Candidates[i].Gears, FullRunOptions(car));
    Ranked = RankCandidates(Results, TFinderTarget::Quarter, {});
  }
  TReportFinder Finder() const { return {1, TFinderTarget::Quarter, Candidates, Results, Ranked}; }
};

std::vector<std::string> Texts(const TReport& xxR) {
  std::vector<std::string> wrk;
  for (const TReportPage& p : xxR.Pages)
    for (const TReportText& t : p.Texts) wrk.push_back(t.Text);
  return wrk;
}

// Matches a whole text item exactly, not part of one, so each expected string must be laid out as
// its own item.
bool Has(const TReport& xxR, const std::string& xxText) {
  const std::vector<std::string> t = Texts(xxR);
  return std::find(t.begin(), t.end(), xxText) != t.end();
}

}  // namespace

// Covers both papers, with and without the finder. Every text and graph must lie inside the page
// by the FixedWidth measure given to the layout, and no text's line band may cross a graph's band.
// Graphs never share rows, and the five graph modes appear once each.
TEST(Report, EveryPaperHoldsItAllWithinFourPagesAndNothingOverlaps) {
  const FullReport full;
  const TReportFinder finder = full.Finder();
  for (TPaper paper : {TPaper::A4, TPaper::Letter})
    for (const TReportFinder* f : {static_cast<const TReportFinder*>(nullptr), &finder}) {
      SCOPED_TRACE(testing::Message() << (paper == TPaper::A4 ? "A4" : "Letter") << (f ? " with finder" : ""));
      const TPageSize size = PageSizeOf(paper);
      const TReport r = LayOutReport({"Trial", "2026-12-15", full.S, full.E, full.E, f}, size, FixedWidth);
      ASSERT_GE(r.Pages.size(), 2u);
      EXPECT_LE(r.Pages.size(), size_t(kMaxReportPages));
      std::multiset<int> modes;
      for (const TReportPage& p : r.Pages) {
        for (const TReportText& t : p.Texts) {
          EXPECT_GE(t.X, 0) << t.Text;
          EXPECT_LE(t.X + FixedWidth(t.Font, t.Text), size.Width) << t.Text;
          EXPECT_LE(t.Y + ReportLineHeight(t.Font), size.Height) << t.Text;
          // Only rows are compared: a text level with any part of a graph fails wherever it sits
          // horizontally.
          for (const TReportGraph& g : p.Graphs)
            EXPECT_FALSE(t.Y + ReportLineHeight(t.Font) > g.Y && t.Y < g.Y + g.Height) << t.Text << " over a graph";
        }
        for (const TReportGraph& g : p.Graphs) {
          modes.insert(g.Mode);
          EXPECT_GE(g.X, 0);
          EXPECT_LE(g.X + g.Width, size.Width);
          EXPECT_LE(g.Y + g.Height, size.Height);
          EXPECT_GE(g.Width, 600) << "a graph as wide as the page";
          EXPECT_EQ(g.DrawnWidth, kReportGraphWidth);
          // The image is drawn at kReportGraphWidth and scaled into its box, so both must keep the
          // same height-to-width ratio within 0.002.
          EXPECT_NEAR(double(g.DrawnHeight) / g.DrawnWidth, double(g.Height) / g.Width, 0.002);
        }
        for (size_t a = 0; a < p.Graphs.size(); ++a)
          for (size_t b = a + 1; b < p.Graphs.size(); ++b)
            EXPECT_TRUE(p.Graphs[a].Y + p.Graphs[a].Height <= p.Graphs[b].Y ||
                        p.Graphs[b].Y + p.Graphs[b].Height <= p.Graphs[a].Y);
      }
      // A multiset catches a mode drawn twice, which a set would hide.
      EXPECT_EQ(modes, (std::multiset<int>{1, 2, 3, 4, 5})) << "every graph mode once";
      // The last page's footer gives the page count as both its own number and the total, as in
      // page 3 of 3.
      const std::string last = "Trial \xC2\xB7 2026-12-15 \xC2\xB7 page " + std::to_string(r.Pages.size()) + " of " +
                               std::to_string(r.Pages.size());
      EXPECT_TRUE(Has(r, last));
      // The heading names the best 10 of the 25 candidates run, and appears only when a finder is
      // passed.
      EXPECT_EQ(Has(r, "Gearing finder: the best 10 for configuration 1 by 1/4 mile"), f != nullptr);
    }
}

// Configuration 2 turned off shows as not active, and no second engine curve is passed. Vehicle2
// stays automatic from FullReport, so the Stall rpm row is still expected.
TEST(Report, TheTablesHoldTheSettingsTheEnginesPeaksAndTheRun) {
  FullReport full;
  full.S.C2.Active = false;
  // The eighth ratio is set so the table must show 8th gear and 0.612 as written.
  full.S.C1.Ratios[8] = 0.612L;
  full.S.Vehicle1.Trans = TTransmission::Manual;
  const EngineCurve none;
  const TReport r = LayOutReport({"Trial", "2026-12-15", full.S, full.E, none}, PageSizeOf(TPaper::A4), FixedWidth);
  EXPECT_TRUE(Has(r, "Trial"));
  EXPECT_TRUE(Has(r, "8th gear"));
  EXPECT_TRUE(Has(r, "0.612"));
  EXPECT_TRUE(Has(r, PeaksText(full.E, TUnits::Imperial)));
  EXPECT_TRUE(Has(r, ConditionsLine(full.S.Conditions, TUnits::Imperial)));
  EXPECT_TRUE(Has(r, "Stall rpm")) << "an automatic's values with an automatic";
  EXPECT_TRUE(Has(r, "not active"));
  EXPECT_FALSE(Has(r, "Matched to a run of"));
  // Setting Matched affects only a new layout; r was laid out before and stays as it was.
  full.S.Vehicle2.Matched = "2026-11-28";
  EXPECT_TRUE(Has(LayOutReport({"Trial", "2026-12-15", full.S, full.E, none}, PageSizeOf(TPaper::A4), FixedWidth),
                  "2026-11-28"));
  // The run is simulated here from the same inputs, so the report's line must equal these numbers:
  // time with two decimals and trap speed with one.
  const std::optional<AccelerationResult> run =
      SimulateAcceleration(full.S.C1, full.S.Vehicle1, full.E, full.S.Rollout, RunOptions(TUnits::Imperial, full.S.Conditions));
  ASSERT_TRUE(run && run->QuarterMile);
  EXPECT_TRUE(Has(r, FloatToStrF(run->QuarterMile->Time, 2) + " s @ " + FloatToStrF(run->QuarterMile->Speed, 1) + " mph"));
  // The long engine name is cut to its column, with an ellipsis, not left to run into the next.
  const std::vector<std::string> t = Texts(r);
  // The engine path's folder is not shown: the kept text begins with the file name and ends with
  // the ellipsis.
  EXPECT_TRUE(std::any_of(t.begin(), t.end(), [](const std::string& s) {
    return s.starts_with("A very long engine name") && s.ends_with("\xE2\x80\xA6");
  }));
}

// Coded values read as the Vehicle window words them; other values keep their number and unit.
TEST(Report, CodedVehicleValuesAreInWords) {
  struct Case {
    std::string key, value, shown;
  };
  const std::vector<Case> cases = {{"boost", "1", "turbo or supercharged"}, {"boost", "0", "no"},
                                   {"shiftmode", "1", "at the best shift points"},
                                   {"launchrpm", "0", "at peak torque"}, {"launchrpm", "4500", "4500"},
                                   {"trans", "dct", "dual-clutch"},      {"lockup", "9", "never"},
                                   {"brakestall", "0", "from idle"}};
  const EngineCurve e = SmoothEngine();
  // Vehicle1 is automatic so that converter values such as lockup and brakestall are shown; each
  // case lays out a fresh report from default settings.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + "=" + c.value);
    Settings s;
    s.Vehicle1.Trans = TTransmission::Automatic;
    ASSERT_TRUE(SetVehicleValue(s.Vehicle1, c.key, c.value));
    EXPECT_TRUE(Has(LayOutReport({"", "2026-12-15", s, e, e}, PageSizeOf(TPaper::A4), FixedWidth), c.shown));
  }
}

// An empty title falls back to Korvalt report. Metric units replace 0 to 60 mph with 0 to 100
// km/h, and the default vehicles, with no automatic set, show no Stall rpm row.
TEST(Report, MetricShowsMetricAndAManualCarLeavesOutTheConverter) {
  Settings s;
  s.Units = TUnits::Metric;
  const EngineCurve e = SmoothEngine();
  const TReport r = LayOutReport({"", "2026-12-15", s, e, e}, PageSizeOf(TPaper::Letter), FixedWidth);
  EXPECT_TRUE(Has(r, "Korvalt report")) << "a report without a setup's name";
  // The literal is split because a hex escape takes every hex digit after it, and 100 would
  // otherwise join the escape.
  EXPECT_TRUE(Has(r, "0\xE2\x80\x93" "100 km/h"));
  EXPECT_TRUE(Has(r, "Top speed"));
  EXPECT_FALSE(Has(r, "Stall rpm"));
  EXPECT_FALSE(Has(r, "0\xE2\x80\x93" "60 mph"));
}

// At 6 per character, a width of 30 holds five characters: the fit keeps four and the ellipsis. A
// width of 24 keeps three two-byte characters whole, and 3 holds not even the ellipsis, giving an
// empty text.
TEST(Report, FitTextCutsWholeCharactersWithAnEllipsis) {
  struct Case {
    std::string Text;
    int Max;
    std::string Want;
  } cases[] = {
      {"short", 30, "short"},
      {"abcdefghij", 30, "abcd\xE2\x80\xA6"},
      {"\xC2\xB0\xC2\xB0\xC2\xB0\xC2\xB0\xC2\xB0\xC2\xB0", 24, "\xC2\xB0\xC2\xB0\xC2\xB0\xE2\x80\xA6"},
      {"abc", 3, ""},
  };
  for (const Case& c : cases) {
    const std::string got = FitText(c.Text, c.Max, TReportFont::Body, FixedWidth);
    EXPECT_EQ(got, c.Want) << c.Text;
    EXPECT_LE(FixedWidth(TReportFont::Body, got), c.Max);
  }
}

// Names are matched without regard to case but otherwise exactly, so a trailing space fails; sizes
// come from PageSizeOf as fixed numbers.
TEST(Report, PaperByName) {
  EXPECT_EQ(ReadPaper("a4"), TPaper::A4);
  EXPECT_EQ(ReadPaper("LETTER"), TPaper::Letter);
  for (const char* bad : {"", "a5", "letter ", "legal"}) EXPECT_FALSE(ReadPaper(bad)) << bad;
  EXPECT_EQ(PageSizeOf(TPaper::A4).Width, 794);
  EXPECT_EQ(PageSizeOf(TPaper::Letter).Height, 1056);
}
