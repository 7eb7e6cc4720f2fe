/*
 * Runs the gearing finder window. StartSweep snapshots the owner's car and its candidate gearings,
 * then sweeps them on a worker thread through a shared TJob whose atomic Finished flag tells the
 * window the results are written. The 50 ms Ticker takes finished results into results_, watches
 * the design, and restarts the sweep whenever SameCar reports a change. Rerank turns results_ into
 * ranked_ and tab-joined list box strings, which RankLBDrawItem splits back into columns; the
 * picture records its dots so a click can select a row. Target and limit changes only rerank, and
 * StopSweep cancels and joins the running thread before a new one starts.
 */
#include "KorvaltFinder.h"

#include <array>

#include "model/Numbers.h"
#include "model/Quote.h"
#include "files/SysUtils.h"

using namespace vcl;

namespace {

const TFont WindowFont = Tahoma(-11, clWindowText);
const char* const zzDash = "\xE2\x80\x93";
// Same order as the items ShowUnits puts in TargetCB, so an item index picks its target here.
constexpr TFinderTarget zzTargets[] = {TFinderTarget::T60, TFinderTarget::Eighth, TFinderTarget::Quarter,
                                       TFinderTarget::RollOn};
constexpr int zzDefaultTarget = 2;  // the quarter mile
// A sweep that takes longer than this shows its progress.
constexpr auto zzQuiet = std::chrono::milliseconds(200);
constexpr int zzTickMs = 50;

// The table's columns: left edge and title; the set's name is left-aligned, the rest right.
struct TColumn {
  // The x at which the cell's text ends; the first column starts at zzSetLeft instead and is
  // clipped to 188 - 16 = 172 pixels.
  int Right;
  const char* Title;
};
// Leaves room for the front mark, drawn at the row's left edge plus 2.
constexpr int zzSetLeft = 16;
constexpr std::array<TColumn, 10> zzColumns = {{{188, "Gear set"},
                                               {204, "Gears"},
                                               {240, "Final"},
                                               {282, "0-60"},
                                               {376, "1/4 mile"},
                                               {418, "50-70"},
                                               {460, "rpm"},
                                               {512, "Top"},
                                               {562, "vs now"},
                                               {616, "of ideal"}}};

// The text cut to fit xxWidth pixels, with an ellipsis where it was cut.
std::string Clipped(TCanvas& c, std::string xxText, int xxWidth) {
  // Text that already fits is returned unchanged, with no ellipsis.
  if (c.TextWidth(xxText) <= xxWidth) return xxText;
  const std::string ellipsis = "\xE2\x80\xA6";
  // Drops one whole character per pass until the text plus ellipsis fits; if the text runs out,
  // only the ellipsis is left.
  while (!xxText.empty() && c.TextWidth(xxText + ellipsis) > xxWidth) {
    xxText.pop_back();
    while (!xxText.empty() && (static_cast<unsigned char>(xxText.back()) & 0xC0) == 0x80) xxText.pop_back();
    if (!xxText.empty() && static_cast<unsigned char>(xxText.back()) >= 0xC0) xxText.pop_back();
  }
  return xxText + ellipsis;
}

std::string Seconds(const std::optional<double>& xxT) { return xxT ? FloatToStrF(*xxT, 2) : zzDash; }

std::string Speed(TUnits xxUnits, double xxMPH) { return FloatToStrF(Shown(xxUnits, TQuantity::RoadSpeed, xxMPH), 1); }

// A limit as typed: empty for none, else a number of 0 or more.
bool ReadLimit(const std::string& xxText, std::optional<double>& xxValue) {
  const std::string t = Trim(xxText);
  if (t.empty()) {
    xxValue.reset();
    return true;
  }
  long double v = 0;
  // The negated range test also refuses NaN; values above 1e6 are refused too.
  if (!TryParseDecimal(t, v) || !(v >= 0 && v <= 1e6)) return false;
  xxValue = double(v);
  return true;
}

// A limit's field is read by its caption, which follows the units.
void NameLimitFields(TFinderForm& xxForm) {
  // Runs again whenever ShowUnits changes the captions.
  xxForm.MaxCruiseEd->SetAccessibleName(xxForm.MaxCruiseLbl->Caption());
  xxForm.MinTopEd->SetAccessibleName(xxForm.MinTopLbl->Caption());
}

}  // namespace

