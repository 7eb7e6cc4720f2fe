/*
 * Paints the speed-versus-rpm graph through a GraphScene into a recording canvas and checks the
 * recorded lines, circles and texts by colour, order and pixel position. The SpeedGraph fixture
 * gives each test a fresh scene in the speed mode, and C1 and C2 alias its two configurations, so
 * a test edits them and then calls Paint. ReadOut turns the read-out's text calls back into rows
 * by their fixed coordinates. The SpeedReadoutWindow tests work on a started program's window
 * instead and compare the graph box's pixels. The last test reads settings through ReadSettings
 * and checks that each mode still paints.
 */
#include <cmath>

#include "GraphTestHelpers.h"
#include "support/RecordingCanvas.h"

using namespace vcl;

namespace {

class SpeedGraph : public ::testing::Test {
 protected:
  // The gear lines are the configuration's primary-colour lines that span the rpm range.
  std::vector<Call> GearLines(const TRecordingCanvas& rec, TColor c) const {
    // Keeps only the lines wider than half the plot, so the short marks drawn in the same colour
    // are left out.
    std::vector<Call> wrk;
    for (const Call& l : LinesIn(rec, c))
      if (l.X2 - l.X1 > g.Frame.pxlDR / 2) wrk.push_back(l);
    return wrk;
  }
  GraphScene g{GraphModeSpeedRPMgears};
  // These references bind to g's settings, which works only because g is declared above them and
  // is built first.
  Configuration& C1 = g.S.C1;
  Configuration& C2 = g.S.C2;
};

// The read-out drawn again over the window's graph outside a paint.
class SpeedReadoutWindow : public StartedProgram {};

}  // namespace

TEST_F(SpeedGraph, BothInactiveDrawsOnlyTheFrameAndTheRpmAxis) {
  // Only configuration 1 is switched off here; configuration 2 starts inactive in the scene, as
  // the other tests show by having to activate it.
  C1.Active = false;
  TRecordingCanvas rec = g.Paint();
  EXPECT_TRUE(rec.Of(Op::Ellipse).empty());
  EXPECT_NE(rec.FindText("E n g i n e   S p e e d    (rpm)"), nullptr);
  EXPECT_EQ(rec.FindText("Road  Speed  (mph)"), nullptr);
  EXPECT_EQ(rec.FindText("Velocity (MPH) as Function of Engine RPM and Gearing"), nullptr);
  EXPECT_FALSE(HasTextContaining(rec, "Speeds at"));
  // Navy is the frame's colour, so no red or maroon gear line and no gray upshift line can have
  // been drawn.
  for (const Call& l : rec.Of(Op::Line)) EXPECT_EQ(l.Color, clNavy);
}

TEST_F(SpeedGraph, GearLinesAndUpshiftMarksFollowTheGearCount) {
  for (int n : {4, 5, 6}) {
    C1.nGears = n;
    TRecordingCanvas rec = g.Paint();
    EXPECT_EQ(GearLines(rec, clRed).size(), size_t(n));
    // Each upshift has two circles, one at the shift point and one where it lands in the next
    // gear: 5 gears give 4 upshifts and 8 circles.
    EXPECT_EQ(rec.Of(Op::Ellipse).size(), size_t(2 * (n - 1))) << n << " gears";
    // Each upshift: the drop and the mark at the speed axis, in the secondary colour.
    EXPECT_EQ(LinesIn(rec, clGray).size(), size_t(2 * (n - 1)));
  }
}

TEST_F(SpeedGraph, TheUpshiftDropLandsOnTheNextGearsRpm) {
  TRecordingCanvas rec = g.Paint();
  auto drops = LinesIn(rec, clGray);
  ASSERT_GE(drops.size(), 2u);
  // Gray lines come in pairs per upshift, the horizontal drop first and then the mark at the speed
  // axis.
  const Call& drop = drops[0];  // first gear to second
  // The shift speed of first gear at 6500 rpm, then the rpm second gear turns at that speed, about
  // 6500·2.52/4.23 ≈ 3870.
  long double ShiftV = RoadSpeed(C1, 4.23L, 6500);
  int NewRPM = EngineSpeed(C1, 2.52L, ShiftV);
  // The drop is horizontal because the road speed does not change across the shift.
  EXPECT_EQ(drop.Y1, drop.Y2);
  auto ellipses = rec.Of(Op::Ellipse);
  // A circle's centre is 3 px right of its left edge, so the drop runs from centre to centre.
  EXPECT_EQ(drop.X1, ellipses[0].X1 + 3) << "from the shift-point circle";
  EXPECT_EQ(drop.X2, ellipses[1].X1 + 3) << "to the landing circle";
  // The rpm axis runs from 700 to 7300 over the plot width.
  EXPECT_EQ(drop.X2, int(::nearbyintl((NewRPM - 700) / (6600.0L / g.Frame.pxlDR))));
  // The next gear turns slower, so the drop runs leftwards.
  EXPECT_LT(drop.X2, drop.X1);
  const Call& mark = drops[1];
  // The mark is a 7-pixel tick just inside the right edge, where the speed axis is, at the shift
  // speed's height.
  EXPECT_EQ(mark.X1, g.Frame.pxlDR - 1);
  EXPECT_EQ(mark.X2, g.Frame.pxlDR - 8);
  EXPECT_EQ(mark.Y1, drop.Y1);
}

