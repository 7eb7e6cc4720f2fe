// A smooth made-up engine for engine-file fixtures, and the numbers they are written with.
#pragma once
#include <cstdio>
#include <string>

namespace korvalt_test {

// 250 ft-lb at 4500 rpm, falling off either side.
inline double ModelTorque(double xxRPM) { return 250 - 20e-6 * (xxRPM - 4500) * (xxRPM - 4500); }
inline double ModelPower(double xxRPM) { return ModelTorque(xxRPM) * xxRPM / 5252; }

inline std::string Num(double xxV, int xxDigits = 2) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", xxDigits, xxV);
  return buf;
}

}  // namespace korvalt_test
