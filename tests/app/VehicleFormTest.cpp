// The vehicle window and the vehicle settings: opened from each configuration row, every
// accepted value saved at once, a refused one shown again as it was.
#include <functional>

#include "Fixture.h"
#include "engines/KorvaltRawData.h"
#include "model/Acceleration.h"

using namespace vcl;

namespace {

// Tests of the vehicle window over a started program. v is the one vehicle window object, and the
// modal run is replaced so that each test's actions happen inside the window while it counts as
// shown.
class VehicleWindow : public StartedProgram {
 protected:
  // Set in SetUp once the program has started; tests that restart the program must set it again.
  TVehicleForm* v = nullptr;
  void SetUp() override {
    StartedProgram::SetUp();
    v = VehicleForm;
  }
  // Opens configuration xxN's window from its link; xxAct is what the user does in it.
  void Open(int xxN, const std::function<void()>& xxAct = [] {}) {
    // Modal stays set after Open returns, so xxAct is copied into it rather than referred to. Each
    // shown form is recorded in ModalShown; the vehicle window runs xxAct and then closes with OK,
    // while any other form, being a question asked from inside the window, gets Answer's reply.
    Dialogs->Modal = [this, xxAct](TForm& f) {
      ModalShown.push_back(&f);
      if (&f != VehicleForm) return Answer(f);  // a question the window asks
      xxAct();
      return int(mrOk);
    };
    (xxN == 1 ? m->C1VehicleLbl : m->C2VehicleLbl)->Click();
  }
  // How the user answers a question of the window.
  std::function<int(TForm&)> Answer = [](TForm&) { return int(mrOk); };
};

}  // namespace

// The settings are written and the program restarted, so the start reads #2's weight, front drive
// and shift mode 1. #1 keeps the defaults, which the second Open shows as 3100 and the first list
// items.
TEST_F(VehicleWindow, EachRowsLinkOpensTheWindowForItsConfigurationWithItsValues) {
  Folder.Write("Korvalt.ini", "[config]\r\nc2weight=3590\r\nc2drive=front\r\nc2shiftmode=1\r\nrollout=0\r\n");
  // TearDown followed by the base fixture's SetUp leaves a program not yet started, so Start reads
  // the file just written; m and v then have to be set again by hand.
  TearDown();
  ProgramFixture::SetUp();
  m = Start();
  v = VehicleForm;
  Open(2);
  // Exactly one modal window, the vehicle one, means opening asked no question.
  ASSERT_EQ(ModalShown, std::vector<TForm*>{VehicleForm});
  EXPECT_EQ(v->ConfigN, 2);
  EXPECT_EQ(v->Owner, static_cast<IVehicleOwner*>(m));
  EXPECT_EQ(v->Caption(), "Vehicle of Configuration #2");
  EXPECT_EQ(v->WeightEd->Text(), "3590");
  EXPECT_EQ(v->CdEd->Text(), "0.4");
  // Item 1 of the drive list is front drive, the value c2drive holds here.
  EXPECT_EQ(v->DriveCB->ItemIndex(), 1);
  EXPECT_EQ(v->ShiftModeCB->ItemIndex(), 1);
  EXPECT_EQ(v->RolloutEd->Text(), "0");
  Open(1);
  EXPECT_EQ(v->ConfigN, 1);
  EXPECT_EQ(v->WeightEd->Text(), "3100");
  EXPECT_EQ(v->DriveCB->ItemIndex(), 0);
  EXPECT_EQ(v->ShiftModeCB->ItemIndex(), 0);
}

TEST_F(VehicleWindow, TheLinksOverlapNoOtherControlOfTheirRow) {
  // Six gears on both rows make the rows as wide as they get.
  m->C16spBB->Click();
  m->C26spBB->Click();
  m->Acceleration1Click();  // the reference engine lists shown
  ExpectRowLinksClear(m, {m->C1VehicleLbl, m->C2VehicleLbl}, "Vehicle");
}

