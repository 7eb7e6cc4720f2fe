// The gearing finder: runs one configuration's car and engine with every factory gear set and a
// range of final drives, and ranks them by a target time within the user's limits.
#pragma once
#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "model/Acceleration.h"
#include "model/Configuration.h"
#include "model/EngineCurve.h"
#include "model/PickItems.h"
#include "model/Settings.h"
#include "model/Units.h"
#include "model/Vehicle.h"

// The name of the candidates that keep the configuration's own ratios.
inline constexpr const char* kThisGearbox = "this gearbox";

// The final drives swept: each gear set from From to To in SetStep, the configuration's own
// ratios ("this gearbox") in OwnStep. Finals are taken to 0.0001, so the steps add up exactly.
struct TFinalRange {
  double From = 2.50, To = 5.00;
  double SetStep = 0.05, OwnStep = 0.01;
};
// From above 0 and at most To, To at most 100, steps from 0.01 up and at most 10,000 finals in
// either sweep.
bool Valid(const TFinalRange& xxR);

struct TCandidate {
  std::string Set;       // the gear set's name as the list shows it, or kThisGearbox
  TGearSetItem Gears;    // ratios, gear count and final drive, as a pick from the list sets them
  bool OwnFinal = false;  // a gear set with the final drive it came with
  std::vector<std::string> Also;  // the other names this very gearing comes under
};

// Each factory gear set with its own final (where it has one), then each with every other final of the range, then
// the configuration's ratios with its own final and every other final of the range; none for a
// range that is not Valid. A gearing comes once, under its first name, the later ones in Also.
std::vector<TCandidate> FinderCandidates(const Configuration& xxC, const TFinalRange& xxRange = {});

// Every name of a candidate in one text: "M3 E46 '01-'05 6sp man, also: Z4 3.0i '03-'05 6sp man".
std::string CandidateNames(const TCandidate& xxC);

// The configuration with the candidate's ratios, gear count and final drive; the rest its own.
Configuration WithGears(const Configuration& xxC, const TGearSetItem& xxG);

// What the finder ranks a candidate by and shows of it; speeds in mph.
struct TFinderResult {
  bool Ran = false;                    // false: the model cannot run the car so geared
  std::optional<double> T60;           // the middle standing-start milestone: 0–60 mph, 0–100 km/h
  std::optional<TTimeAndSpeed> Eighth, Quarter;
  std::optional<double> RollOn;        // 50–70 mph, 80–120 km/h in top gear
  double TopSpeed = 0;
  double CruiseRPM = 0;                // in top gear at the cruise speed
};

// The car the finder gears, exactly as the acceleration graph runs it: a configuration with its
// vehicle and engine, the rollout, the air at the track and the units of the milestones.
struct TFinderCar {
  Configuration C;
  Vehicle V;
  EngineCurve E;
  double Rollout = DefaultRollout;
  TConditions Air;
  TUnits Units = TUnits::Imperial;  // sets the milestones and the cruise speed
};

// Configuration xxN's car of xxS, with the engine xxE.
TFinderCar FinderCar(const Settings& xxS, int xxN, const EngineCurve& xxE);

// Whether a settings key changes a run: every key but the configuration's active tick, colours,
// date of a matched run and engine name (the curve itself counts) and the window's read-out, graph and mode. A key
// added to the table counts unless it is named here.
bool ShapesRun(TSettingKey xxKey);

// Whether a sweep of xxA holds for xxB: the same engine curve and the same value of every key
// that ShapesRun.
bool SameCar(const TFinderCar& xxA, const TFinderCar& xxB);

// The configuration's own ratios and final drive as a candidate's gears.
TGearSetItem OwnGears(const Configuration& xxC);

// The cruise speed of the rpm limit: 70 mph, or 110 km/h in metric; in mph.
double CruiseSpeed(TUnits xxUnits);

// The run options of a search: the car's RunOptions with only the middle standing-start
// milestone timed, no trace, the torque from xxTable, and a step chosen so that every time stays
// within 0.01 s of a run with RunOptions.
SimulationOptions FinderOptions(const TFinderCar& xxCar, const TTorqueTable* xxTable);

