// The finder window's gearbox designer: the design joins the table and the picture marked, "Use"
// applies it, a slow design shows its progress and stops when cancelled or when the window
// closes, and each row's share of the ideal transmission is the model's.
#include <chrono>

#include "FinderFixture.h"
#include "model/TypedValues.h"
#include "support/RecordingCanvas.h"

using namespace vcl;

namespace {

class FinderDesign : public FinderWindow {
 protected:
  void SetUp() override {
    FinderWindow::SetUp();
    PickEngine(m->C1RefEngCB, kZ3);
    Open(1);
  }
  TFinderCar Car() const {
    return {m->C1, m->Vehicle1, m->Engine1, m->RolloutFeet(), m->TrackConditions(), m->ShownUnits()};
  }
  // Designs with xxGears gears, with or without whole teeth, and waits for it.
  void Design(int xxGears, bool xxTeeth) {
    f->GearsCB->Pick(xxGears - 4);
    f->TeethCB->SetChecked(xxTeeth);
    f->DesignBB->Click();
    f->WaitForDesign();
  }
  int SelectedIndex() const {
    const int row = f->RankLB->ItemIndex();
    return row < 0 ? -1 : int(f->Ranked()[size_t(row)].Index);
  }
  // The cells of table row xxRow.
  std::vector<std::string> Cells(size_t xxRow) const {
    std::vector<std::string> wrk;
    std::string item = f->RankLB->Items()[xxRow];
    for (size_t p; (p = item.find('\t')) != std::string::npos; item = item.substr(p + 1)) wrk.push_back(item.substr(0, p));
    wrk.push_back(item);
    return wrk;
  }
};

}  // namespace

// The design is the row after the catalogue's, selected, named as designed, in blue on the
// picture; its line lists the ratios as tooth counts when asked for them.
TEST_F(FinderDesign, TheDesignJoinsTheTableAndThePictureAsAMarkedRow) {
  const size_t catalogue = f->Candidates().size();
  EXPECT_FALSE(f->ForceCB->Visible());
  const struct {
    int Gears;
    bool Teeth;
    const char* Name;
  } zzCases[] = {{5, false, "Designed 5-speed"}, {6, true, "Designed 6-speed, whole teeth"}};
  for (const auto& c : zzCases) {
    SCOPED_TRACE(c.Name);
    Design(c.Gears, c.Teeth);
    ASSERT_TRUE(f->Design());
    const TDesign& d = f->Design()->Design;
    EXPECT_EQ(d.Gears.nGears, c.Gears);
    EXPECT_EQ(d.Teeth, c.Teeth);
    ASSERT_EQ(f->DesignIndex(), catalogue) << "one design row, after the catalogue's";
    ASSERT_EQ(f->Candidates().size(), catalogue + 1);
    ASSERT_EQ(f->Results().size(), catalogue + 1);
    EXPECT_EQ(f->Candidates()[catalogue].Set, c.Name);
    EXPECT_EQ(TargetTime(f->Results()[catalogue], TFinderTarget::Quarter), TargetTime(d.Result, TFinderTarget::Quarter));
    EXPECT_EQ(SelectedIndex(), int(catalogue));
    EXPECT_EQ(Cells(size_t(f->RankLB->ItemIndex()))[0], c.Name);
    EXPECT_EQ(f->DesignLbl->Caption(), DesignCaption(d, TFinderTarget::Quarter, TUnits::Imperial));
    EXPECT_EQ(f->RatiosLbl->Caption(), std::string(c.Name) + ": " + DesignRatiosText(d));
    EXPECT_EQ(f->RatiosLbl->Caption().find(" = ") != std::string::npos, c.Teeth) << f->RatiosLbl->Caption();
    EXPECT_TRUE(f->ForceCB->Visible());
    TRecordingCanvas pc(f->PicturePB->Width(), f->PicturePB->Height());
    f->PicturePB->PaintTo(pc);
    EXPECT_NE(pc.FindText("designed gearbox"), nullptr) << "the key names the design's mark";
    size_t blue = 0;
    for (const auto& l : pc.Of(TRecordingCanvas::Op::Line)) blue += l.Color == clBlue;
    EXPECT_GE(blue, 16u) << "two diamonds: the design's and the key's";
  }
  EXPECT_EQ(f->Sweeps(), 1) << "a design sweeps nothing again";
}

