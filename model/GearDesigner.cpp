#include "model/GearDesigner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <vector>

namespace {

// Beyond these a ratio is no road car's; within them the model runs.
constexpr double zzLowestGear = 0.25, zzHighestGear = 6, zzLowestFinal = 1.5, zzHighestFinal = 8;
constexpr int zzFewestGearTeeth = 13, zzMostGearTeeth = 50, zzFewestFinalTeeth = 9, zzMostFinalTeeth = 50;
// The program keeps gear ratios to 0.001 and final drives to 0.01.
constexpr double zzGearGrain = 1000, zzFinalGrain = 100;
// The rounding of the ratios to 0.001 moves a step between gears by less than this.
constexpr double zzGridRoom = 0.002;
// The pattern search's steps, as factors of a ratio: from 4 % down to 0.25 %.
constexpr double zzFirstStep = 0.04, zzLastStep = 0.0025;
constexpr int zzMostSearchRuns = 3000, zzMostTeethRuns = 1500;
// Tooth-count designs start from the finals whose gears come closest to the free design.
constexpr int zzFinalsTried = 6;
// A better time by less than this is rounding.
constexpr double zzBetter = 1e-9;
constexpr double zzNever = std::numeric_limits<double>::infinity();

using TKey = std::array<long double, kMaxGears + 2>;

TKey KeyOf(const TGearSetItem& xxG) {
  TKey wrk{};
  wrk[0] = xxG.nGears;
  for (int g = 1; g <= kMaxGears; ++g) wrk[size_t(g)] = xxG.Ratios[g];
  wrk[kMaxGears + 1] = xxG.FinalRatio;
  return wrk;
}

struct TFraction {
  double Value;
  TTeeth Teeth;
};

// Every ratio of two tooth counts from xxFewest to xxMost, rising, each with its fewest teeth.
std::vector<TFraction> Fractions(int xxFewest, int xxMost) {
  std::map<double, TTeeth> byValue;
  for (int driving = xxFewest; driving <= xxMost; ++driving)
    for (int driven = xxFewest; driven <= xxMost; ++driven)
      byValue.emplace(double(driven) / driving, TTeeth{driven, driving});
  std::vector<TFraction> wrk;
  for (const auto& [value, teeth] : byValue) wrk.push_back({value, teeth});
  return wrk;
}

const std::vector<TFraction>& GearFractions() {
  static const std::vector<TFraction> wrk = Fractions(zzFewestGearTeeth, zzMostGearTeeth);
  return wrk;
}

const std::vector<TFraction>& FinalFractions() {
  static const std::vector<TFraction> wrk = Fractions(zzFewestFinalTeeth, zzMostFinalTeeth);
  return wrk;
}

// The index of the fraction nearest xxValue on a ratio's scale.
int Nearest(const std::vector<TFraction>& xxList, double xxValue) {
  auto above = std::lower_bound(xxList.begin(), xxList.end(), xxValue,
                                [](const TFraction& a, double v) { return a.Value < v; });
  if (above == xxList.begin()) return 0;
  if (above == xxList.end()) return int(xxList.size()) - 1;
  const int i = int(above - xxList.begin());
  return std::log(xxValue / xxList[size_t(i - 1)].Value) < std::log(xxList[size_t(i)].Value / xxValue) ? i - 1 : i;
}

long double OnGrid(double xxValue, double xxGrain) { return (long double)std::round(xxValue * xxGrain) / xxGrain; }

double RevLimit(const TFinderCar& xxCar) { return std::min<double>(xxCar.C.ShiftPoint, xxCar.E.RPM[xxCar.E.N]); }

// The finder's runs of the gearings a search tries, each run once.
class TSearch {
 public:
  TSearch(const TFinderCar& xxCar, const TDesignRequest& xxRequest, TSweepControl* xxControl, int xxThreads)
      : car_(xxCar), request_(xxRequest), control_(xxControl), threads_(xxThreads) {}

