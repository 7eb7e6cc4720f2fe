#include "model/Acceleration.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "model/Units.h"

namespace {

// The run is in SI units and doubles.
constexpr double zzKgPerLb = double(kKgPerLb);
constexpr double zzGravity = double(kStandardGravity);
constexpr double zzNmPerFtLb = double(kNmPerFtLb);
constexpr double zzKgM2PerLbFt2 = double(kKgM2PerLbFt2);
constexpr double zzM2PerFt2 = double(kM2PerFt2);
constexpr double zzMPerInch = double(kMPerInch);
constexpr double zzMPerFt = double(kMPerFt);
constexpr double zzMsPerMph = double(kMsPerMph);
// Tires grip a little less the more load they carry (load sensitivity): the coefficient goes as
// load^-0.1, so a heavier car gains less traction than weight. Grip is the coefficient at the
// default car's 775 lb per driven tire; a run takes it at the driven tires' load at rest.
constexpr double zzLoadSensitivity = 0.1;
constexpr double zzReferenceTireLoad = 775;  // lb
constexpr double zzTraceInterval = 0.05;     // s
constexpr double zzLongestRun = 300;         // s
// Below this the car gains under 1 mph in 7 minutes: it has reached its speed in that gear.
constexpr double zzNoGain = 1e-3;  // m/s²
// 100 g either way: far beyond any road car, and keeps absurd inputs finite.
constexpr double zzMostAccel = 1000;  // m/s²
// Ratios and tire diameters outside these bounds are typos; inside them the arithmetic is finite.
constexpr long double zzSmallestSize = 1e-3L, zzLargestSize = 1e3L;
constexpr double zzLargestTorque = 1e6;  // ft-lb
constexpr double zzLargestOption = 1e6;
constexpr double zzSmallestStep = 1e-4, zzLargestStep = 0.25;  // s
// An engine so light that the slipping clutch would need shorter steps is taken with a heavier
// one, which settles within this anyway; real engines' own steps are ten times as long.
constexpr double zzSmallestSlipStep = 1e-3;  // s
// The distance grows with the square of the time from rest, which a straight line across a long
// step misses: the rollout is timed in steps no longer than the program's own.
constexpr double zzRolloutStep = 0.02;  // s
// The time slip's marks, ft from the start; a strip times its trap speeds over the last 66 ft.
enum TMark { k60ft, k330ft, kEighthTrap, kEighth, k1000ft, kQuarterTrap, kQuarter, kMarks };
constexpr std::array<double, kMarks> zzMarkFeet = {60, 330, 594, 660, 1000, 1254, 1320};
constexpr double zzTrapFeet = 66;
// Faster than any road car, which keeps the milestones of a run within its 300 s.
constexpr double zzFastestMilestone = 1000;  // mph
// A table of a curve that ends beyond this would only be large: no road engine turns so fast.
constexpr int zzLargestTableRPM = 100000;
constexpr double zzRadPerRev = 2 * std::numbers::pi / 60;  // rad/s per rpm
constexpr double zzLeastInertia = 1e-6;  // kg·m²
// An automatic's upshift keeps this share of the drive while it lasts: the engine's torque is
// cut while the oncoming clutch pulls its speed down to the next gear's.
constexpr double zzHandoverShare = 0.5;
// The engine's speed at idle, from which an automatic launches without a brake stall.
constexpr double zzIdleRPM = 750;
constexpr double zzLeastTorqueRatio = 1, zzMostTorqueRatio = 10;
constexpr double zzLeastCoupling = 0.05;
// A converter so tight that the engine follows the turbine faster than this is taken with a
// heavier engine, which keeps its steps this long; only a K-factor below about 15 comes to it.
// The engine's inertia moves with the car through the converter: a heavier one is a slower car.
constexpr double zzSmallestConverterStep = 1e-4;  // s
constexpr double zzCreep = 1e-6;  // m/s: the ideal transmission's power over speed stays finite

double Squared(double xxX) { return xxX * xxX; }

bool Sensible(long double xxX) { return xxX >= zzSmallestSize && xxX <= zzLargestSize; }

bool CanDrive(const Configuration& xxC) {
  if (xxC.nGears < 1 || xxC.nGears > kMaxGears) return false;
  if (!Sensible(xxC.FinalRatio) || !Sensible(xxC.TireDiam)) return false;
  for (int g = 1; g <= xxC.nGears; ++g)
    if (!Sensible(xxC.Ratios[g])) return false;
  return true;
}

bool Drivable(const EngineCurve& xxE) {
  if (!Usable(xxE)) return false;
  for (int i = 1; i <= xxE.N; ++i)
    if (!(std::fabs(xxE.Torque[i]) <= zzLargestTorque)) return false;
  return true;
}

bool MilestoneSpeed(double xxMPH) { return xxMPH > 0 && xxMPH <= zzFastestMilestone; }

bool InRange(const TMilestones& xxM) {
  return std::all_of(xxM.ToSpeed.begin(), xxM.ToSpeed.end(), MilestoneSpeed) &&
         MilestoneSpeed(xxM.RollOnFrom) && MilestoneSpeed(xxM.RollOnTo) &&
         xxM.RollOnFrom < xxM.RollOnTo;
}

bool InRange(const SimulationOptions& xxO) {
  return xxO.WheelInertia >= 0 && xxO.WheelInertia <= zzLargestOption &&
         xxO.Step >= zzSmallestStep && xxO.Step <= zzLargestStep && InRange(xxO.Milestones) &&
         xxO.StallTorqueRatio >= zzLeastTorqueRatio && xxO.StallTorqueRatio <= zzMostTorqueRatio &&
         xxO.CouplingPoint >= zzLeastCoupling && xxO.CouplingPoint <= 1 && xxO.MostEngineSteps > 0;
}

// Curve torque in ft-lb: linear between the points, held beyond the last one. Below the first
// a straight line to 0 at 0 rpm: an engine that stalls has nothing, and the taper never claims
// more torque than the data do.
double CurveTorque(const EngineCurve& xxE, double xxRPM) {
  if (xxRPM < xxE.RPM[1]) return xxRPM > 0 ? xxE.Torque[1] * xxRPM / xxE.RPM[1] : 0;
  if (xxRPM == xxE.RPM[1]) return xxE.Torque[1];
  if (xxRPM >= xxE.RPM[xxE.N]) return xxE.Torque[xxE.N];
  auto above = std::upper_bound(xxE.RPM.begin() + 1, xxE.RPM.begin() + xxE.N + 1, xxRPM);
  int i = int(above - xxE.RPM.begin());
  double f = (xxRPM - xxE.RPM[i - 1]) / (double(xxE.RPM[i]) - double(xxE.RPM[i - 1]));
  return xxE.Torque[i - 1] + f * (xxE.Torque[i] - xxE.Torque[i - 1]);
}

// The curve's point of most torque, the first of equals.
int PeakTorquePoint(const EngineCurve& xxE) {
  int best = 1;
  for (int i = 2; i <= xxE.N; ++i)
    if (xxE.Torque[i] > xxE.Torque[best]) best = i;
  return best;
}

// The highest x in [xxLo, xxHi] where xxF(x) >= 0, or xxLo when there is none. A scan from
// the top finds the last sign change of a curve with bumps; halving then pins it down.
template <class F>
double HighestNonNegative(const F& xxF, double xxLo, double xxHi) {
  if (!(xxHi > xxLo)) return xxLo;
  if (xxF(xxHi) >= 0) return xxHi;
  constexpr int steps = 500;
  double above = xxHi;
  for (int i = steps - 1; i >= 0; --i) {
    double below = xxLo + (xxHi - xxLo) * i / steps;
    if (xxF(below) < 0) {
      above = below;
      continue;
    }
    for (int k = 0; k < 60; ++k) {
      double mid = (below + above) / 2;
      (xxF(mid) >= 0 ? below : above) = mid;
    }
    return below;
  }
  return xxLo;
}

// Everything of the car in SI units, worked out once per run.
struct TCar {
  const EngineCurve* Curve;
  const TTorqueTable* Table;  // or none: search the curve
  double NmPerCurveFtLb;  // less the drive loss
  int Gears;
  std::array<double, kMaxGears + 1> Overall{};     // gear × final drive
  std::array<double, kMaxGears + 1> EngineMass{};  // engine inertia seen at the road, kg
  std::array<double, kMaxGears + 1> ShiftSpeed{};  // m/s at the upshift from each gear
  double Radius;                       // m
  double Mass;                         // kg
  double Weight;                       // N
  double WheelMass;                    // the mass plus the wheels' inertia seen at the road
  double TractionMass;                 // the mass plus the undriven wheels' inertia
  double HalfRhoCdA;                   // drag per speed², N·s²/m²
  double Rolling;                      // N
  double Grip, Share, Transfer;        // Transfer: + rear drive gains load, - front loses it
  TDrive Drive;
  double LaunchRPM;
  double PeakTorque;     // N·m, the most the slipping clutch passes
  double EngineInertia;  // kg·m², at least what the slip step can integrate
  double SlipStep;       // s, the longest step that follows the engine's speed while the clutch slips
  double SlipFloor;      // rpm, below which the driver lets the clutch slip rather than the engine bog
  double RevLimit;    // the shift point, or the curve's last rpm when lower
  double LimitSpeed;  // m/s in top gear at the rev limit
  double ShiftTime;   // s
  TTransmission Trans;
  // The automatic's converter. The pump takes Capacity × (1 - SR⁵) × rpm² N·m at a speed ratio
  // SR (turbine over pump); the turbine gives TorqueRatio(SR) times that.
  double CrankNmPerCurveFtLb;  // the engine's own torque, before the drive loss
  double DriveShare;           // of the turbine's torque that reaches the wheels
  double Capacity;             // N·m per rpm² at stall
  double StallRatio, Coupling;
  int Lockup;                  // the lowest gear in which the converter locks
  double ConverterInertia;     // kg·m², at least what the converter step can integrate
  double ConverterStep;        // s, the longest step that follows the engine through the converter
  double StartRPM;             // the engine's speed as the car starts
  // W at the wheels of the ideal transmission, which holds the engine at its peak-power speed
  // and has no gears; 0 for a geared car.
  double IdealPower = 0;
};

double EngineRPM(const TCar& xxCar, double xxV, int xxGear) {
  return xxV / xxCar.Radius * xxCar.Overall[xxGear] / zzRadPerRev;
}

double SpeedAt(const TCar& xxCar, double xxRPM, int xxGear) {
  return xxRPM * zzRadPerRev * xxCar.Radius / xxCar.Overall[xxGear];
}

double TableTorque(const TTorqueTable& xxT, const EngineCurve& xxE, double xxRPM) {
  if (!(xxRPM >= 0) || xxRPM + 1 >= double(xxT.Torque.size())) return CurveTorque(xxE, xxRPM);
  size_t i = size_t(xxRPM);
  double f = xxRPM - double(i);
  return xxT.Torque[i] + f * (xxT.Torque[i + 1] - xxT.Torque[i]);
}

double CurveTorqueOf(const TCar& xxCar, double xxRPM) {
  return xxCar.Table ? TableTorque(*xxCar.Table, *xxCar.Curve, xxRPM) : CurveTorque(*xxCar.Curve, xxRPM);
}

double EngineTorque(const TCar& xxCar, double xxRPM) { return CurveTorqueOf(xxCar, xxRPM) * xxCar.NmPerCurveFtLb; }

// The engine's torque at the converter's pump, N·m: the drive loss comes after the converter.
// Its rev limiter cuts it beyond the rev limit, which a loose converter would let it pass.
double CrankTorque(const TCar& xxCar, double xxRPM) {
  return xxRPM > xxCar.RevLimit ? 0 : CurveTorqueOf(xxCar, xxRPM) * xxCar.CrankNmPerCurveFtLb;
}

// The converter's torque ratio: StallRatio at stall, falling straight to 1 at the coupling point.
double TorqueRatio(const TCar& xxCar, double xxSR) {
  return xxSR >= xxCar.Coupling ? 1 : xxCar.StallRatio - (xxCar.StallRatio - 1) * xxSR / xxCar.Coupling;
}

double SpeedRatio(double xxPumpRPM, double xxTurbineRPM) {
  return xxPumpRPM > 0 ? std::clamp(xxTurbineRPM / xxPumpRPM, 0.0, 1.0) : 1;
}

// N·m the pump takes from the engine at xxPumpRPM while the turbine turns at xxTurbineRPM.
// 1 - SR⁵ takes the K-factor from its stall value to 1.57 times it at SR 0.9, as measured
// converters do, and the torque to nothing where the turbine catches up.
double PumpTorque(const TCar& xxCar, double xxPumpRPM, double xxTurbineRPM) {
  const double sr = SpeedRatio(xxPumpRPM, xxTurbineRPM), sr2 = sr * sr;
  return xxCar.Capacity * (1 - sr2 * sr2 * sr) * Squared(xxPumpRPM);
}

double TurbineTorque(const TCar& xxCar, double xxPumpRPM, double xxTurbineRPM) {
  return TorqueRatio(xxCar, SpeedRatio(xxPumpRPM, xxTurbineRPM)) * PumpTorque(xxCar, xxPumpRPM, xxTurbineRPM);
}

// The engine's speed at which the converter takes all the engine gives with the turbine at
// xxTurbineRPM: at 0, the foot-brake stall, where the curve meets Capacity × rpm².
double BalanceRPM(const TCar& xxCar, double xxTurbineRPM) {
  const double most = xxCar.Curve->Torque[PeakTorquePoint(*xxCar.Curve)] * xxCar.CrankNmPerCurveFtLb;
  // Beyond this the pump takes more than the engine's peak at any speed ratio up to 0.5.
  const double top = std::max(2 * xxTurbineRPM, 1.02 * std::sqrt(std::max(most, 0.0) / xxCar.Capacity) + 1);
  auto excess = [&](double xxRPM) { return CrankTorque(xxCar, xxRPM) - PumpTorque(xxCar, xxRPM, xxTurbineRPM); };
  return HighestNonNegative(excess, xxTurbineRPM, top);
}

// The steepest the curve's torque changes with the engine's speed, N·m per rad/s: how fast the
// engine's speed runs away while the clutch slips, over its inertia.
double SteepestSlope(const EngineCurve& xxE, double xxNmPerFtLb) {
  double wrk = xxE.RPM[1] > 0 ? std::fabs(xxE.Torque[1]) / xxE.RPM[1] : 0;
  for (int i = 1; i < xxE.N; ++i)
    wrk = std::max(wrk, std::fabs(xxE.Torque[i + 1] - xxE.Torque[i]) / (double(xxE.RPM[i + 1]) - xxE.RPM[i]));
  return wrk * xxNmPerFtLb / zzRadPerRev;
}

double TireGrip(const Vehicle& xxV) {
  double tireLoad = xxV.Drive == TDrive::All ? xxV.Weight / 4 : xxV.Weight * xxV.DrivenShare / 200;
  return xxV.Grip * std::pow(std::max(tireLoad / zzReferenceTireLoad, 1e-6), -zzLoadSensitivity);
}

void SetConverter(TCar& xxCar, const Vehicle& xxV, const SimulationOptions& xxO, double xxSlope) {
  const EngineCurve& e = *xxCar.Curve;
  xxCar.DriveShare = 1 - xxV.DriveLoss / 100;
  // The stall speed a maker or a tuner gives is measured with the engine's curve as it is.
  const double atStall = CurveTorque(e, xxV.StallRPM) > 0 ? CurveTorque(e, xxV.StallRPM) : e.Torque[PeakTorquePoint(e)];
  xxCar.Capacity = xxV.KFactor > 0 ? zzNmPerFtLb / Squared(xxV.KFactor)
                                   : std::max(atStall, 1e-9) * zzNmPerFtLb / Squared(xxV.StallRPM);
  xxCar.StallRatio = xxO.StallTorqueRatio;
  xxCar.Coupling = xxO.CouplingPoint;
  xxCar.Lockup = xxV.Lockup;
  // The pump's torque steepens with the engine's speed; RK4 follows it in steps up to twice the
  // inertia over that slope and the curve's, taken at the fastest the engine turns in a run
  // (RK4 is stable to 2.78 times): the finder's coarse steps are kept within 1.5 times a manual's cost.
  const double fastest = std::max({xxV.StallRPM, double(e.RPM[e.N]), xxCar.RevLimit}) * 1.5;
  const double stiffness = 2 * xxCar.Capacity * fastest / zzRadPerRev + xxSlope;
  xxCar.ConverterInertia = std::max(xxCar.EngineInertia, stiffness * zzSmallestConverterStep);
  xxCar.ConverterStep = 2 * xxCar.ConverterInertia / stiffness;
  xxCar.StartRPM = xxV.BrakeStall ? BalanceRPM(xxCar, 0) : zzIdleRPM;
}

TCar MakeCar(const Configuration& xxC, const Vehicle& xxV, const EngineCurve& xxE,
             const SimulationOptions& xxO) {
  TCar c;
  c.Curve = &xxE;
  c.Table = xxO.Torque;
  const TAir air = AirOf(xxO.Conditions);
  c.NmPerCurveFtLb = zzNmPerFtLb * (1 - xxV.DriveLoss / 100) * (xxV.Boost ? 1 : air.PowerFactor);
  c.CrankNmPerCurveFtLb = zzNmPerFtLb * (xxV.Boost ? 1 : air.PowerFactor);
  c.Gears = xxC.nGears;
  c.Radius = double(xxC.TireDiam) / 2 * zzMPerInch;
  c.Mass = xxV.Weight * zzKgPerLb;
  c.Weight = c.Mass * zzGravity;
  c.WheelMass = c.Mass + xxO.WheelInertia / Squared(c.Radius);
  // At the traction limit the driven wheels' inertia is the engine's to overcome, not the
  // tires': only the undriven ones, spun up by the road, add to what the grip must move.
  const double undriven = xxV.Drive == TDrive::All ? 0 : xxO.WheelInertia / 2;
  c.TractionMass = c.Mass + undriven / Squared(c.Radius);
  c.HalfRhoCdA = air.Density * xxV.Cd * xxV.Area * zzM2PerFt2 / 2;
  c.Rolling = xxV.RollRes * c.Weight;
  c.Grip = TireGrip(xxV);
  c.Share = xxV.DrivenShare / 100;
  c.Transfer = xxV.Drive == TDrive::Front ? -xxV.CgRatio : xxV.CgRatio;
  c.Drive = xxV.Drive;
  c.ShiftTime = xxV.ShiftTime;
  for (int g = 1; g <= c.Gears; ++g) {
    c.Overall[g] = double(xxC.Ratios[g] * xxC.FinalRatio);
    c.EngineMass[g] = xxV.Inertia * zzKgM2PerLbFt2 * Squared(c.Overall[g] / c.Radius);
  }
  c.RevLimit = std::min<double>(xxC.ShiftPoint, xxE.RPM[xxE.N]);
  for (int g = 1; g < c.Gears; ++g) c.ShiftSpeed[g] = SpeedAt(c, c.RevLimit, g);
  c.LimitSpeed = SpeedAt(c, c.RevLimit, c.Gears);
  const int peak = PeakTorquePoint(xxE);
  double launch = xxV.LaunchRPM > 0 ? xxV.LaunchRPM : std::max(double(xxE.RPM[peak]), 3000.0);
  c.LaunchRPM = std::min(launch, c.RevLimit);
  c.PeakTorque = xxE.Torque[peak] * c.NmPerCurveFtLb;
  // RK4 follows the engine's speed in steps up to inertia / slope; a lighter engine than the
  // smallest step can follow settles within that step anyway, as one with none would, and none
  // at all would divide by nothing.
  const double slope = SteepestSlope(xxE, c.NmPerCurveFtLb);
  c.EngineInertia = std::max({xxV.Inertia * zzKgM2PerLbFt2, slope * zzSmallestSlipStep, zzLeastInertia});
  c.SlipStep = slope > 0 ? c.EngineInertia / slope : zzLargestStep;
  c.SlipFloor = std::min<double>(c.LaunchRPM, xxE.RPM[1]);
  c.StartRPM = c.LaunchRPM;
  c.Trans = xxV.Trans;
  if (c.Trans == TTransmission::Automatic) SetConverter(c, xxV, xxO, slope);
  return c;
}

// The most acceleration the tires allow: the driven axle carries its static share plus the load
// the acceleration moves onto it (or off it), within nothing and the whole weight.
double TractionAccel(const TCar& xxCar, double xxResistance) {
  double wholeWeight = (xxCar.Grip * xxCar.Weight - xxResistance) / xxCar.TractionMass;
  if (xxCar.Drive == TDrive::All) return wholeWeight;
  double denom = xxCar.TractionMass - xxCar.Mass * xxCar.Grip * xxCar.Transfer;
  if (denom <= 0) return wholeWeight;
  double a = (xxCar.Grip * xxCar.Share * xxCar.Weight - xxResistance) / denom;
  double load = xxCar.Share * xxCar.Weight + xxCar.Transfer * xxCar.Mass * a;
  if (load > xxCar.Weight) return wholeWeight;
  if (load < 0) return -xxResistance / xxCar.TractionMass;
  return a;
}

// Slipping: the launch, until the clutch locks. Limited: top gear at the rev limit.
// Converter: an automatic's converter unlocked, the engine's speed its own.
enum class TPhase { Slipping, Locked, Limited, Shifting, Converter };

double Resistance(const TCar& xxCar, double xxV) {
  return xxCar.HalfRhoCdA * Squared(xxV) + xxCar.Rolling;
}

// The torque a slipping clutch passes at the engine's xxRPM: what the tires carry, and no more
// than the engine's peak torque, as a driver feeds it in; what the engine lacks, its flywheel
// gives up. Once the engine is down to the floor, no more than it gives there: a driver slips
// the clutch rather than let the engine bog below its data.
double ClutchTorque(const TCar& xxCar, double xxV, double xxRPM, int xxGear) {
  const double res = Resistance(xxCar, xxV);
  const double tires = (TractionAccel(xxCar, res) * xxCar.WheelMass + res) * xxCar.Radius / xxCar.Overall[xxGear];
  const double wrk = std::min(xxCar.PeakTorque, tires);
  return xxRPM <= xxCar.SlipFloor ? std::min(wrk, EngineTorque(xxCar, xxRPM)) : wrk;
}

// xxSlipRPM: the engine's speed while the clutch slips or the converter is unlocked. xxShare: of
// the drive that an automatic's upshift leaves.
double Accel(const TCar& xxCar, double xxV, int xxGear, TPhase xxPhase, double xxSlipRPM = 0, double xxShare = 1) {
  double v = std::max(xxV, 0.0);
  double res = Resistance(xxCar, v);
  double a = -res / xxCar.WheelMass;
  if (xxCar.IdealPower > 0 && xxPhase == TPhase::Locked) {
    // Power over speed: without end at rest, so the tires set the launch.
    const double drive = xxCar.IdealPower / std::max(v, zzCreep);
    a = std::min((drive - res) / xxCar.WheelMass, TractionAccel(xxCar, res));
  } else if (xxPhase == TPhase::Slipping) {
    a = (ClutchTorque(xxCar, v, xxSlipRPM, xxGear) * xxCar.Overall[xxGear] / xxCar.Radius - res) / xxCar.WheelMass;
  } else if (xxPhase == TPhase::Converter) {
    const double turbine = TurbineTorque(xxCar, xxSlipRPM, EngineRPM(xxCar, v, xxGear));
    const double drive = turbine * xxCar.DriveShare * xxShare * xxCar.Overall[xxGear] / xxCar.Radius;
    a = std::min((drive - res) / xxCar.WheelMass, TractionAccel(xxCar, res));
  } else if (xxPhase != TPhase::Shifting) {
    double drive = EngineTorque(xxCar, EngineRPM(xxCar, v, xxGear)) * xxCar.Overall[xxGear] / xxCar.Radius;
    if (xxShare != 1) drive *= xxShare;
    a = std::min((drive - res) / (xxCar.WheelMass + xxCar.EngineMass[xxGear]), TractionAccel(xxCar, res));
    if (xxPhase == TPhase::Limited) a = std::min(a, 0.0);
  }
  if (v <= 0) a = std::max(a, 0.0);  // standing, the resistances push no way
  return std::clamp(a, -zzMostAccel, zzMostAccel);
}

// How fast the engine's speed changes while the clutch slips, rpm/s: it falls where the clutch
// takes more than the engine gives, and the driver holds it at the launch speed otherwise.
double SlipRPMRate(const TCar& xxCar, double xxV, double xxRPM, int xxGear) {
  const double clutch = ClutchTorque(xxCar, std::max(xxV, 0.0), xxRPM, xxGear);
  const double rate = (EngineTorque(xxCar, xxRPM) - clutch) / xxCar.EngineInertia / zzRadPerRev;
  return xxRPM >= xxCar.LaunchRPM ? std::min(rate, 0.0) : rate;
}

// How fast the engine's speed changes with the converter unlocked, rpm/s.
double ConverterRPMRate(const TCar& xxCar, double xxV, double xxRPM, int xxGear) {
  const double pump = PumpTorque(xxCar, xxRPM, EngineRPM(xxCar, std::max(xxV, 0.0), xxGear));
  return (CrankTorque(xxCar, xxRPM) - pump) / xxCar.ConverterInertia / zzRadPerRev;
}

// The speed at which to leave xxGear for the next so that the car reaches the top of xxGear's
// curve soonest: the time in the lower gear to the shift, the shift's time without drive, and the
// time in the next gear from the speed the shift left it with. Where the car gains fast, a shift
// costs more; where the next gear cannot gain at all, the shift waits for the curve's end.
double BestShiftSpeed(const TCar& xxCar, int xxGear) {
  const EngineCurve& e = *xxCar.Curve;
  const double lo = SpeedAt(xxCar, e.RPM[1], xxGear), hi = SpeedAt(xxCar, e.RPM[e.N], xxGear);
  if (!(hi > lo)) return hi;
  // Only a manual's upshift leaves the car without drive.
  const double gap = xxCar.Trans == TTransmission::Manual ? xxCar.ShiftTime : 0;
  auto lost = [&](double xxV) { return gap * Resistance(xxCar, xxV) / xxCar.WheelMass; };
  const double base = std::max(lo - lost(hi), 0.0);
  constexpr int n = 600;
  const double dv = (hi - base) / n;
  auto speed = [&](int i) { return base + dv * i; };
  auto slowness = [&](double xxV, int xxG) {
    const double a = Accel(xxCar, xxV, xxG, TPhase::Locked);
    return a > zzNoGain ? 1 / a : std::numeric_limits<double>::infinity();
  };
  // inLower[i]: from base to speed(i) in xxGear; toTop[i]: from speed(i) to hi in the next gear.
  std::vector<double> inLower(n + 1, 0), toTop(n + 1, 0);
  for (int i = 1; i <= n; ++i)
    inLower[i] = inLower[i - 1] + dv * (slowness(speed(i - 1), xxGear) + slowness(speed(i), xxGear)) / 2;
  for (int i = n - 1; i >= 0; --i)
    toTop[i] = toTop[i + 1] + dv * (slowness(speed(i), xxGear + 1) + slowness(speed(i + 1), xxGear + 1)) / 2;
  auto fromLanding = [&](double xxV) {
    const double f = std::clamp((xxV - base) / dv, 0.0, double(n));
    const int i = std::min(int(f), n - 1);
    return toTop[i] + (f - i) * (toTop[i + 1] - toTop[i]);
  };
  double best = hi, quickest = std::numeric_limits<double>::infinity();
  for (int i = n; i >= 0; --i) {
    const double v = speed(i);
    if (v < lo) break;
    const double t = inLower[i] + fromLanding(v - lost(v));
    if (t < quickest - 1e-12) quickest = t, best = v;
  }
  return best;
}

TShiftPoints BestShiftRPMs(const TCar& xxCar) {
  TShiftPoints wrk{};
  const EngineCurve& e = *xxCar.Curve;
  // Clamped, since a speed and back does not always land on the curve's own rpm.
  for (int g = 1; g < xxCar.Gears; ++g)
    wrk[g] = std::clamp(EngineRPM(xxCar, BestShiftSpeed(xxCar, g), g), double(e.RPM[1]), double(e.RPM[e.N]));
  return wrk;
}

struct TState {
  double T = 0, X = 0, V = 0;  // s, m, m/s
  int Gear = 1;
  bool Shifting = false;
  double ShiftEnd = 0;
  // The clutch slips, from standstill until it locks; an automatic's converter is unlocked.
  bool Launching = false;
  double SlipRPM = 0;      // the engine's speed meanwhile
  bool Revved = false;     // the engine reached the shift point with the converter unlocked
};

// An automatic's upshift, with the drive reduced, until ShiftEnd.
bool HandingOver(const TCar& xxCar, const TState& xxS) {
  return xxCar.Trans == TTransmission::Automatic && xxS.T < xxS.ShiftEnd;
}

TPhase PhaseAt(const TCar& xxCar, const TState& xxS) {
  if (xxS.Shifting) return TPhase::Shifting;
  if (xxS.Launching) return xxCar.Trans == TTransmission::Automatic ? TPhase::Converter : TPhase::Slipping;
  if (xxS.Gear == xxCar.Gears && xxS.V >= xxCar.LimitSpeed) return TPhase::Limited;
  return TPhase::Locked;
}

// The speed at which the phase ends: an upshift starts or the rev limit. The clutch locks before
// either, once the wheels turn the engine as fast as it runs.
double EventSpeed(const TCar& xxCar, const TState& xxS, TPhase xxPhase) {
  if (xxPhase == TPhase::Shifting || xxPhase == TPhase::Limited)
    return std::numeric_limits<double>::infinity();
  return xxS.Gear < xxCar.Gears ? xxCar.ShiftSpeed[xxS.Gear] : xxCar.LimitSpeed;
}

struct TDelta {
  double X, V, RPM;
};

TDelta RungeKutta(const TCar& xxCar, const TState& xxS, TPhase xxPhase, double xxH) {
  const double share = HandingOver(xxCar, xxS) ? zzHandoverShare : 1;
  auto a = [&](double xxV, double xxRPM) { return Accel(xxCar, xxV, xxS.Gear, xxPhase, xxRPM, share); };
  auto w = [&](double xxV, double xxRPM) {
    if (xxPhase == TPhase::Slipping) return SlipRPMRate(xxCar, xxV, xxRPM, xxS.Gear);
    return xxPhase == TPhase::Converter ? ConverterRPMRate(xxCar, xxV, xxRPM, xxS.Gear) : 0;
  };
  double v1 = xxS.V, r1 = xxS.SlipRPM, a1 = a(v1, r1), w1 = w(v1, r1);
  double v2 = v1 + xxH / 2 * a1, r2 = r1 + xxH / 2 * w1, a2 = a(v2, r2), w2 = w(v2, r2);
  double v3 = v1 + xxH / 2 * a2, r3 = r1 + xxH / 2 * w2, a3 = a(v3, r3), w3 = w(v3, r3);
  double v4 = v1 + xxH * a3, r4 = r1 + xxH * w3, a4 = a(v4, r4), w4 = w(v4, r4);
  auto p = [](double xxV) { return std::max(xxV, 0.0); };
  return {xxH / 6 * (p(v1) + 2 * p(v2) + 2 * p(v3) + p(v4)), xxH / 6 * (a1 + 2 * a2 + 2 * a3 + a4),
          xxH / 6 * (w1 + 2 * w2 + 2 * w3 + w4)};
}

// How far the engine runs ahead of the wheels while the clutch slips, rpm; it locks at 0.
double SlipAhead(const TCar& xxCar, double xxV, double xxRPM, int xxGear) {
  return xxRPM - EngineRPM(xxCar, xxV, xxGear);
}

// How far the engine runs ahead of the coupling point with the converter unlocked, rpm; the
// converter locks at 0 in a gear from the lock-up gear up, and never below it.
double LockAhead(const TCar& xxCar, double xxV, double xxRPM, int xxGear) {
  return xxGear >= xxCar.Lockup ? xxRPM * xxCar.Coupling - EngineRPM(xxCar, xxV, xxGear) : 1;
}

// One step of at most xxH, shortened to land exactly on the end of a phase.
TState Step(const TCar& xxCar, const TState& xxS, TPhase xxPhase, double xxH) {
  TState n = xxS;
  bool toShiftEnd = (xxPhase == TPhase::Shifting || HandingOver(xxCar, xxS)) && xxS.T + xxH >= xxS.ShiftEnd;
  double h = toShiftEnd ? xxS.ShiftEnd - xxS.T : xxH;
  TDelta d = RungeKutta(xxCar, xxS, xxPhase, h);
  double event = EventSpeed(xxCar, xxS, xxPhase);
  bool hit = xxS.V + d.V >= event;
  if (hit) {
    h *= (event - xxS.V) / d.V;
    d = RungeKutta(xxCar, xxS, xxPhase, h);
  }
  if (xxPhase == TPhase::Slipping) {
    const double before = SlipAhead(xxCar, xxS.V, xxS.SlipRPM, xxS.Gear);
    const double after = SlipAhead(xxCar, xxS.V + d.V, xxS.SlipRPM + d.RPM, xxS.Gear);
    n.Launching = !hit && after > 0;
    if (!n.Launching && !hit) {
      h *= before / (before - after);
      d = RungeKutta(xxCar, xxS, xxPhase, h);
    }
    n.SlipRPM = std::clamp(xxS.SlipRPM + d.RPM, std::max(xxCar.SlipFloor, 0.0), xxCar.LaunchRPM);
  }
  bool locked = false, revved = false;
  if (xxPhase == TPhase::Converter) {
    const double before = LockAhead(xxCar, xxS.V, xxS.SlipRPM, xxS.Gear);
    const double after = LockAhead(xxCar, xxS.V + d.V, xxS.SlipRPM + d.RPM, xxS.Gear);
    locked = !hit && after <= 0;
    // Below top gear an unlocked converter upshifts once the engine reaches the shift point.
    revved = !hit && !locked && xxS.Gear < xxCar.Gears && xxS.SlipRPM < xxCar.RevLimit &&
             xxS.SlipRPM + d.RPM >= xxCar.RevLimit;
    if (locked) h *= before > 0 ? before / (before - after) : 0;
    if (revved) h *= (xxCar.RevLimit - xxS.SlipRPM) / d.RPM;
    if (locked || revved) d = RungeKutta(xxCar, xxS, xxPhase, h);
    n.Launching = !locked;
    n.SlipRPM = revved ? xxCar.RevLimit : std::max(xxS.SlipRPM + d.RPM, 0.0);
    n.Revved = revved;
  }
  n.T = toShiftEnd && !hit && !locked && !revved ? xxS.ShiftEnd : xxS.T + h;
  n.X = xxS.X + d.X;
  n.V = hit ? event : std::max(xxS.V + d.V, 0.0);
  return n;
}

// How far into a step a quantity going from xxFrom to xxTo passes xxTarget upward, as a fraction
// of the step; within a step both speed and distance are taken as straight lines.
std::optional<double> Crossing(double xxTarget, double xxFrom, double xxTo) {
  if (!(xxFrom < xxTarget && xxTarget <= xxTo)) return std::nullopt;
  return (xxTarget - xxFrom) / (xxTo - xxFrom);
}

double TimeAt(const TState& xxA, const TState& xxB, double xxFraction) {
  return xxA.T + xxFraction * (xxB.T - xxA.T);
}

// What the standing start gathers, on the clock from standstill, in m/s.
struct TRecord {
  double Rollout;                // m
  std::array<double, 3> Speeds;  // the milestones
  std::array<bool, 3> Timed;     // the milestones wanted
  bool Tracing;
  std::optional<double> RolloutAt;
  std::array<std::optional<double>, 3> AtSpeed;
  std::array<std::optional<double>, kMarks> AtMark;
  std::optional<TTimeAndSpeed> Quarter;  // the speed at the line, for the trace
  std::optional<double> LowestRPM;       // below the curve's first rpm
  std::vector<TTraceSample> Trace;
  double NextSample = 0;
  double Fastest = 0;  // m/s, the most the run reached, traced or not
  int Steps = 0;        // the standing start's and the roll-on's
  int EngineSteps = 0;  // of those, the ones the engine's speed made shorter than the run's own
};

// Whether the run may go on: within its budget of short steps, and not cancelled.
bool Going(const TRecord& xxR, const SimulationOptions& xxO) {
  return xxR.EngineSteps < xxO.MostEngineSteps && !(xxO.Cancel && xxO.Cancel->load(std::memory_order_relaxed));
}

// Counts a step of xxStep where the run's own is xxO.Step, and says whether the run may go on.
bool Counted(TRecord& xxR, double xxStep, const SimulationOptions& xxO) {
  ++xxR.Steps;
  if (xxStep < xxO.Step) ++xxR.EngineSteps;
  return Going(xxR, xxO);
}

// Notes an engine speed below the curve's data; during a shift the engine drives nothing.
void NoteRPM(std::optional<double>& xxLowest, const TCar& xxCar, const TState& xxS, TPhase xxPhase) {
  if (xxPhase == TPhase::Shifting || xxCar.IdealPower > 0) return;
  const bool own = xxPhase == TPhase::Slipping || xxPhase == TPhase::Converter;
  const double rpm = own ? xxS.SlipRPM : EngineRPM(xxCar, xxS.V, xxS.Gear);
  if (rpm < xxCar.Curve->RPM[1]) xxLowest = std::min(rpm, xxLowest.value_or(rpm));
}

void Sample(TRecord& xxR, const TState& xxS) {
  if (xxR.Quarter || !xxR.Tracing) return;
  xxR.Trace.push_back({xxS.T, xxS.V / zzMsPerMph, xxS.Gear, xxS.Shifting, xxS.X / zzMPerFt});
  xxR.NextSample = xxS.T + zzTraceInterval;
}

void MarkSpeed(std::optional<double>& xxAt, double xxTarget, const TState& xxA, const TState& xxB) {
  std::optional<double> f = Crossing(xxTarget, xxA.V, xxB.V);
  if (!xxAt && f) xxAt = TimeAt(xxA, xxB, *f);
}

void MarkDistance(std::optional<TTimeAndSpeed>& xxAt, double xxTarget, const TState& xxA,
                  const TState& xxB) {
  std::optional<double> f = Crossing(xxTarget, xxA.X, xxB.X);
  if (!xxAt && f) xxAt = TTimeAndSpeed{TimeAt(xxA, xxB, *f), xxA.V + *f * (xxB.V - xxA.V)};
}

void Record(TRecord& xxR, const TState& xxA, const TState& xxB) {
  xxR.Fastest = std::max(xxR.Fastest, xxB.V);
  std::optional<double> rollout = Crossing(xxR.Rollout, xxA.X, xxB.X);
  if (!xxR.RolloutAt && rollout) xxR.RolloutAt = TimeAt(xxA, xxB, *rollout);
  for (size_t k = 0; k < xxR.Speeds.size(); ++k)
    if (xxR.Timed[k]) MarkSpeed(xxR.AtSpeed[k], xxR.Speeds[k], xxA, xxB);
  for (size_t k = 0; k < kMarks; ++k) {
    std::optional<double> f = Crossing(zzMarkFeet[k] * zzMPerFt, xxA.X, xxB.X);
    if (!xxR.AtMark[k] && f) xxR.AtMark[k] = TimeAt(xxA, xxB, *f);
  }
  bool hadQuarter = bool(xxR.Quarter);
  MarkDistance(xxR.Quarter, zzMarkFeet[kQuarter] * zzMPerFt, xxA, xxB);
  if (!hadQuarter && xxR.Quarter) {
    if (xxR.Tracing)
      xxR.Trace.push_back({xxR.Quarter->Time, xxR.Quarter->Speed / zzMsPerMph, xxA.Gear, xxA.Shifting,
                           zzMarkFeet[kQuarter]});
    return;
  }
  if (xxB.T >= xxR.NextSample - 1e-9) Sample(xxR, xxB);  // steps add up with rounding
}

// Starts or ends a shift when one is due; true when it did.
bool Shift(const TCar& xxCar, TState& xxS) {
  if (xxS.Shifting && xxS.T >= xxS.ShiftEnd) {
    xxS.Shifting = false;
    ++xxS.Gear;
    return true;
  }
  if (!xxS.Shifting && xxS.Gear < xxCar.Gears && (xxS.V >= xxCar.ShiftSpeed[xxS.Gear] || xxS.Revved)) {
    if (xxCar.Trans != TTransmission::Manual) {  // the next gear takes over at once
      ++xxS.Gear;
      xxS.Revved = false;
      xxS.ShiftEnd = xxS.T + xxCar.ShiftTime;
      return true;
    }
    xxS.Shifting = true;
    xxS.ShiftEnd = xxS.T + xxCar.ShiftTime;
    return true;
  }
  return false;
}

TRecord StandingStart(const TCar& xxCar, double xxRollout, const SimulationOptions& xxO) {
  TRecord r;
  r.Rollout = xxRollout;
  r.Timed = xxO.TimeToSpeed;
  r.Tracing = xxO.Trace;
  double fastest = 0;  // the run goes on until the fastest wanted milestone
  for (size_t k = 0; k < r.Speeds.size(); ++k) {
    r.Speeds[k] = xxO.Milestones.ToSpeed[k] * zzMsPerMph;
    if (r.Timed[k]) fastest = std::max(fastest, r.Speeds[k]);
  }
  if (xxRollout <= 0) r.RolloutAt = 0.0;
  TState s;
  s.Launching = xxCar.StartRPM > 0;
  s.SlipRPM = xxCar.StartRPM;
  Sample(r, s);
  for (;;) {
    if (Shift(xxCar, s)) {
      Sample(r, s);
      continue;
    }
    TPhase phase = PhaseAt(xxCar, s);
    double a = Accel(xxCar, s.V, s.Gear, phase, s.SlipRPM);
    bool driving = phase != TPhase::Shifting;
    // Held by its converter, an automatic's engine may still be gathering speed.
    const bool revving = phase == TPhase::Converter && ConverterRPMRate(xxCar, s.V, s.SlipRPM, s.Gear) > 0;
    bool standing = driving && s.V <= 0 && a <= 0 && !revving;
    bool finished = r.Quarter && (s.V >= fastest || (driving && a <= zzNoGain));
    if (s.T >= zzLongestRun || standing || finished) break;
    double step = r.RolloutAt ? xxO.Step : std::min(xxO.Step, zzRolloutStep);
    if (phase == TPhase::Slipping) step = std::min(step, xxCar.SlipStep);
    if (phase == TPhase::Converter) step = std::min(step, xxCar.ConverterStep);
    TState next = Step(xxCar, s, phase, step);
    if (!Counted(r, step, xxO)) break;
    NoteRPM(r.LowestRPM, xxCar, s, phase);
    Record(r, s, next);
    s = next;
  }
  if (!r.Quarter && r.Tracing && r.Trace.back().Time < s.T) Sample(r, s);
  return r;
}

// A roll-on in top gear from xxFrom to xxTo m/s, the clutch engaged throughout.
std::optional<double> RollOn(const TCar& xxCar, double xxFrom, double xxTo, const SimulationOptions& xxO,
                             TRecord& xxR) {
  TState s;
  s.Gear = xxCar.Gears;
  s.V = xxFrom;
  if (xxFrom >= xxCar.LimitSpeed) return std::nullopt;
  // An automatic below its lock-up gear rolls on through the converter, the engine where the
  // converter takes what it gives.
  if (xxCar.Trans == TTransmission::Automatic && s.Gear < xxCar.Lockup) {
    s.Launching = true;
    s.SlipRPM = BalanceRPM(xxCar, EngineRPM(xxCar, xxFrom, s.Gear));
  }
  for (;;) {
    TPhase phase = PhaseAt(xxCar, s);
    if (s.T >= zzLongestRun || Accel(xxCar, s.V, s.Gear, phase, s.SlipRPM) <= zzNoGain) return std::nullopt;
    const double step = phase == TPhase::Converter ? std::min(xxO.Step, xxCar.ConverterStep) : xxO.Step;
    TState next = Step(xxCar, s, phase, step);
    if (!Counted(xxR, step, xxO)) return std::nullopt;
    NoteRPM(xxR.LowestRPM, xxCar, s, phase);
    std::optional<double> f = Crossing(xxTo, s.V, next.V);
    if (f) return TimeAt(s, next, *f);
    s = next;
  }
}

// Drive force less resistances at a steady speed in a gear, within the static grip.
double SteadyExcess(const TCar& xxCar, double xxV, int xxGear) {
  double drive =
      EngineTorque(xxCar, EngineRPM(xxCar, xxV, xxGear)) * xxCar.Overall[xxGear] / xxCar.Radius;
  double load = xxCar.Drive == TDrive::All ? xxCar.Weight : xxCar.Share * xxCar.Weight;
  return std::min(drive, xxCar.Grip * load) - Resistance(xxCar, xxV);
}

// The same for the ideal transmission: its power over the speed, within the static grip.
double SteadyIdealExcess(const TCar& xxCar, double xxV) {
  double load = xxCar.Drive == TDrive::All ? xxCar.Weight : xxCar.Share * xxCar.Weight;
  return std::min(xxCar.IdealPower / std::max(xxV, zzCreep), xxCar.Grip * load) - Resistance(xxCar, xxV);
}

void SetTopSpeed(const TCar& xxCar, AccelerationResult& xxR) {
  for (int g = 1; g <= xxCar.Gears; ++g) {
    double limit = SpeedAt(xxCar, xxCar.RevLimit, g);
    auto excess = [&](double xxV) { return SteadyExcess(xxCar, xxV, g); };
    double top = std::max(HighestNonNegative(excess, 0, limit), 0.0) / zzMsPerMph;
    if (top <= xxR.TopSpeed) continue;
    xxR.TopSpeed = top;
    xxR.TopSpeedAtRevLimit = limit > 0 && excess(limit) >= 0;
  }
}

std::optional<double> FromRollout(const std::optional<double>& xxAt,
                                  const std::optional<double>& xxRolloutAt) {
  if (!xxAt || !xxRolloutAt) return std::nullopt;
  return std::max(*xxAt - *xxRolloutAt, 0.0);
}

// A line's time from the rollout with its trap speed: 66 ft over the time from the trap's start.
std::optional<TTimeAndSpeed> Trap(const TRecord& xxR, TMark xxTrap, TMark xxLine) {
  const std::optional<double> start = xxR.AtMark[xxTrap], line = FromRollout(xxR.AtMark[xxLine], xxR.RolloutAt);
  if (!start || !line || !(*xxR.AtMark[xxLine] > *start)) return std::nullopt;
  return TTimeAndSpeed{*line, zzTrapFeet * zzMPerFt / (*xxR.AtMark[xxLine] - *start) / zzMsPerMph};
}

// The curve's most power (torque × rpm) from its first rpm to xxRevLimit, or at xxRevLimit
// when that is below the curve; the taper below the first rpm only gains power with speed.
// Between two points the torque is a straight line, so the power is a parabola whose top may
// fall inside the segment.
TPeakPower CurvePeak(const EngineCurve& xxE, double xxRevLimit) {
  auto power = [&](double xxRPM) { return CurveTorque(xxE, xxRPM) * xxRPM; };
  TPeakPower wrk{xxRevLimit, power(xxRevLimit)};
  auto consider = [&](double xxRPM) {
    if (xxRPM <= xxRevLimit && power(xxRPM) > wrk.TorqueRPM) wrk = {xxRPM, power(xxRPM)};
  };
  for (int i = 1; i <= xxE.N; ++i) {
    consider(xxE.RPM[i]);
    if (i == xxE.N) break;
    const double r0 = xxE.RPM[i], r1 = xxE.RPM[i + 1];
    const double slope = (xxE.Torque[i + 1] - xxE.Torque[i]) / (r1 - r0);
    if (slope < 0) consider(std::clamp((slope * r0 - xxE.Torque[i]) / (2 * slope), r0, r1));
  }
  return wrk;
}

// What a standing start, the roll-on and the top speed give, on the clock from the rollout.
AccelerationResult Timed(const TCar& xxCar, TRecord& xxR, const SimulationOptions& xxO) {
  AccelerationResult wrk;
  wrk.RolloutTime = xxR.RolloutAt;
  wrk.StartRPM = xxCar.StartRPM;
  for (size_t k = 0; k < wrk.ToSpeed.size(); ++k)
    wrk.ToSpeed[k] = FromRollout(xxR.AtSpeed[k], xxR.RolloutAt);
  wrk.EighthMile = Trap(xxR, kEighthTrap, kEighth);
  wrk.QuarterMile = Trap(xxR, kQuarterTrap, kQuarter);
  wrk.Feet60 = FromRollout(xxR.AtMark[k60ft], xxR.RolloutAt);
  wrk.Feet330 = FromRollout(xxR.AtMark[k330ft], xxR.RolloutAt);
  wrk.Feet1000 = FromRollout(xxR.AtMark[k1000ft], xxR.RolloutAt);
  const TMilestones& m = xxO.Milestones;
  wrk.RollOn = RollOn(xxCar, m.RollOnFrom * zzMsPerMph, m.RollOnTo * zzMsPerMph, xxO, xxR);
  if (xxR.LowestRPM) wrk.BelowData = TRPMRange{*xxR.LowestRPM, double(xxCar.Curve->RPM[1])};
  wrk.Trace = std::move(xxR.Trace);
  wrk.Steps = xxR.Steps;
  return wrk;
}

bool CanRun(const Configuration& xxC, const Vehicle& xxV, const EngineCurve& xxE, double xxRollout,
            const SimulationOptions& xxO) {
  return CanDrive(xxC) && Drivable(xxE) && Valid(xxV) && InRange(xxO) && xxRollout >= 0 &&
         xxRollout <= zzLargestOption;
}

}  // namespace