// The car's RunOptions without a trace: the ideal's and the designer's full runs.
SimulationOptions FullRunOptions(const TFinderCar& xxCar);

// One candidate run with xxOptions (FinderOptions, or RunOptions for a full run).
TFinderResult RunCandidate(const TFinderCar& xxCar, const TGearSetItem& xxG, const SimulationOptions& xxO);

// The configuration's own gearing run as the acceleration graph and --accel run it.
TFinderResult OwnRun(const TFinderCar& xxCar);

// Shared with a running sweep: how far it is, and a way to stop it.
class TSweepControl {
 public:
  void Cancel() { cancelled_ = true; }
  bool Cancelled() const { return cancelled_; }
  int Done() const { return done_; }  // candidates with results
  void Count(int xxN) { done_ += xxN; }

 private:
  std::atomic<bool> cancelled_{false};
  std::atomic<int> done_{0};
};

// Every candidate run with FinderOptions, in the candidates' order, on xxThreads threads (0:
// one for each core); candidates with the same gears run once, and the configuration's own
// gearing as OwnRun, so that its row reads what the time slip reads. None when xxControl was
// cancelled before the sweep finished.
std::optional<std::vector<TFinderResult>> SweepCandidates(const TFinderCar& xxCar,
                                                          const std::vector<TCandidate>& xxCandidates,
                                                          TSweepControl* xxControl = nullptr, int xxThreads = 0);

enum class TFinderTarget { T60, Eighth, Quarter, RollOn };

// The target as road tests name it in xxUnits: "0–60 mph", "1/8 mile", "1/4 mile", "50–70 mph
// in top gear"; "0–100 km/h" and "80–120 km/h in top gear" in metric (UTF-8 dashes).
std::string TargetLabel(TFinderTarget xxT, TUnits xxUnits);

// The target's time, or none when the candidate does not reach it.
std::optional<double> TargetTime(const TFinderResult& xxR, TFinderTarget xxT);

// The user's limits, absent when not set: the highest cruise rpm, the lowest top speed in mph.
struct TFinderLimits {
  std::optional<double> MaxCruiseRPM;
  std::optional<double> MinTopSpeed;
};

// A candidate that ran and keeps both limits.
bool WithinLimits(const TFinderResult& xxR, const TFinderLimits& xxL);

struct TRankRow {
  size_t Index;       // into the results
  // The trade-off front: no other candidate is quicker on the target at no higher cruise rpm,
  // or lower in cruise rpm at no slower time.
  bool Front;
  bool WithinLimits;
};

// Best first: the candidates within the limits by target time, then those outside them (the
// greyed ones) by target time. A candidate that misses the target comes after those of its group
// that reach it; ties go to the lower cruise rpm, then to the earlier candidate. Re-ranking
// with another target or limits needs no new runs.
std::vector<TRankRow> RankCandidates(const std::vector<TFinderResult>& xxResults, TFinderTarget xxT,
                                     const TFinderLimits& xxL);

// When candidates ran but none keeps the limits: "No gearing keeps the limits: the highest cruise
// rpm excludes 1180 of 1239", naming the limit that excludes the most; "" otherwise.
std::string LimitsVerdict(const std::vector<TFinderResult>& xxResults, const TFinderLimits& xxL);

// The row of the best candidate within the limits that reaches the target, if any.
std::optional<size_t> BestWithinLimits(const std::vector<TFinderResult>& xxResults,
                                       const std::vector<TRankRow>& xxRanked, TFinderTarget xxT);

// The name of a gear-set item: the text before its ratios, trimmed.
std::string GearSetName(const std::string& xxItem);

// The car with the ideal transmission (SimulateIdeal), run with the program's own step: no
// gearing of the car reaches a target sooner. CruiseRPM stays 0: the ideal has no top gear.
TFinderResult IdealResult(const TFinderCar& xxCar);

// How close a row comes to the ideal on the target: the ideal's time over the row's, 1 at the
// ideal; none when either misses the target.
std::optional<double> ShareOfIdeal(const TFinderResult& xxRow, const TFinderResult& xxIdeal, TFinderTarget xxT);