// Each case types a text into one field of configuration config's window and expects the key saved
// as normalised text: " 0.33 " as 0.33, "1.00" as 1, "4e3" as 4000. The field then shows that
// saved text.
TEST_F(VehicleWindow, AnAcceptedValueIsSavedAtOnceAndRepaintsWhileItsConfigurationIsActive) {
  struct Case {
    std::function<TEdit*()> field;
    const char* text;
    int config;
    const char* key;
    const char* saved;
    // True only for #1's cases; #2 is not drawn at the fixture's start, so its values repaint
    // nothing.
    bool repaints;
  } cases[] = {
      {[this] { return v->WeightEd; }, "2850", 1, "c1weight", "2850", true},
      {[this] { return v->CdEd; }, " 0.33 ", 1, "c1cd", "0.33", true},
      {[this] { return v->GripEd; }, "1.00", 1, "c1grip", "1", true},
      {[this] { return v->LaunchRPMEd; }, "4e3", 1, "c1launchrpm", "4000", true},
      {[this] { return v->DrivenShareEd; }, "100", 2, "c2drivenshare", "100", false},
      {[this] { return v->InertiaEd; }, "0", 2, "c2inertia", "0", false},
      {[this] { return v->CgRatioEd; }, "0.25", 1, "c1cgratio", "0.25", true},
      {[this] { return v->StallEd; }, "2800", 1, "c1stall", "2800", true},
      {[this] { return v->KFactorEd; }, "150", 2, "c2kfactor", "150", false},
      {[this] { return v->LockupEd; }, "3", 1, "c1lockup", "3", true},
  };
  for (const Case& c : cases) {
    // The checks run inside the act, while the window is open, because the field and its message
    // line belong to that window.
    Open(c.config, [&] {
      const int before = m->graphPB->Invalidations();
      c.field()->Submit(c.text);
      EXPECT_EQ(IniValue(Ini(), c.key), c.saved) << c.key;
      EXPECT_EQ(c.field()->Text(), c.saved) << "the field shows the value as saved";
      // An accepted #1 value repaints exactly once; a #2 value does not repaint.
      EXPECT_EQ(m->graphPB->Invalidations(), before + (c.repaints ? 1 : 0)) << c.key;
      EXPECT_EQ(v->RefusedLbl->Caption(), "");
    });
  }
  // The values from the last #1 weight case and the #2 share case are held; #2's weight stays the
  // default, so each window wrote only its own configuration.
  EXPECT_EQ(m->Vehicle1.Weight, 2850);
  EXPECT_EQ(m->Vehicle1.Cd, 0.33);
  EXPECT_EQ(m->Vehicle2.DrivenShare, 100);
  EXPECT_EQ(m->Vehicle2.Weight, Vehicle{}.Weight) << "the other configuration's vehicle is its own";
  // The lists and the rollout.
  Open(2, [&] {
    // Drive item 2 is saved as all, and shift mode item 1 as 1, the best shift points mode.
    v->DriveCB->Pick(2);
    v->ShiftModeCB->Pick(1);
    const int before = m->graphPB->Invalidations();
    v->RolloutEd->Submit("0");
    EXPECT_EQ(m->graphPB->Invalidations(), before + 1) << "the rollout counts for both configurations";
  });
  EXPECT_EQ(m->Vehicle2.Drive, TDrive::All);
  EXPECT_EQ(m->Vehicle2.ShiftMode, TShiftMode::BestShiftPoints);
  EXPECT_EQ(m->Rollout, 0);
  EXPECT_EQ(IniValue(Ini(), "c2drive"), "all");
  EXPECT_EQ(IniValue(Ini(), "c2shiftmode"), "1");
  EXPECT_EQ(IniValue(Ini(), "rollout"), "0");
}

// The gearbox kind and the automatic's launch go through the same write as every other value.
TEST_F(VehicleWindow, TheGearboxKindAndTheLaunchAreChosenAndSaved) {
  // The picks run auto, dct, manual, so each one changes the value and the last leaves #2 at
  // manual again.
  const struct {
    int Item;
    TTransmission Trans;
    const char* Saved;
  } kinds[] = {{1, TTransmission::Automatic, "auto"}, {2, TTransmission::DualClutch, "dct"}, {0, TTransmission::Manual, "manual"}};
  for (const auto& k : kinds) {
    Open(2, [&] {
      const int before = m->graphPB->Invalidations();
      v->GearboxCB->Pick(k.Item);
      EXPECT_EQ(m->graphPB->Invalidations(), before) << "configuration 2 is not drawn";
    });
    EXPECT_EQ(m->Vehicle2.Trans, k.Trans);
    EXPECT_EQ(IniValue(Ini(), "c2trans"), k.Saved);
  }
  EXPECT_EQ(m->Vehicle1.Trans, TTransmission::Manual) << "the other configuration keeps its gearbox";
  // #1 is made automatic with the brake stall box cleared; the cleared box is saved as 0.
  Open(1, [&] {
    v->GearboxCB->Pick(1);
    v->BrakeStallCB->SetChecked(false);
  });
  EXPECT_EQ(m->Vehicle1.Trans, TTransmission::Automatic);
  EXPECT_FALSE(m->Vehicle1.BrakeStall);
  EXPECT_EQ(IniValue(Ini(), "c1brakestall"), "0");
  // Shown again as saved, and showing writes nothing.
  const std::string ini = Ini();
  Open(1, [&] {
    EXPECT_EQ(v->GearboxCB->ItemIndex(), 1);
    EXPECT_FALSE(v->BrakeStallCB->Checked());
  });
  // #2's box shows checked, since it was never cleared for #2.
  Open(2, [&] { EXPECT_TRUE(v->BrakeStallCB->Checked()); });
  EXPECT_EQ(Ini(), ini);
}