std::optional<AccelerationResult> SimulateAcceleration(const Configuration& xxC, const Vehicle& xxV,
                                                       const EngineCurve& xxE, double xxRollout,
                                                       const SimulationOptions& xxO) {
  if (!CanRun(xxC, xxV, xxE, xxRollout, xxO)) return std::nullopt;
  TCar car = MakeCar(xxC, xxV, xxE, xxO);
  if (xxV.ShiftMode == TShiftMode::BestShiftPoints)
    for (int g = 1; g < car.Gears; ++g) car.ShiftSpeed[g] = BestShiftSpeed(car, g);
  TRecord r = StandingStart(car, xxRollout * zzMPerFt, xxO);
  AccelerationResult wrk = Timed(car, r, xxO);
  if (!Going(r, xxO)) return std::nullopt;
  SetTopSpeed(car, wrk);
  // A car geared too tall to hold the speeds it reached got there on its slipping clutch: that
  // speed is its top speed, not a steady one below it (0 beside a quarter mile). A mile an hour
  // of margin leaves a run that merely settles onto its steady top speed as it was; a car that
  // moved at all has a top speed.
  const double reached = r.Fastest / zzMsPerMph;
  if (reached > wrk.TopSpeed + 1 || (wrk.TopSpeed == 0 && reached > 0))
    wrk.TopSpeed = reached, wrk.TopSpeedAtRevLimit = false;
  return wrk;
}