  // The target time of each gearing, never for one outside a limit; none when cancelled.
  std::optional<std::vector<double>> Scores(const std::vector<TGearSetItem>& xxGears) {
    std::vector<TCandidate> fresh;
    for (const TGearSetItem& g : xxGears)
      if (!seen_.count(KeyOf(g)) && Buildable(car_, g, request_)) fresh.push_back({"", g, false, {}});
    if (!fresh.empty()) {
      const std::optional<std::vector<TFinderResult>> r = SweepCandidates(car_, fresh, control_, threads_);
      if (!r) return std::nullopt;
      for (size_t i = 0; i < fresh.size(); ++i) seen_.emplace(KeyOf(fresh[i].Gears), (*r)[i]);
      runs_ += int(fresh.size());
    }
    std::vector<double> wrk;
    for (const TGearSetItem& g : xxGears) wrk.push_back(Score(g));
    return wrk;
  }
  double Score(const TGearSetItem& xxG) const {
    const auto at = seen_.find(KeyOf(xxG));
    if (at == seen_.end() || !WithinLimits(at->second, request_.Limits)) return zzNever;
    return TargetTime(at->second, request_.Target).value_or(zzNever);
  }
  const TFinderResult& Result(const TGearSetItem& xxG) const { return seen_.at(KeyOf(xxG)); }
  int Runs() const { return runs_; }

