// Typing a value over its label, and reaching the window's values and links from the keyboard.
#include "Fixture.h"

#include <QApplication>
#include <QWidget>

#include <functional>

using namespace vcl;

namespace {

// The fixture starts a window that is shown and active, with '.' as the decimal separator. This
// makes focus and keys act as they do for a user, and fixes how typed decimals parse.
class TypedValueFixture : public ProgramFixture {
 protected:
  // Shown and active, as the window manager leaves a window the user works in: focus changes
  // reach the controls.
  TMainForm* StartShown() {
    TMainForm* m = Start();
    SetDecimalSeparator('.');
    Activate(*m);
    return m;
  }
  static void Activate(TForm& xxForm) {
    xxForm.Show();
    xxForm.Handle()->activateWindow();
    // Activation is waited for by running events, for at most 20 rounds, and the test stops if the
    // window never becomes active.
    for (int i = 0; i < 20 && !xxForm.Handle()->isActiveWindow(); ++i) QApplication::processEvents();
    ASSERT_TRUE(xxForm.Handle()->isActiveWindow());
  }
};

}  // namespace

// Enter applies: the value is stored at its precision, shown, written at once and drawn, and the
// up-down steps on from it.
TEST_F(TypedValueFixture, EnterAppliesATypedValueEverywhereAtOnce) {
  TMainForm* m = StartShown();
  // Opened is the editor's starting text and Stored is the field after Enter. Shown is the rounded
  // label, Written is the Korvalt.ini text, and AfterUp is the label after one up step. For gear
  // 1, 4.227 is stored and written as typed, shown as 4.23, and the up step gives 4.24.
  const struct {
    const char* Name;
    TLabel* Value;
    TUpDown* UD;
    const char* Opened;
    const char* Typed;
    std::function<long double()> Field;
    long double Stored;
    const char* Shown;
    const char* Key;
    const char* Written;
    const char* AfterUp;
  } zzCases[] = {
      {"gear 1", m->C1Gear1valLbl, m->C1Gear1ud, "4.23", "4.227", [m] { return m->C1gear1Ratio; }, 4.227L, "4.23",
       "c1gear1", "4.227", "4.24"},
      {"final", m->C1FinalGearValLbl, m->C1FinalGearUD, "3.15", "3.64", [m] { return m->C1finalRatio; }, 3.64L,
       "3.64", "c1final", "3.64", "3.65"},
      {"tire", m->C1TireDiamValLbl, m->C1TireDiamUD, "24.9", "25.37", [m] { return m->C1tireDiam; }, 25.37L, "25.4",
       "c1tirediam", "25.37", "25.5"},
      {"below its range", m->C1Gear3valLbl, m->C1Gear3ud, "1.66", "0.3", [m] { return m->C1gear3Ratio; }, 0.3L,
       "0.30", "c1gear3", "0.3", "0.31"},
      {"shift point", m->C1ShiftPointValueLbl, m->C1ShiftPointUD, "6500", "6550",
       [m] { return (long double)m->C1shiftPoint; }, 6550, "6550", "c1shiftpt", "6550", "6650"},
  };
  for (const auto& c : zzCases) {
    SCOPED_TRACE(c.Name);
    // The paint box invalidations are counted first, so a redraw after Enter can be proven.
    const int before = m->graphPB->Invalidations();
    c.Value->DblClick();
    ASSERT_TRUE(m->ValueEditorOpen()) << c.Name;
    EXPECT_EQ(m->ValueEd->Text(), c.Opened) << c.Name;
    // The whole text starts out selected, so the first key typed replaces it.
    EXPECT_EQ(m->ValueEd->SelectedText(), c.Opened) << c.Name << ": typing replaces it";
    m->ValueEd->Submit(c.Typed);
    EXPECT_FALSE(m->ValueEditorOpen()) << c.Name;
    EXPECT_FALSE(m->ValueEd->Visible()) << c.Name;
    EXPECT_EQ(c.Field(), c.Stored) << c.Name;
    EXPECT_EQ(c.Value->Caption(), c.Shown) << c.Name;
    EXPECT_EQ(IniValue(Ini(), c.Key), c.Written) << c.Name;
    EXPECT_GT(m->graphPB->Invalidations(), before) << c.Name;
    // Focus goes back to the up-down, so the arrow keys continue from the typed value.
    EXPECT_TRUE(c.UD->Focused()) << c.Name << ": the arrow keys go on from the value";
    c.UD->Step(TUpDownDirection::updUp);
    EXPECT_EQ(c.Value->Caption(), c.AfterUp) << c.Name;
  }
  EXPECT_FALSE(m->TypedValueMsgLbl->Visible());
}

