// The gearing finder's ranking of one configuration, which both the CSV and the picture show.
#pragma once

#include <optional>
#include <vector>

#include "app/RenderOptions.h"
#include "model/EngineCurve.h"
#include "model/GearDesigner.h"
#include "model/GearingFinder.h"
#include "model/Settings.h"

namespace render {

// "configuration 1 is matched to your run of 2026-05-01" on stderr, for a car so matched: its
// results start from that run.
void SayIfMatched(int xxN, const Vehicle& xxV);

// The finder's sweep of one configuration, ranked; the limit on the top speed as typed, in xxUnits.
struct TRanking {
  std::vector<TCandidate> Candidates;
  std::vector<TFinderResult> Results;
  std::vector<TRankRow> Ranked;
  TFinderResult Now;
};

// None, with the reason on stderr, when the configuration has no engine or cannot run.
std::optional<TRanking> RankConfiguration(const Settings& xxS, const EngineCurve& xxE, const TOptions& xxO);

// The --design gearbox of one configuration, with the car it was designed for.
struct TDesigned {
  TFinderCar Car;
  TDesign Design;
};

// None, with the reason on stderr, when the configuration has no engine, cannot run, or no
// gearing keeps the limits.
std::optional<TDesigned> DesignForConfiguration(const Settings& xxS, const EngineCurve& xxE, const TOptions& xxO);

}  // namespace render
