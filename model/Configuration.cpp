/*
 * Gives the two default configurations and converts between engine speed and road speed through
 * the gear ratio, the final drive and the tire diameter.
 */
#include "model/Configuration.h"

#include <numbers>

#include "model/Numbers.h"

Configuration DefaultConfiguration(int xxN) {
  Configuration c;
  if (xxN != 1) {
    c.Active = false;
    c.Color1 = clMaroon;
    c.Color2 = clTeal;
  }
  return c;
}

long double RoadSpeed(const Configuration& xxC, long double xxRatio, long double xxRPM) {
  long double TireCir = xxC.TireDiam * std::numbers::pi_v<long double>;
  long double WheelRPM = xxRPM / (xxRatio * xxC.FinalRatio);
  // Inches of circumference times wheel rpm times 60 gives inches per hour; 63360 inches make a
  // mile.
  return TireCir * WheelRPM * 60 / 63360;
}

int EngineSpeed(const Configuration& xxC, long double xxRatio, long double xxSpeed) {
  long double TireCir = xxC.TireDiam * std::numbers::pi_v<long double>;
  long double WheelRPM = xxSpeed * 12 * 5280 / (TireCir * 60);
  return RoundToInt(WheelRPM * xxC.FinalRatio * xxRatio);
}
