/*
 * Checks the torque multiplication graph: one step per gear at the factor gear × final ratio over
 * road speed, and the olive statistics lines comparing the two configurations. The TorqueGraph
 * fixture paints a fresh scene in that mode; ValueAfter and YLabels read drawn texts back by
 * position. Steps and Expected recompute the averages and shares in doubles from the gear ratios
 * alone, so the drawn strings are checked against an independent model.
 */
#include <cmath>
#include <numbers>

#include "GraphTestHelpers.h"
#include "support/RecordingCanvas.h"

using namespace vcl;

namespace {

// The frame's right plot edge on a 976-pixel recording canvas: 975 - 6 - 10 characters of 6 px.
constexpr int kPxlDR = 975 - 6 - 60;

class TorqueGraph : public ::testing::Test {
 protected:
  GraphScene g{GraphModeTorqueMult};
  Configuration& C1 = g.S.C1;
  Configuration& C2 = g.S.C2;
  // The value drawn right of a statistics label.
  static std::string ValueAfter(const TRecordingCanvas& rec, const std::string& xxLabel) {
    const Call* l = rec.FindText(xxLabel);
    // These marker strings make a failed lookup show up in the expectation's message instead of as
    // a null dereference.
    if (!l) return "<no label>";
    for (const Call& t : rec.Of(Op::Text))
      if (t.Y1 == l->Y1 && t.X1 > l->X1) return t.Text;
    return "<no value>";
  }
  // Labels right of the factor axis.
  static std::vector<std::string> YLabels(const TRecordingCanvas& rec) {
    std::vector<std::string> wrk;
    for (const Call& t : rec.Of(Op::Text))
      if (t.X1 == kPxlDR + 7 && t.Font.Orientation == 0) wrk.push_back(t.Text);
    return wrk;
  }
};

// The labels are matched exactly, trailing spaces included.
const char* kCr = "Avg Cr TMF across MPH range:   ";
const char* kRef = "Avg Ref TMF across MPH range:    ";
const char* kCrPct = "Pct of common MPH range Cr gtr TMF:  ";
const char* kRefPct = "Pct of common MPH range Ref gtr TMF: ";

// The statistics computed here from the gear ratios alone, in doubles.
struct TIndependent {
  // avg1 and avg2 are each configuration's average factor over its own speed range; pct1 and pct2
  // are fractions of the common range, from 0 to 1.
  double avg1, avg2, pct1, pct2;
};

std::vector<std::pair<double, double>> Steps(const std::vector<double>& xxRatios, double xxFinal, double xxTire,
                                             int xxShift) {
  // Returns (end speed, factor) per gear; a gear's step starts where the previous one ended.
  std::vector<std::pair<double, double>> wrk;
  for (double r : xxRatios) {
    // Tire circumference in inches times rpm, over the overall ratio, gives inches per minute; ×60
    // and ÷63360 inches per mile give mph. A 24.9 in tire at 6500 rpm through 4.23 × 3.15 gives
    // about 36.1 mph.
    double mph = xxTire * std::numbers::pi * xxShift / (r * xxFinal) * 60 / 63360;
    wrk.push_back({mph, r * xxFinal});
  }
  return wrk;
}

TIndependent Expected(const std::vector<double>& r1, double f1, const std::vector<double>& r2, double f2) {
  auto s1 = Steps(r1, f1, 24.9, 6500), s2 = Steps(r2, f2, 24.9, 6500);
  auto avg = [](const std::vector<std::pair<double, double>>& s) {
    double sum = 0, prev = 0;
    // The average weights each gear's factor by the speed span it covers, from 0 to the last
    // gear's end.
    for (auto [end, factor] : s) sum += (end - prev) * factor, prev = end;
    return sum / s.back().first;
  };
  const double common = std::min(s1.back().first, s2.back().first);
  // Walk the merged end speeds: each segment goes to the configuration whose gear ends there.
  std::vector<std::pair<double, int>> ends;
  for (auto [e, f] : s1) ends.push_back({e, 1});
  for (auto [e, f] : s2) ends.push_back({e, 2});
  // Pairs sort by speed and then by configuration, so on a tied end speed configuration 1 comes
  // first and takes the segment.
  std::sort(ends.begin(), ends.end());
  double p1 = 0, p2 = 0, prev = 0;
  // With one tire and shift point, a gear's factor is inversely proportional to its end speed, so
  // the configuration whose gear ends first has the greater factor over that segment; segments
  // past the common range shrink to zero.
  for (auto [e, who] : ends) {
    double cur = std::min(e, common);
    (who == 1 ? p1 : p2) += cur - prev;
    prev = cur;
  }
  return {avg(s1), avg(s2), p1 / common, p2 / common};
}

}  // namespace

