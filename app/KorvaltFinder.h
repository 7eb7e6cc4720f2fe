// The gearing finder window: one configuration's car and engine with every factory gear set and
// final drive, ranked by a target within the user's limits, as a table and a picture. The sweep
// runs off the window's thread; a change of the car reruns it, a change of target or limit only
// re-ranks.
#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "app/KorvaltVehicle.h"
#include "graphs/FinderGraph.h"
#include "model/ConfigurationSetters.h"
#include "model/GearingFinder.h"
#include "controls/Controls.h"
#include "controls/Timer.h"

class TFinderForm : public vcl::TForm {
 public:
  TFinderForm();
  ~TFinderForm() override;
  int ConfigN = 1;                            // the configuration geared
  IVehicleOwner* Owner = nullptr;             // where the car comes from: the main window
  IConfigurationSetters* Setters = nullptr;  // where "Use" goes: the main window

  vcl::TLabel *TitleLbl, *TargetLbl, *MaxCruiseLbl, *MinTopLbl, *ProgressLbl, *RefusedLbl, *HintLbl;
  vcl::TLabel* NamesLbl;    // every name of the selected row's gearing
  vcl::TLabel* VerdictLbl;  // why no gearing keeps the limits, once the sweep has ended
  vcl::TComboBox* TargetCB;
  vcl::TEdit *MaxCruiseEd, *MinTopEd;
  vcl::TPaintBox *HeaderPB, *PicturePB;
  vcl::TListBox* RankLB;
  vcl::TBitBtn *UseThisBB, *UseOtherBB, *CloseBB;
  vcl::TBitBtn* EngineBB;  // shown when the configuration has no engine: offers its engine list
  vcl::TTimer Ticker;  // watches the running sweep and the car

  // Shows the window for configuration xxN and starts its sweep.
  void ShowFor(int xxN);
  // Waits for the running sweep and shows its ranking (tests, and a closing window).
  void WaitForSweep();

  // What the window shows, in rank order.
  const std::vector<TCandidate>& Candidates() const { return candidates_; }
  const std::vector<TFinderResult>& Results() const { return results_; }
  const std::vector<TRankRow>& Ranked() const { return ranked_; }
  const std::vector<TFinderDot>& Dots() const { return dots_; }  // as the picture last drew them
  const std::optional<TFinderResult>& Now() const { return now_; }
  int Sweeps() const { return sweeps_; }  // sweeps started

  void FormKeyPress(char& Key);
  void TickerTimer();
  void TargetCBSelect();
  void MaxCruiseEdExit();
  void MinTopEdExit();
  void RankLBClick();
  void RankLBDrawItem(vcl::TCanvas& Canvas, int Index, vcl::TRect Rect, bool Selected);
  void HeaderPBPaint();
  void PicturePBPaint();
  void PicturePBClickAt(int X, int Y);
  void UseThisBBClick();
  void UseOtherBBClick();
  void EngineBBClick();
  void CloseBBClick();

 private:
  struct TJob;
  std::shared_ptr<TJob> job_;  // the sweep running, or the last one
  std::jthread worker_;
  std::chrono::steady_clock::time_point started_;
  TFinderCar swept_;  // the car of the results shown or being swept
  std::vector<TCandidate> candidates_;
  std::vector<TFinderResult> results_;
  std::optional<TFinderResult> now_;
  std::vector<TRankRow> ranked_;
  std::vector<TFinderDot> dots_;
  TFinderLimits limits_;  // the top speed in mph
  int sweeps_ = 0;

  void CreateControls();
  TFinderCar OwnersCar() const;
  TFinderTarget Target() const;
  void StartSweep();
  void StopSweep();
  void TakeResults();
  void Rerank();
  void ShowProgress();
  void ShowUnits();
  void ShowSelected();
  std::string RowText(const TRankRow& xxRow) const;
  // The limit typed in xxField, or a refusal that puts back the last good one.
  void LimitEdExit(vcl::TEdit* xxField, std::optional<double>& xxLimit, bool xxSpeed);
  void Use(int xxN);
};

inline TFinderForm* FinderForm = nullptr;