// The window's two engine speeds have no label: Enter or F2 on their up-downs opens the editor.
TEST_F(TypedValueFixture, EnterOnAnUpDownOpensItsValue) {
  TMainForm* m = StartShown();
  m->SpeedRPMud->SetFocus();
  m->TypeKey('\r');
  ASSERT_TRUE(m->ValueEditorOpen());
  EXPECT_EQ(m->ValueEd->Text(), "5000");
  // The speed is kept in hundreds: 5230 becomes 5200, with the up-down at 52. Likewise 8000 puts
  // maxRPMud at 80.
  m->ValueEd->Submit("5230");
  EXPECT_EQ(m->SpeedRPM, 5200);
  EXPECT_EQ(m->SpeedRPMud->Position(), 52);
  EXPECT_EQ(IniValue(Ini(), "speedrpm"), "5200");
  m->maxRPMud->SetFocus();
  m->TypeKey('\r');
  EXPECT_EQ(m->ValueEd->Text(), "7000");
  // The editor is placed to the left of the up-down it opened from.
  EXPECT_LT(m->ValueEd->Left() + m->ValueEd->Width(), m->maxRPMud->Left()) << "beside the up-down";
  m->ValueEd->Submit("8000");
  EXPECT_EQ(m->maxRPMud->Position(), 80);
  EXPECT_EQ(IniValue(Ini(), "maxgraphrpm"), "8000");
  m->C1Gear5UD->SetFocus();
  m->TypeKey('\r');
  EXPECT_EQ(m->ValueEd->Text(), "1.00");
  // Key 27 is Escape. It closes the editor left open by this test.
  m->TypeKey(27);
}

// Escape closes the editor and keeps the value; the window stays open. The next Escape closes
// the window as ever.
TEST_F(TypedValueFixture, EscapeClosesTheEditorWithoutAChange) {
  TMainForm* m = StartShown();
  const std::string ini = Ini();
  const long double final = m->C1finalRatio;
  m->C1FinalGearValLbl->DblClick();
  m->ValueEd->SetText("9.99");
  // The first Escape only closes the editor, so the typed 9.99 is dropped.
  m->TypeKey(27);
  EXPECT_FALSE(m->ValueEditorOpen());
  EXPECT_TRUE(m->Visible());
  EXPECT_EQ(m->C1finalRatio, final);
  EXPECT_EQ(m->C1FinalGearValLbl->Caption(), "3.15");
  EXPECT_EQ(Ini(), ini);
  // With no editor open, Escape closes the window.
  m->TypeKey(27);
  EXPECT_FALSE(m->Visible());
}

// Leaving the editor applies what was typed; leaving it as it opened changes nothing, not even a
// value shown rounded.
TEST_F(TypedValueFixture, LeavingTheEditorAppliesIt) {
  TMainForm* m = StartShown();
  m->C2Gear2valLbl->DblClick();
  m->ValueEd->SetText("2.468");
  // Moving focus to another control applies the typed text as Enter would.
  m->maxRPMud->SetFocus();
  EXPECT_FALSE(m->ValueEditorOpen());
  EXPECT_EQ(m->C2gear2Ratio, 2.468L);
  EXPECT_EQ(IniValue(Ini(), "c2gear2"), "2.468");
  // The field is set directly, so the label shows a rounded value. Opening and leaving the editor
  // unchanged must not store that rounded text over 24.93.
  m->C2tireDiam = 24.93L;
  const std::string ini = Ini();
  m->C2TireDiamValLbl->DblClick();
  m->maxRPMud->SetFocus();
  EXPECT_FALSE(m->ValueEditorOpen());
  EXPECT_EQ(m->C2tireDiam, 24.93L);
  EXPECT_EQ(Ini(), ini);
}