TEST_F(VehicleWindow, ARefusedValueKeepsTheLastGoodOneAndSaysWhy) {
  // says is a part of the expected message, so one case can check the field's label, another its
  // range and another the kept value, as with "kept 2900".
  struct Case {
    std::function<TEdit*()> field;
    const char* good;
    const char* bad;
    const char* key;
    const char* says;
  } cases[] = {
      {[this] { return v->WeightEd; }, "2900", "0", "c1weight", "Weight with driver: \"0\" refused"},
      {[this] { return v->WeightEd; }, "2900", "-3100", "c1weight", "a weight above 0"},
      {[this] { return v->WeightEd; }, "2900", "heavy", "c1weight", "kept 2900"},
      {[this] { return v->CdEd; }, "0.35", "-0.3", "c1cd", "Drag coefficient"},
      {[this] { return v->DrivenShareEd; }, "55", "101", "c1drivenshare", "a share from 0 to 100"},
      {[this] { return v->DriveLossEd; }, "12", "12,5", "c1driveloss", "kept 12"},
      {[this] { return v->ShiftTimeEd; }, "0.4", "", "c1shifttime", "kept 0.4"},
      {[this] { return v->GripEd; }, "0.9", "1e7", "c1grip", "up to a million"},
      {[this] { return v->CgRatioEd; }, "0.3", "1.5", "c1cgratio", "a ratio from 0 to 1"},
      {[this] { return v->StallEd; }, "2400", "200", "c1stall", "a stall speed from 500 to 20000"},
      {[this] { return v->KFactorEd; }, "150", "10", "c1kfactor", "0 or a K-factor from 20 to 1000"},
      {[this] { return v->LockupEd; }, "4", "2.5", "c1lockup", "Converter locks from gear: \"2.5\" refused"},
      {[this] { return v->RolloutEd; }, "0.5", "-1", "rollout", "Rollout: \"-1\" refused"},
  };
  // Each case first submits a good value so the field and the file hold it, then a bad one. The
  // field must show the good text again, the line must name the reason, and neither the file nor
  // the graph may change.
  for (const Case& c : cases) {
    Open(1, [&] {
      c.field()->Submit(c.good);
      const std::string ini = Ini();
      const int before = m->graphPB->Invalidations();
      c.field()->Submit(c.bad);
      EXPECT_EQ(c.field()->Text(), c.good) << c.bad;
      EXPECT_NE(v->RefusedLbl->Caption().find(c.says), std::string::npos) << v->RefusedLbl->Caption();
      EXPECT_EQ(Ini(), ini) << "nothing written for " << c.bad;
      // The file held the good value before the refusal; this is checked from that saved copy.
      EXPECT_EQ(IniValue(ini, c.key), c.good);
      EXPECT_EQ(m->graphPB->Invalidations(), before);
      // Submitting the good value again clears the message line.
      c.field()->Submit(c.good);
      EXPECT_EQ(v->RefusedLbl->Caption(), "") << "a good value clears the message";
    });
  }
  // The last weight case and the rollout case leave 2900 and 0.5 held after their refusals.
  EXPECT_EQ(m->Vehicle1.Weight, 2900);
  EXPECT_EQ(m->Rollout, 0.5);
  EXPECT_TRUE(Messages.empty());
}

