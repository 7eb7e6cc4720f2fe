/*
 * Finds, runs and ranks candidate gearings for one car. FinderCandidates lists each factory set
 * and the configuration's own ratios, each with its own final and across a swept range of finals;
 * gearings that meet on a key rounded to 0.0001 merge under their first name. SweepCandidates runs
 * each distinct gearing once on a pool of threads, sharing an atomic work index with them and
 * reporting progress and cancellation through TSweepControl. RankCandidates orders the results by
 * target time within the limits and marks the rpm-versus-time front. BestWithinLimits,
 * LimitsVerdict and ShareOfIdeal read those ranks and results, the last against IdealResult.
 */
#include "model/GearingFinder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <thread>

#include "model/GearSets.h"
#include "model/Numbers.h"

namespace {

// The largest To that Valid accepts.
constexpr double zzLargestFinal = 100;
// Valid needs each step to be at least 0.01 and to give at most 10,000 finals; 2.50 to 5.00 in
// 0.05 gives 51.
constexpr double zzSmallestStep = 0.01;
constexpr long long zzMostFinals = 10000;
// Finals and keys are rounded to multiples of 1/10000.
constexpr double zzFinalGrain = 10000;  // finals are taken to 0.0001
// The step that keeps the finder's times within 0.01 s, and its trap speeds (timed over the last
// 66 ft, so from a difference of two times) within 0.1 mph, of the program's 0.02 s runs over
// the library's engines and the factory gear sets; a test holds it to that.
constexpr double zzFinderStep = 0.1;

// The number of finals From, From+Step, … up to To. The 1e-9 absorbs floating error: (5.00 − 2.50)
// / 0.05 can come out just under 50, and without it floor would give 49 and drop the final 5.00.
long long FinalCount(double xxFrom, double xxTo, double xxStep) {
  return (long long)std::floor((xxTo - xxFrom) / xxStep + 1e-9) + 1;
}

bool StepFits(const TFinalRange& xxR, double xxStep) {
  return xxStep >= zzSmallestStep && FinalCount(xxR.From, xxR.To, xxStep) <= zzMostFinals;
}

// What makes two candidates the same run: the gear count, the ratios used and the final drive,
// each to the 0.0001 the finals are taken to, so that a list's 3.15 and a swept 3.15 meet.
using TGearsKey = std::array<long long, kMaxGears + 2>;

// Unused gears are keyed as 0, so the key does not depend on whatever ratios lie above the gear
// count; a ratio of 3.15 becomes 31500.
TGearsKey KeyOf(const TGearSetItem& xxG) {
  auto grain = [](long double xxX) { return std::llround(xxX * zzFinalGrain); };
  TGearsKey wrk{};
  wrk[0] = xxG.nGears;
  for (int g = 1; g <= kMaxGears; ++g) wrk[size_t(g)] = g <= xxG.nGears ? grain(xxG.Ratios[g]) : 0;
  wrk[kMaxGears + 1] = grain(xxG.FinalRatio);
  return wrk;
}

// The candidates so far, and where each gearing is among them.
struct TCandidateList {
  // Candidates in the order they were first added.
  std::vector<TCandidate> List;
  // Each key's index in List.
  std::map<TGearsKey, size_t> Where;

  // A new gearing, or one more name of one already listed.
  void Add(TCandidate xxC) {
    // emplace leaves an existing entry as it is, so a gearing keeps the first name it came under,
    // and the first candidate's OwnFinal.
    const auto [at, added] = Where.emplace(KeyOf(xxC.Gears), List.size());
    if (added) {
      List.push_back(std::move(xxC));
      return;
    }
    // A repeated gearing adds its name to Also once, and never the first candidate's own name.
    TCandidate& first = List[at->second];
    if (xxC.Set != first.Set && std::find(first.Also.begin(), first.Also.end(), xxC.Set) == first.Also.end())
      first.Also.push_back(xxC.Set);
  }