// Shared with the worker thread: Results and Ideal are written before Finished, and Results stays
// empty when SweepCandidates returns none.
struct TFinderForm::TJob {
  TSweepControl Control;
  std::optional<std::vector<TFinderResult>> Results;
  TFinderResult Ideal;
  std::atomic<bool> Finished{false};
};

TFinderForm::TFinderForm() {
  SetFont(WindowFont);
  SetCaption("Find Gearing");
  SetClientSize(1240, 708);
  SetColor(clKorvaltWindow);
  SetToolWindow();
  KeyPreview = true;
  CreateControls();
}

// Cancels and joins the sweep and the design before the form's members go.
TFinderForm::~TFinderForm() { StopSweep(); }

void TFinderForm::CreateControls() {
  TitleLbl = AddLabel(8, 8, "Configuration #1", Tahoma(-15, clMaroon, true));
  TargetLbl = AddLabel(170, 12, "Rank by", WindowFont);
  TargetCB = Add<TComboBox>();
  TargetCB->SetBounds(220, 8, 170, 20);
  TargetCB->SetAccessibleName("Rank by");
  MaxCruiseLbl = AddLabel(404, 12, "Highest rpm at 70 mph in top gear", WindowFont);
  MaxCruiseEd = Add<TEdit>();
  MaxCruiseEd->SetBounds(600, 8, 60, 20);
  MinTopLbl = AddLabel(676, 12, "Lowest top speed, mph", WindowFont);
  MinTopEd = Add<TEdit>();
  MinTopEd->SetBounds(812, 8, 60, 20);
  NameLimitFields(*this);
  ProgressLbl = AddLabel(888, 12, "", Tahoma(-11, clNavy));
  EngineBB = Add<TBitBtn>();
  EngineBB->SetBounds(1100, 6, 132, 24);
  EngineBB->SetCaption("Choose an engine\xE2\x80\xA6");
  EngineBB->SetVisible(false);
  RefusedLbl = AddLabel(8, 584, "", Tahoma(-11, clRed));
  NamesLbl = AddLabel(8, 566, "", WindowFont);
  VerdictLbl = AddLabel(684, 584, "", Tahoma(-11, clMaroon));
  HeaderPB = Add<TPaintBox>();
  HeaderPB->SetBounds(8, 38, 664, 18);
  HeaderPB->SetAccessibleName("Column heads");
  RankLB = Add<TListBox>();
  RankLB->SetBounds(8, 56, 664, 508);
  RankLB->SetStyle(TListBoxStyle::lbOwnerDrawFixed);
  RankLB->SetItemHeight(15);
  RankLB->SetAccessibleName("Gearings, best first");
  RankLB->SetFont(WindowFont);
  PicturePB = Add<TPaintBox>();
  PicturePB->SetBounds(684, 38, 548, 542);
  PicturePB->SetAccessibleName("Gearings by time and cruise rpm");
  HintLbl = AddLabel(8, 604,
                     "Marked in the first column: on the trade-off front, nothing else is both quicker and lower in "
                     "cruise rpm;",
                     Tahoma(-11, clOlive));
  AddLabel(8, 620, "grey: outside the limits. A click on a dot selects its row.", Tahoma(-11, clOlive));
  UseThisBB = Add<TBitBtn>();
  UseThisBB->SetBounds(700, 600, 170, 28);
  UseThisBB->SetCaption("Use for this configuration");
  UseOtherBB = Add<TBitBtn>();
  UseOtherBB->SetBounds(880, 600, 190, 28);
  UseOtherBB->SetCaption("Use for the other configuration");
  CloseBB = Add<TBitBtn>();
  CloseBB->SetBounds(1152, 600, 80, 28);
  CloseBB->SetCaption("Close");

  Ticker.SetInterval(zzTickMs);
  Ticker.OnTimer = [this] { TickerTimer(); };
  OnKeyPress = [this](char& Key) { FormKeyPress(Key); };
  TargetCB->OnSelect = [this] { TargetCBSelect(); };
  MaxCruiseEd->OnExit = [this] { MaxCruiseEdExit(); };
  MinTopEd->OnExit = [this] { MinTopEdExit(); };
  RankLB->OnClick = [this] { RankLBClick(); };
  RankLB->OnDrawItem = [this](TCanvas& c, int i, TRect r, bool s) { RankLBDrawItem(c, i, r, s); };
  HeaderPB->OnPaint = [this] { HeaderPBPaint(); };
  PicturePB->OnPaint = [this] { PicturePBPaint(); };
  PicturePB->OnClickAt = [this](int x, int y) { PicturePBClickAt(x, y); };
  UseThisBB->OnClick = [this] { UseThisBBClick(); };
  UseOtherBB->OnClick = [this] { UseOtherBBClick(); };
  EngineBB->OnClick = [this] { EngineBBClick(); };
  CloseBB->OnClick = [this] { CloseBBClick(); };
  CreateDesignControls();
}