// Submitting each field's own text, 3100.0 for the held 3100, and picking the first list items
// leave the file byte for byte as it was, because a value equal to the one held is not written.
TEST_F(VehicleWindow, OpeningAndLeavingValuesAsTheyAreWritesNothing) {
  const std::string first = Ini();
  Open(1, [&] {
    for (TEdit* e : v->NumberEds) e->Submit(e->Text());
    v->WeightEd->Submit("3100.0");
    v->RolloutEd->Submit(v->RolloutEd->Text());
    v->DriveCB->Pick(0);
    v->ShiftModeCB->Pick(0);
  });
  EXPECT_EQ(Ini(), first) << "the first-start file stays as it was";
  // c1weight is still missing from the file altogether.
  EXPECT_EQ(IniValue(Ini(), "c1weight"), "<absent>");
}

// With no engine the line shows the no reference engine text. With the Z3 it lists one rpm per
// upshift, built here from BestShiftPoints and rounded.
TEST_F(VehicleWindow, ShowsTheBestShiftPointsOfTheConfigurationsReferenceEngine) {
  Open(1);
  EXPECT_EQ(v->ShiftPointsLbl->Caption(), "Best shift points: \xE2\x80\x93 (no reference engine)");
  PickEngine(m->C1RefEngCB, kZ3);
  Open(1);
  const TShiftPoints best = *BestShiftPoints(m->C1, m->Engine1, m->Vehicle1);
  std::string expected = "Best shift points: ";
  // g runs from 1 to 4: the four upshifts of the five gears #1 has at start, joined by the same
  // separators as the caption.
  for (int g = 1; g < 5; ++g)
    expected += (g > 1 ? ",  " : "") + std::to_string(g) + "\xE2\x80\x93" + std::to_string(g + 1) + " " +
                std::to_string(Round(best[g]));
  EXPECT_EQ(v->ShiftPointsLbl->Caption(), expected + " rpm");
  EXPECT_NE(expected.find("1\xE2\x80\x93" "2 6480"), std::string::npos) << "the Z3's curve ends at 6480 rpm";
  // Six gears add a fifth upshift, from 5 to 6.
  m->C16spBB->Click();
  Open(1);
  EXPECT_NE(v->ShiftPointsLbl->Caption().find("5\xE2\x80\x93" "6 "), std::string::npos) << "one per upshift";
  // #2 has no engine picked, so its window shows the no-engine text.
  Open(2);
  EXPECT_EQ(v->ShiftPointsLbl->Caption(), "Best shift points: \xE2\x80\x93 (no reference engine)");
}

// The button copies every value of the other configuration's vehicle, each saved, so the two cars
// differ by their gearing alone; the other configuration keeps its own.
TEST_F(VehicleWindow, SameAsTheOtherConfigurationCopiesEveryVehicleValue) {
  // #1's vehicle is set away from the defaults and #2 is active before the start.
  Folder.Write("Korvalt.ini",
               "[config]\r\nc1weight=2900\r\nc1drive=front\r\nc1shiftmode=1\r\nc1cgratio=0.3\r\nc1grip=0.95\r\n"
               "c2active=1\r\n");
  TearDown();
  ProgramFixture::SetUp();
  m = Start();
  v = VehicleForm;
  // first is #1's vehicle as read at start; after the copy, both vehicles must equal it.
  const Vehicle first = m->Vehicle1;
  Open(2, [&] {
    EXPECT_EQ(v->WeightEd->Text(), "3100");
    EXPECT_EQ(v->SameBB->Caption(), "Copy configuration #1's vehicle") << "which way it copies";
    const int before = m->graphPB->Invalidations();
    // Asked first; a cancel keeps what this window holds.
    std::vector<std::string> asked;
    Answer = [&](TForm& f) {
      asked.push_back(f.Caption());
      return int(mrCancel);
    };
    v->SameBB->Click();
    EXPECT_EQ(asked, std::vector<std::string>{"Copy configuration #1's vehicle"});
    EXPECT_EQ(v->WeightEd->Text(), "3100");
    EXPECT_EQ(VehicleValueText(m->Vehicle2, "weight"), "3100");
    // OK this time, so the copy happens and the fields show #1's values.
    Answer = [](TForm&) { return int(mrOk); };
    v->SameBB->Click();
    EXPECT_EQ(v->WeightEd->Text(), "2900") << "the window shows the copied values";
    EXPECT_EQ(v->CgRatioEd->Text(), "0.3");
    EXPECT_EQ(v->DriveCB->ItemIndex(), 1);
    EXPECT_EQ(v->ShiftModeCB->ItemIndex(), 1);
    EXPECT_GT(m->graphPB->Invalidations(), before);
  });
  // Opened from #1, the button names the other direction.
  Open(1, [&] { EXPECT_EQ(v->SameBB->Caption(), "Copy configuration #2's vehicle"); });
  // Every vehicle value compares equal as text across #2, the start copy and #1, which also proves
  // #1 was left untouched.
  for (const char* suffix : VehicleKeySuffixes()) {
    EXPECT_EQ(VehicleValueText(m->Vehicle2, suffix), VehicleValueText(first, suffix)) << suffix;
    EXPECT_EQ(VehicleValueText(m->Vehicle1, suffix), VehicleValueText(first, suffix)) << suffix;
  }
  EXPECT_EQ(IniValue(Ini(), "c2weight"), "2900");
  EXPECT_EQ(IniValue(Ini(), "c2drive"), "front");
  EXPECT_EQ(IniValue(Ini(), "c2cgratio"), "0.3");
  EXPECT_EQ(VehicleDifferences(m->Vehicle1, m->Vehicle2, TUnits::Imperial), "");
  // With nothing to lose, nothing is asked.
  Answer = [](TForm&) {
    ADD_FAILURE() << "asked with the same values";
    return int(mrCancel);
  };
  // The vehicles are now equal, so a click must not ask; the Answer above fails the test if it is
  // called.
  Open(2, [&] { v->SameBB->Click(); });
}