std::optional<AccelerationResult> SimulateIdeal(const Configuration& xxC, const Vehicle& xxV, const EngineCurve& xxE,
                                                double xxRollout, const SimulationOptions& xxO) {
  Configuration one = xxC;  // the car's tire, shift point, vehicle and air; its gears play no part
  one.nGears = 1;
  one.Ratios[1] = one.FinalRatio = 1;
  Vehicle direct = xxV;  // no converter: the ideal holds the engine at its peak from the start
  direct.Trans = TTransmission::Manual;
  if (!CanRun(one, direct, xxE, xxRollout, xxO)) return std::nullopt;
  TCar car = MakeCar(one, direct, xxE, xxO);
  const TPeakPower peak = CurvePeak(xxE, car.RevLimit);
  car.IdealPower = peak.TorqueRPM * car.NmPerCurveFtLb * zzRadPerRev;
  if (!(car.IdealPower > 0)) return std::nullopt;
  car.EngineMass[1] = 0;  // the engine's speed never changes
  car.LaunchRPM = car.StartRPM = 0;  // no clutch to slip
  car.LimitSpeed = std::numeric_limits<double>::infinity();
  TRecord r = StandingStart(car, xxRollout * zzMPerFt, xxO);
  AccelerationResult wrk = Timed(car, r, xxO);
  if (!Going(r, xxO)) return std::nullopt;
  auto excess = [&](double xxV) { return SteadyIdealExcess(car, xxV); };
  wrk.TopSpeed = std::max(HighestNonNegative(excess, 0, zzFastestMilestone * zzMsPerMph), 0.0) / zzMsPerMph;
  return wrk;
}