TFinderCar TFinderForm::OwnersCar() const {
  // A snapshot that TickerTimer compares with swept_ through SameCar on each tick.
  return {Owner->ConfigurationOf(ConfigN), Owner->VehicleOf(ConfigN), Owner->EngineOf(ConfigN), Owner->RolloutFeet(),
          Owner->TrackConditions(), Owner->ShownUnits()};
}

TFinderTarget TFinderForm::Target() const {
  const int i = TargetCB->ItemIndex();
  // An unselected or out-of-range item means the quarter mile.
  return zzTargets[i >= 0 && i < 4 ? i : zzDefaultTarget];
}

void TFinderForm::ShowFor(int xxN) {
  ConfigN = xxN;
  TitleLbl->SetCaption("Configuration #" + IntToStr(xxN));
  ShowUnits();
  Show();
  StartSweep();
  Ticker.SetEnabled(true);
}

// The target names, the cruise speed and the top speed's unit follow the units shown.
void TFinderForm::ShowUnits() {
  const TUnits u = Owner->ShownUnits();
  // The chosen item survives the relabelling; with none chosen yet, the default target is picked.
  const int keep = TargetCB->ItemIndex();
  TargetCB->ClearItems();
  for (TFinderTarget t : zzTargets) TargetCB->AddItem(TargetLabel(t, u));
  TargetCB->SetItemIndex(keep >= 0 ? keep : zzDefaultTarget);
  const std::string cruise = IntToStr(Round(Shown(u, TQuantity::RoadSpeed, CruiseSpeed(u))));
  MaxCruiseLbl->SetCaption("Highest rpm at " + cruise + " " + UnitLabel(u, TQuantity::RoadSpeed) + " in top gear");
  MinTopLbl->SetCaption("Lowest top speed, " + UnitLabel(u, TQuantity::RoadSpeed));
  NameLimitFields(*this);
  HeaderPB->SetHint("\xE2\x97\x86 front: no other gearing is both quicker and lower in rpm.\nvs now: seconds quicker "
                    "(\xE2\x88\x92) or slower (+) than the configuration as it is, on the target.\nrpm: engine speed at " +
                    cruise + " " + UnitLabel(u, TQuantity::RoadSpeed) + " in top gear.\nof ideal: the time of an ideal "
                    "transmission over the row's, on the target.");
  // The top speed limit is kept in mph and shown in the current units; the cruise rpm limit needs
  // no conversion and is left as typed.
  MinTopEd->SetText(limits_.MinTopSpeed ? FloatToStr(double(Shown(u, TQuantity::RoadSpeed, *limits_.MinTopSpeed)))
                                        : std::string());
}

// Stops the sweep and the design with it: both are of the car the window had.
void TFinderForm::StopSweep() {
  if (job_) job_->Control.Cancel();
  if (worker_.joinable()) worker_.join();
  StopDesign();
}

// A new sweep of the owner's car; one still running is cancelled first.
void TFinderForm::StartSweep() {
  StopSweep();
  swept_ = OwnersCar();
  // catalogue_ records the sweep's count before any design row is appended.
  candidates_ = FinderCandidates(swept_.C);
  catalogue_ = candidates_.size();
  // A design belongs to the car it was made for, so a new car drops it.
  design_.reset();
  designNote_.clear();
  // The car's own run, computed here on the window's thread, is the base for the vs now column.
  now_ = OwnRun(swept_);
  results_.clear();
  ideal_ = {};
  ranked_.clear();
  RankLB->ClearItems();
  VerdictLbl->SetCaption("");
  ShowSelected();
  PicturePB->Invalidate();
  auto job = job_ = std::make_shared<TJob>();
  ++sweeps_;
  started_ = std::chrono::steady_clock::now();
  // The thread gets copies of the car and the candidates, plus its own pointer to the job.
  worker_ = std::jthread([job, car = swept_, candidates = candidates_] {
    job->Results = SweepCandidates(car, candidates, &job->Control);
    // The ideal is computed only for a sweep that returned results.
    if (job->Results) job->Ideal = IdealResult(car);
    job->Finished = true;
  });
  ShowProgress();
  ShowDesign();
}