  // xxG is taken by value, so setting FinalRatio here leaves the caller's gearing as it was.
  void AddFinals(const std::string& xxSet, TGearSetItem xxG, const TFinalRange& xxR, double xxStep) {
    const long long n = FinalCount(xxR.From, xxR.To, xxStep);
    for (long long k = 0; k < n; ++k) {
      // Each final is From plus k steps, not a running sum, so error does not build up; the
      // rounding to 0.0001 lets a swept 3.15 meet a listed 3.15 in KeyOf.
      xxG.FinalRatio = (long double)std::round((xxR.From + double(k) * xxStep) * zzFinalGrain) / zzFinalGrain;
      Add({xxSet, xxG, false, {}});
    }
  }
};

// The factory gear sets that read as gear sets, with their names: the pick list's, then the
// finder's own.
std::vector<std::pair<std::string, TGearSetItem>> FactorySets() {
  // Items that ReadGearSetItem rejects are skipped.
  std::vector<std::pair<std::string, TGearSetItem>> wrk;
  for (const auto* list : {&StandardGearSets(), &FinderOnlyGearSets()})
    for (const std::string& item : *list)
      if (const std::optional<TGearSetItem> g = ReadGearSetItem(item)) wrk.emplace_back(GearSetName(item), *g);
  return wrk;
}

// Orders two target times, a missed target after any reached one.
bool Quicker(const std::optional<double>& xxA, const std::optional<double>& xxB) {
  // True only when A has a time and B has none; two missing times are equal.
  if (!xxA || !xxB) return xxA && !xxB;
  return *xxA < *xxB;
}

// Front marks: a candidate with a target time that no other candidate beats on one of time and
// cruise rpm while matching it on the other. Identical candidates are on the front together.
std::vector<bool> FrontOf(const std::vector<TFinderResult>& xxResults, TFinderTarget xxT) {
  // Only candidates that ran and reach the target get a place; all others stay off the front.
  std::vector<std::pair<double, double>> at(xxResults.size());  // cruise rpm, target time
  std::vector<size_t> order;
  for (size_t i = 0; i < xxResults.size(); ++i) {
    const std::optional<double> t = TargetTime(xxResults[i], xxT);
    if (!xxResults[i].Ran || !t) continue;
    at[i] = {xxResults[i].CruiseRPM, *t};
    order.push_back(i);
  }
  // Pairs sort by rpm, then by time, so the first of each equal-rpm group holds that group's
  // quickest time.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return at[a] < at[b]; });
  std::vector<bool> wrk(xxResults.size(), false);
  // Walks the equal-rpm groups upwards. A member is on the front when it ties its group's quickest
  // and that time is strictly quicker than every lower rpm. With (2000, 14.0), (2200, 13.8),
  // (2400, 13.9), the first two are on the front and the third is not; a later (2600, 13.8) would
  // not be either.
  double quickestBelow = std::numeric_limits<double>::infinity();  // among strictly lower rpm
  for (size_t k = 0; k < order.size();) {
    const double rpm = at[order[k]].first, quickestHere = at[order[k]].second;
    size_t end = k;
    for (; end < order.size() && at[order[end]].first == rpm; ++end)
      wrk[order[end]] = at[order[end]].second == quickestHere && quickestHere < quickestBelow;
    quickestBelow = std::min(quickestBelow, quickestHere);
    k = end;
  }
  return wrk;
}

// The car as the settings hold it, as configuration 1.
Settings SettingsOf(const TFinderCar& xxCar) {
  // Only configuration 1 and the shared fields are filled; SameCar reads nothing else.
  Settings wrk;
  wrk.C1 = xxCar.C;
  wrk.Vehicle1 = xxCar.V;
  wrk.Rollout = xxCar.Rollout;
  wrk.Conditions = xxCar.Air;
  wrk.Units = xxCar.Units;
  return wrk;
}

}  // namespace

bool Valid(const TFinalRange& xxR) {
  // Written as a negation so that a NaN bound fails.
  if (!(xxR.From > 0 && xxR.From <= xxR.To && xxR.To <= zzLargestFinal)) return false;
  return StepFits(xxR, xxR.SetStep) && StepFits(xxR, xxR.OwnStep);
}

std::string GearSetName(const std::string& xxItem) {
  const std::string wrk = Trim(xxItem);
  // The text before the point where RatioGroupStart finds the ratios, or the whole trimmed text
  // when it finds none.
  const size_t p = RatioGroupStart(wrk);
  return Trim(p == std::string::npos ? wrk : wrk.substr(0, p));
}

std::vector<TCandidate> FinderCandidates(const Configuration& xxC, const TFinalRange& xxRange) {
  TCandidateList wrk;
  // An invalid range gives no candidates at all.
  if (!Valid(xxRange)) return wrk.List;
  const auto sets = FactorySets();
  // Order matters because Add keeps the first name: sets with their own finals come first, so a
  // swept final that equals a set's own keeps OwnFinal true, and the own ratios come last, so a
  // configuration equal to a factory set lists under that set with kThisGearbox in Also.
  for (const auto& [name, g] : sets)
    if (g.FinalRatio > 0) wrk.Add({name, g, true, {}});
  for (const auto& [name, g] : sets) wrk.AddFinals(name, g, xxRange, xxRange.SetStep);
  wrk.Add({kThisGearbox, OwnGears(xxC), true, {}});
  wrk.AddFinals(kThisGearbox, OwnGears(xxC), xxRange, xxRange.OwnStep);
  return wrk.List;
}

