/*
 * Turns the user's track conditions into the air a run uses. Settings text goes in and out through
 * SetCondition and ConditionText, keyed by the names the settings table declares. AirOf fills each
 * unset value from the standard atmosphere at the altitude, splits the pressure into dry air and
 * vapour, and derives the density, the power factor and the density altitude from them.
 * ConditionsLine formats the same values and calls AirOf for the density altitude.
 */
#include "model/Conditions.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "model/Numbers.h"
#include "model/SettingKeys.h"

namespace {

constexpr double zzStandardDensity = 1.204;  // kg/m³, the program's air with nothing set
// The standard atmosphere's troposphere: sea-level pressure and temperature, lapse rate and the
// exponents of its pressure and density.
constexpr double zzSeaLevelKPa = 101.325, zzSeaLevelK = 288.15, zzSeaLevelDensity = 1.225;
constexpr double zzLapse = 0.0065;  // K/m
constexpr double zzPressureExponent = 5.25588, zzDensityExponent = 4.25588;
constexpr double zzDryGas = 287.058, zzVapourGas = 461.495;  // J/(kg·K)
constexpr double zzMPerFt = double(kMPerFt), zzKPaPerInHg = double(kKPaPerInHg);
// SAE J1349's reference: 99 kPa of dry air at 25 °C.
constexpr double zzReferenceDryKPa = 99, zzReferenceK = 298.15;

// The fields of the condition keys; their names, bounds and rules are in the settings table.
struct TKey {
  TSettingKey Key;
  std::optional<double> TConditions::*Field;
};

constexpr TKey zzKeys[] = {
    {TSettingKey::Altitude, &TConditions::Altitude},
    {TSettingKey::AirTemp, &TConditions::AirTemp},
    {TSettingKey::Baro, &TConditions::Baro},
    {TSettingKey::Humidity, &TConditions::Humidity},
};
// Built at compile time from zzKeys, so ConditionKeys lists the names in zzKeys' order, and the
// span it returns points at static storage.
constexpr std::array<const char*, std::size(zzKeys)> zzNames = [] {
  std::array<const char*, std::size(zzKeys)> wrk{};
  for (size_t i = 0; i < wrk.size(); ++i) wrk[i] = Decl(zzKeys[i].Key).Name;
  return wrk;
}();

// An unknown key gives nullptr, which every public function here treats as failure.
const TKey* FindKey(const std::string& xxKey) {
  for (const TKey& k : zzKeys)
    if (xxKey == Decl(k.Key).Name) return &k;
  return nullptr;
}

// Fahrenheit to kelvin: 32 °F gives 273.15 K.
double Kelvin(double xxF) { return (xxF - 32) / 1.8 + 273.15; }

// The standard atmosphere at xxMetres: its pressure in kPa and its temperature in K.
double StandardKPa(double xxMetres) {
  // At 0 m this gives 101.325 kPa exactly.
  return zzSeaLevelKPa * std::pow(1 - zzLapse * xxMetres / zzSeaLevelK, zzPressureExponent);
}
double StandardK(double xxMetres) { return zzSeaLevelK - zzLapse * xxMetres; }

// Saturation vapour pressure over water, kPa (Buck's formula).
double SaturationKPa(double xxK) {
  const double c = xxK - 273.15;
  // At 20 °C this gives about 2.34 kPa.
  return 0.61121 * std::exp((18.678 - c / 234.5) * (c / (257.14 + c)));
}

std::string Fixed(double xxX, int xxDecimals) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", xxDecimals, xxX);
  return buf;
}

}  // namespace

std::span<const char* const> ConditionKeys() { return zzNames; }

