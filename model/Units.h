// The units the values are shown in. Every value is stored, computed and saved imperial (mph,
// ft-lb, hp, inches); metric is a way of showing them, converted at the edge of the windows.
#pragma once
#include <string>

#include "model/SettingKeys.h"

enum class TUnits { Imperial, Metric };

// What a shown value measures.
enum class TQuantity { RoadSpeed, Torque, Power, Length, EngineSpeed };

// The settings key of the units, in kSettingsSection, and its two texts.
inline constexpr const char* kUnitsKey = Decl(TSettingKey::Units).Name;
// "metric" in any case, blanks around it ignored, is Metric; anything else, "" too, is Imperial.
TUnits ReadUnits(const std::string& xxText);
// "imperial" or "metric", read back by ReadUnits.
std::string UnitsText(TUnits xxUnits);

// The conversion factors, the one home of every unit factor: the shown values, the readers of
// outside files and the acceleration model's SI arithmetic all take theirs from here.
inline constexpr long double kKmPerMile = 1.609344L;
inline constexpr long double kFtLbPerNm = 0.737562149L;  // as shown; 1 / kNmPerFtLb to 9 digits
inline constexpr long double kHpPerKW = 1.34102209L;
inline constexpr long double kHpPerPS = 0.98632L;
inline constexpr long double kMmPerInch = 25.4L;
inline constexpr long double kKgPerLb = 0.45359237L;
inline constexpr long double kMPerFt = 0.3048L;
inline constexpr long double kStandardGravity = 9.80665L;  // m/s²
inline constexpr long double kKPaPerInHg = 3.386389L;
inline constexpr long double kMPerInch = kMmPerInch / 1000;
inline constexpr long double kM2PerFt2 = kMPerFt * kMPerFt;
inline constexpr long double kKgM2PerLbFt2 = kKgPerLb * kM2PerFt2;
inline constexpr long double kNmPerFtLb = kMPerFt * kKgPerLb * kStandardGravity;  // a foot times a pound-force
inline constexpr long double kMsPerMph = kKmPerMile / 3.6L;

// A stored (imperial) value as shown in xxUnits: mph to km/h, ft-lb to N·m, hp to kW, inches
// to mm; engine speeds are rpm in both.
long double Shown(TUnits xxUnits, TQuantity xxQ, long double xxStored);
// A value typed in xxUnits back to the stored (imperial) value; Stored(u, q, Shown(u, q, v)) is v
// within rounding.
long double Stored(TUnits xxUnits, TQuantity xxQ, long double xxShown);
// The label of a quantity's unit: "mph"/"km/h", "ft-lbs"/"N·m" (UTF-8), "hp"/"kW", "in"/"mm",
// "rpm" in both.
std::string UnitLabel(TUnits xxUnits, TQuantity xxQ);
