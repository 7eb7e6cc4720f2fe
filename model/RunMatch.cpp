#include "model/RunMatch.h"

#include <limits>

namespace {

constexpr double zzMostLoss = 95;  // %: beyond it no road car drives
constexpr double zzLeastGrip = 0.1, zzMostGrip = 3;
constexpr double zzLongestMark = 1000;  // s or mph: beyond it a mark is a typo
constexpr int zzHalvings = 40;          // the bracket to a trillionth
constexpr int zzRounds = 6;             // the loss and the grip in turn, each with the other's last

bool Plausible(const std::optional<double>& xxMark) {
  return !xxMark || (*xxMark > 0 && *xxMark < zzLongestMark);
}

std::optional<double> TimeOf(const std::optional<TTimeAndSpeed>& xxM) {
  return xxM ? std::optional<double>(xxM->Time) : std::nullopt;
}
std::optional<double> SpeedOf(const std::optional<TTimeAndSpeed>& xxM) {
  return xxM ? std::optional<double>(xxM->Speed) : std::nullopt;
}

enum class TMarkKind { Feet60, Eighth, EighthTrap, Quarter, QuarterTrap, ZeroToSixty, None };

// A mark of the run, and how the model's result gives it; a time not reached is endless, a speed
// not reached nothing.
struct TTarget {
  TMarkKind Kind = TMarkKind::None;
  double Value = 0;
  bool IsSpeed() const { return Kind == TMarkKind::EighthTrap || Kind == TMarkKind::QuarterTrap; }
  double Of(const AccelerationResult& xxR) const {
    std::optional<double> wrk;
    switch (Kind) {
      case TMarkKind::Feet60: wrk = xxR.Feet60; break;
      case TMarkKind::Eighth: wrk = TimeOf(xxR.EighthMile); break;
      case TMarkKind::EighthTrap: wrk = SpeedOf(xxR.EighthMile); break;
      case TMarkKind::Quarter: wrk = TimeOf(xxR.QuarterMile); break;
      case TMarkKind::QuarterTrap: wrk = SpeedOf(xxR.QuarterMile); break;
      case TMarkKind::ZeroToSixty: wrk = xxR.ToSpeed[1]; break;
      case TMarkKind::None: break;
    }
    return wrk.value_or(IsSpeed() ? 0 : std::numeric_limits<double>::infinity());
  }
};

TTarget First(std::initializer_list<std::pair<TMarkKind, std::optional<double>>> xxMarks) {
  for (const auto& [kind, mark] : xxMarks)
    if (mark) return {kind, *mark};
  return {};
}

struct TFit {
  const Configuration& C;
  const EngineCurve& E;
  double Rollout;
  SimulationOptions O;

  std::optional<AccelerationResult> Run(const Vehicle& xxV) const {
    return SimulateAcceleration(C, xxV, E, Rollout, O);
  }

  // The value of xxField within xxLo..xxHi at which the run meets xxT. More loss is slower, more
  // grip quicker: xxQuickerUp says which.
  double Solve(Vehicle xxV, double Vehicle::*xxField, double xxLo, double xxHi, const TTarget& xxT,
               bool xxQuickerUp) const {
    for (int k = 0; k < zzHalvings; ++k) {
      xxV.*xxField = (xxLo + xxHi) / 2;
      const std::optional<AccelerationResult> r = Run(xxV);
      const double m = r ? xxT.Of(*r) : xxT.Of(AccelerationResult{});
      const bool tooSlow = xxT.IsSpeed() ? m < xxT.Value : m > xxT.Value;
      (tooSlow == xxQuickerUp ? xxLo : xxHi) = xxV.*xxField;
    }
    return (xxLo + xxHi) / 2;
  }
};

}  // namespace

std::optional<TRunMatch> MatchRun(const Configuration& xxC, const Vehicle& xxV, const EngineCurve& xxE,
                                  double xxRollout, const TRunSlip& xxSlip, const SimulationOptions& xxO) {
  using enum TMarkKind;
  for (const std::optional<double>& m :
       {xxSlip.Feet60, xxSlip.Eighth, xxSlip.EighthTrap, xxSlip.Quarter, xxSlip.QuarterTrap, xxSlip.ZeroToSixty})
    if (!Plausible(m)) return std::nullopt;
  const TTarget time = First({{Quarter, xxSlip.Quarter}, {Eighth, xxSlip.Eighth}, {Feet60, xxSlip.Feet60},
                              {ZeroToSixty, xxSlip.ZeroToSixty}});
  const TTarget speed = First({{QuarterTrap, xxSlip.QuarterTrap}, {EighthTrap, xxSlip.EighthTrap}});
  if (time.Kind == None && speed.Kind == None) return std::nullopt;
  TFit fit{xxC, xxE, xxRollout, xxO};
  std::optional<AccelerationResult> before = fit.Run(xxV);
  if (!before) return std::nullopt;
  fit.O.Trace = false;
  // The times and the traps of many runs of one curve: its torque from a table.
  const TTorqueTable table = MakeTorqueTable(xxE);
  fit.O.Torque = &table;
  Vehicle v = xxV;
  // The trap speed says what power reaches the wheels; the times, given that, how well it
  // launched. With times alone, the time fits the power.
  const TTarget& power = speed.Kind != None ? speed : time;
  const bool launch = speed.Kind != None && time.Kind != None;
  for (int round = 0; round < (launch ? zzRounds : 1); ++round) {
    v.DriveLoss = fit.Solve(v, &Vehicle::DriveLoss, 0, zzMostLoss, power, false);
    if (launch) v.Grip = fit.Solve(v, &Vehicle::Grip, zzLeastGrip, zzMostGrip, time, true);
  }
  fit.O = xxO;
  std::optional<AccelerationResult> after = fit.Run(v);
  if (!after) return std::nullopt;
  return TRunMatch{v, std::move(*before), std::move(*after)};
}
