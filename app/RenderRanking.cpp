/*
 * Prepares one configuration for the gearing finder and the gearbox designer, and both the CSV and
 * the picture outputs use it. Both public functions start from CarOf, which refuses a
 * configuration without a usable engine and notes on stderr when its vehicle is matched to a run.
 * Each failure prints its reason on stderr and yields none, so callers only need to return 2.
 * LimitsOf converts the typed top-speed limit before it reaches the ranking or the design.
 */
#include "app/RenderRanking.h"

#include <algorithm>
#include <iostream>
#include <string>

#include "model/Acceleration.h"

namespace render {

namespace {

std::string NameOf(const TOptions& xxO) { return "configuration " + std::to_string(xxO.Config); }

// The configuration's car, or none with the reason on stderr when it has no engine.
std::optional<TFinderCar> CarOf(const Settings& xxS, const EngineCurve& xxE, const TOptions& xxO) {
  // The message names both places an engine can come from, the option and the settings file's key,
  // for the chosen configuration number.
  if (!Usable(xxE)) {
    std::cerr << "korvalt-render: " << NameOf(xxO) << " has no engine (--engine" << xxO.Config << ", or c"
              << xxO.Config << "engine in --ini)\n";
    return std::nullopt;
  }
  SayIfMatched(xxO.Config, xxS.VehicleOf(xxO.Config));
  return FinderCar(xxS, xxO.Config, xxE);
}

// The limits with the top speed, typed in the units shown, in mph.
TFinderLimits LimitsOf(const Settings& xxS, const TOptions& xxO) {
  TFinderLimits wrk = xxO.Limits;
  // Only the top speed is converted. Typed as 160 with metric units, it becomes about 99.4 mph;
  // MaxCruiseRPM is an engine speed and needs no conversion.
  if (wrk.MinTopSpeed) wrk.MinTopSpeed = double(Stored(xxS.Units, TQuantity::RoadSpeed, *wrk.MinTopSpeed));
  return wrk;
}

}  // namespace

void SayIfMatched(int xxN, const Vehicle& xxV) {
  if (const std::string m = MatchedNote(xxV); !m.empty())
    std::cerr << "korvalt-render: configuration " << xxN << " is " << m << "\n";
}

std::optional<TRanking> RankConfiguration(const Settings& xxS, const EngineCurve& xxE, const TOptions& xxO) {
  const std::string name = NameOf(xxO);
  const std::optional<TFinderCar> found = CarOf(xxS, xxE, xxO);
  if (!found) return std::nullopt;
  const TFinderCar& car = *found;
  TRanking wrk;
  // Candidates and Results are kept index for index, since the ranked rows point back into both
  // through their Index.
  wrk.Candidates = FinderCandidates(car.C, xxO.Finals);
  // A sweep that fails as a whole becomes an empty list, which the check below reports the same
  // way as a sweep where no candidate ran.
  wrk.Results = SweepCandidates(car, wrk.Candidates).value_or(std::vector<TFinderResult>{});
  if (std::none_of(wrk.Results.begin(), wrk.Results.end(), [](const TFinderResult& r) { return r.Ran; })) {
    std::cerr << "korvalt-render: " << name << " cannot run with these settings\n";
    return std::nullopt;
  }
  wrk.Ranked = RankCandidates(wrk.Results, xxO.Target, LimitsOf(xxS, xxO));
  // Now is the configuration's own gearing, run for comparison with the ranked sets.
  wrk.Now = OwnRun(car);
  return wrk;
}

std::optional<TDesigned> DesignForConfiguration(const Settings& xxS, const EngineCurve& xxE, const TOptions& xxO) {
  const std::optional<TFinderCar> car = CarOf(xxS, xxE, xxO);
  if (!car) return std::nullopt;
  TDesignRequest request;
  request.Gears = xxO.Gears;
  request.Target = xxO.Target;
  request.Limits = LimitsOf(xxS, xxO);
  request.MaxDrop = xxO.MaxDrop;
  request.Teeth = xxO.Teeth;
  const std::optional<TDesign> d = DesignGearbox(*car, request);
  if (!d) {
    std::cerr << "korvalt-render: no " << xxO.Gears << "-speed gearing of " << NameOf(xxO)
              << " runs within these limits\n";
    return std::nullopt;
  }
  return TDesigned{*car, *d};
}

}  // namespace render
