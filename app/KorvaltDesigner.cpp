// The finder window's gearbox designer: a design of the window's car runs off the window's thread
// like the sweep, joins the table and the picture as a marked row once both are there, and
// shows its force at the road against the ideal transmission on request.
#include <atomic>
#include <chrono>

#include "KorvaltFinder.h"
#include "model/Numbers.h"

using namespace vcl;

namespace {

const TFont WindowFont = Tahoma(-11, clWindowText);
const char* const zzDash = "\xE2\x80\x93";
// A design's gear count is this plus GearsCB's item index, so items 0 to 2 ask for 4 to 6 gears.
constexpr int zzFewestGears = 4;
constexpr int zzDefaultGears = 1;  // 5 gears

std::string DesignName(const TDesignRequest& xxR) {
  // Example: 6 gears with whole teeth gives "Designed 6-speed, whole teeth", which names both the
  // table row and the ratios line.
  return "Designed " + IntToStr(xxR.Gears) + "-speed" + (xxR.Teeth ? ", whole teeth" : "");
}

}  // namespace

// Shared by the form and the designer thread: the thread writes Shown and then sets Finished, and
// the form reads Shown only after seeing Finished. Started times the run against DesignQuiet.
struct TFinderForm::TDesignJob {
  TDesignRequest Request;
  TSweepControl Control;
  std::optional<TShownDesign> Shown;
  std::chrono::steady_clock::time_point Started = std::chrono::steady_clock::now();
  std::atomic<bool> Finished{false};
};

void TFinderForm::CreateDesignControls() {
  DesignTitleLbl = AddLabel(8, 648, "Design a gearbox", Tahoma(-13, clMaroon, true));
  GearsLbl = AddLabel(150, 651, "Gears", WindowFont);
  GearsCB = Add<TComboBox>();
  GearsCB->SetBounds(184, 647, 44, 20);
  GearsCB->AddStrings({"4", "5", "6"});
  GearsCB->SetItemIndex(zzDefaultGears);
  GearsCB->SetAccessibleName("Gears of the design");
  TeethCB = Add<TCheckBox>();
  TeethCB->SetBounds(244, 649, 130, 17);
  TeethCB->SetCaption("Whole tooth counts");
  TeethCB->SetHint("Gear pairs of 13 to 50 teeth, the final drive a ring and pinion of 9 to 50");
  MaxDropLbl = AddLabel(388, 651, "Largest drop at a shift, rpm", WindowFont);
  MaxDropEd = Add<TEdit>();
  MaxDropEd->SetBounds(536, 647, 60, 20);
  MaxDropEd->SetAccessibleName(MaxDropLbl->Caption());
  DesignBB = Add<TBitBtn>();
  DesignBB->SetBounds(612, 645, 80, 24);
  DesignBB->SetCaption("Design");
  CancelDesignBB = Add<TBitBtn>();
  CancelDesignBB->SetBounds(700, 645, 80, 24);
  CancelDesignBB->SetCaption("Cancel");
  CancelDesignBB->SetVisible(false);
  ForceCB = Add<TCheckBox>();
  ForceCB->SetBounds(800, 649, 300, 17);
  ForceCB->SetCaption("Picture: the design's force at the road");
  ForceCB->SetVisible(false);
  IdealLbl = AddLabel(8, 674, "", Tahoma(-11, clNavy));
  DesignLbl = AddLabel(330, 674, "", Tahoma(-11, clBlue));
  RatiosLbl = AddLabel(8, 690, "", WindowFont);

  DesignBB->OnClick = [this] { DesignBBClick(); };
  CancelDesignBB->OnClick = [this] { CancelDesignBBClick(); };
  MaxDropEd->OnExit = [this] { MaxDropEdExit(); };
  ForceCB->OnClick = [this] { ForceCBClick(); };
}

std::optional<size_t> TFinderForm::DesignIndex() const {
  // The design's row sits right after the sweep's candidates, so it exists only once JoinDesign
  // has grown candidates_ past catalogue_.
  return candidates_.size() > catalogue_ ? std::optional<size_t>(catalogue_) : std::nullopt;
}

std::string TFinderForm::ShareText(const TFinderResult& xxR) const {
  const std::optional<double> share = ShareOfIdeal(xxR, ideal_, Target());
  // The row's share of the ideal as a percent with one decimal, or a dash when ShareOfIdeal gives
  // none.
  return share ? FloatToStrF(*share * 100, 1) + " %" : zzDash;
}

// A new design of the car shown; one still running is cancelled first. The design shown stays
// until the new one takes its place.
void TFinderForm::DesignBBClick() {
  // The old thread is cancelled and joined before designJob_ and designer_ are replaced.
  StopDesign();
  if (!Usable(swept_.E)) {
    designNote_ = "Choose an engine first";
    ShowDesign();
    return;
  }
  const int i = GearsCB->ItemIndex();
  TDesignRequest request;
  // An index outside 0 to 2 falls back to the default of 5 gears.
  request.Gears = zzFewestGears + (i >= 0 && i < 3 ? i : zzDefaultGears);
  request.Target = Target();
  request.Limits = limits_;
  request.MaxDrop = maxDrop_;
  request.Teeth = TeethCB->Checked();
  designNote_.clear();
  auto job = designJob_ = std::make_shared<TDesignJob>();
  job->Request = request;
  // The thread holds its own pointer to the job and a copy of the swept car, so a reset of
  // designJob_ or a new sweep leaves its inputs intact.
  designer_ = std::jthread([job, car = swept_] {
    if (std::optional<TDesign> d = DesignGearbox(car, job->Request, &job->Control)) {
      const SimulationOptions o = FullRunOptions(car);
      // Forces is the car with the design's gears and NowForces the car as it is, both under the
      // same run options, for the force picture.
      job->Shown = TShownDesign{job->Request, *d, TractiveForces(WithGears(car.C, d->Gears), car.V, car.E, o),
                                TractiveForces(car.C, car.V, car.E, o)};
    }
    // Set last, after Shown, even when no design came out.
    job->Finished = true;
  });
  ShowDesign();
}