TEST_F(TorqueGraph, BothInactiveDrawsAxesScaledToConfigurationOneAndNoStatistics) {
  TRecordingCanvas active = g.Paint();
  C1.Active = false;
  TRecordingCanvas rec = g.Paint();
  EXPECT_TRUE(LinesIn(rec, clRed).empty());
  EXPECT_FALSE(HasTextContaining(rec, "TMF"));
  EXPECT_NE(rec.FindText("Torque Multiplication at Speed"), nullptr);
  EXPECT_NE(rec.FindText("S p e e d  (mph)"), nullptr);
  EXPECT_NE(rec.FindText("Torque Multiplication Factor (gear X final.ratio)"), nullptr);
  // The labels stay the same after configuration 1 is switched off, so its gears set the axis even
  // when inactive.
  EXPECT_EQ(YLabels(rec), YLabels(active)) << "configuration 1's gears scale the axis, active or not";
  C2.Active = true;
  C2.FinalRatio = 4.44L;
  EXPECT_NE(YLabels(g.Paint()), YLabels(active)) << "configuration 2 counts only while active";
}

TEST_F(TorqueGraph, OnlyConfigurationOneShowsOneLineWithoutFiller) {
  TRecordingCanvas rec = g.Paint();
  EXPECT_NE(rec.FindText(kCr), nullptr);
  // The 15-space filler shows only beside configuration 2's lines, as the worked example below
  // uses it.
  EXPECT_EQ(rec.FindText(std::string(kCr) + "               "), nullptr);
  EXPECT_EQ(TextsIn(rec, clOlive).size(), 2u);
  const Call* l = rec.FindText(kCr);
  // 13 / 4 is integer division: the line sits at y 3.
  EXPECT_EQ(l->Y1, 13 / 4);
}

TEST_F(TorqueGraph, AWorkedExampleAgainstAnotherFinalDrive) {
  C2.Active = true;
  C2.FinalRatio = 3.64L;
  TRecordingCanvas rec = g.Paint();
  const std::vector<double> gears = {4.23, 2.52, 1.66, 1.22, 1.0};
  TIndependent e = Expected(gears, 3.15, gears, 3.64);
  EXPECT_EQ(ValueAfter(rec, std::string(kCr) + "               "), FloatToStrF(e.avg1, 2));
  EXPECT_EQ(ValueAfter(rec, kRef), FloatToStrF(e.avg2, 2));
  EXPECT_EQ(ValueAfter(rec, kCrPct), FloatToStrF(e.pct1 * 100, 2) + "%");
  EXPECT_EQ(ValueAfter(rec, kRefPct), FloatToStrF(e.pct2 * 100, 2) + "%");
  // The segments cover exactly 0 to the common speed, so the two shares sum to one.
  EXPECT_NEAR(e.pct1 + e.pct2, 1.0, 1e-12);
  // The two shown shares add up to 100.00 up to the display's rounding.
  double shown = std::stod(ValueAfter(rec, kCrPct)) + std::stod(ValueAfter(rec, kRefPct));
  // Each share is rounded to two decimals, so their shown sum may be off by up to 0.01.
  EXPECT_NEAR(shown, 100.0, 0.011);
  // Four statistics lines of label and value each.
  EXPECT_EQ(TextsIn(rec, clOlive).size(), 8u);
}