 private:
  const TFinderCar& car_;
  const TDesignRequest& request_;
  TSweepControl* control_;
  int threads_;
  std::map<TKey, TFinderResult> seen_;
  int runs_ = 0;
};

// The first of the quickest that beats xxBest by more than rounding.
std::optional<size_t> Quickest(const std::vector<double>& xxScores, double xxBest) {
  std::optional<size_t> wrk;
  for (size_t i = 0; i < xxScores.size(); ++i)
    if (xxScores[i] < xxBest - zzBetter && (!wrk || xxScores[i] < xxScores[*wrk])) wrk = i;
  return wrk;
}

// Ratio sets spaced evenly on a ratio's scale: top gears from tall to short, spans from close to
// wide, each within the drop limit; they start the search where no catalogue set of the gear
// count keeps the limits.
std::vector<TGearSetItem> EvenSets(const TFinderCar& xxCar, const TDesignRequest& xxRequest) {
  constexpr double final = 3.5;
  std::vector<TGearSetItem> wrk;
  for (double top : {2.4, 2.8, 3.2, 3.6, 4.0})
    for (double span : {3.0, 4.0, 5.0}) {
      double step = std::pow(span, -1.0 / (xxRequest.Gears - 1));
      if (xxRequest.MaxDrop) step = std::max(step, 1 - *xxRequest.MaxDrop / RevLimit(xxCar) + zzGridRoom);
      TGearSetItem g;
      g.nGears = xxRequest.Gears;
      g.FinalRatio = final;
      for (int k = xxRequest.Gears; k >= 1; --k)
        g.Ratios[k] = OnGrid(top / final * std::pow(step, k - xxRequest.Gears), zzGearGrain);
      wrk.push_back(g);
    }
  return wrk;
}

std::vector<TGearSetItem> Seeds(const TFinderCar& xxCar, const TDesignRequest& xxRequest) {
  std::vector<TGearSetItem> wrk;
  for (const TCandidate& c : FinderCandidates(xxCar.C))
    if (c.Gears.nGears == xxRequest.Gears) wrk.push_back(c.Gears);
  for (const TGearSetItem& g : EvenSets(xxCar, xxRequest)) wrk.push_back(g);
  return wrk;
}

// Coordinate k: 0 the final drive, 1.. a gear.
TGearSetItem Scaled(TGearSetItem xxG, int xxK, double xxFactor) {
  if (xxK == 0) {
    xxG.FinalRatio = OnGrid(double(xxG.FinalRatio) * xxFactor, zzFinalGrain);
  } else {
    xxG.Ratios[xxK] = OnGrid(double(xxG.Ratios[xxK]) * xxFactor, zzGearGrain);
  }
  return xxG;
}

// A pattern search on the ratios' scale: each ratio and the final a step up and down, the best
// move taken, the step halved when none gains.
std::optional<TGearSetItem> Free(TSearch& xxS, TGearSetItem xxBest, int xxBudget) {
  double best = xxS.Score(xxBest);
  for (double step = zzFirstStep; step >= zzLastStep && xxS.Runs() < xxBudget;) {
    std::vector<TGearSetItem> moves;
    for (int k = 0; k <= xxBest.nGears; ++k)
      for (double factor : {1 + step, 1 / (1 + step)}) moves.push_back(Scaled(xxBest, k, factor));
    const std::optional<std::vector<double>> scores = xxS.Scores(moves);
    if (!scores) return std::nullopt;
    if (const std::optional<size_t> i = Quickest(*scores, best)) {
      xxBest = moves[*i];
      best = (*scores)[*i];
    } else {
      step /= 2;
    }
  }
  return xxBest;
}

// A tooth-count design as indexes into the fraction lists.
struct TToothed {
  int Final = 0;
  std::array<int, kMaxGears + 1> Gear{};
};

TGearSetItem ItemOf(const TToothed& xxT, int xxGears) {
  TGearSetItem wrk;
  wrk.nGears = xxGears;
  const TTeeth f = FinalFractions()[size_t(xxT.Final)].Teeth;
  wrk.FinalRatio = (long double)f.Driven / f.Driving;
  for (int g = 1; g <= xxGears; ++g) {
    const TTeeth t = GearFractions()[size_t(xxT.Gear[size_t(g)])].Teeth;
    wrk.Ratios[g] = (long double)t.Driven / t.Driving;
  }
  return wrk;
}

// The gears nearest xxFree's overall ratios on the final xxFinal, each below the one before;
// with how far they are from them on a ratio's scale.
std::pair<TToothed, double> Snapped(const TGearSetItem& xxFree, int xxFinal) {
  TToothed wrk;
  wrk.Final = xxFinal;
  const double final = FinalFractions()[size_t(xxFinal)].Value;
  double off = 0;
  for (int g = 1; g <= xxFree.nGears; ++g) {
    const double want = double(xxFree.Ratios[g] * xxFree.FinalRatio) / final;
    int i = Nearest(GearFractions(), want);
    if (g > 1) i = std::min(i, wrk.Gear[size_t(g - 1)] - 1);
    wrk.Gear[size_t(g)] = std::max(i, 0);
    off += std::fabs(std::log(GearFractions()[size_t(wrk.Gear[size_t(g)])].Value / want));
  }
  return {wrk, off};
}

// Tooth counts near the free design, then a descent over the neighbouring fractions of each
// gear and of the final.
std::optional<TToothed> Toothed(TSearch& xxS, const TGearSetItem& xxFree, int xxBudget) {
  std::vector<std::pair<double, int>> byOff;
  for (size_t f = 0; f < FinalFractions().size(); ++f)
    byOff.emplace_back(Snapped(xxFree, int(f)).second, int(f));
  std::sort(byOff.begin(), byOff.end());
  std::vector<TToothed> starts;
  std::vector<TGearSetItem> items;
  for (size_t k = 0; k < byOff.size() && starts.size() < size_t(zzFinalsTried); ++k) {
    starts.push_back(Snapped(xxFree, byOff[k].second).first);
    items.push_back(ItemOf(starts.back(), xxFree.nGears));
  }
  std::optional<std::vector<double>> scores = xxS.Scores(items);
  if (!scores) return std::nullopt;
  const std::optional<size_t> first = Quickest(*scores, zzNever);
  if (!first) return TToothed{-1, {}};
  TToothed best = starts[*first];
  double bestScore = (*scores)[*first];
  const int gears = xxFree.nGears;
  while (xxS.Runs() < xxBudget) {
    std::vector<TToothed> moves;
    for (int k = 0; k <= gears; ++k)
      for (int d : {1, -1}) {
        TToothed m = best;
        int& i = k == 0 ? m.Final : m.Gear[size_t(k)];
        const int size = int(k == 0 ? FinalFractions().size() : GearFractions().size());
        i += d;
        if (i >= 0 && i < size) moves.push_back(m);
      }
    items.clear();
    for (const TToothed& m : moves) items.push_back(ItemOf(m, gears));
    scores = xxS.Scores(items);
    if (!scores) return std::nullopt;
    const std::optional<size_t> i = Quickest(*scores, bestScore);
    if (!i) break;
    best = moves[*i];
    bestScore = (*scores)[*i];
  }
  return best;
}

bool Within(double xxValue, double xxLo, double xxHi) { return xxValue >= xxLo - 1e-12 && xxValue <= xxHi + 1e-12; }

}  // namespace

