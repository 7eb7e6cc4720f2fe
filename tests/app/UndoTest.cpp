// Undo and redo in the main window: every kind of change goes back on the controls, in the
// settings file and on the graph, and forward again.
#include <functional>

#include "Fixture.h"
#include "model/PickItems.h"
#include "picklists/KorvaltTires.h"
#include "support/MessageLoop.h"

namespace {

// The handlers' steps are taken once the message loop runs, as after every user event.
void Handled() { vcl::TApplication::ProcessMessages(); }

// Each test starts from a program already running, with m as its main window. State compares what
// that window holds with what the settings file holds, so one step can be checked on both sides at
// once.
class Undo : public StartedProgram {
 protected:
  // The state as the window holds it and as the next start would read it from the file.
  struct TState {
    // Held comes from the window's current settings and Filed from reading the file back; after
    // each saved change the tests expect the two lists to be equal.
    std::vector<TSettingText> Held, Filed;
  };
  TState State() const {
    const std::string file = Ini();
    // The file is read through ReadSettings one key at a time. A key IniValue reports as
    // "<absent>" is handed over as an empty text, so the reader never sees the marker as a value.
    const Settings filed = ReadSettings([&file](const std::string& xxKey) {
      const std::string v = IniValue(file, xxKey);
      return v == "<absent>" ? std::string() : v;
    });
    return {SettingsTexts(m->CurrentSettings()), SettingsTexts(filed)};
  }
};

// One kind of user change: Do performs it on the window the way the user's event would, and Name
// labels the trace when a case fails.
struct TWindowChange {
  const char* Name;
  std::function<void(TMainForm*)> Do;
  const char* Step;  // the Edit menu's name of it; "" where only its presence matters
};

// Every entry must change what the window holds from the fixture's start state, since the loop
// asserts that. Entries with a Step also fix the Edit menu's text; for example, one arrow click on
// #1's final drive moves 3.15 to 3.16.
const TWindowChange kChanges[] = {
    {"arrow", [](TMainForm* m) { m->C1FinalGearUD->Step(TUpDownDirection::updUp); }, "#1 final drive ratio 3.15 \xE2\x86\x92 3.16"},
    {"typed", [](TMainForm* m) {
       // Typing goes through the value editor opened over the control, and leaving it with
       // ValueEdExit is what commits the text.
       m->OpenValueEditor(m->C2Gear3ud);
       m->ValueEd->SetText("1.234");
       m->ValueEdExit();
     }, "#2 ratio of 3rd gear 1.66 \xE2\x86\x92 1.234"},
    {"4sp", [](TMainForm* m) { m->C24spBB->Click(); }, "#2 forward gears 5 \xE2\x86\x92 4"},
    {"Active", [](TMainForm* m) {
       // The box is flipped first and the click handler then reads it, the order a user's click
       // gives.
       m->C2ActiveCB->SetChecked(!m->C2ActiveCB->Checked());
       m->C2ActiveCBClick();
     }, ""},
    {"shift point", [](TMainForm* m) { m->C1ShiftPointUD->Step(TUpDownDirection::updDown); }, ""},
    {"engine", [](TMainForm* m) { PickEngine(m->C1RefEngCB, kZ3); }, ""},
    {"vehicle", [](TMainForm* m) { m->ChangeVehicleValue(2, TSettingKey::Weight, "2750"); },
     "#2 weight with the driver 3100 \xE2\x86\x92 2750"},
    {"condition", [](TMainForm* m) { m->ChangeCondition(TSettingKey::Altitude, "5280"); }, ""},
    {"Same as the other", [](TMainForm* m) {
       // The vehicle window is driven without being shown: its owner and configuration are set as
       // opening it from #2's row would, and then its copy button acts on #2.
       VehicleForm->Owner = m;
       VehicleForm->ConfigN = 2;
       VehicleForm->SameBBClick();
     }, "#2 Same as the other configuration"},
    {"gear set", [](TMainForm* m) {
       // A six-gear set for #1 with final 3.73 and ratios of 4.5 less 0.6 per gear (3.9, 3.3, 2.7,
       // 2.1, 1.5, 0.9), given as if it were chosen in Find Gearing.
       TGearSetItem g;
       g.nGears = 6;
       g.FinalRatio = 3.73L;
       for (int k = 1; k <= 6; ++k) g.Ratios[k] = 4.5L - 0.6L * k;
       UseGearSet(*m, 1, g, "gearing from Find Gearing");
     }, "#1 gearing from Find Gearing"},
    {"tire pick", [](TMainForm* m) {
       // The tire list acts on the window given as Setters, for #2, and picking row 3 runs its
       // click handler as a user's pick would.
       KorvaltTiresForm->Setters = m;
       KorvaltTiresForm->ConfigN = 2;
       KorvaltTiresForm->TireDiamLB->SetItemIndex(3);
       KorvaltTiresForm->TireDiamLBClick();
     }, ""},
    {"tire code", [](TMainForm* m) {
       // Typing a size code into the tire list and leaving the field sets #1's diameter; the
       // expected Edit menu step reads 24.9 to 25.
       KorvaltTiresForm->Setters = m;
       KorvaltTiresForm->ConfigN = 1;
       KorvaltTiresForm->TireSizeEd->SetText("225/45R17");
       KorvaltTiresForm->TireSizeEdExit();
     }, "#1 tire diameter 24.9 \xE2\x86\x92 25"},
    {"colour", [](TMainForm* m) { m->C1color2PB->Click(); }, ""},
    {"graph mode", [](TMainForm* m) { m->Acceleration1Click(); }, "graph shown speed \xE2\x86\x92 acceleration"},
    {"units", [](TMainForm* m) { m->MetricUnits1Click(); }, ""},
};

// Each change runs in a fresh program (TearDown, then SetUp), so no history or file left by the
// case before carries over.
TEST_F(Undo, EveryChangeGoesBackAndForwardOnTheControlsAndInTheFile) {
  for (const TWindowChange& c : kChanges) {
    SCOPED_TRACE(c.Name);
    TearDown();
    SetUp();
    // The other car differs, so that Same as the other configuration changes it, once asked.
    m->ChangeVehicleValue(1, TSettingKey::Weight, "2500");
    // Every modal window answers OK and the colour picker answers blue, so changes that ask the
    // user go ahead without a real dialog.
    Dialogs->Modal = [](vcl::TForm&) { return int(vcl::mrOk); };
    Dialogs->Color = [](TColor& c) {
      c = clBlue;
      return true;
    };
    // Pending events are handled before the snapshot, so only c.Do's own steps lie between before
    // and after.
    Handled();
    const TState before = State();
    c.Do(m);
    Handled();
    const TState after = State();
    // A change that alters nothing would make its undo prove nothing, so this stops the test.
    ASSERT_NE(after.Held, before.Held);
    EXPECT_EQ(after.Filed, after.Held) << "every change is saved";
    ASSERT_TRUE(m->History.CanUndo());
    if (*c.Step) {
      EXPECT_EQ(m->History.UndoName(), c.Step);
    }

    // The captions and the repaint count are taken after the change: redo must bring the labels
    // back to exactly these texts, and undo must repaint at least once.
    const std::string tire = m->C1TireDiamValLbl->Caption(), final = m->C1FinalGearValLbl->Caption();
    const int paints = m->graphPB->Invalidations();
    m->Undo1Click();
    EXPECT_EQ(State().Held, before.Held);
    EXPECT_EQ(State().Filed, before.Held) << "the undone values are saved";
    EXPECT_GT(m->graphPB->Invalidations(), paints);
    // Redo is compared with after.Filed, which the earlier check already made equal to after.Held.
    m->Redo1Click();
    EXPECT_EQ(State().Held, after.Held);
    EXPECT_EQ(State().Filed, after.Filed);
    EXPECT_EQ(m->C1TireDiamValLbl->Caption(), tire);
    EXPECT_EQ(m->C1FinalGearValLbl->Caption(), final);
    EXPECT_TRUE(Messages.empty());
  }
}

// Two steps are undone in reverse order: first the gear count, which hides the sixth gear's
// control again, then the 2nd gear arrow, which returns the label to 2.52 and the control's
// position to 252.
TEST_F(Undo, TheControlsShowTheValuesGoneBackTo) {
  m->C1Gear2ud->Step(TUpDownDirection::updUp);
  Handled();
  m->C16spBB->Click();
  Handled();
  m->Undo1Click();
  EXPECT_FALSE(m->C1Gear6UD->Visible());
  m->Undo1Click();
  EXPECT_EQ(m->C1Gear2valLbl->Caption(), "2.52");
  EXPECT_EQ(m->C1Gear2ud->Position(), 252);
  // An arrow click after the undo steps on from the restored position (252 to 253), and this new
  // change empties the redo list.
  m->C1Gear2ud->Step(TUpDownDirection::updUp);
  EXPECT_EQ(m->C1Gear2valLbl->Caption(), "2.53") << "the arrow steps on from the value gone back to";
  Handled();
  EXPECT_FALSE(m->History.CanRedo());
}

// Holding the arrow for 800 ms repeats it several times, yet the history records one step. steps
// counts how far the ratio went from 3.15, whose position is 315.
TEST_F(Undo, AHeldArrowIsOneStep) {
  m->C1FinalGearUD->Hold(TUpDownDirection::updUp);
  Spin(800);
  m->C1FinalGearUD->Release();
  Handled();
  const int steps = m->C1FinalGearUD->Position() - 315;
  ASSERT_GT(steps, 2) << "the arrow repeated";
  EXPECT_EQ(m->History.Steps(), 1u);
  // A click after it is a step of its own.
  m->C1FinalGearUD->Hold(TUpDownDirection::updUp);
  m->C1FinalGearUD->Release();
  Handled();
  EXPECT_EQ(m->History.Steps(), 2u);
  // Two undos take back the click and the held run, bringing 3.15 back to both the label and the
  // file.
  m->Undo1Click();
  m->Undo1Click();
  EXPECT_EQ(m->C1FinalGearValLbl->Caption(), "3.15");
  EXPECT_EQ(IniValue(Ini(), "c1final"), "3.15");
}

// The file name points into a folder that does not exist, so the save fails: the message line says
// "not saved", while the values still move and undo still works.
TEST_F(Undo, AfterAFailedSaveTheValuesStillGoBack) {
  m->IniFN = Folder.File("gone/Korvalt.ini");
  m->C1FinalGearUD->Step(TUpDownDirection::updUp);
  Handled();
  const std::string told = m->TypedValueMsgLbl->Caption();
  ASSERT_NE(told.find("not saved"), std::string::npos) << told;
  EXPECT_EQ(m->C1FinalGearValLbl->Caption(), "3.16");
  m->Undo1Click();
  EXPECT_EQ(m->C1FinalGearValLbl->Caption(), "3.15");
  EXPECT_EQ(SettingValueText(m->CurrentSettings(), TSettingKey::Final, 1), "3.15");
  EXPECT_EQ(m->TypedValueMsgLbl->Caption(), told) << "the failure stays told, once";
  // Saved once the file may be written again, and the line goes.
  m->IniFN = Folder.File("Korvalt.ini");
  // Redo saves under the restored file name, so the value reaches the file and the message line is
  // hidden.
  m->Redo1Click();
  EXPECT_EQ(m->C1FinalGearValLbl->Caption(), "3.16");
  EXPECT_EQ(IniValue(Ini(), "c1final"), "3.16");
  EXPECT_FALSE(m->TypedValueMsgLbl->Visible());
  EXPECT_TRUE(Messages.empty());
}

// An engine from the user's own curve file is kept in the history. After the file is deleted,
// undoing the switch to a library engine still brings back the same number of points, which can
// only come from what the history kept.
TEST_F(Undo, AnOwnEngineComesBackFromItsKeptCurve) {
  ASSERT_TRUE(fs::copy_file(kExample, Folder.File("mine.csv")));
  Dialogs->ChooseFile(Folder.File("mine.csv"));
  m->C2OpenEngineLblClick();
  Handled();
  const int points = m->C2engRawDataPtsN;
  ASSERT_GT(points, 0);
  PickEngine(m->C2RefEngCB, kB10);
  Handled();
  fs::remove(Folder.File("mine.csv"));
  m->Undo1Click();
  EXPECT_EQ(m->C2engRawDataPtsN, points);
  EXPECT_EQ(IniValue(Ini(), "c2engine"), Folder.File("mine.csv"));
  // A second undo takes back opening the file and leaves #2 with no engine: no points and no list
  // item selected.
  m->Undo1Click();
  EXPECT_EQ(m->C2engRawDataPtsN, 0);
  EXPECT_EQ(m->C2RefEngCB->ItemIndex(), -1);
}

}  // namespace
