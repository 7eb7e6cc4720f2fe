/*
 * Tests the main form built by ProgramFixture's Start from the settings file in the test folder.
 * Each test works the up-downs, buttons, menus and setters, then checks fields, captions, layout,
 * the settings text read back through Ini and IniValue, and graphPB's invalidation count. Calling
 * TearDown and then SetUp inside a test gives a fresh folder and program, which is how restarts
 * and several settings files are tried. Dialogs hooks answer the colour and modal dialogs, and
 * Messages collects the boxes the program would show.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "Fixture.h"

#include <functional>
#include <numbers>
#include "support/RecordingCanvas.h"

using namespace vcl;

namespace {

// What an earlier version wrote at its first start.
const char* kFirstStartIni =
    "[config]\r\nc1gear1=4.23\r\nc1gear2=2.52\r\nc1gear3=1.66\r\nc1gear4=1.22\r\nc1gear6=0.85\r\nc1ngears=5\r\n"
    "c2gear1=4.23\r\nc2gear2=2.52\r\nc2gear3=1.66\r\nc2gear4=1.22\r\nc2gear6=0.85\r\nc2ngears=5\r\n"
    "speedrpm=5000\r\nmaxgraphrpm=7000\r\n";

}  // namespace

// ---------------------------------------------------------------- arithmetic

TEST_F(ProgramFixture, SpeedArithmeticAtTheDefaults) {
  // Defaults: final ratio 3.15, tire 24.9 in. The speed is tire circumference times wheel rpm (rpm
  // / (gear × final)) times 60, divided by 63360. For 4.23: 78.226 × 375.25 × 60 / 63360 = 27.797.
  TMainForm* m = Start();
  const long double ratios[] = {4.23L, 2.52L, 1.66L, 1.22L, 1.0L, 0.848L};
  const double speeds[] = {27.797, 46.660, 70.833, 96.380, 117.583, 138.659};
  for (int i = 0; i < 6; ++i) {
    long double TireCir = m->C1tireDiam * std::numbers::pi_v<long double>;
    long double expected = TireCir * (5000 / (ratios[i] * m->C1finalRatio)) * 60 / 63360;
    EXPECT_NEAR(double(m->ComputeC1V(ratios[i], 5000)), speeds[i], 0.0005);
    // An exact match with the formula evaluated in long double and in this order, so the method
    // has to keep the same operations and order.
    EXPECT_EQ(m->ComputeC1V(ratios[i], 5000), expected);
  }
  // The inverse at 60 mph rounds to the nearest rpm: 4th gear gives 3112.7, which becomes 3113.
  const int rpms[] = {10792, 6429, 4235, 3113, 2551};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(m->ComputeC1RPM(ratios[i], 60), rpms[i]);
  EXPECT_EQ(FloatToStrF(m->ComputeC1V(4.23L, 5000), 1), "27.8");
}

// Both configurations get the same tire and final, so C2's results have to equal C1's exactly, and
// rpm has to survive a trip through speed unchanged.
TEST_F(ProgramFixture, SpeedAndEngineSpeedRoundTripAndTwinsAgree) {
  TMainForm* m = Start();
  m->C2tireDiam = m->C1tireDiam = 26.3L;
  m->C2finalRatio = m->C1finalRatio = 3.38L;
  for (long double ratio : {4.35L, 1.0L, 0.79L})
    for (int r = 600; r <= 9000; r += 97) {
      EXPECT_EQ(m->ComputeC1RPM(ratio, m->ComputeC1V(ratio, r)), r);
      EXPECT_EQ(m->ComputeC2V(ratio, r), m->ComputeC1V(ratio, r));
      EXPECT_EQ(m->ComputeC2RPM(ratio, 55.5L), m->ComputeC1RPM(ratio, 55.5L));
    }
}

// ---------------------------------------------------------------- first start

TEST_F(ProgramFixture, FirstStartShowsTheDefaultsAndWritesNothing) {
  TMainForm* m = Start();
  EXPECT_EQ(m->Caption(), "Korvalt  (v3.1)");
  EXPECT_TRUE(m->C1active);
  EXPECT_FALSE(m->C2active);
  EXPECT_TRUE(m->C1ActiveCB->Checked());
  EXPECT_FALSE(m->C2ActiveCB->Checked());
  for (TLabel* l : {m->C1Gear1valLbl, m->C2gear1ValLbl}) EXPECT_EQ(l->Caption(), "4.23");
  EXPECT_EQ(m->C1Gear5ValLbl->Caption(), "1.00");
  EXPECT_EQ(m->C1Gear6ValLbl->Caption(), "0.85");
  // The label shows two decimals while the field keeps 0.848.
  EXPECT_EQ(m->C1gear6Ratio, 0.848L);
  EXPECT_EQ(m->C2gear6Ratio, 0.848L);
  EXPECT_EQ(m->C1gear5Ratio, 1.0L);
  EXPECT_EQ(m->C1FinalGearValLbl->Caption(), "3.15");
  EXPECT_EQ(m->C1TireDiamValLbl->Caption(), "24.9");
  EXPECT_EQ(m->C1ShiftPointValueLbl->Caption(), "6500");
  EXPECT_TRUE(m->C1Gear5UD->Visible());
  EXPECT_FALSE(m->C1Gear6UD->Visible());
  EXPECT_FALSE(m->C1SixthGearLbl->Visible());
  // The chosen gear count's button is red and the others black.
  EXPECT_EQ(m->C15spBB->Font().Color, clRed);
  EXPECT_EQ(m->C14spBB->Font().Color, clBlack);
  EXPECT_EQ(m->GraphMode, GraphModeSpeedRPMgears);
  for (TControl* c : std::initializer_list<TControl*>{m->C1RefEngineLbl, m->C2RefEngCB, m->C1datarangeLbl})
    EXPECT_FALSE(c->Visible());
  // These up-downs count hundreds of rpm: 50 means 5000 and 70 means 7000.
  EXPECT_EQ(m->SpeedRPMud->Position(), 50);
  EXPECT_EQ(m->maxRPMud->Position(), 70);
  EXPECT_EQ(m->IniFN, Folder.File("Korvalt.ini"));
  // A first start leaves no settings file behind.
  EXPECT_FALSE(fs::exists(m->IniFN));
  EXPECT_TRUE(Messages.empty());
}

TEST_F(ProgramFixture, AStartWritesNothingToAFileOfAnEarlierVersion) {
  Start();
  // A fresh fixture, then an existing file, which the start has to leave byte for byte.
  TearDown();
  SetUp();
  Folder.Write("Korvalt.ini", kFirstStartIni);
  Start();
  EXPECT_EQ(Ini(), kFirstStartIni);
}

// ---------------------------------------------------------------- settings read

TEST_F(ProgramFixture, SettingsValuesAreReadOrFallBackToTheDefault) {
  // The section and key names are matched without regard to case; 0x1A2C (6700) and $FF0000 are
  // read as hex, and "3,38" as 3.38; "yes", 9 gears, zero, negative and "abc" values fall back to
  // their defaults.
  Folder.Write("Korvalt.ini",
               "[Config]\r\nc1gear3=1.7\r\nC1ACTIVE=2\r\nc2active=yes\r\nc1shiftpt=0x1A2C\r\nc2final=3,38\r\n"
               "c1ngears=9\r\nc2ngears=4\r\nc1tirediam=0\r\nc2gear2=-1\r\nc1final=abc\r\nc1color1=$FF0000\r\n"
               "speedrpm=4300\r\n");
  TMainForm* m = Start();
  EXPECT_EQ(m->C1gear3Ratio, 1.7L);
  EXPECT_EQ(m->C1Gear3valLbl->Caption(), "1.70");
  EXPECT_TRUE(m->C1active);
  EXPECT_FALSE(m->C2active);
  EXPECT_EQ(m->C1shiftPoint, 6700);
  EXPECT_EQ(m->C1ShiftPointValueLbl->Caption(), "6700");
  // The default passes through the file's double precision.
  EXPECT_EQ(m->C2finalRatio, 3.38L) << "a comma locale's separator reads too";
  EXPECT_EQ(m->C1nGears, 5) << "a gear count outside 4..6 yields the default";
  EXPECT_EQ(m->C2nGears, 4);
  EXPECT_FALSE(m->C2Gear5UD->Visible());
  EXPECT_EQ(m->C1tireDiam, 24.9L) << "a zero diameter yields the default";
  EXPECT_EQ(m->C2gear2Ratio, 2.52L) << "a negative ratio yields the default";
  EXPECT_EQ(m->C1finalRatio, 3.15L);
  EXPECT_EQ(m->C1color1, 0xFF0000u);
  EXPECT_EQ(m->SpeedRPM, 4300);
  EXPECT_EQ(IniValue(Ini(), "speedrpm"), "4300");
  // Falling back changes only the value in memory; the stored 9 stays in the file.
  EXPECT_EQ(IniValue(Ini(), "c1ngears"), "9") << "start-up writes no default over a stored value";
  EXPECT_TRUE(Messages.empty());
}

TEST_F(ProgramFixture, AValueTooLargeForItsUpDownFallsBackToTheDefault) {
  // 1e30 cannot be placed on the gear up-down, so the default is used and start-up still reaches
  // the 6th gear label.
  Folder.Write("Korvalt.ini", "[config]\r\nc1gear2=1e30\r\n");
  TMainForm* m = Start();
  EXPECT_TRUE(Messages.empty());
  EXPECT_EQ(m->C1gear2Ratio, 2.52L);
  EXPECT_EQ(m->C1Gear6ValLbl->Caption(), "0.85") << "start-up went to its end";
  EXPECT_EQ(IniValue(Ini(), "c1gear2"), "1e30") << "start-up replaces no stored value";
}

// ---------------------------------------------------------------- editing

// One click never moves a value by more than one step: the arrows stop at the ends of the
// ranges, and a value set beyond a range widens it.
TEST_F(ProgramFixture, ArrowsStopAtTheEndsOfTheirRanges) {
  TMainForm* m = Start();
  // Gear up-downs hold the ratio times 100, so 500 is 5.00, the top of the range.
  m->C1Gear1ud->SetPosition(500);
  const std::string ini = Ini();
  const int before = m->graphPB->Invalidations();
  m->C1Gear1ud->Step(TUpDownDirection::updUp);
  EXPECT_EQ(m->C1gear1Ratio, 5.0L);
  EXPECT_EQ(m->C1Gear1valLbl->Caption(), "5.00");
  // A click that changes nothing writes nothing and does not repaint.
  EXPECT_EQ(Ini(), ini) << "nothing changed, nothing written";
  EXPECT_EQ(m->graphPB->Invalidations(), before);
  m->C1Gear1ud->Step(TUpDownDirection::updDown);
  EXPECT_EQ(m->C1gear1Ratio, 4.99L);
  m->C1TireDiamUD->Step(TUpDownDirection::updUp);
  EXPECT_EQ(m->C1tireDiam, 25.0L);
  EXPECT_EQ(m->C1TireDiamValLbl->Caption(), "25.0");
  // The diameter is written in its shortest form, "25", with no trailing ".0".
  EXPECT_EQ(IniValue(Ini(), "c1tirediam"), "25");
  // The shift point range ends at 8500 and 3000; a click beyond either end is ignored.
  m->C1ShiftPointUD->SetPosition(8500);
  m->C1ShiftPointUD->Step(TUpDownDirection::updUp);
  EXPECT_EQ(m->C1shiftPoint, 8500);
  m->C2shiftPointUD->SetPosition(3000);
  m->C2shiftPointUD->Step(TUpDownDirection::updDown);
  EXPECT_EQ(m->C2shiftPoint, 3000);
  EXPECT_EQ(m->C2ShiftPointValueLbl->Caption(), "3000");
}

// A tire code of 33 in lies beyond the tire up-down's 29.0: one click up gave 29.1 before. Now
// the range takes the value in, and a click steps one step from it or stops at its new end.
TEST_F(ProgramFixture, AValueSetBeyondARangeStepsFromItself) {
  // Each case sets a value from outside, then steps down, up and up again. 33.0 is over the tire
  // range, so the range is widened to end at 33.0: 32.9, 33.0, then 33.0 again. 23.0 lies inside,
  // so it steps normally to 23.2.
  TMainForm* m = Start();
  const struct {
    std::function<void()> Set;
    TUpDown* UD;
    TLabel* Value;
    const char* Down;
    const char* Up;
    const char* UpAgain;
  } zzCases[] = {
      {[m] { m->SetTireDiam(1, 33.0L); }, m->C1TireDiamUD, m->C1TireDiamValLbl, "32.9", "33.0", "33.0"},
      {[m] { m->SetTireDiam(2, 23.0L); }, m->C2TireDiamUD, m->C2TireDiamValLbl, "23.0", "23.1", "23.2"},
      {[m] { m->SetFinalRatio(1, 7.5L); }, m->C1FinalGearUD, m->C1FinalGearValLbl, "7.49", "7.50", "7.50"},
      {[m] { m->SetGearRatios(2, 5.5L, 2.0L, 1.5L, 1.0L, 0, 0); }, m->C2gear1UD, m->C2gear1ValLbl, "5.49", "5.50",
       "5.50"},
  };
  for (const auto& c : zzCases) {
    c.Set();
    c.UD->Step(TUpDownDirection::updDown);
    EXPECT_EQ(c.Value->Caption(), c.Down);
    c.UD->Step(TUpDownDirection::updUp);
    EXPECT_EQ(c.Value->Caption(), c.Up);
    c.UD->Step(TUpDownDirection::updUp);
    EXPECT_EQ(c.Value->Caption(), c.UpAgain);
  }
  // Only the final tire value is written, as "33".
  EXPECT_EQ(IniValue(Ini(), "c1tirediam"), "33");
}

TEST_F(ProgramFixture, AValueChangeRepaintsOnlyWhileItsConfigurationIsActive) {
  TMainForm* m = Start();
  // Pending paints are cleared first, so only the steps below are counted.
  m->graphPB->Update();
  struct Case {
    vcl::TUpDown* ud;
    bool active;
  } cases[] = {{m->C1FinalGearUD, true}, {m->C1ShiftPointUD, true}, {m->C1Gear3ud, true}, {m->C1TireDiamUD, true},
               {m->C2FinalGearUD, false}, {m->C2shiftPointUD, false}, {m->C2Gear3ud, false}, {m->C2TireDiamUD, false}};
  for (const Case& c : cases) {
    const int before = m->graphPB->Invalidations();
    c.ud->Step(TUpDownDirection::updUp);
    EXPECT_EQ(m->graphPB->Invalidations(), before + (c.active ? 1 : 0));
  }
}

TEST_F(ProgramFixture, SpeedAtRpmRefusesProposalsOutsideItsRange) {
  TMainForm* m = Start();
  struct Case {
    int at;
    TUpDownDirection step;
  } cases[] = {{200, TUpDownDirection::updUp}, {10, TUpDownDirection::updDown}};
  for (const Case& c : cases) {
    m->SpeedRPMud->SetPosition(c.at);
    const std::string ini = Ini();
    m->SpeedRPMud->Step(c.step);
    EXPECT_EQ(m->SpeedRPM, c.at * 100);
    EXPECT_EQ(m->SpeedRPMud->Position(), c.at);
    EXPECT_EQ(Ini(), ini) << "nothing written";
  }
  int before = m->graphPB->Invalidations();
  // From 10 a step up gives 11, that is 1100 rpm, written to the file while the graph is not
  // invalidated.
  m->SpeedRPMud->Step(TUpDownDirection::updUp);
  EXPECT_EQ(m->SpeedRPM, 1100);
  EXPECT_EQ(IniValue(Ini(), "speedrpm"), "1100");
  EXPECT_EQ(m->graphPB->Invalidations(), before) << "the read-out is drawn, the graph not invalidated";
}

TEST_F(ProgramFixture, MaximumRpmAlwaysInvalidates) {
  TMainForm* m = Start();
  // With both configurations inactive the upper rpm still repaints, since it sets the graph's
  // range.
  m->C1ActiveCB->SetChecked(false);
  int before = m->graphPB->Invalidations();
  m->maxRPMud->Step(TUpDownDirection::updUp);
  EXPECT_EQ(m->MaxGraphRPM, 7100);
  EXPECT_EQ(IniValue(Ini(), "maxgraphrpm"), "7100");
  EXPECT_EQ(m->graphPB->Invalidations(), before + 1);
}

TEST_F(ProgramFixture, AnInactiveConfigurationSavesWithoutRedrawingExceptColoursAndGears) {
  TMainForm* m = Start();
  m->C1ActiveCB->SetChecked(false);
  EXPECT_EQ(IniValue(Ini(), "c1active"), "0");
  int before = m->graphPB->Invalidations();
  // Each step writes its value while the configuration is inactive: 2.52 to 2.53, 3.15 to 3.14,
  // 24.9 to 25, and the shift point down by 100 to 6400.
  m->C1Gear2ud->Step(TUpDownDirection::updUp);
  m->C1FinalGearUD->Step(TUpDownDirection::updDown);
  m->C1TireDiamUD->Step(TUpDownDirection::updUp);
  m->C1ShiftPointUD->Step(TUpDownDirection::updDown);
  EXPECT_EQ(m->graphPB->Invalidations(), before);
  EXPECT_EQ(IniValue(Ini(), "c1gear2"), "2.53");
  EXPECT_EQ(IniValue(Ini(), "c1final"), "3.14");
  EXPECT_EQ(IniValue(Ini(), "c1tirediam"), "25");
  EXPECT_EQ(IniValue(Ini(), "c1shiftpt"), "6400");
  // A gear count change does repaint despite the inactive configuration.
  m->C16spBB->Click();
  EXPECT_GT(m->graphPB->Invalidations(), before);
  before = m->graphPB->Invalidations();
  Dialogs->Color = [](TColor& c) {
    c = clBlue;
    return true;
  };
  m->C1color2PB->Click();
  EXPECT_EQ(m->C1color2, clBlue);
  // Colours are written as decimal integers; clBlue is stored as 16711680 here.
  EXPECT_EQ(IniValue(Ini(), "c1color2"), "16711680");
  EXPECT_EQ(m->graphPB->Invalidations(), before + 1);
}

TEST_F(ProgramFixture, ACancelledColourDialogChangesNothing) {
  TMainForm* m = Start();
  TColor offered = 0;
  // The dialog is offered the current colour and declines, so the colour, the file and the graph
  // all stay.
  Dialogs->Color = [&](TColor& c) {
    offered = c;
    return false;
  };
  const std::string ini = Ini();
  int before = m->graphPB->Invalidations();
  m->C2color1PB->Click();
  EXPECT_EQ(offered, clMaroon) << "the dialog starts at the current colour";
  EXPECT_EQ(m->C2color1, clMaroon);
  EXPECT_EQ(Ini(), ini);
  EXPECT_EQ(m->graphPB->Invalidations(), before);
}

TEST_F(ProgramFixture, SwatchesPaintTheirColour) {
  TMainForm* m = Start();
  TRecordingCanvas rec(26, 12);
  // A swatch paints with a single call in its colour, covering the 26-pixel width.
  m->C2color2PB->PaintTo(rec);
  ASSERT_EQ(rec.Calls.size(), 1u);
  EXPECT_EQ(rec.Calls[0].Color, clTeal);
  EXPECT_EQ(rec.Calls[0].X2, 26);
}

TEST_F(ProgramFixture, NumberOfGearsButtonsAndSetters) {
  TMainForm* m = Start();
  struct Case {
    int n;
    bool fifth, sixth;
    TColor c4, c5, c6;
  } cases[] = {{4, false, false, clRed, clBlack, clBlack},
               {6, true, true, clBlack, clBlack, clRed},
               {5, true, false, clBlack, clRed, clBlack}};
  for (const Case& c : cases) {
    // The 5th gear's controls show only with 5 or more gears and the 6th's only with 6; the chosen
    // count's button is red.
    m->SetNgears(2, c.n);
    EXPECT_EQ(m->C2nGears, c.n);
    EXPECT_EQ(m->C2Gear5UD->Visible(), c.fifth);
    EXPECT_EQ(m->C2FifthGearLbl->Visible(), c.fifth);
    EXPECT_EQ(m->C2Gear6ValLbl->Visible(), c.sixth);
    EXPECT_EQ(m->C24spBB->Font().Color, c.c4);
    EXPECT_EQ(m->C25spBB->Font().Color, c.c5);
    EXPECT_EQ(m->C26spBB->Font().Color, c.c6);
    EXPECT_EQ(IniValue(Ini(), "c2ngears"), std::to_string(c.n));
  }
  m->SetC1nspeeds(4);
  // 9 is outside the accepted counts, so the earlier 4 stays both in memory and in the file.
  m->SetC1nspeeds(9);
  EXPECT_EQ(m->C1nGears, 4);
  EXPECT_FALSE(m->C1Gear5UD->Visible());
  EXPECT_EQ(IniValue(Ini(), "c1ngears"), "4");
  EXPECT_EQ(m->C1gear5Ratio, 1.0L) << "a hidden gear keeps its ratio";
}

// 7th and 8th gear take their place in a row only with that many gears; the columns right of
// them make room while either row has them, and go back to the design without.
TEST_F(ProgramFixture, SevenAndEightGearsWidenTheRowsAndSixGivesTheDesignBack) {
  TMainForm* m = Start();
  const struct {
    const char* Name;
    TControl* Control;
    int Left;
  } moved[] = {{"FinalGearLbl", m->FinalGearLbl, 652},     {"C1FinalGearUD", m->C1FinalGearUD, 740},
               {"C2FinalGearUD", m->C2FinalGearUD, 744},   {"C1TireDiamValLbl", m->C1TireDiamValLbl, 784},
               {"C2TireDiamUD", m->C2TireDiamUD, 842},     {"ShiftRPMlbl", m->ShiftRPMlbl, 871},
               {"C2ShiftPointValueLbl", m->C2ShiftPointValueLbl, 891}, {"C2shiftPointUD", m->C2shiftPointUD, 957}};
  const struct {
    TBitBtn* Button;
    const char* Key;  // the one the click writes
    int Gears1, Gears2, Shift;
  } steps[] = {{m->C18spBB, "c1ngears", 8, 5, 214}, {m->C27spBB, "c2ngears", 8, 7, 214},
               {m->C16spBB, "c1ngears", 6, 7, 107}, {m->C26spBB, "c2ngears", 6, 6, 0},
               {m->C14spBB, "c1ngears", 4, 6, 0}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.Button->Caption() + " gives " + std::to_string(s.Gears1) + " and " + std::to_string(s.Gears2));
    s.Button->Click();
    EXPECT_EQ(m->C1nGears, s.Gears1);
    EXPECT_EQ(m->C2nGears, s.Gears2);
    // Key[1] is the configuration digit of "c1ngears" or "c2ngears", which picks the expected
    // count.
    EXPECT_EQ(IniValue(Ini(), s.Key), std::to_string(s.Key[1] == '1' ? s.Gears1 : s.Gears2));
    EXPECT_EQ(m->C1Gear7UD->Visible(), s.Gears1 >= 7);
    EXPECT_EQ(m->C1Gear8ValLbl->Visible(), s.Gears1 >= 8);
    EXPECT_EQ(m->C2SeventhGearLbl->Visible(), s.Gears2 >= 7);
    EXPECT_EQ(m->C2Gear8UD->Visible(), s.Gears2 >= 8);
    EXPECT_EQ(m->C2Gear6UD->Visible(), s.Gears2 >= 6);
    EXPECT_EQ(s.Button->Font().Color, clRed);
    for (const auto& c : moved) EXPECT_EQ(c.Control->Left(), c.Left + s.Shift) << c.Name;
    // The window has to widen by the same shift so that the last column stays inside it.
    EXPECT_GE(m->ClientWidth(), 992 + s.Shift) << "the window holds every column";
    // Nothing of the 7th and 8th gear overlaps what follows them.
    if (s.Gears1 == 8) {
      EXPECT_LT(m->C1Gear8UD->Left() + m->C1Gear8UD->Width(), m->FinalGearLbl->Left());
    }
  }
  // The last step leaves 4 and 6 gears, so neither the 7 nor the 8 button stays red.
  EXPECT_EQ(m->C17spBB->Font().Color, clBlack);
  EXPECT_EQ(m->C28spBB->Font().Color, clBlack);
  // The gears stay where the design has them, and the hidden 7th and 8th keep their ratios.
  EXPECT_EQ(m->C1Gear6UD->Left(), 624);
  EXPECT_EQ(m->C1gear7Ratio, 0.72L);
  EXPECT_EQ(m->C2gear8Ratio, 0.61L);
}

TEST_F(ProgramFixture, TheSeventhAndEighthGearsAreEditedAndSavedLikeTheOthers) {
  TMainForm* m = Start();
  m->C28spBB->Click();
  m->C2Gear8UD->Step(TUpDownDirection::updUp);
  EXPECT_EQ(m->C2gear8Ratio, 0.62L);
  EXPECT_EQ(m->C2Gear8ValLbl->Caption(), "0.62");
  EXPECT_EQ(IniValue(Ini(), "c2gear8"), "0.62");
  // An eight-value set writes the 8th ratio in full (0.667) while its label shows 0.67.
  m->SetGearRatios(1, 4.714L, 3.143L, 2.106L, 1.667L, 1.285L, 1.0L, 0.839L, 0.667L);
  m->SetNgears(1, 8);
  EXPECT_EQ(m->C1gear7Ratio, 0.839L);
  EXPECT_EQ(m->C1gear8Ratio, 0.667L);
  EXPECT_EQ(IniValue(Ini(), "c1gear8"), "0.667");
  EXPECT_EQ(m->C1Gear8ValLbl->Caption(), "0.67");
  // A seven-speed set leaves the 8th gear as it is.
  m->SetGearRatios(1, 4.78L, 2.933L, 2.153L, 1.678L, 1.39L, 1.203L, 1.0L, 0);
  EXPECT_EQ(m->C1gear7Ratio, 1.0L);
  EXPECT_EQ(m->C1gear8Ratio, 0.667L);
  // Start-up shows what the file holds.
  TearDown();
  SetUp();
  // A restart reads 8 gears for configuration 1, so the final-ratio column starts out shifted by
  // 214.
  TMainForm* again = Start();
  EXPECT_EQ(again->C1nGears, 8);
  EXPECT_EQ(again->C2gear8Ratio, 0.62L);
  EXPECT_TRUE(again->C1Gear8UD->Visible());
  EXPECT_EQ(again->C1FinalGearUD->Left(), 740 + 214);
}

TEST_F(ProgramFixture, SetGearRatiosAfterAFirstStart) {
  TMainForm* m = Start();
  // Gears 5 and 6 get their default values here, so only gears 1 to 4 are written.
  m->SetGearRatios(1, 4.323L, 2.456L, 1.659L, 1.23L, 1.0L, 0.848L);
  const long double held[] = {4.323L, 2.456L, 1.659L, 1.23L, 1.0L, 0.848L};
  const long double fields[] = {m->C1gear1Ratio, m->C1gear2Ratio, m->C1gear3Ratio,
                                m->C1gear4Ratio, m->C1gear5Ratio, m->C1gear6Ratio};
  // The labels show the design's two decimals, their hints the rest.
  const std::vector<std::string> shown = {"4.32", "2.46", "1.66", "1.23", "1.00", "0.85"};
  TLabel* labels[] = {m->C1Gear1valLbl, m->C1Gear2valLbl, m->C1Gear3valLbl,
                      m->C1Gear4valLbl, m->C1Gear5ValLbl, m->C1Gear6ValLbl};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(fields[i], held[i]) << i + 1;
    EXPECT_EQ(labels[i]->Caption(), shown[i]);
  }
  EXPECT_EQ(IniValue(Ini(), "c1gear1"), "4.323");
  EXPECT_EQ(IniValue(Ini(), "c1gear2"), "2.456");
  EXPECT_EQ(IniValue(Ini(), "c1gear3"), "1.659");
  EXPECT_EQ(IniValue(Ini(), "c1gear4"), "1.23");
  EXPECT_EQ(IniValue(Ini(), "c1gear5"), "<absent>") << "unchanged, not written";
  EXPECT_EQ(IniValue(Ini(), "c1gear6"), "<absent>");
}

TEST_F(ProgramFixture, AFourSpeedSetLeavesGearsFiveAndSix) {
  TMainForm* m = Start();
  // Zeros for gears 5 and 6 leave their ratios, and the count is set separately.
  m->SetGearRatios(2, 3.83L, 2.2L, 1.4L, 1.0L, 0, 0);
  m->SetNgears(2, 4);
  EXPECT_EQ(m->C2gear5Ratio, 1.0L);
  EXPECT_EQ(m->C2gear6Ratio, 0.848L);
  EXPECT_EQ(m->C2nGears, 4);
  EXPECT_FALSE(m->C2Gear5UD->Visible());
}

TEST_F(ProgramFixture, FinalRatioAndTireFromOutsideKeepTheExactValue) {
  TMainForm* m = Start();
  m->SetTireDiam(1, 32.8L);
  EXPECT_EQ(m->C1tireDiam, 32.8L);
  EXPECT_EQ(m->C1TireDiamValLbl->Caption(), "32.8");
  EXPECT_EQ(IniValue(Ini(), "c1tirediam"), "32.8");
  // The tire up-down holds tenths of an inch: 32.8 becomes 328.
  EXPECT_EQ(m->C1TireDiamUD->Position(), 328) << "the range takes the value in";

  // With only configuration 2 active, a change to its tire has to repaint.
  m->C2ActiveCB->SetChecked(true);
  m->C1ActiveCB->SetChecked(false);
  int before = m->graphPB->Invalidations();
  m->SetTireDiam(2, 23.2L);
  EXPECT_EQ(m->C2tireDiam, 23.2L);
  EXPECT_EQ(m->C2TireDiamValLbl->Caption(), "23.2");
  EXPECT_EQ(IniValue(Ini(), "c2tirediam"), "23.2");
  EXPECT_GT(m->graphPB->Invalidations(), before);

  m->SetFinalRatio(2, 3.727L);
  // Three decimals are kept in memory and in the file, while the label shows two.
  EXPECT_EQ(m->C2finalRatio, 3.727L) << "kept to its three decimals";
  EXPECT_EQ(m->C2FinalGearValLbl->Caption(), "3.73");
  EXPECT_EQ(IniValue(Ini(), "c2final"), "3.727");
}

TEST_F(ProgramFixture, AnUnwritableSettingsFileIsReportedAndTheValueKeptInMemory) {
  TMainForm* m = Start();
  // The settings file's folder goes away under the running program.
  m->IniFN = Folder.File("gone/Korvalt.ini");
  int before = m->graphPB->Invalidations();
  m->C1Gear2ud->Step(TUpDownDirection::updUp);
  EXPECT_TRUE(Messages.empty()) << "told in the window's line, not in a box";
  // The failure is shown in the window's message line with the missing folder, while the value
  // still changes and is drawn.
  EXPECT_EQ(m->TypedValueMsgLbl->Caption(), "Unable to save Korvalt.ini: the folder is missing (" + Folder.File("gone") +
                                                "). Your changes are shown but not saved.");
  EXPECT_EQ(m->C1gear2Ratio, 2.53L);
  EXPECT_EQ(m->C1Gear2valLbl->Caption(), "2.53");
  EXPECT_GT(m->graphPB->Invalidations(), before) << "the graph follows the change";
}

TEST_F(ProgramFixture, AProgramThatCannotWriteBesideItselfKeepsItsSettingsInTheUsersFolder) {
  // The executable's folder does not exist, so the settings move to config/korvalt in the test
  // folder.
  vcl::SetExeName(Folder.File("missing/korvalt"));
  TMainForm* m = Start();
  EXPECT_TRUE(Messages.empty());
  EXPECT_EQ(m->IniFN, Folder.File("config/korvalt/Korvalt.ini"));
  m->C1Gear1ud->Step(TUpDownDirection::updUp);
  EXPECT_EQ(IniValue(Folder.Read("config/korvalt/Korvalt.ini"), "c1gear1"), "4.24");
}

TEST_F(ProgramFixture, AFailedWriteAtStartUpLeavesAWholeWindow) {
  vcl::SetExeName(Folder.File("missing/korvalt"));
  Folder.Write("not-a-folder", "");
  // XDG_CONFIG_HOME points at a regular file, so the settings folder cannot be created either; the
  // start still has to build every control.
  setenv("XDG_CONFIG_HOME", Folder.File("not-a-folder").c_str(), 1);
  TMainForm* m = Start();
  EXPECT_TRUE(Messages.empty()) << "told once the window shows";
  EXPECT_EQ(m->C1Gear6ValLbl->Caption(), "0.85");
  EXPECT_EQ(m->C2TireDiamValLbl->Caption(), "24.9");
  EXPECT_FALSE(m->PerformanceToolLbl->Visible());
  EXPECT_TRUE(m->C1ActiveCB->Checked());
  EXPECT_FALSE(m->C2Gear6UD->Visible());
  // 423 is the up-down position for 4.23, the ratio times 100.
  EXPECT_EQ(m->C1Gear1ud->Position(), 423) << "the up-downs show the values, not their design positions";
}

TEST_F(ProgramFixture, HostileSettingsValuesFallBackAndLeaveAWholeWindow) {
  struct Case {
    const char* text;
    long double (*field)(TMainForm*);
    long double expected;
  } cases[] = {
      {"c1gear1=400", [](TMainForm* m) { return m->C1gear1Ratio; }, 4.23L},
      {"c1gear1=0.004", [](TMainForm* m) { return m->C1gear1Ratio; }, 4.23L},
      {"c1final=0.004", [](TMainForm* m) { return m->C1finalRatio; }, 3.15L},
      {"c1tirediam=0.04", [](TMainForm* m) { return m->C1tireDiam; }, 24.9L},
      {"c1tirediam=1e300", [](TMainForm* m) { return m->C1tireDiam; }, 24.9L},
      {"c2gear3=-1.66", [](TMainForm* m) { return m->C2gear3Ratio; }, 1.66L},
      {"c1shiftpt=99999", [](TMainForm* m) { return (long double)m->C1shiftPoint; }, 6500},
      {"c1shiftpt=8800", [](TMainForm* m) { return (long double)m->C1shiftPoint; }, 8800},
      {"speedrpm=2147483647", [](TMainForm* m) { return (long double)m->SpeedRPM; }, 5000},
      {"maxgraphrpm=-2147483648", [](TMainForm* m) { return (long double)m->MaxGraphRPM; }, 7000},
      {"c1ngears=\x01\xff", [](TMainForm* m) { return (long double)m->C1nGears; }, 5},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    // Each case is one bad line on a fresh start with configuration 2 active, so both sets of
    // controls get laid out.
    Folder.Write("Korvalt.ini", std::string("[config]\r\nc2active=1\r\n") + c.text + "\r\n");
    TMainForm* m = Start();
    EXPECT_TRUE(Messages.empty()) << c.text;
    EXPECT_EQ(c.field(m), c.expected) << c.text;
    for (vcl::TLabel* l : {m->C1Gear1valLbl, m->C1Gear4valLbl, m->C1FinalGearValLbl, m->C1TireDiamValLbl,
                           m->C2gear1ValLbl, m->C2FinalGearValLbl, m->C2TireDiamValLbl})
      EXPECT_NE(l->Caption(), "--") << c.text;
    EXPECT_FALSE(m->PerformanceToolLbl->Visible()) << c.text;
    EXPECT_EQ(m->C1ActiveCB->Checked(), m->C1active) << c.text;
    EXPECT_EQ(m->C2ActiveCB->Checked(), m->C2active) << c.text;
    // Paints all three graph modes on a canvas of the graph's design size; a paint that failed
    // would add a message.
    for (int mode : {GraphModeSpeedRPMgears, GraphModeTorqueMult, GraphModeWheelTorqueEngine}) {
      m->GraphMode = mode;
      vcl::TRecordingCanvas rec(976, 624);
      m->graphPB->PaintTo(rec);
    }
    EXPECT_TRUE(Messages.empty()) << c.text << ": a paint reported an error";
  }
}

// ---------------------------------------------------------------- frame

TEST_F(ProgramFixture, ResizingLaysOutTheGraphAndTheControlsBelowIt) {
  TMainForm* m = Start();
  m->Show();
  struct Case {
    int w, h, pbW, pbH, maxL, maxT;
  } cases[] = {{992, 873, 976, 624, 943, 853}, {1200, 900, 1184, 651, 1151, 880}};
  for (const Case& c : cases) {
    // The graph is the client size minus 16 wide and minus 249 high (992×873 gives 976×624);
    // maxRPMud sits at w − 49, h − 20.
    m->SetClientSize(c.w, c.h);
    EXPECT_EQ(m->graphPB->Width(), c.pbW);
    EXPECT_EQ(m->graphPB->Height(), c.pbH);
    EXPECT_EQ(m->maxRPMud->Left(), c.maxL);
    EXPECT_EQ(m->maxRPMud->Top(), c.maxT);
    EXPECT_EQ(m->SpeedRPMlbl->Left(), 8);
    EXPECT_EQ(m->SpeedRPMud->Top(), c.maxT);
    EXPECT_EQ(m->SpeedRPMud->Left(), 8 + m->SpeedRPMlbl->Width() + 8);
    EXPECT_EQ(m->PerformanceToolLbl->Left(), c.w - m->PerformanceToolLbl->Width() - 12);
    EXPECT_EQ(m->GraphModeLbl->Left(), 8 + c.pbW - m->GraphModeLbl->Width());
    EXPECT_EQ(m->GraphModeLbl->Top(), 225 - m->GraphModeLbl->Height() - 2);
    EXPECT_EQ(m->CopyrightLbl->Top(), c.h - m->CopyrightLbl->Height() - 1);
    EXPECT_EQ(m->C1datarangeLbl->Top(), 97);
    EXPECT_EQ(m->C2datarangeLbl->Top(), 205);
  }
}

// Auto-sized labels take the window design's sizes, and the controls laid out after them its
// positions, at the initial client size.
TEST_F(ProgramFixture, LabelsTakeTheDesignsSizesAndTheLayoutItsPositions) {
  TMainForm* m = Start();
  m->Show();
  // The design's client size, at which every auto-sized label and the controls placed after it
  // have to match these values.
  m->SetClientSize(992, 873);
  const struct {
    const char* Name;
    TControl* Control;
    int Left, Top, Width, Height;
  } zzCases[] = {
      {"Label21", m->Label21, 8, 12, 108, 18},
      {"Label22", m->Label22, 8, 116, 108, 18},
      {"Label5", m->Label5, 339, 12, 30, 13},
      {"Z3C1RatiosLbl", m->Z3C1RatiosLbl, 8, 77, 92, 13},
      {"C1TireDiamsLbl", m->C1TireDiamsLbl, 114, 77, 105, 13},
      {"C2TireDiamsLbl", m->C2TireDiamsLbl, 114, 183, 105, 13},
      {"PerformanceToolLbl", m->PerformanceToolLbl, 900, 8, 80, 13},
      {"GraphModeLbl", m->GraphModeLbl, 915, 207, 69, 16},
      {"SpeedRPMlbl", m->SpeedRPMlbl, 8, 853, 74, 13},
      {"SpeedRPMud", m->SpeedRPMud, 90, 853, 41, 12},
      {"maxRPMud", m->maxRPMud, 943, 853, 41, 12},
      {"graphPB", m->graphPB, 8, 225, 976, 624},
  };
  for (const auto& c : zzCases) {
    EXPECT_EQ(c.Control->Left(), c.Left) << c.Name;
    EXPECT_EQ(c.Control->Top(), c.Top) << c.Name;
    EXPECT_EQ(c.Control->Width(), c.Width) << c.Name;
    EXPECT_EQ(c.Control->Height(), c.Height) << c.Name;
  }
  // Its text is ours, so not its width: the height of Small Fonts' cell and the place below.
  EXPECT_EQ(m->CopyrightLbl->Left(), 501);
  EXPECT_EQ(m->CopyrightLbl->Top(), 861);
  EXPECT_EQ(m->CopyrightLbl->Height(), 11);
}

TEST_F(ProgramFixture, GraphModeMenuShowsTheReferenceEngineControlsInTheModesThatRunAnEngine) {
  TMainForm* m = Start();
  // The first five items choose GraphMode item + 1; the reference engine controls show for items 2
  // and up.
  ASSERT_EQ(m->GraphModePU.Items.size(), 7u) << "the five graphs, a separator, the units";
  EXPECT_EQ(m->GraphModePU.Items[2].Caption, "Wheel Torque given Basis Engine in Gears");
  EXPECT_EQ(m->GraphModePU.Items[3].Name, "Acceleration1");
  EXPECT_EQ(m->GraphModePU.Items[3].Caption, "Acceleration");
  EXPECT_EQ(m->GraphModePU.Items[4].Name, "TimeGap1");
  EXPECT_EQ(m->GraphModePU.Items[4].Caption, "Time Gap");
  std::vector<TControl*> refs = {m->C1RefEngineLbl, m->C2RefEngineLbl, m->C1RefEngCB,
                                 m->C2RefEngCB,     m->C1datarangeLbl, m->C2datarangeLbl};
  for (int item : {2, 0, 3, 2, 1, 4, 3, 0}) {
    int before = m->graphPB->Invalidations();
    m->GraphModePU.Items[item].OnClick();
    EXPECT_EQ(m->GraphMode, item + 1);
    EXPECT_EQ(m->graphPB->Invalidations(), before + 1);
    for (TControl* c : refs) EXPECT_EQ(c->Visible(), item >= 2);
  }
  // No engine is loaded, so the data range label stays empty.
  EXPECT_EQ(m->C1datarangeLbl->Caption(), "");
}

TEST_F(ProgramFixture, EscapeClosesWithoutWritingTheSettings) {
  TMainForm* m = Start();
  m->Show();
  const std::string ini = Ini();
  m->maxRPMud->SetFocus();
  // A key other than Escape leaves the window open; Escape then hides it without writing the
  // settings.
  m->TypeKey('a');
  EXPECT_TRUE(m->Visible()) << "other keys pass on";
  m->TypeKey(27);
  EXPECT_FALSE(m->Visible());
  EXPECT_EQ(Ini(), ini);
}

TEST_F(ProgramFixture, ThePerformanceLinkFollowsTheMarkerInTheWorkingFolder) {
  // The first start has no marker at all; the second has one only beside the executable; the third
  // has one in the test folder.
  EXPECT_FALSE(Start()->PerformanceToolLbl->Visible());
  TearDown();
  SetUp();
  // Beside the executable but not in the working folder: still hidden.
  fs::create_directory(Folder.File("bin"));
  Folder.Write("bin/Owl.Nest", "");
  vcl::SetExeName(Folder.File("bin/korvalt"));
  EXPECT_FALSE(Start()->PerformanceToolLbl->Visible());
  TearDown();
  SetUp();
  Folder.Write("Owl.Nest", "");
  vcl::SetExeName(Folder.File("bin/korvalt"));
  fs::create_directory(Folder.File("bin"));
  EXPECT_TRUE(Start()->PerformanceToolLbl->Visible());
  // The link opens the performance form modally as the only modal shown.
  MainForm->PerformanceToolLbl->Click();
  ASSERT_EQ(ModalShown.size(), 1u);
  EXPECT_EQ(ModalShown[0], PerfForm);
}

TEST_F(ProgramFixture, PickListLinksOpenTheirListForTheirConfiguration) {
  TMainForm* m = Start();
  struct Case {
    TLabel* link;
    TForm* list;
    int config;
  } cases[] = {{m->Z3C1RatiosLbl, KorvaltRatiosForm, 1},
               {m->Z3C2RatiosLbl, KorvaltRatiosForm, 2},
               {m->C1TireDiamsLbl, KorvaltTiresForm, 1},
               {m->C2TireDiamsLbl, KorvaltTiresForm, 2}};
  for (const Case& c : cases) {
    ModalShown.clear();
    // Each link opens its list with ConfigN set to the link's configuration.
    c.link->Click();
    ASSERT_EQ(ModalShown.size(), 1u);
    EXPECT_EQ(ModalShown[0], c.list);
    int configN = c.list == KorvaltRatiosForm ? KorvaltRatiosForm->ConfigN : KorvaltTiresForm->ConfigN;
    EXPECT_EQ(configN, c.config);
  }
}

namespace {

// A key pressed on the control that has the focus, as the user presses it.
void PressKey(vcl::TControl* xxC, Qt::Key xxKey) {
  // Press and release are both sent synchronously to the control's Qt widget, so the handlers have
  // run by the time this returns.
  QKeyEvent press(QEvent::KeyPress, xxKey, Qt::NoModifier), release(QEvent::KeyRelease, xxKey, Qt::NoModifier);
  QApplication::sendEvent(xxC->Handle(), &press);
  QApplication::sendEvent(xxC->Handle(), &release);
}

}  // namespace

// The focus stays where the user put it: Down in an engine list picks the next engine and leaves
// the focus there, so a second Down picks the one after, not the graph's upper rpm; Enter or a
// click on a gear count leaves the focus on its button. The chosen count is bold as well as red.
TEST_F(ProgramFixture, TheKeyboardKeepsTheFocusInTheEngineListAndOnTheGearCount) {
  TMainForm* m = Start();
  m->Show();
  // The acceleration mode shows the engine lists, so the list can take the focus.
  m->Acceleration1Click();
  m->C1RefEngCB->SetFocus();
  ASSERT_TRUE(m->C1RefEngCB->Focused());
  const int top = m->maxRPMud->Position();
  PressKey(m->C1RefEngCB, Qt::Key_Down);
  const int first = m->C1RefEngCB->ItemIndex();
  EXPECT_TRUE(m->C1RefEngCB->Focused());
  PressKey(m->C1RefEngCB, Qt::Key_Down);
  EXPECT_EQ(m->C1RefEngCB->ItemIndex(), first + 1);
  EXPECT_TRUE(m->C1RefEngCB->Focused());
  // The upper rpm is unchanged, so neither Down went to maxRPMud.
  EXPECT_EQ(m->maxRPMud->Position(), top);
  // C1 gets 4 and then 6 gears and C2 gets 5; each button keeps the focus and turns bold.
  for (vcl::TBitBtn* b : {m->C14spBB, m->C16spBB, m->C25spBB}) {
    b->SetFocus();
    PressKey(b, Qt::Key_Return);
    EXPECT_TRUE(b->Focused()) << b->Caption();
    EXPECT_TRUE(b->Font().Bold) << b->Caption();
  }
  EXPECT_EQ(m->C1.nGears, 6);
  // Choosing another count takes the bold off the button chosen before.
  EXPECT_FALSE(m->C14spBB->Font().Bold);
  EXPECT_EQ(m->C16spBB->Font().Color, vcl::clRed);
  EXPECT_FALSE(m->C24spBB->Font().Bold);
}
