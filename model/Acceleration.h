// Standing-start acceleration of a configuration: full throttle on a level road, one driver,
// times taken as road tests take them. docs/ACCELERATION.md describes the model.
#pragma once
#include <array>
#include <atomic>
#include <optional>
#include <vector>

#include "model/Conditions.h"
#include "model/Configuration.h"
#include "model/EngineCurve.h"
#include "model/Units.h"
#include "model/Vehicle.h"

// The road speeds a run is timed at, mph: three from the rollout, and a roll-on in top gear.
struct TMilestones {
  std::array<double, 3> ToSpeed = {30, 60, 100};
  double RollOnFrom = 50, RollOnTo = 70;
};

// The milestones road tests use in xxUnits: US ones 0–30, 60 and 100 mph and 50–70 mph in top
// gear; metric ones 0–50, 100 and 160 km/h and 80–120 km/h, converted to mph.
TMilestones RoadTestMilestones(TUnits xxUnits);

// The curve's torque sampled at every whole rpm from 0 to its last point, so that a run looks it
// up instead of searching the curve. The curve's points are at whole rpm, so the table gives the
// curve's own values. Built once for the many runs of one engine.
struct TTorqueTable {
  std::vector<double> Torque;  // ft-lb at 0, 1, 2 ... rpm
};
TTorqueTable MakeTorqueTable(const EngineCurve& xxE);

// What the caller may tune beyond the vehicle; the defaults are the program's.
struct SimulationOptions {
  double WheelInertia = 4.0;  // kg·m², the four road wheels with their tires
  double Step = 0.02;         // s; halving it moves no result by more than 0.01 s
  TMilestones Milestones;
  TConditions Conditions;  // the air at the track; none set: 1.204 kg/m³ and the curve as it is
  // For the many runs of a search, which want times only: without the trace; with the
  // standing-start milestones that are not wanted left untimed, so the run ends once the
  // quarter mile and the wanted ones are passed; the torque from a table of the same curve
  // (made by MakeTorqueTable from the curve the run is given, and kept alive by the caller).
  bool Trace = true;
  std::array<bool, 3> TimeToSpeed = {true, true, true};
  const TTorqueTable* Torque = nullptr;
  // The automatic's converter: its torque ratio at stall (1..10), falling straight to 1 at the
  // coupling point, a speed ratio in 0.05..1.
  double StallTorqueRatio = 2.0;
  double CouplingPoint = 0.88;
  // The run's own steps are bounded by its 300 s; the steps shorter than Step that follow the
  // engine's speed while the clutch slips or the converter is unlocked are bounded here. A run
  // that needs more has values no car has (a car of a pound on its wheels, an engine without
  // inertia behind a converter): it cannot run, rather than keep the finder for minutes. A road
  // car's run takes none to a few thousand; the tightest converter never locked, 70,000.
  int MostEngineSteps = 100000;
  // Set: the run stops at its next step and gives no result.
  const std::atomic<bool>* Cancel = nullptr;
};

// The options of every run the program shows in xxUnits: the units' milestones, the air at the
// track, the rest the defaults. The graph, --accel and the finder's own gearing all run so.
SimulationOptions RunOptions(TUnits xxUnits, const TConditions& xxAir);

struct TTimeAndSpeed {
  double Time;   // s from the rollout
  double Speed;  // mph, timed as a strip times it: over the last 66 ft before the line
};

// Engine speeds, rpm.
struct TRPMRange {
  double From, To;
};

// One point of the speed-against-time trace. The flag and gear hold from this sample to the
// next, so a painter marks the stretch after a sample with Shifting set as a shift gap.
struct TTraceSample {
  double Time;    // s from standstill
  double Speed;   // mph
  int Gear;       // the gear engaged; during a shift, the one being left
  bool Shifting;  // clutch out, no drive (a manual's upshift; the others keep the drive)
  double Distance;  // ft from standstill
};

// An absent milestone was not reached; no field is ever NaN.
struct AccelerationResult {
  std::array<std::optional<double>, 3> ToSpeed;  // s from the rollout to each Milestones.ToSpeed
  std::optional<TTimeAndSpeed> EighthMile;       // 660 ft
  std::optional<TTimeAndSpeed> QuarterMile;      // 1320 ft
  // The time slip's other marks, s from the rollout.
  std::optional<double> Feet60, Feet330, Feet1000;
  std::optional<double> RollOn;                  // s, the roll-on of the Milestones in top gear
  double TopSpeed = 0;                           // mph, in the best gear
  bool TopSpeedAtRevLimit = false;               // true: the engine, not the drag, sets TopSpeed
  std::optional<double> RolloutTime;             // s from standstill to the rollout
  // Where the engine ran below the curve's first rpm, in the standing start or the roll-on:
  // from the lowest speed it ran at to the curve's first rpm. The model tapers the torque
  // there linearly to 0 at 0 rpm.
  std::optional<TRPMRange> BelowData;
  // The engine's speed as the car starts: the clutch's launch speed, or the automatic's
  // foot-brake stall or idle speed.
  double StartRPM = 0;
  // A sample at the first step 0.05 s or more after the last, and at each shift's start and
  // end, from standstill to the quarter mile, or to the end of the run when that is out of reach.
  std::vector<TTraceSample> Trace;
  int Steps = 0;  // the integration steps of the standing start and the roll-on together
};