void TFinderForm::WaitForSweep() {
  if (worker_.joinable()) worker_.join();
  TakeResults();
}

void TFinderForm::TakeResults() {
  // A job that finished without results stays in job_ and is not taken.
  if (!job_ || !job_->Finished || !job_->Results) return;
  results_ = std::move(*job_->Results);
  ideal_ = job_->Ideal;
  job_.reset();
  // A design that finished before the sweep gets its row now.
  JoinDesign();
  Rerank();
  ShowProgress();
}

void TFinderForm::ShowProgress() {
  const bool running = job_ && !job_->Finished;
  const bool slow = std::chrono::steady_clock::now() - started_ > zzQuiet;
  const std::string missing = Missing();
  std::string text;
  // The line's priority: a missing engine, then progress once the sweep is slow, then a car that
  // cannot run, then the count of gearings.
  if (!missing.empty())
    text = missing;
  else if (running && slow)
    text = "Running " + IntToStr(job_->Control.Done()) + " of " + IntToStr(int(candidates_.size())) + " gearings\xE2\x80\xA6";
  else if (!running && now_ && !now_->Ran)
    text = "This car cannot run with these values";
  else if (!running && !results_.empty())
    text = IntToStr(int(results_.size())) + " gearings";
  ProgressLbl->SetCaption(text);
  EngineBB->SetVisible(!missing.empty());
}

std::string TFinderForm::MatchedLine() const {
  const std::string m = MatchedNote(Owner->VehicleOf(ConfigN));
  // Prefixed only when there is a note, so no note gives an empty line.
  return m.empty() ? m : "Configuration #" + IntToStr(ConfigN) + " " + m;
}

std::string TFinderForm::Missing() const {
  return Usable(swept_.E) ? std::string() : "Configuration #" + IntToStr(ConfigN) + " has no engine";
}

// A finished sweep is shown; a change of the car starts a new one, cancelling one still running.
void TFinderForm::TickerTimer() {
  // A window hidden some other way stops its threads and the ticker on the next tick.
  if (!Visible()) {
    CloseBBClick();
    return;
  }
  if (job_ && job_->Finished) TakeResults();
  WatchDesign();
  // A changed car relabels for its units and starts over; otherwise a running sweep only updates
  // its progress line.
  if (!SameCar(swept_, OwnersCar())) {
    ShowUnits();
    StartSweep();
  } else if (job_) {
    ShowProgress();
  }
}

void TFinderForm::Rerank() {
  const int selected = RankLB->ItemIndex();
  // The selection is kept by candidate index, not list position, because a rerank reorders the
  // rows.
  const std::optional<size_t> keep =
      selected >= 0 && size_t(selected) < ranked_.size() ? std::optional<size_t>(ranked_[selected].Index) : std::nullopt;
  // Without an engine every row would be dashes: the table stays empty and the line says why.
  ranked_ = Usable(swept_.E) ? RankCandidates(results_, Target(), limits_) : std::vector<TRankRow>{};
  std::vector<std::string> items;
  for (const TRankRow& row : ranked_) items.push_back(RowText(row));
  RankLB->ClearItems();
  RankLB->AddStrings(items);
  for (size_t k = 0; keep && k < ranked_.size(); ++k)
    if (ranked_[k].Index == *keep) RankLB->SetItemIndex(int(k));
  VerdictLbl->SetCaption(LimitsVerdict(results_, limits_));
  ShowDesign();
  ShowSelected();
  HeaderPB->Invalidate();
  PicturePB->Invalidate();
}

