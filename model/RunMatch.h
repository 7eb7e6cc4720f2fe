// Fits the car of a configuration to a run its owner made: the share of the curve's torque that
// reaches the wheels and the grip at launch, so that predictions start from the car as it ran.
#pragma once
#include <optional>

#include "model/Acceleration.h"

// A time slip, or a 0–60 alone: times in s from the rollout, trap speeds in mph.
struct TRunSlip {
  std::optional<double> Feet60, Eighth, EighthTrap, Quarter, QuarterTrap, ZeroToSixty;
};

struct TRunMatch {
  Vehicle Fitted;  // the vehicle with its drive loss and grip fitted
  AccelerationResult Before, After;
};

// The drive loss (0..95 %) sets the trap speed (the quarter's, else the eighth's); the grip
// (0.1..3) the quarter-mile time, else the eighth's, else the 60 ft, else the 0–60. A slip with
// only one kind of mark fits the one value it can: a time alone fits the drive loss too, a
// speed alone the grip not at all. No result when the slip holds no mark, a mark is not a
// positive number below 1000, or SimulateAcceleration gives none for the car as it is.
std::optional<TRunMatch> MatchRun(const Configuration& xxC, const Vehicle& xxV, const EngineCurve& xxE,
                                  double xxRollout, const TRunSlip& xxSlip, const SimulationOptions& xxO = {});