TEST_F(TorqueGraph, ATieInEndSpeedIsCreditedToConfigurationOne) {
  C2.Active = true;
  // Configuration 2's defaults equal configuration 1's, so every end speed ties and the whole
  // range goes to configuration 1.
  TRecordingCanvas rec = g.Paint();
  EXPECT_EQ(ValueAfter(rec, kCrPct), "100.00%");
  EXPECT_EQ(ValueAfter(rec, kRefPct), "0.00%");
}

TEST_F(TorqueGraph, EachGearDrawsAStepAndTwoMarks) {
  for (int n : {4, 6}) {
    C1.nGears = n;
    TRecordingCanvas rec = g.Paint();
    auto lines = LinesIn(rec, clRed);
    // Per gear: the step, the mark at the factor axis and the mark at the speed axis, so 4 gears
    // draw 12 red lines.
    ASSERT_EQ(lines.size(), size_t(3 * n));
    for (int k = 0; k < n; ++k) {
      const Call& step = lines[3 * k];
      EXPECT_EQ(step.Y1, step.Y2);
      EXPECT_EQ(lines[3 * k + 1].X1, kPxlDR - 1) << "the factor-axis mark";
      EXPECT_EQ(lines[3 * k + 1].Y1, step.Y1);
      EXPECT_EQ(lines[3 * k + 2].X1, step.X2) << "the speed-axis mark stands at the end speed";
      // Rounding to pixels may leave a step 1 px from the previous one's end.
      if (k > 0) { EXPECT_NEAR(step.X1, lines[3 * (k - 1)].X2, 1) << "no gap between steps"; }
    }
  }
}

TEST_F(TorqueGraph, StepsRunPastTheAxisWhenTheShiftPointIsAboveTheMaximum) {
  g.S.MaxGraphRPM = 3000;
  C1.ShiftPoint = 6500;
  TRecordingCanvas rec = g.Paint();
  auto lines = LinesIn(rec, clRed);
  int beyond = 0;
  // Only the steps, every third line, are checked: with 6500 rpm shifts on a 3000 rpm axis their
  // ends are drawn past the plot's edge.
  for (size_t i = 0; i < lines.size(); i += 3) beyond += lines[i].X2 > kPxlDR;
  EXPECT_GT(beyond, 0);
}

TEST_F(TorqueGraph, WithoutConfigurationOneOnlyTheReferenceAverageIsShown) {
  C1.Active = false;
  C2.Active = true;
  TRecordingCanvas rec = g.Paint();
  auto stats = TextsIn(rec, clOlive);
  ASSERT_EQ(stats.size(), 2u);
  EXPECT_EQ(stats[0].Text, kRef);
  const std::vector<double> gears = {4.23, 2.52, 1.66, 1.22, 1.0};
  // Configuration 2 has the default 3.15 final here, so its average equals the independent model's
  // for that final.
  EXPECT_EQ(stats[1].Text, FloatToStrF(Expected(gears, 3.15, gears, 3.15).avg2, 2));
  for (const std::string& t : rec.Texts()) {
    // Without configuration 1 there is no common range to share, so no text may show a division's
    // NAN or INF.
    EXPECT_EQ(t.find("NAN"), std::string::npos);
    EXPECT_EQ(t.find("INF"), std::string::npos);
  }
}

TEST_F(TorqueGraph, KeysUseAPointWhateverTheLocale) {
  C2.Active = true;
  C2.FinalRatio = 3.64L;
  std::string withPoint = ValueAfter(g.Paint(), kCrPct);
  char old = DecimalSeparator();
  SetDecimalSeparator(',');
  std::string withComma = ValueAfter(g.Paint(), kCrPct);
  // The separator is restored straight after the second paint, before anything else runs.
  SetDecimalSeparator(old);
  std::replace(withComma.begin(), withComma.end(), ',', '.');
  // Only the separator may differ: with commas turned back into points, the digits are the same.
  EXPECT_EQ(withComma, withPoint);
}
