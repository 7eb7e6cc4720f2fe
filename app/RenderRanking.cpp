#include "app/RenderRanking.h"

#include <algorithm>
#include <iostream>
#include <string>

#include "model/Acceleration.h"

namespace render {

std::optional<TRanking> RankConfiguration(const Settings& xxS, const EngineCurve& xxE, const TOptions& xxO) {
  const std::string name = "configuration " + std::to_string(xxO.Config);
  if (!Usable(xxE)) {
    std::cerr << "korvalt-render: " << name << " has no engine (--engine" << xxO.Config << ", or c" << xxO.Config
              << "engine in --ini)\n";
    return std::nullopt;
  }
  const TFinderCar car{xxS.Config(xxO.Config), xxS.VehicleOf(xxO.Config), xxE, xxS.Rollout, xxS.Units};
  TRanking wrk;
  wrk.Candidates = FinderCandidates(car.C, xxO.Finals);
  wrk.Results = SweepCandidates(car, wrk.Candidates).value_or(std::vector<TFinderResult>{});
  if (std::none_of(wrk.Results.begin(), wrk.Results.end(), [](const TFinderResult& r) { return r.Ran; })) {
    std::cerr << "korvalt-render: " << name << " cannot run with these settings\n";
    return std::nullopt;
  }
  TFinderLimits limits = xxO.Limits;
  if (limits.MinTopSpeed) limits.MinTopSpeed = double(Stored(xxS.Units, TQuantity::RoadSpeed, *limits.MinTopSpeed));
  wrk.Ranked = RankCandidates(wrk.Results, xxO.Target, limits);
  const TTorqueTable table = MakeTorqueTable(xxE);
  wrk.Now = RunCandidate(car, OwnGears(car.C), FinderOptions(xxS.Units, &table));
  return wrk;
}

}  // namespace render
