// Torque multiplication: each gear's factor (gear × final ratio) over the speed range it covers
// when shifting at one engine speed, the speed-weighted average, and the leading shares.
#pragma once
#include <array>

#include "model/Configuration.h"

// Gears 1..nGears at positions 1..8.
struct TTorqueSteps {
  int nGears = 0;
  std::array<long double, kMaxGears + 1> Factor{};    // gear × final ratio
  std::array<long double, kMaxGears + 1> StartMPH{};  // where the gear takes over: 0 in 1st
  std::array<long double, kMaxGears + 1> EndMPH{};    // the gear's speed at the shift point
};

TTorqueSteps TorqueSteps(const Configuration& xxC, int xxShiftPointRPM);

// The factor averaged over speed from standstill to the top gear's end speed.
long double AverageFactor(const TTorqueSteps& xxS);

// Shares (0..1) of the common speed range in which each configuration leads: each segment goes
// to the configuration whose gear ends at its upper end. Of gears that end at the same speed,
// configuration 1's comes first and takes the segment.
struct TLeadingShares {
  long double Cr = 0, Ref = 0;
};
TLeadingShares LeadingShares(const TTorqueSteps& xxCr, const TTorqueSteps& xxRef);

// The axes of the graph: factors of every shown gear, and speeds up to the fastest gear at the
// graph's upper engine speed. Configuration 1 always counts, configuration 2 while active.
struct TTorqueAxes {
  long double MinTM = 0, MaxTM = 0, MaxMPH = 0;
};
TTorqueAxes TorqueAxes(const Configuration& xxC1, const Configuration& xxC2, long double xxMaxRPM);
