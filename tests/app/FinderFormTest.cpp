// The gearing finder window: opened from each configuration row, its ranking of the owner's car,
// re-ranking without new runs, a new sweep when the car changes, and "Use" writing what a pick
// from the gear-set list writes.
#include <algorithm>
#include <cmath>
#include <set>

#include "FinderFixture.h"
#include "model/GearSets.h"

using namespace vcl;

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
  TFinderCar car{m->C1, m->Vehicle1, m->Engine1, m->RolloutFeet(), m->TrackConditions(), m->ShownUnits()};
  const size_t i = f->Ranked().front().Index;
  const TTorqueTable table = MakeTorqueTable(car.E);
  const TFinderResult again = RunCandidate(car, f->Candidates()[i].Gears, FinderOptions(car, &table));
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
    const int row = RowOf(set, *ReadGearSetItem(StandardGearSets()[item]));
    ASSERT_GE(row, 0);
    f->RankLB->Pick(row);
    (target == 1 ? f->UseThisBB : f->UseOtherBB)->Click();
    EXPECT_EQ(Ini(), picked);
  }
}

// "Use" is disabled until a row is chosen, and again once a new sweep empties the table; a
// click on it then changes nothing.
TEST_F(FinderWindow, UseWaitsDisabledForAChosenRow) {
  PickEngine(m->C1RefEngCB, kZ3);
  Open(1);
  const auto usable = [&](bool xxExpected) {
    for (TBitBtn* b : {f->UseThisBB, f->UseOtherBB}) EXPECT_EQ(b->Enabled(), xxExpected) << b->Caption();
  };
  const std::string before = Ini();
  usable(false);
  f->UseThisBB->Click();
  f->UseOtherBB->Click();
  EXPECT_EQ(Ini(), before);
  f->RankLB->Pick(3);
  usable(true);
  f->TargetCB->Pick(0);  // re-ranked: the chosen gearing stays chosen
  ASSERT_GE(f->RankLB->ItemIndex(), 0);
  usable(true);
  m->SetTireDiam(1, 26.0L);
  f->TickerTimer();  // a new sweep: nothing chosen
  usable(false);
  f->WaitForSweep();
  usable(false);
  f->RankLB->Pick(0);
  f->UseOtherBB->Click();
  EXPECT_NE(Ini(), before);
}

// Without an engine the window names what is missing and offers the engine list, which the
// default speed graph does not show.
TEST_F(FinderWindow, AConfigurationWithoutAnEngineNamesItAndOffersTheEngineList) {
  for (int n : {1, 2}) {
    SCOPED_TRACE(n);
    m->SpeedasFunctionofRPMandGearing1Click();
    ASSERT_FALSE(m->C1RefEngCB->Visible());
    Open(n);
    EXPECT_EQ(f->ProgressLbl->Caption(), "Configuration #" + std::to_string(n) + " has no engine");
    EXPECT_TRUE(f->EngineBB->Visible());
    EXPECT_EQ(f->EngineBB->Caption(), "Choose an engine\xE2\x80\xA6");
    EXPECT_EQ(f->RankLB->Count(), 0) << "no table of dashes";
    EXPECT_TRUE(std::none_of(f->Results().begin(), f->Results().end(), [](const TFinderResult& r) { return r.Ran; }));
    f->PicturePB->Update();
    EXPECT_TRUE(f->Dots().empty());
    f->EngineBB->Click();
    EXPECT_TRUE((n == 1 ? m->C1RefEngCB : m->C2RefEngCB)->Visible());
    EXPECT_EQ(m->GraphMode, GraphModeAcceleration);
    PickEngine(n == 1 ? m->C1RefEngCB : m->C2RefEngCB, kZ3);
    f->TickerTimer();
    f->WaitForSweep();
    EXPECT_FALSE(f->EngineBB->Visible());
    EXPECT_EQ(f->ProgressLbl->Caption(), std::to_string(f->Results().size()) + " gearings");
    f->CloseBBClick();
  }
}

// One row for each gearing; a row that several sets share shows every name once selected.
TEST_F(FinderWindow, EachGearingIsOneRowNamingEverySetThatHasIt) {
  PickEngine(m->C1RefEngCB, kZ3);
  Open(1);
  std::set<std::vector<long long>> seen;
  int shared = -1;
  for (size_t k = 0; k < f->Ranked().size(); ++k) {
    const TGearSetItem& g = f->Candidates()[f->Ranked()[k].Index].Gears;
    std::vector<long long> key = {g.nGears, std::llround(g.FinalRatio * 10000)};
    for (int i = 1; i <= g.nGears; ++i) key.push_back(std::llround(g.Ratios[i] * 10000));
    EXPECT_TRUE(seen.insert(key).second) << f->RankLB->Items()[k];
    if (shared < 0 && !f->Candidates()[f->Ranked()[k].Index].Also.empty()) shared = int(k);
  }
  ASSERT_GE(shared, 0);
  EXPECT_EQ(f->NamesLbl->Caption(), "");
  f->RankLB->Pick(shared);
  const TCandidate& c = f->Candidates()[f->Ranked()[size_t(shared)].Index];
  EXPECT_EQ(f->NamesLbl->Caption().rfind(c.Set + ", also: " + c.Also.front(), 0), 0u) << f->NamesLbl->Caption();
  EXPECT_EQ(f->NamesLbl->Caption(), CandidateNames(c));
}