std::string CandidateNames(const TCandidate& xxC) {
  std::string wrk = xxC.Set;
  // With Also {"A", "B"}: "Set, also: A, B".
  for (size_t i = 0; i < xxC.Also.size(); ++i) wrk += (i == 0 ? ", also: " : ", ") + xxC.Also[i];
  return wrk;
}

Configuration WithGears(const Configuration& xxC, const TGearSetItem& xxG) {
  Configuration wrk = xxC;
  wrk.nGears = xxG.nGears;
  // Gears above xxG's count keep the configuration's own ratios.
  for (int g = 1; g <= kMaxGears; ++g)
    if (g <= xxG.nGears) wrk.Ratios[g] = xxG.Ratios[g];
  wrk.FinalRatio = xxG.FinalRatio;
  return wrk;
}

TFinderCar FinderCar(const Settings& xxS, int xxN, const EngineCurve& xxE) {
  // Configuration xxN's settings and vehicle, with the shared rollout, air and units.
  return {xxS.Config(xxN), xxS.VehicleOf(xxN), xxE, xxS.Rollout, xxS.Conditions, xxS.Units};
}

bool ShapesRun(TSettingKey xxKey) {
  using enum TSettingKey;
  switch (xxKey) {
    // Every key not listed here falls to the default and counts as shaping the run.
    case Active: case Color1: case Color2: case Matched: case Engine: case SpeedRPM: case MaxGraphRPM: case GraphMode:
      return false;
    default:
      return true;
  }
}

bool SameCar(const TFinderCar& xxA, const TFinderCar& xxB) {
  const EngineCurve &e = xxA.E, &f = xxB.E;
  // The curves are compared point by point first; then every run-shaping setting is compared by
  // its text form.
  if (e.N != f.N || e.RPM != f.RPM || e.Torque != f.Torque) return false;
  const Settings a = SettingsOf(xxA), b = SettingsOf(xxB);
  for (const TSettingDecl& d : SettingDecls())
    if (ShapesRun(d.Key) && SettingValueText(a, d.Key) != SettingValueText(b, d.Key)) return false;
  return true;
}

TGearSetItem OwnGears(const Configuration& xxC) {
  TGearSetItem wrk;
  wrk.nGears = xxC.nGears;
  // Gears above the count are zeroed, as KeyOf expects.
  for (int g = 1; g <= kMaxGears; ++g) wrk.Ratios[g] = g <= xxC.nGears ? xxC.Ratios[g] : 0;
  wrk.FinalRatio = xxC.FinalRatio;
  return wrk;
}

double CruiseSpeed(TUnits xxUnits) {
  // Metric takes 110 km/h as stored by Stored; imperial takes 70 mph directly.
  return xxUnits == TUnits::Metric ? double(Stored(TUnits::Metric, TQuantity::RoadSpeed, 110)) : 70.0;
}

SimulationOptions FinderOptions(const TFinderCar& xxCar, const TTorqueTable* xxTable) {
  // Only the middle standing-start milestone is timed (index 1), which ResultOf reads as T60.
  SimulationOptions wrk = RunOptions(xxCar.Units, xxCar.Air);
  wrk.Step = zzFinderStep;
  wrk.Trace = false;
  wrk.TimeToSpeed = {false, true, false};
  wrk.Torque = xxTable;
  return wrk;
}

namespace {

TFinderResult ResultOf(const std::optional<AccelerationResult>& xxR) {
  TFinderResult wrk;
  // A failed run leaves Ran false and every time empty.
  if (!xxR) return wrk;
  wrk.Ran = true;
  wrk.T60 = xxR->ToSpeed[1];
  wrk.Eighth = xxR->EighthMile;
  wrk.Quarter = xxR->QuarterMile;
  wrk.RollOn = xxR->RollOn;
  wrk.TopSpeed = xxR->TopSpeed;
  return wrk;
}

}  // namespace

TFinderResult RunCandidate(const TFinderCar& xxCar, const TGearSetItem& xxG, const SimulationOptions& xxO) {
  const Configuration c = WithGears(xxCar.C, xxG);
  TFinderResult wrk = ResultOf(SimulateAcceleration(c, xxCar.V, xxCar.E, xxCar.Rollout, xxO));
  if (!wrk.Ran) return wrk;
  // The whole-rpm rounding of the speed read-out is no use for ranking: the exact speed it is.
  const long double wheelRPM =
      CruiseSpeed(xxCar.Units) * 63360 / 60 / (c.TireDiam * std::numbers::pi_v<long double>);
  wrk.CruiseRPM = double(wheelRPM * c.FinalRatio * c.Ratios[c.nGears]);
  return wrk;
}