// "Use" applies the design as it applies any row: ratios, gear count and final drive, kept to
// the program's decimals and saved.
TEST_F(FinderDesign, UseAppliesTheDesignToThisOrTheOtherConfiguration) {
  Design(6, true);
  ASSERT_TRUE(f->Design());
  const TGearSetItem g = f->Design()->Design.Gears;
  for (int n : {2, 1}) {
    SCOPED_TRACE(n);
    (n == 1 ? f->UseThisBB : f->UseOtherBB)->Click();
    const Configuration& c = n == 1 ? m->C1 : m->C2;
    EXPECT_EQ(c.nGears, 6);
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(c.Ratios[k], KeepDecimals(g.Ratios[k], kMostDecimals)) << k;
    EXPECT_EQ(c.FinalRatio, KeepDecimals(g.FinalRatio, kMostDecimals));
    const std::string prefix = "c" + std::to_string(n);
    EXPECT_EQ(IniValue(Ini(), prefix + "ngears"), "6");
    EXPECT_NE(IniValue(Ini(), prefix + "gear6"), "<absent>");
  }
  f->TickerTimer();
  EXPECT_FALSE(f->Design()) << "a design of the car as it was is gone with its sweep";
  EXPECT_FALSE(f->DesignIndex());
  EXPECT_EQ(f->RatiosLbl->Caption(), "");
  EXPECT_FALSE(f->ForceCB->Visible());
}

// Past its quiet time a design shows how far it is and a Cancel button; Cancel and closing the
// window both stop it, and the design shown before stays shown after a cancel.
TEST_F(FinderDesign, ASlowDesignShowsProgressAndStopsOnCancelOrClose) {
  f->DesignBB->Click();
  EXPECT_FALSE(f->CancelDesignBB->Visible()) << "quiet at first";
  EXPECT_EQ(f->DesignLbl->Caption(), "");
  f->CloseBBClick();
  EXPECT_FALSE(f->Visible());
  f->WaitForDesign();
  EXPECT_FALSE(f->Design()) << "the closed window's design did not finish";
  EXPECT_EQ(f->DesignLbl->Caption(), "Design cancelled");

  Open(1);
  EXPECT_EQ(f->DesignLbl->Caption(), "");
  Design(4, false);
  ASSERT_TRUE(f->Design());
  const TGearSetItem kept = f->Design()->Design.Gears;
  f->DesignQuiet = std::chrono::milliseconds(0);
  f->GearsCB->Pick(2);
  f->TeethCB->SetChecked(true);
  f->DesignBB->Click();
  f->TickerTimer();
  EXPECT_TRUE(f->CancelDesignBB->Visible());
  EXPECT_EQ(f->DesignLbl->Caption().rfind("Designing a 6-speed gearbox: ", 0), 0u) << f->DesignLbl->Caption();
  f->CancelDesignBB->Click();
  EXPECT_FALSE(f->CancelDesignBB->Visible());
  EXPECT_EQ(f->DesignLbl->Caption(), "Design cancelled");
  ASSERT_TRUE(f->Design()) << "the design shown before stays";
  EXPECT_EQ(f->Design()->Design.Gears.nGears, 4);
  EXPECT_EQ(f->Design()->Design.Gears.FinalRatio, kept.FinalRatio);
  EXPECT_EQ(f->DesignIndex(), f->Candidates().size() - 1);
}

// Each row's last cell is its share of the ideal transmission by the model, on the target
// ranked by; the line above the design states the ideal's time.
TEST_F(FinderDesign, EachRowsShareOfTheIdealIsTheModels) {
  const TFinderResult ideal = IdealResult(Car());
  const struct {
    int Pick;
    TFinderTarget Target;
    const char* Label;
  } zzCases[] = {{2, TFinderTarget::Quarter, "1/4 mile"}, {0, TFinderTarget::T60, "0\xE2\x80\x93" "60 mph"}};
  for (const auto& c : zzCases) {
    SCOPED_TRACE(c.Label);
    f->TargetCB->Pick(c.Pick);
    const std::optional<double> best = TargetTime(ideal, c.Target);
    ASSERT_TRUE(best);
    EXPECT_EQ(f->IdealLbl->Caption(),
              std::string("The ideal transmission: ") + c.Label + " in " + FloatToStrF(*best, 2) + " s");
    for (size_t k = 0; k < f->Ranked().size(); ++k) {
      const std::optional<double> share = ShareOfIdeal(f->Results()[f->Ranked()[k].Index], ideal, c.Target);
      const std::string want = share ? FloatToStrF(*share * 100, 1) + " %" : "\xE2\x80\x93";
      ASSERT_EQ(Cells(k).back(), want) << f->RankLB->Items()[k];
      if (share) {
        ASSERT_LE(*share, 1.0) << "no row beats the ideal";
      }
    }
  }
}