bool operator==(const TTeeth& xxA, const TTeeth& xxB) {
  return xxA.Driven == xxB.Driven && xxA.Driving == xxB.Driving;
}

std::string TeethText(const TTeeth& xxT) {
  if (xxT.Driving <= 0) return "";
  char wrk[64];
  std::snprintf(wrk, sizeof wrk, "%d/%d = %.3f", xxT.Driven, xxT.Driving, double(xxT.Driven) / xxT.Driving);
  return wrk;
}

double LargestDrop(const TFinderCar& xxCar, const TGearSetItem& xxG) {
  double wrk = 0;
  for (int g = 1; g < xxG.nGears; ++g)
    if (xxG.Ratios[g] > 0) wrk = std::max(wrk, RevLimit(xxCar) * double(1 - xxG.Ratios[g + 1] / xxG.Ratios[g]));
  return wrk;
}

bool Buildable(const TFinderCar& xxCar, const TGearSetItem& xxG, const TDesignRequest& xxRequest) {
  if (xxG.nGears != xxRequest.Gears) return false;
  const double gearLo = xxRequest.Teeth ? double(zzFewestGearTeeth) / zzMostGearTeeth : zzLowestGear;
  const double gearHi = xxRequest.Teeth ? double(zzMostGearTeeth) / zzFewestGearTeeth : zzHighestGear;
  const double finalLo = xxRequest.Teeth ? double(zzFewestFinalTeeth) / zzMostFinalTeeth : zzLowestFinal;
  const double finalHi = xxRequest.Teeth ? double(zzMostFinalTeeth) / zzFewestFinalTeeth : zzHighestFinal;
  if (!Within(double(xxG.FinalRatio), finalLo, finalHi)) return false;
  for (int g = 1; g <= xxG.nGears; ++g) {
    if (!Within(double(xxG.Ratios[g]), gearLo, gearHi)) return false;
    if (g > 1 && !(xxG.Ratios[g] < xxG.Ratios[g - 1])) return false;
  }
  if (xxRequest.MaxDrop && LargestDrop(xxCar, xxG) > *xxRequest.MaxDrop) return false;
  return LaunchesInFirst(WithGears(xxCar.C, xxG), xxCar.V, xxCar.E, FullRunOptions(xxCar));
}

int DesignRunsAtMost(const TDesignRequest& xxRequest) {
  const int seeds = int(FinderCandidates(Configuration{}).size()) + 15;
  return seeds + zzMostSearchRuns + (xxRequest.Teeth ? zzMostTeethRuns : 0);
}