// The conditions are shared: set from either configuration's window, each key written only once
// it is set, a refused one kept as it was, an emptied one no longer set.
TEST_F(VehicleWindow, ConditionsAreSharedAndWrittenOnlyOnceSet) {
  const std::string first = Ini();
  // Submitting an empty text into each empty condition field writes nothing.
  Open(1, [&] {
    for (TEdit* e : v->ConditionEds) {
      EXPECT_EQ(e->Text(), "");
      e->Submit("");
    }
  });
  EXPECT_EQ(Ini(), first) << "nothing set, nothing written";
  Open(2, [&] {
    const int before = m->graphPB->Invalidations();
    v->ConditionEds[0]->Submit("5280");
    v->ConditionEds[1]->Submit("90");
    EXPECT_EQ(m->graphPB->Invalidations(), before + 2) << "both configurations run in the air";
    // 150 is above the humidity range, so the field goes back to empty and humidity stays unset.
    v->ConditionEds[3]->Submit("150");
    EXPECT_EQ(v->ConditionEds[3]->Text(), "");
    EXPECT_NE(v->RefusedLbl->Caption().find("a humidity from 0 to 100 %"), std::string::npos) << v->RefusedLbl->Caption();
  });
  EXPECT_EQ(IniValue(Ini(), "altitude"), "5280");
  EXPECT_EQ(IniValue(Ini(), "airtemp"), "90");
  for (const char* key : {"baro", "humidity"}) EXPECT_EQ(IniValue(Ini(), key), "<absent>") << key;
  EXPECT_EQ(m->TrackConditions().Altitude, 5280);
  // Emptying the air temperature from #1 unsets it for both configurations; after a restart it
  // still reads as unset, while altitude keeps 5280.
  Open(1, [&] {
    EXPECT_EQ(v->ConditionEds[0]->Text(), "5280") << "one air for both";
    v->ConditionEds[1]->Submit("");
  });
  EXPECT_FALSE(m->TrackConditions().AirTemp);
  TearDown();
  ProgramFixture::SetUp();
  m = Start();
  EXPECT_EQ(m->TrackConditions().Altitude, 5280);
  EXPECT_FALSE(m->TrackConditions().AirTemp) << "an emptied value reads as not set";
}

TEST_F(VehicleWindow, TheBoostBoxIsTheConfigurationsOwn) {
  Open(2, [&] {
    EXPECT_FALSE(v->BoostCB->Checked());
    v->BoostCB->SetChecked(true);
  });
  EXPECT_TRUE(m->Vehicle2.Boost);
  EXPECT_FALSE(m->Vehicle1.Boost);
  EXPECT_EQ(IniValue(Ini(), "c2boost"), "1");
  // #1's key is never written, even after #1's window has been shown.
  EXPECT_EQ(IniValue(Ini(), "c1boost"), "<absent>");
  Open(1, [&] { EXPECT_FALSE(v->BoostCB->Checked()) << "showing configuration 1 writes nothing"; });
  EXPECT_EQ(IniValue(Ini(), "c1boost"), "<absent>");
}