TFinderResult OwnRun(const TFinderCar& xxCar) {
  // The full RunOptions, with the program's step, rather than the finder's coarser one.
  return RunCandidate(xxCar, OwnGears(xxCar.C), RunOptions(xxCar.Units, xxCar.Air));
}

std::optional<std::vector<TFinderResult>> SweepCandidates(const TFinderCar& xxCar,
                                                          const std::vector<TCandidate>& xxCandidates,
                                                          TSweepControl* xxControl, int xxThreads) {
  // One torque table per sweep, reached by every thread through options.
  const TTorqueTable table = MakeTorqueTable(xxCar.E);
  const SimulationOptions options = FinderOptions(xxCar, &table);
  const TGearsKey own = KeyOf(OwnGears(xxCar.C));
  // Factory sets share ratios, and "this gearbox" is often one of them: each gearing runs once.
  std::map<TGearsKey, size_t> first;
  std::vector<size_t> runs, sameAs(xxCandidates.size()), shared(xxCandidates.size(), 0);
  for (size_t i = 0; i < xxCandidates.size(); ++i) {
    const auto [at, added] = first.emplace(KeyOf(xxCandidates[i].Gears), i);
    sameAs[i] = at->second;
    ++shared[at->second];
    if (added) runs.push_back(i);
  }
  std::vector<TFinderResult> wrk(xxCandidates.size());
  // Each value of next goes to one thread only, so each result slot is written by a single thread
  // and needs no lock.
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t k; (k = next++) < runs.size();) {
      // Cancellation is checked before each run; a run already started still finishes.
      if (xxControl && xxControl->Cancelled()) return;
      const TGearSetItem& g = xxCandidates[runs[k]].Gears;
      // The own gearing runs as OwnRun, so its row matches the program's full run.
      wrk[runs[k]] = KeyOf(g) == own ? OwnRun(xxCar) : RunCandidate(xxCar, g, options);
      if (xxControl) xxControl->Count(int(shared[runs[k]]));
    }
  };
  // 0 threads means one per core, at least 1; never more threads than runs, and at least one.
  int threads = xxThreads > 0 ? xxThreads : int(std::max(1u, std::thread::hardware_concurrency()));
  threads = int(std::min<size_t>(size_t(threads), std::max<size_t>(runs.size(), 1)));
  std::vector<std::jthread> pool;
  // The calling thread works too, so the pool starts at 1.
  for (int t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  // Destroying the jthreads joins them, so every result is written before it is read.
  pool.clear();  // joins
  // A cancel seen after the last run still discards the results.
  if (xxControl && xxControl->Cancelled()) return std::nullopt;
  for (size_t i = 0; i < wrk.size(); ++i) {
    // Duplicates copy their gearing's result only after the join.
    if (sameAs[i] != i) wrk[i] = wrk[sameAs[i]];
  }
  return wrk;
}

std::string TargetLabel(TFinderTarget xxT, TUnits xxUnits) {
  const TMilestones m = RoadTestMilestones(xxUnits);
  const std::string dash = "\xE2\x80\x93";
  std::string unit = " ";
  unit += UnitLabel(xxUnits, TQuantity::RoadSpeed);
  auto whole = [xxUnits](double xxMPH) {
    return std::to_string((long long)std::llround(double(Shown(xxUnits, TQuantity::RoadSpeed, xxMPH))));
  };
  std::string wrk;
  switch (xxT) {
    // The speed is the units' middle milestone, shown as a whole number in xxUnits.
    case TFinderTarget::T60: wrk.append("0").append(dash).append(whole(m.ToSpeed[1])).append(unit); break;
    case TFinderTarget::Eighth: wrk = "1/8 mile"; break;
    case TFinderTarget::Quarter: wrk = "1/4 mile"; break;
    case TFinderTarget::RollOn:
      wrk.append(whole(m.RollOnFrom)).append(dash).append(whole(m.RollOnTo)).append(unit).append(" in top gear");
      break;
  }
  return wrk;
}

