// The gearing finder window: opened from each configuration row, its ranking of the owner's car,
// re-ranking without new runs, a new sweep when the car changes, and "Use" writing what a pick
// from the gear-set list writes.
#include <algorithm>

#include "Fixture.h"
#include "model/GearSets.h"

using namespace vcl;

namespace {

class FinderWindow : public ProgramFixture {
 protected:
  TMainForm* m = nullptr;
  TFinderForm* f = nullptr;
  void SetUp() override {
    ProgramFixture::SetUp();
    m = Start();
    f = FinderForm;
  }
  void TearDown() override {
    if (f) f->CloseBBClick();
    ProgramFixture::TearDown();
  }
  // Opens configuration xxN's window from its link and waits for its sweep.
  void Open(int xxN) {
    (xxN == 1 ? m->C1FinderLbl : m->C2FinderLbl)->Click();
    f->WaitForSweep();
  }
  // The table row of the first candidate of xxSet with its own final drive.
  int RowOfOwnFinal(const std::string& xxSet) const {
    for (size_t k = 0; k < f->Ranked().size(); ++k) {
      const TCandidate& c = f->Candidates()[f->Ranked()[k].Index];
      if (c.Set == xxSet && c.OwnFinal) return int(k);
    }
    return -1;
  }
  std::vector<size_t> Order() const {
    std::vector<size_t> wrk;
    for (const TRankRow& r : f->Ranked()) wrk.push_back(r.Index);
    return wrk;
  }
};

}  // namespace

TEST_F(FinderWindow, EachRowsGreenLinkOverlapsNothingAndOpensTheWindowForItsConfiguration) {
  m->C16spBB->Click();
  m->C26spBB->Click();
  m->C2ActiveCB->SetChecked(true);
  m->Acceleration1Click();  // the reference engine lists shown
  ExpectRowLinksClear(m, {m->C1FinderLbl, m->C2FinderLbl}, "Find Gearing");
  PickEngine(m->C2RefEngCB, kZ3);
  Open(2);
  EXPECT_TRUE(f->Visible());
  EXPECT_EQ(f->ConfigN, 2);
  EXPECT_EQ(f->TitleLbl->Caption(), "Configuration #2");
  EXPECT_EQ(f->Ranked().size(), FinderCandidates(m->C2).size());
  EXPECT_EQ(f->RankLB->Count(), int(f->Ranked().size()));
  EXPECT_EQ(f->TargetCB->Items()[size_t(f->TargetCB->ItemIndex())], "1/4 mile") << "the default target";
  ASSERT_TRUE(f->Now() && f->Now()->Ran);
  // The table is the ranking: best first, its times those of the sweep.
  const TFinderResult& best = f->Results()[f->Ranked().front().Index];
  for (const TRankRow& r : f->Ranked())
    EXPECT_LE(best.Quarter->Time, f->Results()[r.Index].Quarter->Time);
}

TEST_F(FinderWindow, TargetAndLimitsReRankAtOnceWithoutANewSweep) {
  PickEngine(m->C1RefEngCB, kZ3);
  Open(1);
  const std::vector<size_t> quarter = Order();
  f->TargetCB->Pick(0);  // 0-60 mph
  EXPECT_NE(Order(), quarter);
  const TFinderResult& best = f->Results()[f->Ranked().front().Index];
  EXPECT_EQ(best.T60, TargetTime(best, TFinderTarget::T60));
  f->TargetCB->Pick(2);
  EXPECT_EQ(Order(), quarter);
  f->MaxCruiseEd->Submit("3000");
  f->MinTopEd->Submit("130");
  size_t within = 0;
  for (size_t k = 0; k < f->Ranked().size(); ++k) {
    const TRankRow& r = f->Ranked()[k];
    const TFinderResult& x = f->Results()[r.Index];
    EXPECT_EQ(r.WithinLimits, x.CruiseRPM <= 3000 && x.TopSpeed >= 130) << k;
    if (r.WithinLimits) {
      EXPECT_EQ(k, within++) << "a greyed row above one within the limits";
    }
  }
  EXPECT_GT(within, 0u);
  EXPECT_LT(within, f->Ranked().size());
  EXPECT_EQ(f->Sweeps(), 1);
  // A limit that is no number is refused and the last good one shown again.
  f->MaxCruiseEd->Submit("fast");
  EXPECT_EQ(f->MaxCruiseEd->Text(), "3000");
  EXPECT_NE(f->RefusedLbl->Caption().find("\"fast\" is no limit"), std::string::npos);
  f->MaxCruiseEd->Submit("");
  f->MinTopEd->Submit("");
  EXPECT_TRUE(std::all_of(f->Ranked().begin(), f->Ranked().end(), [](const TRankRow& r) { return r.WithinLimits; }));
  EXPECT_EQ(f->Sweeps(), 1);
}