// The modal stub presses Escape inside the window and returns whatever result that set: Escape
// gives cancel, and clicking Close afterwards gives OK.
TEST_F(VehicleWindow, EscapeAndCloseEndTheWindow) {
  Dialogs->Modal = [this](TForm& f) {
    ModalShown.push_back(&f);
    v->KeyPress(27);
    return f.ModalResult();
  };
  m->C1VehicleLbl->Click();
  EXPECT_EQ(v->ModalResult(), mrCancel);
  v->CloseBB->Click();
  EXPECT_EQ(v->ModalResult(), mrOk);
}

// Values saved from the window are read back by a fresh start; #2's weight remains the default.
TEST_F(VehicleWindow, AValueTheMainWindowSavesIsReadAtTheNextStart) {
  Open(1, [&] {
    v->WeightEd->Submit("2700");
    v->AreaEd->Submit("18.25");
  });
  TearDown();
  ProgramFixture::SetUp();
  m = Start();
  EXPECT_EQ(m->Vehicle1.Weight, 2700);
  EXPECT_EQ(m->Vehicle1.Area, 18.25);
  EXPECT_EQ(m->Vehicle2.Weight, Vehicle{}.Weight);
}

// In metric the fields show converted, rounded values; the default 3100 lb shows as 1406.1 kg,
// since 3100 × 0.45359237 ≈ 1406.14.
TEST_F(VehicleWindow, InMetricWeightAreaInertiaAndRolloutAreTypedInMetricAndSavedImperial) {
  m->ChooseUnits(TUnits::Metric);
  const std::string before = Ini();
  Open(1, [&] {
    EXPECT_EQ(v->WeightEd->Text(), "1406.1");
    EXPECT_EQ(v->UnitLbls[0]->Caption(), "kg");
    EXPECT_EQ(v->AreaEd->Text(), "1.812");
    EXPECT_EQ(v->UnitLbls[2]->Caption(), "m\xC2\xB2");
    EXPECT_EQ(v->InertiaEd->Text(), "0.147");
    EXPECT_EQ(v->RolloutEd->Text(), "0.3");
    EXPECT_EQ(v->RolloutUnitLbl->Caption(), "m, 0: from standstill");
    EXPECT_EQ(v->CdEd->Text(), "0.4") << "a value without a unit shows as it is";
    // Leaving the rounded values as shown keeps the exact ones.
    for (TEdit* e : v->NumberEds) e->Submit(e->Text());
    v->RolloutEd->Submit(v->RolloutEd->Text());
    EXPECT_EQ(Ini(), before);
    EXPECT_EQ(m->Vehicle1.Weight, Vehicle{}.Weight);
    EXPECT_EQ(m->Rollout, DefaultRollout);

    // 1500 kg is held and saved as 1500 / 0.45359237 ≈ 3306.9 lb, while the field keeps showing
    // 1500.
    v->WeightEd->Submit("1500");
    EXPECT_EQ(v->WeightEd->Text(), "1500");
    EXPECT_NEAR(m->Vehicle1.Weight, 1500 / 0.45359237, 1e-9);
    EXPECT_NEAR(std::stod(IniValue(Ini(), "c1weight")), 1500 / 0.45359237, 1e-9) << "the file keeps pounds";
    // 0.61 m is held as 0.61 / 0.3048 ≈ 2.0 ft.
    v->RolloutEd->Submit("0.61");
    EXPECT_NEAR(m->Rollout, 0.61 / 0.3048, 1e-9);
    EXPECT_EQ(v->RolloutEd->Text(), "0.61");

    // A refused -5 brings back the last good value in kg, and the message names it in kg too.
    v->WeightEd->Submit("-5");
    EXPECT_EQ(v->WeightEd->Text(), "1500") << "a refused value shows the last good one in kg";
    EXPECT_NE(v->RefusedLbl->Caption().find("kept 1500."), std::string::npos) << v->RefusedLbl->Caption();
  });
  // Back in imperial, the field shows the file's pound text and the labels switch units.
  m->ChooseUnits(TUnits::Imperial);
  Open(1, [&] {
    EXPECT_EQ(v->WeightEd->Text(), IniValue(Ini(), "c1weight"));
    EXPECT_EQ(v->UnitLbls[0]->Caption(), "lb");
    EXPECT_EQ(v->RolloutUnitLbl->Caption(), "ft, 0: from standstill");
  });
}