// The row's cells, in the columns' order, tab-separated.
std::string TFinderForm::RowText(const TRankRow& xxRow) const {
  const TCandidate& c = candidates_[xxRow.Index];
  const TFinderResult& r = results_[xxRow.Index];
  const TUnits u = swept_.Units;
  const std::optional<double> t = TargetTime(r, Target()), base = now_ ? TargetTime(*now_, Target()) : std::nullopt;
  std::string diff = zzDash;
  // A plus is added for zero and slower times, while a quicker time already carries its minus:
  // 12.40 against 12.55 gives -0.15, and equal times give +0.00.
  if (t && base) diff = std::string(*t - *base >= 0 ? "+" : "") + FloatToStrF(*t - *base, 2);
  const std::string quarter = r.Quarter ? FloatToStrF(r.Quarter->Time, 2) + " @ " + Speed(u, r.Quarter->Speed) : zzDash;
  const std::array<std::string, 10> cells = {
      CandidateNames(c), IntToStr(c.Gears.nGears),
      FloatToStrF(c.Gears.FinalRatio, 2),
      Seconds(r.T60),  quarter,
      Seconds(r.RollOn),
      r.Ran ? IntToStr(Round(r.CruiseRPM)) : zzDash,
      r.Ran ? Speed(u, r.TopSpeed) : zzDash,
      diff, ShareText(r)};
  std::string wrk;
  // RankLBDrawItem splits this text back at the tabs, so the cell order must match zzColumns.
  for (const std::string& s : cells) wrk += (wrk.empty() ? "" : "\t") + s;
  return wrk;
}

void TFinderForm::RankLBDrawItem(TCanvas& Canvas, int Index, TRect Rect, bool Selected) {
  Canvas.Brush.Color = Selected ? clNavy : RankLB->Color();
  // The background is filled before the index check, so even a row with no entry is painted.
  Canvas.FillRect(Rect);
  if (Index < 0 || size_t(Index) >= ranked_.size()) return;
  const TRankRow& row = ranked_[Index];
  Canvas.Font = RankLB->Font();
  const bool designed = row.Index == DesignIndex();
  // Selection wins over the grey of a row outside the limits, which in turn wins over the design's
  // blue.
  Canvas.Font.Color = Selected ? clWhite : !row.WithinLimits ? clGray : designed ? clBlue : clWindowText;
  if (row.Front) Canvas.TextOut(Rect.Left + 2, Rect.Top + 1, "\xE2\x97\x86");
  std::vector<std::string> cells;
  std::string item = RankLB->Items()[Index];
  // Splits at each tab; the text after the last tab is pushed on the next line.
  for (size_t p; (p = item.find('\t')) != std::string::npos; item = item.substr(p + 1)) cells.push_back(item.substr(0, p));
  cells.push_back(item);
  for (size_t k = 0; k < cells.size() && k < zzColumns.size(); ++k) {
    // Right-aligned: a 30-pixel cell in the Final column starts at 240 - 30 = 210.
    const int x = k == 0 ? zzSetLeft : zzColumns[k].Right - Canvas.TextWidth(cells[k]);
    Canvas.TextOut(Rect.Left + x, Rect.Top + 1, k == 0 ? Clipped(Canvas, cells[k], zzColumns[0].Right - zzSetLeft) : cells[k]);
  }
}

void TFinderForm::HeaderPBPaint() {
  TCanvas& c = HeaderPB->Canvas();
  c.Brush.Color = Color();
  c.FillRect(c.ClipRect());
  c.Font = Tahoma(-11, clGreen);
  const TUnits u = swept_.Units;
  const std::string speed = UnitLabel(u, TQuantity::RoadSpeed);
  std::array<std::string, 10> titles;
  for (size_t k = 0; k < titles.size(); ++k) titles[k] = zzColumns[k].Title;
  // The speeds' names without their unit, which the top speed's title gives.
  auto bare = [u](TFinderTarget xxT) {
    const std::string label = TargetLabel(xxT, u);
    // The label's text before its first space, or the whole label when it has none.
    return label.substr(0, label.find(' '));
  };
  titles[3] = bare(TFinderTarget::T60);
  titles[5] = bare(TFinderTarget::RollOn);
  titles[7] = "Top, " + speed;
  for (size_t k = 0; k < titles.size(); ++k) {
    const int x = k == 0 ? zzSetLeft : zzColumns[k].Right - c.TextWidth(titles[k]);
    c.TextOut(x + 2, 2, titles[k]);
  }
}