bool WithinRollout(const AccelerationResult& xxR, const std::optional<double>& xxTime) {
  return xxTime && *xxTime == 0 && xxR.RolloutTime.value_or(0) > 0;
}

std::optional<double> TimedAfterRollout(const AccelerationResult& xxR, const std::optional<double>& xxTime) {
  return WithinRollout(xxR, xxTime) ? std::nullopt : xxTime;
}

std::optional<TPeakPower> PeakPower(const Configuration& xxC, const EngineCurve& xxE) {
  if (!Drivable(xxE)) return std::nullopt;
  return CurvePeak(xxE, std::min<double>(xxC.ShiftPoint, xxE.RPM[xxE.N]));
}

TTorqueTable MakeTorqueTable(const EngineCurve& xxE) {
  TTorqueTable wrk;
  if (!Drivable(xxE) || xxE.RPM[xxE.N] > zzLargestTableRPM) return wrk;  // runs search the curve then
  const int last = std::max(xxE.RPM[xxE.N], 0);
  wrk.Torque.resize(size_t(last) + 1);
  for (int rpm = 0; rpm <= last; ++rpm) wrk.Torque[size_t(rpm)] = CurveTorque(xxE, rpm);
  return wrk;
}

SimulationOptions RunOptions(TUnits xxUnits, const TConditions& xxAir) {
  SimulationOptions wrk;
  wrk.Milestones = RoadTestMilestones(xxUnits);
  wrk.Conditions = xxAir;
  return wrk;
}