// Match my run: a quarter mile the car ran fits the driveline loss and the grip, which are saved
// as the configuration's values, and the model then runs that quarter mile; a run it cannot
// take changes nothing and says why.
TEST_F(VehicleWindow, MatchMyRunFitsAndSavesTheDriveLossAndGrip) {
  std::string said;
  // match fills in the run dialog that the window's Match button opens, clicks Match and keeps the
  // result text in said; any other form gets cancel.
  auto match = [&](const std::string& xxQuarter, const std::string& xxTrap, const std::string& xx60ft) {
    // Answer runs later, inside Open, so the three texts are copied into it while said is written
    // by reference.
    Answer = [&, xxQuarter, xxTrap, xx60ft](TForm& f) {
      auto* run = dynamic_cast<TMatchRunForm*>(&f);
      if (!run) return int(mrCancel);
      run->QuarterEd->SetText(xxQuarter);
      run->TrapEd->SetText(xxTrap);
      run->Feet60Ed->SetText(xx60ft);
      run->MatchBB->Click();
      said = run->ResultLbl->Caption();
      return int(mrOk);
    };
    said.clear();
    Open(1, [&] { v->MatchBB->Click(); });
  };
  // Without a reference engine nothing is fitted.
  match("15.6", "90", "");
  EXPECT_NE(said.find("reference engine first; nothing changed"), std::string::npos) << said;
  PickEngine(m->C1RefEngCB, kZ3);
  // base is the default car's quarter mile, under the same options the fit is checked with.
  const SimulationOptions options = RunOptions(TUnits::Imperial, m->Conditions);
  const TTimeAndSpeed base = *SimulateAcceleration(m->C1, m->Vehicle1, m->Engine1, m->Rollout, options)->QuarterMile;
  const std::string kept = Ini();
  // Each refused run must name its reason, say nothing changed and leave the file as kept: a
  // missing trap speed, a word or a comma where a number belongs, or a negative trap or one of
  // 1e9.
  const struct {
    const char *Quarter, *Trap, *Feet60, *Says;
  } refused[] = {
      {"15.6", "", "", "trap speed are both needed"},
      {"fast", "90", "", "not a number"},
      {"15.6", "90", "2,1", "not a number"},
      {"15.6", "-90", "", "cannot run this car"},
      {"15.6", "1e9", "", "cannot run this car"},
  };
  for (const auto& r : refused) {
    match(r.Quarter, r.Trap, r.Feet60);
    EXPECT_NE(said.find(r.Says), std::string::npos) << said;
    EXPECT_NE(said.find("nothing changed"), std::string::npos) << said;
    EXPECT_EQ(Ini(), kept) << r.Quarter << " " << r.Trap;
  }
  // The run of the same car with more loss at the wheels and less grip.
  Vehicle worn = m->Vehicle1;
  // A run made by the model itself, with drive loss 12 and grip 0.9, is a target the fit can
  // reach; it must be slower than base, or there would be nothing to fit.
  worn.DriveLoss = 12;
  worn.Grip = 0.9;
  const TTimeAndSpeed ran = *SimulateAcceleration(m->C1, worn, m->Engine1, m->Rollout, options)->QuarterMile;
  ASSERT_GT(ran.Time, base.Time);
  // The time is typed with two decimals and the trap with one.
  char quarter[32], trap[32];
  std::snprintf(quarter, sizeof quarter, "%.2f", ran.Time);
  std::snprintf(trap, sizeof trap, "%.1f", ran.Speed);
  match(quarter, trap, "");
  EXPECT_NE(said.find("Saved: driveline loss"), std::string::npos) << said;
  EXPECT_GT(m->Vehicle1.DriveLoss, 0);
  EXPECT_EQ(IniValue(Ini(), "c1driveloss"), VehicleValueText(m->Vehicle1, "driveloss"));
  EXPECT_EQ(v->DriveLossEd->Text(), VehicleValueText(m->Vehicle1, "driveloss")) << "the window shows the fit";
  // The fitted car must run within 0.5 % of the typed time and speed; for a 15.00 s quarter, that
  // is 0.075 s.
  const TTimeAndSpeed after = *SimulateAcceleration(m->C1, m->Vehicle1, m->Engine1, m->Rollout, options)->QuarterMile;
  EXPECT_NEAR(after.Time, std::stod(quarter), 0.005 * std::stod(quarter));
  EXPECT_NEAR(after.Speed, std::stod(trap), 0.005 * std::stod(trap));
  EXPECT_EQ(m->Vehicle2.DriveLoss, Vehicle{}.DriveLoss) << "the other configuration keeps its car";
}

