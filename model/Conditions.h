// The air at the track, shared by both configurations: altitude, temperature, pressure and
// humidity. Each is set only when the user sets it; with none set the runs keep the program's
// standard air and the curves as they are.
#pragma once
#include <optional>
#include <span>
#include <string>

#include "model/Units.h"

struct TConditions {
  std::optional<double> Altitude;  // ft above sea level
  std::optional<double> AirTemp;   // °F
  std::optional<double> Baro;      // inHg, as measured at the track
  std::optional<double> Humidity;  // % relative humidity
};

// The settings keys, in the order a settings file lists them: altitude, airtemp, baro, humidity.
std::span<const char* const> ConditionKeys();

// Sets one value from its settings text ("." as the point); "" clears it. False, and the
// conditions unchanged, for an unknown key, text that does not parse, or a value outside what a
// road meets: altitude -2000..20000 ft, air -60..140 °F, pressure 15..35 inHg, humidity 0..100 %.
bool SetCondition(TConditions& xxC, const std::string& xxKey, const std::string& xxText);
// The settings text of a value, "" when it is not set.
std::string ConditionText(const TConditions& xxC, const std::string& xxKey);
bool AnySet(const TConditions& xxC);

// What the conditions do to a run. A value not set comes from the standard atmosphere at the
// altitude (sea level without one), and the air is dry without a humidity.
struct TAir {
  double Density;          // kg/m³; 1.204 with nothing set
  double PowerFactor;      // the share of the curve an unboosted engine gives: 1 / the SAE J1349 factor
  double DensityAltitude;  // ft: where the standard atmosphere has this density
};
TAir AirOf(const TConditions& xxC);

// "At 5,280 ft, 90 °F, dry air: density altitude 8,370 ft" (metres and °C in metric), with the
// pressure when it is set; "" with nothing set.
std::string ConditionsLine(const TConditions& xxC, TUnits xxUnits);
