// Two main windows on one settings file: each takes the other's values before it writes, so a
// value stored by one is never stepped back by the other.
#include "Fixture.h"

namespace {

class TwoWindows : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    Folder.Write("Korvalt.ini", "[config]\r\nc1final=3.15\r\n");
    A = Start();
    B = Create(second_);
  }
  // What a window shows equals what the file holds, for the values the tests change.
  void ExpectShowsTheFile(TMainForm* xxM) {
    const std::string ini = Ini();
    EXPECT_EQ(SettingText(TSettingKey::Final, xxM->C1finalRatio), IniValue(ini, "c1final"));
    EXPECT_EQ(xxM->C1FinalGearValLbl->Caption(), FloatToStrF(std::stold(IniValue(ini, "c1final")), 2));
    EXPECT_EQ(xxM->C1FinalGearUD->Position(), RoundToInt(xxM->C1finalRatio * 100));
  }
  TMainForm* A = nullptr;
  TMainForm* B = nullptr;

 private:
  TMainForm* second_ = nullptr;
};

const std::string kTold = "Another Korvalt window changed the settings: this window shows its values too.";

}  // namespace

TEST_F(TwoWindows, AClickStepsFromTheValueTheOtherWindowStored) {
  A->SetFinalRatio(1, 3.91L);
  A->C1Gear1ud->Step(TUpDownDirection::updUp);
  EXPECT_EQ(IniValue(Ini(), "c1final"), "3.91");
  EXPECT_FALSE(B->TypedValueMsgLbl->Visible());

  B->C1FinalGearUD->Step(TUpDownDirection::updUp);
  EXPECT_EQ(IniValue(Ini(), "c1final"), "3.92") << "not 3.16 over the other window's 3.91";
  ExpectShowsTheFile(B);
  EXPECT_EQ(B->C1gear1Ratio, 4.24L) << "the other window's other change is shown too";
  EXPECT_EQ(B->C1Gear1valLbl->Caption(), "4.24");
  EXPECT_EQ(IniValue(Ini(), "c1gear1"), "4.24");
  EXPECT_EQ(B->TypedValueMsgLbl->Caption(), kTold);

  // A follows B in turn, and the note is told once per window.
  B->TypedValueMsgLbl->SetVisible(false);
  A->C1FinalGearUD->Step(TUpDownDirection::updUp);
  EXPECT_EQ(IniValue(Ini(), "c1final"), "3.93");
  ExpectShowsTheFile(A);
  A->SetFinalRatio(1, 3.5L);
  B->C1FinalGearUD->Step(TUpDownDirection::updDown);
  EXPECT_EQ(IniValue(Ini(), "c1final"), "3.49");
  EXPECT_FALSE(B->TypedValueMsgLbl->Visible());
}

// A set value (a pick, a typed value) is this window's own: it is written as set, and the other
// window's changes to other keys stay.
TEST_F(TwoWindows, ASetValueKeepsTheOtherWindowsChangesToOtherKeys) {
  A->C2Gear3ud->Step(TUpDownDirection::updUp);
  A->MetricUnits1Click();
  const std::string gear3 = IniValue(Ini(), "c2gear3");
  B->SetGearRatios(1, 4.323L, 2.456L, 1.659L, 1.230L, 1.0L, 0.795L);
  const std::string ini = Ini();
  EXPECT_EQ(IniValue(ini, "c1gear1"), "4.323");
  EXPECT_EQ(IniValue(ini, "c1gear6"), "0.795");
  EXPECT_EQ(IniValue(ini, "c2gear3"), gear3);
  EXPECT_EQ(IniValue(ini, "units"), "metric");
  EXPECT_EQ(B->Units, TUnits::Metric);
  EXPECT_EQ(SettingText(TSettingKey::Gear3, B->C2gear3Ratio), gear3);
  EXPECT_EQ(B->C1gear1Ratio, 4.323L);
  EXPECT_EQ(B->C1gear6Ratio, 0.795L);
}

// Steps of both windows in turn, as two held arrows give them: the stored value only rises.
TEST_F(TwoWindows, StepsOfBothWindowsInTurnNeverStepTheStoredValueBack) {
  double last = 3.15;
  for (int i = 0; i < 40; ++i) {
    TMainForm* m = i % 3 == 0 ? B : A;
    m->C1FinalGearUD->Step(TUpDownDirection::updUp);
    const double stored = std::stod(IniValue(Ini(), "c1final"));
    ASSERT_NEAR(stored, last + 0.01, 1e-9) << "step " << i;
    ExpectShowsTheFile(m);
    last = stored;
  }
}
