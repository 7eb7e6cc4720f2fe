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
#include "model/GearDesigner.h"
#include "model/GearingFinder.h"
#include "controls/Controls.h"
#include "controls/Timer.h"

// A design the window shows: what was asked for, what came out, and its picture's curves.
struct TShownDesign {
  TDesignRequest Request;
  TDesign Design;
  std::optional<TTractiveForces> Forces, NowForces;  // the design's, the configuration's as it is
};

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
  vcl::TTimer Ticker;  // watches the running sweep and design, and the car

  // The section that designs a gearbox for the car (KorvaltDesigner.cpp).
  vcl::TLabel *DesignTitleLbl, *GearsLbl, *MaxDropLbl, *IdealLbl;
  vcl::TLabel *DesignLbl, *RatiosLbl;  // the design's progress or figures; its ratios
  vcl::TComboBox* GearsCB;  // 4, 5 or 6 gears
  vcl::TCheckBox *TeethCB, *ForceCB;  // whole tooth counts; the picture of the design's force
  vcl::TEdit* MaxDropEd;
  vcl::TBitBtn *DesignBB, *CancelDesignBB;
  // A design that runs longer than this shows its progress and a way to stop it.
  std::chrono::milliseconds DesignQuiet{200};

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
  TFinderTarget Target() const;          // the target ranked by
  const TFinderResult& Ideal() const { return ideal_; }  // the car's ideal transmission
  // The design shown, and its row in the results once it has joined them.
  const std::optional<TShownDesign>& Design() const { return design_; }
  std::optional<size_t> DesignIndex() const;
  // Waits for the running design and shows it (tests).
  void WaitForDesign();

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
  void DesignBBClick();
  void CancelDesignBBClick();
  void MaxDropEdExit();
  void ForceCBClick();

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
  TFinderResult ideal_;

  struct TDesignJob;
  std::shared_ptr<TDesignJob> designJob_;  // the design running, or the last one
  std::jthread designer_;
  std::optional<TShownDesign> design_;
  std::string designNote_;         // why no design is shown: cancelled, none keeps the limits
  std::optional<double> maxDrop_;  // rpm
  size_t catalogue_ = 0;           // the sweep's candidates; the design joins after them

  void CreateControls();
  TFinderCar OwnersCar() const;
  void StartSweep();
  void StopSweep();
  void TakeResults();
  void Rerank();
  void ShowProgress();
  std::string Missing() const;  // what the car lacks to run at all, "" when nothing
  std::string MatchedLine() const;  // the run the car was matched to, "" when none
  void ShowUnits();
  void ShowSelected();
  std::string RowText(const TRankRow& xxRow) const;
  // The limit typed in xxField, or a refusal that puts back the last good one.
  void LimitEdExit(vcl::TEdit* xxField, std::optional<double>& xxLimit, bool xxSpeed);
  void Use(int xxN);
  std::string ShareText(const TFinderResult& xxR) const;

  void CreateDesignControls();
  void StopDesign();
  void WatchDesign();
  void TakeDesign();
  void JoinDesign();
  void ShowDesign();
  // Paints the design's force at the road when that picture is asked for and there is one.
  bool PaintDesignPicture(const GraphStyle& xxStyle);
};

inline TFinderForm* FinderForm = nullptr;