TMilestones RoadTestMilestones(TUnits xxUnits) {
  if (xxUnits == TUnits::Imperial) return {};
  auto mph = [](double xxKmh) {
    return double(Stored(TUnits::Metric, TQuantity::RoadSpeed, xxKmh));
  };
  return {{mph(50), mph(100), mph(160)}, mph(80), mph(120)};
}

std::optional<TShiftPoints> BestShiftPoints(const Configuration& xxC, const EngineCurve& xxE, const Vehicle& xxV,
                                            const SimulationOptions& xxO) {
  if (!CanDrive(xxC) || !Drivable(xxE) || !Valid(xxV) || !InRange(xxO)) return std::nullopt;
  return BestShiftRPMs(MakeCar(xxC, xxV, xxE, xxO));
}

bool LaunchesInFirst(const Configuration& xxC, const Vehicle& xxV, const EngineCurve& xxE, const SimulationOptions& xxO) {
  if (!CanRun(xxC, xxV, xxE, 0, xxO)) return false;
  const TCar car = MakeCar(xxC, xxV, xxE, xxO);
  const double v = zzMsPerMph;
  if (EngineRPM(car, v, 1) > car.LaunchRPM) return false;
  return EngineTorque(car, car.LaunchRPM) * car.Overall[1] / car.Radius > Resistance(car, v);
}

