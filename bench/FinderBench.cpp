// The gearing finder's default sweep beside single full simulations of the same car, in one run,
// so the two can be compared as a ratio on whatever machine runs them.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "model/GearDesigner.h"
#include "model/GearingFinder.h"

namespace {

TFinderCar Z3() {
  std::ifstream in(std::string(KORVALT_SOURCE_DIR) + "/dyno/data/M52B28 - BMW Z3 1998 2793cc 190hp 207ftlb.dynodata");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  TFinderCar wrk;
  wrk.E = ReadEngineCurve(lines);
  return wrk;
}

// One run of the default configuration as the acceleration graph runs it.
void BM_FullSimulation(benchmark::State& state) {
  const TFinderCar car = Z3();
  for (auto _ : state) benchmark::DoNotOptimize(SimulateAcceleration(car.C, car.V, car.E, car.Rollout));
}
BENCHMARK(BM_FullSimulation)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same car with each gearbox: 0 manual, 1 automatic (its default converter, locked from 2nd,
// a foot-brake stall launch), 2 dual-clutch. An automatic's run is held to 1.5 manual ones.
TFinderCar WithGearbox(int xxKind) {
  TFinderCar wrk = Z3();
  wrk.V.Trans = TTransmission(xxKind);
  return wrk;
}

void BM_FullSimulationGearbox(benchmark::State& state) {
  const TFinderCar car = WithGearbox(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(SimulateAcceleration(car.C, car.V, car.E, car.Rollout));
}
BENCHMARK(BM_FullSimulationGearbox)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The default sweep of the same car with each gearbox, threads on every core.
void BM_FinderSweepGearbox(benchmark::State& state) {
  const TFinderCar car = WithGearbox(int(state.range(0)));
  const std::vector<TCandidate> candidates = FinderCandidates(car.C);
  for (auto _ : state) benchmark::DoNotOptimize(SweepCandidates(car, candidates, nullptr, 0));
}
BENCHMARK(BM_FinderSweepGearbox)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The default sweep of the 5-speed default configuration, threads on every core.
void BM_FinderSweep(benchmark::State& state) {
  const TFinderCar car = Z3();
  const std::vector<TCandidate> candidates = FinderCandidates(car.C);
  state.counters["candidates"] = double(candidates.size());
  for (auto _ : state) benchmark::DoNotOptimize(SweepCandidates(car, candidates, nullptr, int(state.range(0))));
}
BENCHMARK(BM_FinderSweep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The default sweep of cars whose runs end on their budget of short steps: 0 a car of 1 lb with
// an engine without inertia, which no run completes; 1 the tightest converter never locked,
// each run long. Threads on every core.
void BM_FinderSweepSlowCar(benchmark::State& state) {
  TFinderCar car = WithGearbox(1);
  if (state.range(0) == 0) {
    car.V.Weight = 1, car.V.Inertia = 0;
  } else {
    car.V.KFactor = 20, car.V.Lockup = 9;
  }
  const std::vector<TCandidate> candidates = FinderCandidates(car.C);
  for (auto _ : state) benchmark::DoNotOptimize(SweepCandidates(car, candidates, nullptr, 0));
}
BENCHMARK(BM_FinderSweepSlowCar)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Re-ranking on a new target or limit, without new runs.
void BM_FinderRerank(benchmark::State& state) {
  const TFinderCar car = Z3();
  const std::vector<TFinderResult> results = *SweepCandidates(car, FinderCandidates(car.C));
  const TFinderLimits limits{3200, 120};
  for (auto _ : state) benchmark::DoNotOptimize(RankCandidates(results, TFinderTarget::T60, limits));
}
BENCHMARK(BM_FinderRerank)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A 6-speed gearbox with whole tooth counts designed for the same car on the quarter mile, from
// its own seed sweep to the program's run of the result, threads on every core. The budget is 20
// of BM_FinderSweep/0.
void BM_DesignSixSpeedWithTeeth(benchmark::State& state) {
  const TFinderCar car = Z3();
  TDesignRequest request;
  request.Gears = 6;
  request.Teeth = true;
  for (auto _ : state) {
    TSweepControl control;
    benchmark::DoNotOptimize(DesignGearbox(car, request, &control));
    state.counters["runs"] = double(control.Done());
  }
}
BENCHMARK(BM_DesignSixSpeedWithTeeth)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