// A match keeps the run's date with the fitted values, as one step to undo; the window says the
// car is matched until its grip or drive loss is changed by hand, and
// a date that is none changes nothing.
TEST_F(VehicleWindow, AMatchKeepsTheRunsDateUntilTheFittedValuesChangeByHand) {
  PickEngine(m->C1RefEngCB, kZ3);
  TApplication::ProcessMessages();
  std::string said, shownDate;
  // match types a quarter of 15.3 and a trap of 89.5, and types xxDate only when it is given, so
  // an empty one keeps the date the dialog shows. That shown date is recorded.
  auto match = [&](const std::string& xxDate) {
    Answer = [&, xxDate](TForm& f) {
      auto* run = dynamic_cast<TMatchRunForm*>(&f);
      if (!run) return int(mrCancel);
      shownDate = run->DateEd->Text();
      run->QuarterEd->SetText("15.3");
      run->TrapEd->SetText("89.5");
      if (!xxDate.empty()) run->DateEd->SetText(xxDate);
      run->MatchBB->Click();
      said = run->ResultLbl->Caption();
      return int(mrOk);
    };
    Open(1, [&] { v->MatchBB->Click(); });
    TApplication::ProcessMessages();
  };
  const std::string kept = Ini();
  // An impossible day, another order of the fields and a blank are each refused with the format
  // message, and nothing is written.
  for (const char* bad : {"2024-02-30", "30.06.2024", " "}) {
    match(bad);
    EXPECT_NE(said.find("The run's date wants yyyy-mm-dd"), std::string::npos) << said;
    EXPECT_EQ(Ini(), kept) << bad;
  }
  // An empty date keeps the shown one, which must be an ISO date and is saved as c1matched.
  match("");
  EXPECT_TRUE(IsIsoDate(shownDate)) << "today, until changed: " << shownDate;
  EXPECT_EQ(IniValue(Ini(), "c1matched"), shownDate);
  match("2024-06-30");
  EXPECT_NE(said.find("matched to your run of 2024-06-30."), std::string::npos) << said;
  EXPECT_EQ(IniValue(Ini(), "c1matched"), "2024-06-30");
  EXPECT_EQ(v->MatchedLbl->Caption(), "matched to your run of 2024-06-30");
  EXPECT_NE(m->History.UndoName().find("Match my run"), std::string::npos) << m->History.UndoName();
  const std::string fitted = Ini();
  const Vehicle fit = m->Vehicle1;
  // A single undo returns c1matched to the earlier match, so the fit and its date went into the
  // history as one step; redo restores the whole file.
  m->Undo1Click();
  EXPECT_EQ(IniValue(Ini(), "c1matched"), shownDate) << "the earlier match, in one step";
  m->Redo1Click();
  EXPECT_EQ(Ini(), fitted);
  EXPECT_EQ(m->Vehicle1.Matched, "2024-06-30");

  // Another value keeps the match; the grip typed by hand ends it, and the window says so at once.
  Open(1, [&] {
    EXPECT_EQ(v->MatchedLbl->Caption(), "matched to your run of 2024-06-30");
    // A weight change keeps the match line.
    v->WeightEd->Submit("3000");
    EXPECT_EQ(v->MatchedLbl->Caption(), "matched to your run of 2024-06-30");
    v->GripEd->Submit("1.25");
    EXPECT_EQ(v->MatchedLbl->Caption(), "");
  });
  // The main window's state is checked once pending events have run.
  TApplication::ProcessMessages();
  EXPECT_EQ(m->Vehicle1.Matched, "");
  EXPECT_NE(IniValue(Ini(), "c1matched"), "2024-06-30");
  // The drive loss keeps its fitted value; only the match mark goes.
  EXPECT_EQ(m->Vehicle1.DriveLoss, fit.DriveLoss);
  m->Undo1Click();
  EXPECT_EQ(m->Vehicle1.Matched, "2024-06-30") << "undoing the grip brings the match back";
}