TEST_F(SpeedGraph, ShiftPointAboveTheMaximumLosesTheFirstCircleAndDropsFromTheRightEnd) {
  C1.ShiftPoint = 7500;
  TRecordingCanvas rec = g.Paint();
  EXPECT_EQ(rec.Of(Op::Ellipse).size(), 4u) << "landing circles only";
  auto drops = LinesIn(rec, clGray);
  auto gears = GearLines(rec, clRed);
  ASSERT_EQ(drops.size(), 8u);
  // With the shift point beyond the drawn rpm range there is no shift circle, and the drop starts
  // from the gear line's right end.
  EXPECT_EQ(drops[0].X1, gears[0].X2) << "the right end of the rpm range";
  // A smaller y is higher on screen: the shift speed lies above the speed the gear line reaches at
  // its end.
  EXPECT_LT(drops[0].Y1, gears[0].Y2) << "above the gear line's end";

  C1.ShiftPoint = 7000;
  // The test is inclusive: a shift point equal to the maximum still gets its shift circle.
  EXPECT_EQ(g.Paint().Of(Op::Ellipse).size(), 8u) << "exactly at the maximum: both circles";
}

TEST_F(SpeedGraph, ConfigurationOneIsDrawnLastAndAloneConfigurationTwoScalesTheAxis) {
  C2.Active = true;
  C2.FinalRatio = 3.64L;
  TRecordingCanvas rec = g.Paint();
  // The order of the long gear lines: configuration 2's (maroon) before configuration 1's (red).
  size_t lastC2 = 0, firstC1 = rec.Calls.size();
  // lastC2 ends at configuration 2's last long line and firstC1 at configuration 1's first, so
  // configuration 1 is drawn over configuration 2.
  for (size_t i = 0; i < rec.Calls.size(); ++i) {
    const Call& c = rec.Calls[i];
    if (c.Kind != Op::Line || c.X2 - c.X1 < g.Frame.pxlDR / 2) continue;
    if (c.Color == clMaroon) lastC2 = i;
    if (c.Color == clRed) firstC1 = std::min(firstC1, i);
  }
  EXPECT_LT(lastC2, firstC1);

  C1.Active = false;
  TRecordingCanvas only2 = g.Paint();
  EXPECT_TRUE(LinesIn(only2, clRed).empty());
  auto gears = GearLines(only2, clMaroon);
  ASSERT_EQ(gears.size(), 5u);
  // The speed range is configuration 2's alone: its slowest and fastest ends sit at the margins.
  int top = g.Frame.pxlT + int((g.Frame.pxlDB - g.Frame.pxlT) * 0.05 / 1.1 + 0.5);
  // The speed axis spans 1.1 times the speed range with 0.05 of it at each end, so the fastest
  // gear's end sits 0.05/1.1 of the plot height below its top: a 550-pixel plot puts it 25 px
  // down.
  EXPECT_NEAR(gears[4].Y2, top, 1);
}

TEST_F(SpeedGraph, TheTitleIsCentredAndTheReadOutDrawnLast) {
  TRecordingCanvas rec = g.Paint();
  const Call* title = rec.FindText("Velocity (MPH) as Function of Engine RPM and Gearing");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->Y1, 2);
  // The title is centred at 8 px per character: its 52 characters put it 208 px left of the plot's
  // middle.
  EXPECT_EQ(title->X1, g.Frame.pxlDR / 2 - int(title->Text.size()) * 8 / 2);
  EXPECT_EQ(title->Color, clGreen);
  EXPECT_TRUE(title->Font.Underline);
  // The read-out is drawn after everything else; 117.6 is fifth gear's speed at 5000 rpm, the
  // read-out's last value.
  EXPECT_EQ(rec.Of(Op::Text).back().Text, "117.6");
}

// ---------------------------------------------------------------- the speed read-out