bool SetCondition(TConditions& xxC, const std::string& xxKey, const std::string& xxText) {
  const TKey* key = FindKey(xxKey);
  if (!key) return false;
  // Blank text clears the value and succeeds, so a settings file can unset a condition.
  if (Trim(xxText).empty()) {
    xxC.*key->Field = std::nullopt;
    return true;
  }
  const TSettingDecl& d = Decl(key->Key);
  long double wrk;
  // The negated range test also rejects NaN. On any failure the field is left untouched.
  if (!TryParseDecimal(Trim(xxText), wrk) || !(wrk >= d.Lowest && wrk <= d.Highest)) return false;
  xxC.*key->Field = double(wrk);
  return true;
}

std::string ConditionText(const TConditions& xxC, const std::string& xxKey) {
  const TKey* key = FindKey(xxKey);
  if (!key || !(xxC.*key->Field)) return "";
  char buf[32];
  // to_chars writes the shortest text that reads back as the same double.
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, *(xxC.*key->Field));
  return std::string(buf, end);
}

bool AnySet(const TConditions& xxC) { return xxC.Altitude || xxC.AirTemp || xxC.Baro || xxC.Humidity; }

TAir AirOf(const TConditions& xxC) {
  const double metres = xxC.Altitude.value_or(0) * zzMPerFt;
  const double k = xxC.AirTemp ? Kelvin(*xxC.AirTemp) : StandardK(metres);
  const double kPa = xxC.Baro ? *xxC.Baro * zzKPaPerInHg : StandardKPa(metres);
  // The vapour pressure is the relative humidity times the saturation pressure at the air
  // temperature.
  const double vapour = xxC.Humidity.value_or(0) / 100 * SaturationKPa(k);
  const double dry = kPa - vapour;
  // Ideal gas law for each part, with kPa times 1000 giving Pa. Standard sea-level dry air gives
  // 101.325 / 287.058 × 1000 / 288.15 ≈ 1.225.
  const double density = (dry / zzDryGas + vapour / zzVapourGas) * 1000 / k;
  // At the reference of 99 kPa dry and 298.15 K this is 1.18 − 0.18 = 1. Standard sea-level air
  // gives about 0.953, so PowerFactor is about 1.049.
  const double factor = 1.18 * (zzReferenceDryKPa / dry) * std::sqrt(k / zzReferenceK) - 0.18;
  // Inverts the standard density law, so a density of 1.225 gives 0 ft.
  const double altitude =
      (1 - std::pow(density / zzSeaLevelDensity, 1 / zzDensityExponent)) * zzSeaLevelK / zzLapse / zzMPerFt;
  // With nothing set, the air is standard at sea level, so the density altitude is 0 ft. Density
  // and factor stay at 1.204 and 1, which leaves the curves as they are.
  if (!AnySet(xxC)) return {zzStandardDensity, 1, altitude};
  return {density, 1 / factor, altitude};
}

std::string ConditionsLine(const TConditions& xxC, TUnits xxUnits) {
  if (!AnySet(xxC)) return "";
  const bool metric = xxUnits == TUnits::Metric;
  auto length = [metric](double xxFt) { return metric ? Thousands(xxFt * zzMPerFt) + " m" : Thousands(xxFt) + " ft"; };
  const double metres = xxC.Altitude.value_or(0) * zzMPerFt;
  const double k = xxC.AirTemp ? Kelvin(*xxC.AirTemp) : StandardK(metres);
  // The altitude and temperature are always shown: 0 ft and the standard temperature when unset.
  std::string wrk = "At " + length(xxC.Altitude.value_or(0)) + ", ";
  wrk += metric ? Fixed(k - 273.15, 0) + " \xC2\xB0" "C" : Fixed((k - 273.15) * 1.8 + 32, 0) + " \xC2\xB0" "F";
  if (xxC.Baro) wrk += ", " + (metric ? Fixed(*xxC.Baro * zzKPaPerInHg, 1) + " kPa" : Fixed(*xxC.Baro, 2) + " inHg");
  const double humidity = xxC.Humidity.value_or(0);
  wrk += humidity > 0 ? ", " + Fixed(humidity, 0) + " % humidity" : ", dry air";
  return wrk + ": density altitude " + length(AirOf(xxC).DensityAltitude);
}