void TFinderForm::StopDesign() {
  // Cancel asks the run to stop and the join waits for it, so no designer thread runs after this
  // returns.
  if (designJob_) designJob_->Control.Cancel();
  if (designer_.joinable()) designer_.join();
}

void TFinderForm::CancelDesignBBClick() {
  if (!designJob_) return;
  StopDesign();
  // Dropping the job keeps TakeDesign from ever taking it.
  designJob_.reset();
  designNote_ = "Design cancelled";
  ShowDesign();
}

// A running design shows how far it is; a finished one is shown.
void TFinderForm::WatchDesign() {
  if (!designJob_) return;
  if (designJob_->Finished)
    TakeDesign();
  else
    ShowDesign();
}

void TFinderForm::WaitForDesign() {
  if (designer_.joinable()) designer_.join();
  // After the join Finished is true, so TakeDesign takes the job if one is still pending.
  TakeDesign();
}

// A finished design joins the table, selected, so that "Use" applies it.
void TFinderForm::TakeDesign() {
  if (!designJob_ || !designJob_->Finished) return;
  // Moving the job out of designJob_ means each job is taken at most once.
  const std::shared_ptr<TDesignJob> job = std::move(designJob_);
  // A cancelled run reads as cancelled even if a design came out.
  if (job->Control.Cancelled()) {
    designNote_ = "Design cancelled";
  } else if (!job->Shown) {
    designNote_ = "No " + IntToStr(job->Request.Gears) + "-speed gearing keeps these limits";
  } else {
    design_ = job->Shown;
    // JoinDesign adds the row only when the sweep's results are in; otherwise TakeResults joins it
    // later.
    JoinDesign();
    Rerank();
    // Selects the design's row when it has joined; otherwise DesignIndex is empty and matches no
    // row.
    for (size_t k = 0; k < ranked_.size(); ++k)
      if (ranked_[k].Index == DesignIndex()) RankLB->SetItemIndex(int(k));
    ShowSelected();
  }
  ShowDesign();
  PicturePB->Invalidate();
}

// The design takes the row after the sweep's candidates once the sweep's results are in.
void TFinderForm::JoinDesign() {
  // Truncating to catalogue_ first drops an earlier design's row, so the table holds at most one.
  candidates_.resize(catalogue_);
  if (results_.size() > catalogue_) results_.resize(catalogue_);
  // Joins only when results_ holds exactly the sweep's results, so the design's result lines up
  // with its candidate.
  if (!design_ || results_.size() != catalogue_ || catalogue_ == 0) return;
  candidates_.push_back({DesignName(design_->Request), design_->Design.Gears, false, {}});
  results_.push_back(design_->Design.Result);
}

void TFinderForm::ShowDesign() {
  const bool running = designJob_ && !designJob_->Finished;
  // Slow only when running longer than DesignQuiet, so a quicker run never shows the cancel
  // button.
  const bool slow = running && std::chrono::steady_clock::now() - designJob_->Started > DesignQuiet;
  CancelDesignBB->SetVisible(slow);
  ForceCB->SetVisible(design_.has_value());
  const std::optional<double> ideal = TargetTime(ideal_, Target());
  IdealLbl->SetCaption(ideal ? "The ideal transmission: " + TargetLabel(Target(), swept_.Units) + " in " +
                                   FloatToStrF(*ideal, 2) + " s"
                             : std::string());
  // A note, when there is one, takes the label before the design's figures; a design that is
  // running but not yet slow leaves the label as it was.
  if (slow) {
    DesignLbl->SetCaption("Designing a " + IntToStr(designJob_->Request.Gears) + "-speed gearbox: " +
                          IntToStr(designJob_->Control.Done()) + " of at most " +
                          IntToStr(DesignRunsAtMost(designJob_->Request)) + " runs\xE2\x80\xA6");
  } else if (!running) {
    DesignLbl->SetCaption(!designNote_.empty() ? designNote_
                          : design_ ? DesignCaption(design_->Design, design_->Request.Target, swept_.Units)
                                    : std::string());
  }
  RatiosLbl->SetCaption(design_ ? DesignName(design_->Request) + ": " + DesignRatiosText(design_->Design)
                                : std::string());
}

bool TFinderForm::PaintDesignPicture(const GraphStyle& xxStyle) {
  if (!ForceCB->Checked() || !design_ || !design_->Forces) return false;
  // Cleared so that a click on the force picture selects no row; returning false instead lets
  // PicturePBPaint draw the finder picture.
  dots_.clear();
  PaintDesignGraph(PicturePB->Canvas(),
                   TDesignPicture{*design_->Forces, design_->NowForces,
                                  DesignCaption(design_->Design, design_->Request.Target, swept_.Units)},
                   xxStyle);
  return true;
}

void TFinderForm::ForceCBClick() { PicturePB->Invalidate(); }

// The drop is in rpm, so it is stored as typed, with no unit conversion.
void TFinderForm::MaxDropEdExit() { LimitEdExit(MaxDropEd, maxDrop_, false); }