std::optional<TDesign> DesignGearbox(const TFinderCar& xxCar, const TDesignRequest& xxRequest,
                                     TSweepControl* xxControl, int xxThreads) {
  if (xxRequest.Gears < 4 || xxRequest.Gears > kMaxGears) return std::nullopt;
  TSearch search(xxCar, xxRequest, xxControl, xxThreads);
  TDesignRequest free = xxRequest;  // the free search ahead of the teeth keeps the free bounds
  free.Teeth = false;
  TSearch freeSearch(xxCar, free, xxControl, xxThreads);
  const std::vector<TGearSetItem> seeds = Seeds(xxCar, free);
  const std::optional<std::vector<double>> seedScores = freeSearch.Scores(seeds);
  if (!seedScores) return std::nullopt;
  const std::optional<size_t> seed = Quickest(*seedScores, zzNever);
  if (!seed) return std::nullopt;
  const int budget = freeSearch.Runs() + zzMostSearchRuns;
  const std::optional<TGearSetItem> designed = Free(freeSearch, seeds[*seed], budget);
  if (!designed) return std::nullopt;
  TDesign wrk;
  wrk.Ideal = IdealResult(xxCar);
  SimulationOptions full = FullRunOptions(xxCar);
  full.Cancel = xxControl ? xxControl->Flag() : nullptr;
  auto fullScore = [&](const TFinderResult& xxR) {
    return WithinLimits(xxR, xxRequest.Limits) ? TargetTime(xxR, xxRequest.Target).value_or(zzNever) : zzNever;
  };
  if (xxRequest.Teeth) {
    const std::optional<TToothed> t = Toothed(search, *designed, zzMostTeethRuns);
    if (!t) return std::nullopt;
    if (t->Final < 0) return std::nullopt;
    wrk.Gears = ItemOf(*t, xxRequest.Gears);
    wrk.Searched = search.Result(wrk.Gears);
    wrk.Result = RunCandidate(xxCar, wrk.Gears, full);
    wrk.Teeth = true;
    wrk.FinalTeeth = FinalFractions()[size_t(t->Final)].Teeth;
    for (int g = 1; g <= xxRequest.Gears; ++g) wrk.GearTeeth[size_t(g)] = GearFractions()[size_t(t->Gear[size_t(g)])].Teeth;
  } else {
    // The search's shorter-stepped runs may part from the program's by a few ms: of the design
    // and the set it started from, the one quicker in the program's own run.
    wrk.Gears = *designed;
    wrk.Result = RunCandidate(xxCar, *designed, full);
    const TFinderResult start = RunCandidate(xxCar, seeds[*seed], full);
    if (fullScore(start) < fullScore(wrk.Result) - zzBetter) wrk.Gears = seeds[*seed], wrk.Result = start;
    wrk.Searched = freeSearch.Result(wrk.Gears);
  }
  if (fullScore(wrk.Result) == zzNever) return std::nullopt;
  wrk.Share = ShareOfIdeal(wrk.Result, wrk.Ideal, xxRequest.Target);
  return wrk;
}

std::string DesignRatiosText(const TDesign& xxD) {
  static const char* const ordinals[] = {"", "1st", "2nd", "3rd", "4th", "5th", "6th"};
  std::string wrk;
  char text[48];
  for (int g = 1; g <= xxD.Gears.nGears && g <= 6; ++g) {
    if (xxD.Teeth)
      std::snprintf(text, sizeof text, "%s %s, ", ordinals[g], TeethText(xxD.GearTeeth[size_t(g)]).c_str());
    else
      std::snprintf(text, sizeof text, "%s %.3f, ", ordinals[g], double(xxD.Gears.Ratios[g]));
    wrk += text;
  }
  if (xxD.Teeth)
    std::snprintf(text, sizeof text, "final %s", TeethText(xxD.FinalTeeth).c_str());
  else
    std::snprintf(text, sizeof text, "final %.2f", double(xxD.Gears.FinalRatio));
  return wrk + text;
}

std::string DesignCaption(const TDesign& xxD, TFinderTarget xxT, TUnits xxUnits) {
  const std::optional<double> t = TargetTime(xxD.Result, xxT);
  char wrk[160];
  if (!t || !xxD.Share) {
    std::snprintf(wrk, sizeof wrk, "%d gears: misses %s", xxD.Gears.nGears, TargetLabel(xxT, xxUnits).c_str());
  } else {
    std::snprintf(wrk, sizeof wrk, "%d gears: %s in %.2f s, %.1f %% of the ideal", xxD.Gears.nGears,
                  TargetLabel(xxT, xxUnits).c_str(), *t, *xxD.Share * 100);
  }
  return wrk;
}