std::optional<double> TargetTime(const TFinderResult& xxR, TFinderTarget xxT) {
  switch (xxT) {
    case TFinderTarget::T60: return xxR.T60;
    case TFinderTarget::Eighth: return xxR.Eighth ? std::optional<double>(xxR.Eighth->Time) : std::nullopt;
    case TFinderTarget::Quarter: return xxR.Quarter ? std::optional<double>(xxR.Quarter->Time) : std::nullopt;
    case TFinderTarget::RollOn: return xxR.RollOn;
  }
  // Reached only by a value outside the four enumerators.
  return std::nullopt;
}

bool WithinLimits(const TFinderResult& xxR, const TFinderLimits& xxL) {
  if (!xxR.Ran) return false;
  // A limit that is not set passes; a value equal to a limit passes too, so a 3000 rpm cruise
  // keeps a 3000 rpm limit.
  if (xxL.MaxCruiseRPM && xxR.CruiseRPM > *xxL.MaxCruiseRPM) return false;
  return !(xxL.MinTopSpeed && xxR.TopSpeed < *xxL.MinTopSpeed);
}

std::vector<TRankRow> RankCandidates(const std::vector<TFinderResult>& xxResults, TFinderTarget xxT,
                                     const TFinderLimits& xxL) {
  // The front is taken over every result, whatever the limits.
  const std::vector<bool> front = FrontOf(xxResults, xxT);
  std::vector<TRankRow> wrk;
  for (size_t i = 0; i < xxResults.size(); ++i) wrk.push_back({i, front[i], WithinLimits(xxResults[i], xxL)});
  // A stable sort leaves full ties in candidate order.
  std::stable_sort(wrk.begin(), wrk.end(), [&](const TRankRow& a, const TRankRow& b) {
    if (a.WithinLimits != b.WithinLimits) return a.WithinLimits;
    const std::optional<double> ta = TargetTime(xxResults[a.Index], xxT), tb = TargetTime(xxResults[b.Index], xxT);
    if (Quicker(ta, tb)) return true;
    if (Quicker(tb, ta)) return false;
    return xxResults[a.Index].CruiseRPM < xxResults[b.Index].CruiseRPM;
  });
  return wrk;
}

std::string LimitsVerdict(const std::vector<TFinderResult>& xxResults, const TFinderLimits& xxL) {
  long long ran = 0, overRPM = 0, underTop = 0;
  for (const TFinderResult& r : xxResults) {
    if (!r.Ran) continue;
    // A single result within the limits ends the count with "".
    if (WithinLimits(r, xxL)) return "";
    ++ran;
    // A result can count against both limits.
    overRPM += xxL.MaxCruiseRPM && r.CruiseRPM > *xxL.MaxCruiseRPM;
    underTop += xxL.MinTopSpeed && r.TopSpeed < *xxL.MinTopSpeed;
  }
  if (ran == 0) return "";
  // On a tie the cruise rpm is named.
  const bool rpm = overRPM >= underTop;
  return std::string("No gearing keeps the limits: the ") + (rpm ? "highest cruise rpm" : "lowest top speed") +
         " excludes " + std::to_string(rpm ? overRPM : underTop) + " of " + std::to_string(ran);
}

std::optional<size_t> BestWithinLimits(const std::vector<TFinderResult>& xxResults,
                                       const std::vector<TRankRow>& xxRanked, TFinderTarget xxT) {
  // RankCandidates puts results within the limits, and among them those reaching the target,
  // first, so only the first row needs checking. The answer is a row of xxRanked, not an index
  // into xxResults.
  if (xxRanked.empty() || !xxRanked.front().WithinLimits) return std::nullopt;
  if (!TargetTime(xxResults[xxRanked.front().Index], xxT)) return std::nullopt;
  return size_t(0);
}

SimulationOptions FullRunOptions(const TFinderCar& xxCar) {
  SimulationOptions wrk = RunOptions(xxCar.Units, xxCar.Air);
  wrk.Trace = false;
  return wrk;
}

TFinderResult IdealResult(const TFinderCar& xxCar) {
  // ResultOf never sets CruiseRPM, so it stays 0.
  return ResultOf(SimulateIdeal(xxCar.C, xxCar.V, xxCar.E, xxCar.Rollout, FullRunOptions(xxCar)));
}

std::optional<double> ShareOfIdeal(const TFinderResult& xxRow, const TFinderResult& xxIdeal, TFinderTarget xxT) {
  const std::optional<double> row = TargetTime(xxRow, xxT), ideal = TargetTime(xxIdeal, xxT);
  // !(row > 0) also rejects a zero or NaN time. With an ideal of 13.9 s and a row of 14.7 s the
  // share is about 0.946.
  if (!row || !ideal || !(*row > 0)) return std::nullopt;
  return *ideal / *row;
}