// Refused as the Vehicle window refuses: the label keeps the last good value and one line says
// what the value takes. Nothing is written.
TEST_F(TypedValueFixture, AValueThatCannotBeUsedIsRefusedInOneLine) {
  TMainForm* m = StartShown();
  const std::string ini = Ini();
  // Says is a part of the one-line message that must appear in it. The cases cover text, zero, a
  // negative value, values above the top of the range, a decimal comma, unreadable bytes and an
  // overlong entry, whose quote is shortened.
  const struct {
    TLabel* Value;
    const char* Typed;
    const char* Kept;
    const char* Says;
  } zzCases[] = {
      {m->C1Gear1valLbl, "abc", "4.23", "1st Gear Ratio: \"abc\" refused, it takes a ratio from 0.01 to 327.67; kept 4.23."},
      {m->C1Gear1valLbl, "0", "4.23", "it takes a ratio from 0.01"},
      {m->C2FinalGearValLbl, "-3.15", "3.15", "Final Drive Ratio: \"-3.15\" refused"},
      {m->C2Gear4valLbl, "400", "1.22", "to 327.67"},
      {m->C1TireDiamValLbl, "0", "24.9", "Tire Diameter: \"0\" refused, it takes a diameter in inches from 0.1 to 1000"},
      {m->C1Gear1valLbl, "3,91", "4.23", "a ratio from 0.01 to 327.67, written with a decimal point"},
      {m->C2ShiftPointValueLbl, "9000", "6500", "Shift Point RPM: \"9000\" refused, it takes an engine speed from 3000 to 8500 rpm"},
      {m->C1Gear2valLbl, "\x01\xff", "2.52", "it takes a ratio"},
      {m->C1Gear2valLbl, "12345678901234567890", "2.52", "2nd Gear Ratio: \"1234567890123456\xE2\x80\xA6\" refused"},
  };
  for (const auto& c : zzCases) {
    c.Value->DblClick();
    m->ValueEd->Submit(c.Typed);
    EXPECT_EQ(c.Value->Caption(), c.Kept) << c.Typed;
    EXPECT_TRUE(m->TypedValueMsgLbl->Visible()) << c.Typed;
    EXPECT_NE(m->TypedValueMsgLbl->Caption().find(c.Says), std::string::npos) << m->TypedValueMsgLbl->Caption();
  }
  // Across all the refusals, Korvalt.ini was never rewritten.
  EXPECT_EQ(Ini(), ini);
  // Refusals go to TypedValueMsgLbl, not to a message box.
  EXPECT_TRUE(Messages.empty()) << "no message box";
  m->C1Gear1valLbl->DblClick();
  m->ValueEd->Submit("4.1");
  EXPECT_FALSE(m->TypedValueMsgLbl->Visible()) << "a good value clears the line";
}

// What was typed finer than the step survives a restart; in metric the tire is typed in mm.
TEST_F(TypedValueFixture, TypedDecimalsSurviveARestartAndMetricTakesMillimetres) {
  TMainForm* m = StartShown();
  m->C1Gear1valLbl->DblClick();
  m->ValueEd->Submit("4.227");
  m->ChooseUnits(TUnits::Metric);
  m->C2TireDiamValLbl->DblClick();
  // In metric the editor shows the tire in millimetres: 24.9 inches times 25.4 gives 632.46, which
  // opens as 632.
  EXPECT_EQ(m->ValueEd->Text(), "632");
  m->ValueEd->Submit("640");
  // 640 mm divided by 25.4 gives 25.1968, which is stored in inches as 25.197.
  EXPECT_EQ(m->C2tireDiam, 25.197L);
  EXPECT_EQ(m->C2TireDiamValLbl->Caption(), "640 mm");
  // A restart reads Korvalt.ini again, so the typed decimals must have been written there.
  TearDown();
  SetUp();
  m = StartShown();
  EXPECT_EQ(m->C1gear1Ratio, 4.227L);
  EXPECT_EQ(m->C1Gear1valLbl->Caption(), "4.23");
  // The label shows two decimals, and its hint holds the full stored value.
  EXPECT_EQ(m->C1Gear1valLbl->Hint(), "4.227");
  EXPECT_EQ(m->C2tireDiam, 25.197L);
  EXPECT_EQ(m->C2TireDiamValLbl->Caption(), "640 mm");
  m->ChooseUnits(TUnits::Imperial);
  EXPECT_EQ(m->C2TireDiamValLbl->Caption(), "25.2");
  EXPECT_EQ(m->C2TireDiamValLbl->Hint(), "25.197");
  m->C1Gear1ud->Step(TUpDownDirection::updDown);
  // The step goes from the stored 4.227, not from the shown 4.23, and gives 4.22.
  EXPECT_EQ(m->C1Gear1valLbl->Caption(), "4.22");
}

// A hidden gear's value cannot be opened.
TEST_F(TypedValueFixture, AHiddenGearOpensNoEditor) {
  TMainForm* m = StartShown();
  // The test stops here if gear 6 is visible, since the case needs a hidden gear.
  ASSERT_FALSE(m->C1Gear6UD->Visible());
  m->C1Gear6ValLbl->DblClick();
  EXPECT_FALSE(m->ValueEditorOpen());
}

// ---------------------------------------------------------------- keyboard

