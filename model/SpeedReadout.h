// The speed read-out: the road speed in every gear at one engine speed.
#pragma once
#include <vector>

#include "model/Configuration.h"

// One row: a gear's road speed in each configuration that has a value.
struct TSpeedRow {
  int Gear;
  bool Has1, Has2;
  long double Speed1, Speed2;
};

// Gears 1 to 4 always; 5 and 6 when either configuration has them and either is active. A
// configuration has a value only while active and for its own gears.
std::vector<TSpeedRow> SpeedAtRPMrows(const Configuration& xxC1, const Configuration& xxC2, int xxRPM);

// The vertical range of the road speed graph: the slowest gear at the lowest engine speed to the
// fastest at the highest, over the active configurations. Empty (min > max) with none active.
struct TSpeedRange {
  long double Min = 1e11L, Max = -1e11L;
};
TSpeedRange SpeedRange(const Configuration& xxC1, const Configuration& xxC2, long double xxMinRPM,
                       long double xxMaxRPM);