namespace {

struct ReadOutRow {
  std::string label;
  std::string c1, c2;  // empty: no value in that column
};

// The read-out's rows as drawn: label at x 12, values at the two column positions.
std::vector<ReadOutRow> ReadOut(const TRecordingCanvas& rec, int ixR, int ixRR) {
  std::vector<ReadOutRow> rows;
  for (const Call& t : rec.Of(Op::Text)) {
    // A text at x 12 that names a gear opens a row; a value joins that row only at its y, 20 for
    // the first row and 13 px lower for each one after.
    if (t.X1 == 12 && t.Text.find("Gear") != std::string::npos) rows.push_back({t.Text, "", ""});
    else if (!rows.empty() && t.Y1 == 4 + 13 + 3 + 13 * int(rows.size() - 1) && t.X1 == ixR) rows.back().c1 = t.Text;
    else if (!rows.empty() && t.Y1 == 4 + 13 + 3 + 13 * int(rows.size() - 1) && t.X1 == ixRR) rows.back().c2 = t.Text;
  }
  return rows;
}

}  // namespace

TEST_F(SpeedGraph, ReadOutCases) {
  // Column positions in the recording canvas's 6-pixel characters.
  const int ixR = 12 + 12 * 6, ixRR = ixR + 8 * 6;
  // a1 and a2 are the two Active flags and n1 and n2 the two gear counts.
  struct Case {
    const char* name;
    bool a1, a2;
    int n1, n2;
    std::vector<ReadOutRow> rows;
  } cases[] = {
      {"defaults", true, false, 5, 5,
       {{"1st Gear", "27.8", ""}, {"2nd Gear", "46.7", ""}, {"3rd Gear", "70.8", ""}, {"4th Gear", "96.4", ""},
        {"5th Gear", "117.6", ""}}},
      {"4 and 6 gears", true, true, 4, 6,
       {{"1st Gear", "27.8", "27.8"}, {"2nd Gear", "46.7", "46.7"}, {"3rd Gear", "70.8", "70.8"},
        {"4th Gear", "96.4", "96.4"}, {"5th Gear", "", "117.6"}, {"6th Gear", "", "138.7"}}},
      {"lone 5th gear label", true, false, 4, 5,
       {{"1st Gear", "27.8", ""}, {"2nd Gear", "46.7", ""}, {"3rd Gear", "70.8", ""}, {"4th Gear", "96.4", ""},
        {"5th Gear", "", ""}}},
  };
  // The row count follows the larger gear count, even that of an inactive configuration 2, as the
  // last case shows with four gears against five; a column stays blank where its configuration has
  // no such gear or is inactive.
  for (const Case& c : cases) {
    C1.Active = c.a1;
    C2.Active = c.a2;
    C1.nGears = c.n1;
    C2.nGears = c.n2;
    TRecordingCanvas rec = g.Paint();
    const Call* title = rec.FindText("Speeds at 5000 RPM");
    ASSERT_NE(title, nullptr) << c.name;
    EXPECT_EQ(title->X1, 6);
    EXPECT_EQ(title->Y1, 4);
    EXPECT_EQ(title->Color, clMaroon);
    auto rows = ReadOut(rec, ixR, ixRR);
    ASSERT_EQ(rows.size(), c.rows.size()) << c.name;
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].label, c.rows[i].label) << c.name;
      EXPECT_EQ(rows[i].c1, c.rows[i].c1) << c.name << " row " << i;
      EXPECT_EQ(rows[i].c2, c.rows[i].c2) << c.name << " row " << i;
    }
  }
}

TEST_F(SpeedGraph, ReadOutColoursAndUnderline) {
  C2.Active = true;
  TRecordingCanvas rec = g.Paint();
  for (const Call& t : rec.Of(Op::Text)) {
    // Columns sit at x 84 and 132; configuration 1's values are red and configuration 2's maroon.
    if (t.Text == "27.8" && t.X1 == 12 + 72) { EXPECT_EQ(t.Color, clRed); }
    if (t.Text == "27.8" && t.X1 == 12 + 72 + 48) { EXPECT_EQ(t.Color, clMaroon); }
  }
  auto underline = LinesIn(rec, clMaroon);
  auto it = std::find_if(underline.begin(), underline.end(), [](const Call& l) { return l.X1 == 6 && l.Y1 == 17; });
  ASSERT_NE(it, underline.end());
  // The underline under the 18-character title "Speeds at 5000 RPM" ends at 10 + 18·6 = 118.
  EXPECT_EQ(it->X2, 10 + 18 * 6);
}