void TFinderForm::PicturePBPaint() {
  GraphStyle style = DefaultGraphStyle();
  style.Units = swept_.Units;
  // The design's force picture, when asked for, takes the place of the finder picture.
  if (PaintDesignPicture(style)) return;
  const int i = RankLB->ItemIndex();
  std::optional<size_t> selected;
  if (i >= 0 && size_t(i) < ranked_.size()) selected = ranked_[i].Index;
  // True when no sweep is running, including when there is no job at all.
  const bool finished = !(job_ && !job_->Finished);
  // Keeps the dots as drawn so that PicturePBClickAt can find the one clicked.
  dots_ = PaintFinderGraph(PicturePB->Canvas(), TFinderPicture{results_, ranked_, now_, Target(), selected, finished, DesignIndex(), Missing(),
                                                         MatchedLine()},
                           style);
}

void TFinderForm::PicturePBClickAt(int X, int Y) {
  const std::optional<size_t> hit = FinderDotAt(dots_, X, Y);
  if (!hit) return;
  // Selects the row of the clicked dot's candidate; a candidate with no ranked row changes
  // nothing.
  for (size_t k = 0; k < ranked_.size(); ++k)
    if (ranked_[k].Index == *hit) RankLB->SetItemIndex(int(k));
  ShowSelected();
  PicturePB->Invalidate();
}

void TFinderForm::RankLBClick() {
  ShowSelected();
  PicturePB->Invalidate();
}

void TFinderForm::ShowSelected() {
  const int i = RankLB->ItemIndex();
  const bool chosen = i >= 0 && size_t(i) < ranked_.size();
  NamesLbl->SetCaption(chosen ? CandidateNames(candidates_[ranked_[size_t(i)].Index]) : std::string());
  UseThisBB->SetEnabled(chosen);
  UseOtherBB->SetEnabled(chosen);
}

void TFinderForm::TargetCBSelect() { Rerank(); }

void TFinderForm::LimitEdExit(TEdit* xxField, std::optional<double>& xxLimit, bool xxSpeed) {
  const TUnits u = swept_.Units;
  std::optional<double> typed;
  if (!ReadLimit(xxField->Text(), typed)) {
    RefusedLbl->SetCaption(Quote(Trim(xxField->Text())) + " is no limit: type a number of 0 or more, or nothing");
    // A refusal puts back the last good limit, with a speed converted to the shown units.
    const std::optional<double> shown =
        xxLimit && xxSpeed ? std::optional<double>(double(Shown(u, TQuantity::RoadSpeed, *xxLimit))) : xxLimit;
    xxField->SetText(shown ? FloatToStr(*shown) : std::string());
    return;
  }
  RefusedLbl->SetCaption("");
  // A typed speed is converted to mph for storage; an empty field clears the limit.
  xxLimit = typed && xxSpeed ? std::optional<double>(double(Stored(u, TQuantity::RoadSpeed, *typed))) : typed;
  Rerank();
}

void TFinderForm::MaxCruiseEdExit() { LimitEdExit(MaxCruiseEd, limits_.MaxCruiseRPM, false); }
void TFinderForm::MinTopEdExit() { LimitEdExit(MinTopEd, limits_.MinTopSpeed, true); }

// The selected candidate, as a pick from the gear-set list would set it. The buttons wait,
// disabled, for a row to be chosen.
void TFinderForm::Use(int xxN) {
  const int i = RankLB->ItemIndex();
  if (i < 0 || size_t(i) >= ranked_.size()) return;
  // Does nothing unless a row is selected.
  UseGearSet(*Setters, xxN, candidates_[ranked_[i].Index].Gears, "gearing from Find Gearing");
}

void TFinderForm::UseThisBBClick() { Use(ConfigN); }
// Configuration 1's other is 2; any other configuration's is 1.
void TFinderForm::UseOtherBBClick() { Use(ConfigN == 1 ? 2 : 1); }

void TFinderForm::EngineBBClick() { Owner->OfferEngineList(ConfigN); }

void TFinderForm::CloseBBClick() {
  StopSweep();
  Ticker.SetEnabled(false);
  Close();
}

void TFinderForm::FormKeyPress(char& Key) {
  // 27 is Escape; setting Key to 0 consumes it before closing.
  if (Key != 27) return;
  Key = 0;
  CloseBBClick();
}