TEST_F(FinderWindow, AChangeOfTheCarRunsTheSweepAgainAndOneOfTheOtherConfigurationDoesNot) {
  PickEngine(m->C1RefEngCB, kZ3);
  Open(1);
  f->TickerTimer();
  EXPECT_EQ(f->Sweeps(), 1) << "nothing changed";
  m->SetTireDiam(2, 27.0L);
  f->TickerTimer();
  EXPECT_EQ(f->Sweeps(), 1);
  m->SetTireDiam(1, 26.0L);
  f->TickerTimer();
  EXPECT_EQ(f->Sweeps(), 2);
  m->ChangeVehicleValue(1, TSettingKey::Weight, "3400");
  f->TickerTimer();  // cancels the sweep still running
  EXPECT_EQ(f->Sweeps(), 3);
  f->WaitForSweep();
  ASSERT_FALSE(f->Results().empty());
  TFinderCar car{m->C1, m->Vehicle1, m->Engine1, m->RolloutFeet(), m->ShownUnits()};
  const size_t i = f->Ranked().front().Index;
  const TTorqueTable table = MakeTorqueTable(car.E);
  const TFinderResult again = RunCandidate(car, f->Candidates()[i].Gears, FinderOptions(car.Units, &table));
  EXPECT_EQ(TargetTime(again, TFinderTarget::Quarter), TargetTime(f->Results()[i], TFinderTarget::Quarter))
      << "the results are those of the heavier car on the larger tire";
}

TEST_F(FinderWindow, AClickOnADotSelectsItsRow) {
  PickEngine(m->C1RefEngCB, kZ3);
  Open(1);
  f->PicturePB->Update();
  ASSERT_FALSE(f->Dots().empty());
  const TFinderDot d = f->Dots()[f->Dots().size() / 2];
  f->PicturePB->ClickAt(d.X, d.Y);
  const int row = f->RankLB->ItemIndex();
  ASSERT_GE(row, 0);
  const size_t picked = f->Ranked()[size_t(row)].Index;
  const auto dot = std::find_if(f->Dots().begin(), f->Dots().end(), [&](const TFinderDot& x) { return x.Index == picked; });
  ASSERT_NE(dot, f->Dots().end());
  EXPECT_EQ(dot->X, d.X);
  EXPECT_EQ(dot->Y, d.Y);
  f->PicturePB->ClickAt(-50, -50);
  EXPECT_EQ(f->RankLB->ItemIndex(), row) << "a click beside every dot changes nothing";
}

// The settings after "Use" on a factory gear set's row are those after a pick of that set from the
// gear-set list, for this configuration and the other: the same keys with the same values, and
// nothing else. Each run starts from the same file and picks the same engine first.
TEST_F(FinderWindow, UseWritesWhatAPickFromTheGearSetListWrites) {
  const std::string start = "[config]\r\nc2active=1\r\nc1final=3.91\r\nc2ngears=6\r\n";
  const int item = 12;  // "128i 6sp man": six gears where the configurations have five and six
  const std::string set = GearSetName(StandardGearSets()[item]);
  auto restart = [&] {
    TearDown();
    Folder.Write("Korvalt.ini", start);
    ProgramFixture::SetUp();
    m = Start();
    f = FinderForm;
    PickEngine(m->C1RefEngCB, kZ3);
  };
  for (int target : {1, 2}) {
    SCOPED_TRACE(target);
    restart();
    Dialogs->Modal = [item](TForm& x) {
      KorvaltRatiosForm->RatiosLB->Pick(item);
      return x.ModalResult();
    };
    (target == 1 ? m->Z3C1RatiosLbl : m->Z3C2RatiosLbl)->Click();
    const std::string picked = Ini();
    ASSERT_NE(picked.find("gear1=4.32"), std::string::npos) << picked;

    restart();
    Open(1);
    const int row = RowOfOwnFinal(set);
    ASSERT_GE(row, 0);
    f->RankLB->Pick(row);
    (target == 1 ? f->UseThisBB : f->UseOtherBB)->Click();
    EXPECT_EQ(Ini(), picked);
  }
}

TEST_F(FinderWindow, UseWithoutASelectedRowChangesNothing) {
  PickEngine(m->C1RefEngCB, kZ3);
  Open(1);
  const std::string before = Ini();
  f->UseThisBB->Click();
  f->UseOtherBB->Click();
  EXPECT_EQ(Ini(), before);
  EXPECT_EQ(f->RefusedLbl->Caption(), "Select a gearing in the table first");
}

TEST_F(FinderWindow, AConfigurationWithoutAnEngineSaysItCannotRun) {
  Open(1);
  EXPECT_EQ(f->ProgressLbl->Caption(), "This car cannot run with these values");
  EXPECT_TRUE(std::none_of(f->Results().begin(), f->Results().end(), [](const TFinderResult& r) { return r.Ran; }));
  f->PicturePB->Update();
  EXPECT_TRUE(f->Dots().empty());
}