// The air at the track is part of the car: a change sweeps again, and the row of the
// configuration's own gearing reads what the time slip reads.
TEST_F(FinderWindow, TheAirAtTheTrackSweepsAgainAndTheOwnRowIsTheTimeSlip) {
  PickEngine(m->C1RefEngCB, kZ3);
  Open(1);
  const TFinderResult seaLevel = *f->Now();
  const struct {
    TSettingKey Key;
    const char* Text;
  } zzChanges[] = {{TSettingKey::Altitude, "5280"}, {TSettingKey::AirTemp, "95"}, {TSettingKey::CgRatio, "0.3"},
                   {TSettingKey::Boost, "1"}, {TSettingKey::Rollout, "0"}};
  int sweeps = f->Sweeps();
  for (const auto& x : zzChanges) {
    SCOPED_TRACE(Decl(x.Key).Name);
    if (Decl(x.Key).Kind == TSettingKind::Condition) ASSERT_TRUE(m->ChangeCondition(x.Key, x.Text));
    else if (x.Key == TSettingKey::Rollout) ASSERT_TRUE(m->ChangeRollout(x.Text));
    else ASSERT_TRUE(m->ChangeVehicleValue(1, x.Key, x.Text));
    f->TickerTimer();
    EXPECT_EQ(f->Sweeps(), ++sweeps);
    f->WaitForSweep();
    if (x.Key == TSettingKey::AirTemp) {
      EXPECT_GT(f->Now()->Quarter->Time, seaLevel.Quarter->Time + 0.3) << "thin hot air";
    }
  }
  const std::optional<AccelerationResult> slip = SimulateAcceleration(
      m->C1, m->Vehicle1, m->Engine1, m->RolloutFeet(), RunOptions(m->ShownUnits(), m->TrackConditions()));
  ASSERT_TRUE(slip && slip->QuarterMile && f->Now() && f->Now()->Quarter);
  EXPECT_EQ(f->Now()->Quarter->Time, slip->QuarterMile->Time);
  size_t own = 0;
  for (size_t k = 0; k < f->Ranked().size(); ++k) {
    const size_t i = f->Ranked()[k].Index;
    const TGearSetItem& g = f->Candidates()[i].Gears;
    if (g.nGears != m->C1.nGears || std::llround(g.FinalRatio * 100) != std::llround(m->C1.FinalRatio * 100)) continue;
    bool same = true;
    for (int r = 1; r <= g.nGears; ++r) same &= std::llround(g.Ratios[r] * 1000) == std::llround(m->C1.Ratios[r] * 1000);
    if (!same) continue;
    ++own;
    EXPECT_EQ(f->Results()[i].Quarter->Time, slip->QuarterMile->Time);
    EXPECT_EQ(f->Results()[i].T60, slip->ToSpeed[1]);
    EXPECT_NE(f->RankLB->Items()[k].find("\t+0.00"), std::string::npos) << f->RankLB->Items()[k];
  }
  EXPECT_EQ(own, 1u);
}

// A line says which limit leaves nothing, once the sweep has ended; while it runs, no verdict.
TEST_F(FinderWindow, WhenNoGearingKeepsTheLimitsALineNamesTheLimitThatExcludesTheMost) {
  PickEngine(m->C1RefEngCB, kZ3);
  Open(1);
  EXPECT_EQ(f->VerdictLbl->Caption(), "");
  const size_t all = f->Results().size();
  f->MaxCruiseEd->Submit("1000");
  EXPECT_EQ(f->VerdictLbl->Caption(),
            "No gearing keeps the limits: the highest cruise rpm excludes " + std::to_string(all) + " of " + std::to_string(all));
  f->MaxCruiseEd->Submit("3000");
  f->MinTopEd->Submit("400");
  EXPECT_EQ(f->VerdictLbl->Caption(),
            "No gearing keeps the limits: the lowest top speed excludes " + std::to_string(all) + " of " + std::to_string(all));
  m->SetTireDiam(1, 26.0L);
  f->TickerTimer();
  EXPECT_EQ(f->VerdictLbl->Caption(), "") << "no verdict while the sweep runs";
  f->WaitForSweep();
  EXPECT_NE(f->VerdictLbl->Caption(), "");
  f->MinTopEd->Submit("");
  f->MaxCruiseEd->Submit("");
  EXPECT_EQ(f->VerdictLbl->Caption(), "");
}