// A drop limit that is no number is refused; one that nothing keeps, or a car without an
// engine, gets a line saying so and no row.
TEST_F(FinderDesign, ADesignThatCannotBeMadeSaysWhy) {
  f->MaxDropEd->Submit("-5");
  EXPECT_EQ(f->MaxDropEd->Text(), "");
  EXPECT_NE(f->RefusedLbl->Caption().find("\"-5\" is no limit"), std::string::npos) << f->RefusedLbl->Caption();
  f->MaxDropEd->Submit("10");
  Design(5, false);
  EXPECT_FALSE(f->Design());
  EXPECT_FALSE(f->DesignIndex());
  EXPECT_EQ(f->DesignLbl->Caption(), "No 5-speed gearing keeps these limits");
  EXPECT_EQ(f->MaxDropEd->Text(), "10");

  f->CloseBBClick();
  Open(2);  // configuration 2 has no engine
  Design(5, false);
  EXPECT_FALSE(f->Design());
  EXPECT_EQ(f->DesignLbl->Caption(), "Choose an engine first");
  EXPECT_EQ(f->IdealLbl->Caption(), "");
}

// The design's picture in place of the finder's, and back.
TEST_F(FinderDesign, ThePictureShowsTheDesignsForceAtTheRoadOnRequest) {
  Design(5, false);
  ASSERT_TRUE(f->Design() && f->Design()->Forces);
  f->ForceCB->SetChecked(true);
  TRecordingCanvas c(f->PicturePB->Width(), f->PicturePB->Height());
  f->PicturePB->PaintTo(c);
  EXPECT_NE(c.FindText("Gearbox Design: Force at the Road against the Ideal Transmission"), nullptr);
  EXPECT_NE(c.FindText(f->DesignLbl->Caption()), nullptr) << "captioned with the design's figures";
  EXPECT_TRUE(f->Dots().empty()) << "no dots to click on";
  f->ForceCB->SetChecked(false);
  TRecordingCanvas back(f->PicturePB->Width(), f->PicturePB->Height());
  f->PicturePB->PaintTo(back);
  EXPECT_EQ(back.FindText("Gearbox Design: Force at the Road against the Ideal Transmission"), nullptr);
  EXPECT_FALSE(f->Dots().empty());
}

// On a laptop screen the window keeps its design size, and the section's longest lines (a
// 6-speed with teeth, the ideal of the metric roll-on) neither overlap nor run off the window.
// The window the fixture opened took the test screen's size, so a new one is measured.
TEST_F(FinderDesign, TheSectionFitsALaptopScreenWithItsLongestLines) {
  m->MetricUnits1Click();
  f->TickerTimer();
  f->WaitForSweep();
  f->TargetCB->Pick(3);
  Design(6, true);
  ASSERT_TRUE(f->Design());
  ASSERT_NE(f->IdealLbl->Caption().find("80\xE2\x80\x93" "120 km/h"), std::string::npos) << f->IdealLbl->Caption();
  TFinderForm w;
  for (auto [to, from] : {std::pair{w.IdealLbl, f->IdealLbl}, {w.DesignLbl, f->DesignLbl}, {w.RatiosLbl, f->RatiosLbl}})
    to->SetCaption(from->Caption());
  const TWindowPlace p = PlaceWindow({0, 0, 1366, 768}, w.ClientWidth(), w.ClientHeight(), 16, 39);
  EXPECT_EQ(p.ClientWidth, w.ClientWidth());
  EXPECT_EQ(p.ClientHeight, w.ClientHeight());
  const std::vector<TControl*> section = {w.DesignTitleLbl, w.GearsLbl, w.GearsCB, w.TeethCB, w.MaxDropLbl,
                                          w.MaxDropEd, w.DesignBB, w.CancelDesignBB, w.ForceCB,
                                          w.IdealLbl, w.DesignLbl, w.RatiosLbl};
  for (size_t i = 0; i < section.size(); ++i) {
    const TRect r = Bounds(section[i]);
    EXPECT_LE(r.Right, w.ClientWidth()) << i;
    EXPECT_LE(r.Bottom, w.ClientHeight()) << i;
    EXPECT_GE(r.Top, Bounds(w.UseThisBB).Bottom) << i << ": below the window's buttons";
    for (size_t k = i + 1; k < section.size(); ++k) EXPECT_FALSE(Overlap(r, Bounds(section[k]))) << i << " and " << k;
  }
}
