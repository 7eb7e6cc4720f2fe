// A drivetrain configuration and the speed arithmetic over it.
#pragma once
#include <array>

#include "model/Color.h"

// The most forward gears a configuration has.
inline constexpr int kMaxGears = 8;
// Gear ratios, 1st to 8th at positions 1 to 8; position 0 is unused.
using TGearRatios = std::array<long double, kMaxGears + 1>;

struct Configuration {
  bool Active = true;
  int nGears = 5;  // 4 to 8
  TGearRatios Ratios = {0, 4.23L, 2.52L, 1.66L, 1.22L, 1.0L, 0.848L, 0.72L, 0.61L};
  long double FinalRatio = 3.15L;
  long double TireDiam = 24.9L;  // inches
  int ShiftPoint = 6500;         // rpm
  TRGB Color1 = clRed;           // primary trace colour
  TRGB Color2 = clGray;          // secondary trace colour
};

// The defaults of configuration xxN: 1 is active in red and gray, 2 inactive in maroon and teal.
Configuration DefaultConfiguration(int xxN);

// Road speed in mph at an engine speed in a gear.
long double RoadSpeed(const Configuration& xxC, long double xxRatio, long double xxRPM);
// Whole engine rpm at a road speed in a gear; "Range check error" beyond 32 bits.
int EngineSpeed(const Configuration& xxC, long double xxRatio, long double xxSpeed);