namespace {

// The drive force at the road within the static grip, N: through a gear, or the ideal's.
double GripForce(const TCar& xxCar, double xxDrive) {
  const double load = xxCar.Drive == TDrive::All ? xxCar.Weight : xxCar.Share * xxCar.Weight;
  return std::min(xxDrive, xxCar.Grip * load);
}

double GearForce(const TCar& xxCar, double xxV, int xxGear) {
  return GripForce(xxCar, EngineTorque(xxCar, EngineRPM(xxCar, xxV, xxGear)) * xxCar.Overall[xxGear] / xxCar.Radius);
}

// Share of the ideal's force-speed area over [xxFrom, xxTo] m/s that xxForce leaves out.
template <class F>
double LostShare(const F& xxForce, double xxIdealPower, const TCar& xxCar, double xxFrom, double xxTo) {
  constexpr int n = 200;
  if (!(xxTo > xxFrom)) return 0;
  double ideal = 0, lost = 0;
  for (int i = 0; i <= n; ++i) {
    const double v = xxFrom + (xxTo - xxFrom) * i / n, w = i == 0 || i == n ? 0.5 : 1;
    const double best = GripForce(xxCar, xxIdealPower / std::max(v, zzCreep));
    ideal += w * best;
    lost += w * std::max(best - xxForce(v), 0.0);
  }
  return ideal > 0 ? lost / ideal : 0;
}

}  // namespace