TEST_F(SpeedReadoutWindow, SpeedAtRpmDrawsTheReadOutOverAnyGraphWithoutRepainting) {
  m->C1ActiveCB->SetChecked(false);
  m->orqueMultiplicationatSpeedinGears1Click();
  m->graphPB->Update();
  // The invalidation count is taken after Update, so anything added later was requested by the
  // read-out change.
  int before = m->graphPB->Invalidations();
  // Both inactive: title, underline and four labels only.
  m->SpeedRPMud->SetPosition(99);
  // The up-down's position counts hundreds of rpm: stepping up from 99 gives 100, that is 10000
  // rpm.
  m->SpeedRPMud->Step(TUpDownDirection::updUp);
  EXPECT_EQ(m->SpeedRPM, 10000);
  // An unchanged count shows the read-out was drawn directly onto the graph, not by a repaint.
  EXPECT_EQ(m->graphPB->Invalidations(), before);
  int inked = 0;
  for (int x = 6; x < 60; ++x)
    for (int y = 4; y < 17; ++y) inked += m->graphPB->Pixel(x, y) != clWhite;
  EXPECT_GT(inked, 0) << "the title's text is on the graph";
}

TEST_F(SpeedReadoutWindow, AShorterReadOutLeavesNoTailOfTheLongerOne) {
  m->graphPB->Update();
  m->SpeedRPMud->SetPosition(100);
  TFont f = m->SpecificsFontLbl->Font();
  TCanvas& c = m->graphPB->Canvas();
  c.Font = f;
  // The widths are measured in the label's font so the strip checked below matches what the
  // read-out draws.
  const int wLong = c.TextWidth("Speeds at 10000 RPM"), wShort = c.TextWidth("Speeds at 9900 RPM");
  const int h = c.TextHeight("Speeds at 10000 RPM");
  auto nonWhiteIn = [&](int x1, int x2) {
    int n = 0;
    for (int x = x1; x < x2; ++x)
      for (int y = 4; y <= 4 + h; ++y) n += m->graphPB->Pixel(x, y) != clWhite;
    return n;
  };
  // The strip runs from just past where the shorter title can ink to where the longer one ends, so
  // before the step it must hold part of the long title.
  ASSERT_GT(nonWhiteIn(10 + wShort + 1, 6 + wLong), 0) << "the long title's end is there";
  m->SpeedRPMud->Step(TUpDownDirection::updDown);
  EXPECT_EQ(m->SpeedRPM, 9900);
  EXPECT_EQ(nonWhiteIn(10 + wShort + 1, 6 + wLong), 0) << "no stray M";
}

// Drawn again outside a paint, the read-out leaves the box as a paint at the new engine speed
// does: each old text goes with its glyphs' overhang, such as the column past a last digit.
TEST_F(SpeedReadoutWindow, AReadOutDrawnAgainLeavesWhatAPaintAtTheNewSpeedLeaves) {
  // Takes every pixel of the graph box row by row, so two pictures compare position for position.
  auto picture = [&] {
    std::vector<TColor> wrk;
    for (int y = 0; y < m->graphPB->Height(); ++y)
      for (int x = 0; x < m->graphPB->Width(); ++x) wrk.push_back(m->graphPB->Pixel(x, y));
    return wrk;
  };
  struct Case {
    // 200 to 199 is 20000 to 19900 rpm; 51 to 50 is 5100 to 5000 rpm.
    int From, To;  // hundreds of rpm
    bool Both;     // both configurations active
  } cases[] = {{200, 199, false}, {200, 199, true}, {51, 50, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.From << " to " << c.To << (c.Both ? ", both" : ""));
    m->C2ActiveCB->SetChecked(c.Both);
    m->SpeedRPMud->SetPosition(c.From);
    m->graphPB->Invalidate();
    m->graphPB->Update();
    // Changing the position only redraws the read-out; the next Invalidate and Update paint the
    // whole graph at the new speed for comparison.
    m->SpeedRPMud->SetPosition(c.To);
    const std::vector<TColor> drawnAgain = picture();
    m->graphPB->Invalidate();
    m->graphPB->Update();
    const std::vector<TColor> painted = picture();
    ASSERT_EQ(drawnAgain.size(), painted.size());
    int differ = 0;
    for (size_t i = 0; i < painted.size(); ++i) differ += drawnAgain[i] != painted[i];
    EXPECT_EQ(differ, 0);
  }
}

// Tiny positive values pass the settings reader and make speeds astronomically large.
TEST(SpeedGraphSettings, AHandEditedTinyFinalRatioPaintsEveryMode) {
  GraphScene g;
  // The reader gets a text for each key; only these three are given values, and the rest fall back
  // however ReadSettings handles them.
  g.S = ReadSettings([](const std::string& xxKey) -> std::string {
    if (xxKey == "c1final") return "1e-300";
    if (xxKey == "c2active") return "1";
    if (xxKey == "c2gear1") return "1e-200";
    return "";
  });
  // Modes 1 to 3 are each painted with the tiny ratios, and each must record at least one call.
  for (int mode = 1; mode <= 3; ++mode) {
    g.S.GraphMode = mode;
    EXPECT_FALSE(g.Paint().Calls.empty()) << mode;
  }
}