TEST_F(TypedValueFixture, TheFocusedUpDownAndItsValueShowAFrame) {
  TMainForm* m = StartShown();
  // A focused up-down frames itself and its own value label only. Moving focus takes both frames
  // away.
  EXPECT_FALSE(m->C1Gear2ud->FocusFrameShown());
  m->C1Gear2ud->SetFocus();
  EXPECT_TRUE(m->C1Gear2ud->FocusFrameShown());
  EXPECT_TRUE(m->C1Gear2valLbl->FocusFrameShown());
  EXPECT_FALSE(m->C1Gear1valLbl->FocusFrameShown());
  m->C2shiftPointUD->SetFocus();
  EXPECT_FALSE(m->C1Gear2ud->FocusFrameShown());
  EXPECT_FALSE(m->C1Gear2valLbl->FocusFrameShown());
  EXPECT_TRUE(m->C2ShiftPointValueLbl->FocusFrameShown());
}

// Tab reaches every link and Enter or Space follows it as a click does.
TEST_F(TypedValueFixture, TabReachesEveryLinkAndEnterOrSpaceFollowsIt) {
  TMainForm* m = StartShown();
  m->ChooseGraphMode(GraphModeWheelTorqueEngine);
  std::vector<TControl*> reached;
  m->C1ActiveCB->SetFocus();
  const std::vector<TControl*> links = {m->C14spBB,       m->C15spBB,        m->C16spBB,         m->C1color1PB,
                                        m->C1color2PB,    m->C1VehicleLbl,   m->Z3C1RatiosLbl,   m->C1TireDiamsLbl,
                                        m->C1OpenEngineLbl, m->C26spBB,      m->C2color2PB,      m->Z3C2RatiosLbl,
                                        m->C2TireDiamsLbl, m->C2VehicleLbl,  m->C2OpenEngineLbl, m->GraphModeLbl,
                                        m->C1FinderLbl,   m->C2FinderLbl};
  // 120 Tab presses go well past one round of the window. After each press, any link that has
  // focus is recorded.
  for (int i = 0; i < 120; ++i) {
    m->TypeKey('\t');
    for (TControl* c : links)
      if (c->Focused()) reached.push_back(c);
  }
  for (TControl* c : links) EXPECT_NE(std::find(reached.begin(), reached.end(), c), reached.end());

  int colours = 0;
  // The colour dialog is counted and answered false, so each colour link can be followed without a
  // real dialog.
  Dialogs->Color = [&](TColor&) { return ++colours, false; };
  const struct {
    TControl* Link;
    char Key;
    std::function<bool()> Followed;
  } zzCases[] = {
      {m->Z3C1RatiosLbl, ' ', [&] { return !ModalShown.empty() && ModalShown.back() == KorvaltRatiosForm; }},
      {m->C2TireDiamsLbl, '\r', [&] { return !ModalShown.empty() && ModalShown.back() == KorvaltTiresForm; }},
      {m->C1VehicleLbl, ' ', [&] { return !ModalShown.empty() && ModalShown.back() == VehicleForm; }},
      {m->C2color1PB, '\r', [&] { return colours == 1; }},
      {m->C1color2PB, ' ', [&] { return colours == 2; }},
      {m->C14spBB, '\r', [&] { return m->C1nGears == 4; }},
      {m->C26spBB, ' ', [&] { return m->C2nGears == 6; }},
      {m->C2FinderLbl, '\r', [&] { return FinderForm->Visible() && FinderForm->ConfigN == 2; }},
  };
  for (const auto& c : zzCases) {
    c.Link->SetFocus();
    // A TBitBtn needs no drawn focus frame, so it passes this check on the type alone.
    EXPECT_TRUE(c.Link->FocusFrameShown() || dynamic_cast<TBitBtn*>(c.Link)) << "a focused link shows it";
    m->TypeKey(c.Key);
    EXPECT_TRUE(c.Followed()) << int(c.Key);
  }
  // The Finder window opened by the last case is closed again.
  FinderForm->CloseBBClick();
}

// A new code replaces the old one: the field selects its text on entry and after Enter.
TEST_F(TypedValueFixture, TheTireSizeFieldSelectsItsTextOnEntryAndAfterEnter) {
  StartShown();
  KorvaltTiresForm->Setters = MainForm;
  Activate(*KorvaltTiresForm);
  TEdit* e = KorvaltTiresForm->TireSizeEd;
  e->SetText("225/45R17");
  // Focus leaves the field and comes back, so the field gets a real entry that selects its text.
  KorvaltTiresForm->TireDiamLB->SetFocus();
  e->SetFocus();
  EXPECT_EQ(e->SelectedText(), "225/45R17");
  // A code that is not a tire size gets an answer in the result label, and its text is selected
  // again for the next try.
  e->Submit("not a tire");
  EXPECT_NE(KorvaltTiresForm->TireSizeResultLbl->Caption(), "") << "refused, the window stays";
  EXPECT_EQ(e->SelectedText(), "not a tire");
}