std::optional<TTractiveForces> TractiveForces(const Configuration& xxC, const Vehicle& xxV, const EngineCurve& xxE,
                                              const SimulationOptions& xxO) {
  if (!CanRun(xxC, xxV, xxE, 0, xxO)) return std::nullopt;
  TCar car = MakeCar(xxC, xxV, xxE, xxO);
  if (xxV.ShiftMode == TShiftMode::BestShiftPoints)
    for (int g = 1; g < car.Gears; ++g) car.ShiftSpeed[g] = BestShiftSpeed(car, g);
  const double power = CurvePeak(xxE, car.RevLimit).TorqueRPM * car.NmPerCurveFtLb * zzRadPerRev;
  constexpr int n = 120;
  TTractiveForces wrk;
  wrk.GripLimit = GripForce(car, std::numeric_limits<double>::infinity());
  AccelerationResult top;
  SetTopSpeed(car, top);
  double from = 0;
  for (int g = 1; g <= car.Gears; ++g) {
    TGearForce f;
    const double lo = SpeedAt(car, std::min<double>(xxE.RPM[1], car.RevLimit), g), hi = SpeedAt(car, car.RevLimit, g);
    for (int i = 0; i <= n; ++i) {
      const double v = lo + (hi - lo) * i / n;
      f.Curve.push_back({v / zzMsPerMph, GearForce(car, v, g)});
    }
    const double to = g < car.Gears ? car.ShiftSpeed[g] : std::min(hi, top.TopSpeed * zzMsPerMph);
    f.From = from / zzMsPerMph;
    f.To = std::max(to, from) / zzMsPerMph;
    f.Lost = LostShare([&](double xxSpeed) { return GearForce(car, xxSpeed, g); }, power, car, from, to);
    wrk.Gears.push_back(std::move(f));
    from = std::max(from, to);
  }
  const double last = std::max(from, SpeedAt(car, car.RevLimit, car.Gears));
  for (int i = 1; i <= n; ++i) {
    const double v = last * i / n;
    wrk.Ideal.push_back({v / zzMsPerMph, GripForce(car, power / v)});
  }
  return wrk;
}