// The run of a configuration with its vehicle and engine, the clock started once the car has
// moved xxRollout feet. Milestones reached before the rollout read 0 s. In top gear the engine
// stops at the rev limit (the shift point, or the curve's last rpm when lower) and the car
// holds that speed. No result when the curve is not Usable or has a torque beyond a million
// ft-lb, the vehicle is not Valid, the rollout is negative or above a million feet, the options
// are outside their ranges (WheelInertia 0..1e6, Step 0.0001..0.25, each milestone speed above 0
// and at most 1000 mph, the roll-on's from below its to), or the configuration cannot
// drive: nGears outside 1..8 (1 runs a single gear), or a ratio, the final drive or the tire
// diameter outside 0.001..1000. None too when the run would take
// MostEngineSteps steps, or when it was cancelled.
std::optional<AccelerationResult> SimulateAcceleration(const Configuration& xxC, const Vehicle& xxV,
                                                       const EngineCurve& xxE, double xxRollout,
                                                       const SimulationOptions& xxO = {});

// A time of xxR that the car passed within its rollout, before the clock started: it reads 0 s,
// which is no time at all, and is shown as such rather than as a time.
bool WithinRollout(const AccelerationResult& xxR, const std::optional<double>& xxTime);

// xxTime, or none when it was passed within the rollout.
std::optional<double> TimedAfterRollout(const AccelerationResult& xxR, const std::optional<double>& xxTime);

// Upshift engine speeds, position g for the shift from gear g (1..nGears-1); other positions 0.
using TShiftPoints = std::array<double, kMaxGears + 1>;

// For each gear, the engine speed (from the curve's first rpm to its last) at which to shift up
// so that the car, with its vehicle and the shift's time without drive, reaches the speed of the
// curve's end in that gear soonest: where the car's acceleration in the next gear, from the
// speed the shift leaves, overtakes its acceleration in this one. The last rpm when the next
// gear never does; a shift point below it still ends the gear first in a run.
// No result when SimulateAcceleration would refuse the curve, the configuration, the vehicle or
// the options.
std::optional<TShiftPoints> BestShiftPoints(const Configuration& xxC, const EngineCurve& xxE, const Vehicle& xxV = {},
                                            const SimulationOptions& xxO = {});

// The curve's most power, as torque × rpm (ft-lb × rpm; hp is that over 5252.11), and where.
struct TPeakPower {
  double RPM;
  double TorqueRPM;
};

// The configuration's rev limit (its shift point, or the curve's last rpm when lower) bounds
// the engine speeds searched; none for a curve SimulateAcceleration would refuse.
std::optional<TPeakPower> PeakPower(const Configuration& xxC, const EngineCurve& xxE);

// The same car with an ideal transmission: stepless, it holds the engine at its peak power
// (PeakPower) from standstill on, with no clutch to slip, no shifts and no change of the engine's
// speed, within the same traction limit, drive loss, air, rollout and resistances. No gearing
// of the car can be quicker to any speed or distance (docs/ACCELERATION.md). The times and
// TopSpeed are set; the roll-on is the same engine through the same stepless drive. None when
// SimulateAcceleration would refuse the car (the configuration's ratios apart).
std::optional<AccelerationResult> SimulateIdeal(const Configuration& xxC, const Vehicle& xxV, const EngineCurve& xxE,
                                                double xxRollout, const SimulationOptions& xxO = {});

// Whether first gear launches the car: at 1 mph the engine turns no faster than the launch
// speed (the clutch can still slip there), and its torque at the launch speed moves the car
// against the resistances. False when SimulateAcceleration would refuse the car.
bool LaunchesInFirst(const Configuration& xxC, const Vehicle& xxV, const EngineCurve& xxE,
                     const SimulationOptions& xxO = {});

// Force at the road against road speed: mph, N.
struct TForceSample {
  double Speed, Force;
};

struct TGearForce {
  std::vector<TForceSample> Curve;  // from the curve's first rpm to the rev limit
  double From = 0, To = 0;          // mph: where a run drives in this gear, from shift to shift
  // The share of the ideal's force-speed area over From..To that this gear leaves out.
  double Lost = 0;
};

// The picture of a gearing against the ideal transmission: each gear's force within the static
// grip of the driven tires (as the top speed takes it), the shifts where the run makes them, and
// the ideal's peak power over the speed within the same grip, from standstill to the top gear's
// rev limit.
struct TTractiveForces {
  std::vector<TGearForce> Gears;  // 1st first
  std::vector<TForceSample> Ideal;
  double GripLimit = 0;  // N
};
std::optional<TTractiveForces> TractiveForces(const Configuration& xxC, const Vehicle& xxV, const EngineCurve& xxE,
                                              const SimulationOptions& xxO = {});
