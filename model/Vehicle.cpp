#include "model/Vehicle.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "model/Numbers.h"

namespace {

// Beyond a million every value here is a typo, and keeping below it keeps the arithmetic finite.
constexpr double zzLargest = 1e6;

bool Positive(double xxX) { return xxX > 0; }
bool NotNegative(double xxX) { return xxX >= 0; }
bool Percent(double xxX) { return xxX >= 0 && xxX <= 100; }

struct TNumberKey {
  const char* Suffix;
  double Vehicle::*Field;
  bool (*Fits)(double);
  const char* Rule;  // what Fits takes, in the settings file's units
};

constexpr TNumberKey zzNumberKeys[] = {
    {"weight", &Vehicle::Weight, Positive, "a weight above 0 lb"},
    {"cd", &Vehicle::Cd, NotNegative, "a drag coefficient of 0 or more"},
    {"area", &Vehicle::Area, NotNegative, "a frontal area of 0 sq ft or more"},
    {"rollres", &Vehicle::RollRes, NotNegative, "a rolling resistance of 0 or more"},
    {"driveloss", &Vehicle::DriveLoss, Percent, "a drive loss of 0 to 100 %"},
    {"shifttime", &Vehicle::ShiftTime, NotNegative, "a shift time of 0 s or more"},
    {"launchrpm", &Vehicle::LaunchRPM, NotNegative, "a launch speed of 0 rpm or more"},
    {"drivenshare", &Vehicle::DrivenShare, Percent, "a driven-axle share of 0 to 100 %"},
    {"grip", &Vehicle::Grip, Positive, "a grip above 0"},
    {"inertia", &Vehicle::Inertia, NotNegative, "an inertia of 0 lb ft\xC2\xB2 or more"},
};

constexpr const char* zzSuffixes[] = {"weight",      "cd",        "area",      "rollres",
                                      "driveloss",   "shifttime", "launchrpm", "drive",
                                      "drivenshare", "grip",      "inertia",   "shiftmode"};

constexpr const char* zzDriveWords[] = {"rear", "front", "all"};  // in TDrive order

bool Fits(const TNumberKey& xxKey, double xxX) { return xxX <= zzLargest && xxKey.Fits(xxX); }

const TNumberKey* FindNumberKey(const std::string& xxSuffix) {
  for (const TNumberKey& key : zzNumberKeys)
    if (xxSuffix == key.Suffix) return &key;
  return nullptr;
}

bool ParseNumber(const std::string& xxText, double& xxValue) {
  long double wrk;
  if (!TryParseDecimal(Trim(xxText), wrk) || !std::isfinite(double(wrk))) return false;
  xxValue = double(wrk);
  return true;
}

// The shortest text that reads back to the same double, always with a point.
std::string NumberText(double xxX) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, xxX);
  return std::string(buf, end);
}

bool SetDrive(Vehicle& xxV, const std::string& xxText) {
  std::string wrk = Trim(xxText);
  for (char& c : wrk)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  for (int i = 0; i < 3; ++i)
    if (wrk == zzDriveWords[i]) {
      xxV.Drive = TDrive(i);
      return true;
    }
  return false;
}

bool SetShiftMode(Vehicle& xxV, const std::string& xxText) {
  double wrk;
  if (!ParseNumber(xxText, wrk) || (wrk != 0 && wrk != 1)) return false;
  xxV.ShiftMode = wrk == 0 ? TShiftMode::AtShiftPoint : TShiftMode::BestShiftPoints;
  return true;
}

}  // namespace

std::span<const char* const> VehicleKeySuffixes() { return zzSuffixes; }

bool SetVehicleValue(Vehicle& xxV, const std::string& xxKeySuffix, const std::string& xxText) {
  if (xxKeySuffix == "drive") return SetDrive(xxV, xxText);
  if (xxKeySuffix == "shiftmode") return SetShiftMode(xxV, xxText);
  const TNumberKey* key = FindNumberKey(xxKeySuffix);
  double wrk;
  if (!key || !ParseNumber(xxText, wrk) || !Fits(*key, wrk)) return false;
  xxV.*key->Field = wrk;
  return true;
}

std::string VehicleValueText(const Vehicle& xxV, const std::string& xxKeySuffix) {
  if (xxKeySuffix == "drive") return zzDriveWords[int(xxV.Drive)];
  if (xxKeySuffix == "shiftmode") return xxV.ShiftMode == TShiftMode::AtShiftPoint ? "0" : "1";
  const TNumberKey* key = FindNumberKey(xxKeySuffix);
  return key ? NumberText(xxV.*key->Field) : "";
}

std::string VehicleValueRule(const std::string& xxKeySuffix) {
  if (xxKeySuffix == "drive") return "rear, front or all";
  if (xxKeySuffix == "shiftmode") return "0 (at the shift point) or 1 (best shift points)";
  const TNumberKey* key = FindNumberKey(xxKeySuffix);
  return key ? key->Rule : "";
}

bool Valid(const Vehicle& xxV) {
  for (const TNumberKey& key : zzNumberKeys)
    if (!Fits(key, xxV.*key.Field)) return false;
  return true;
}

bool SetRollout(double& xxFeet, const std::string& xxText) {
  double wrk;
  if (!ParseNumber(xxText, wrk) || !(wrk >= 0 && wrk <= zzLargest)) return false;
  xxFeet = wrk;
  return true;
}

std::string RolloutText(double xxFeet) { return NumberText(xxFeet); }

namespace {

// A value the window shows in other units when they are metric: metric units per imperial unit,
// and the decimals that show it as closely as the imperial text does.
struct TMetricValue {
  const char* Suffix;
  double Factor;
  int Decimals;
  const char* Imperial;
  const char* Metric;
};

constexpr TMetricValue zzMetricValues[] = {
    {"weight", 0.45359237, 1, "lb", "kg"},
    {"area", 0.09290304, 3, "sq ft", "m\xC2\xB2"},
    {"inertia", 0.45359237 * 0.09290304, 3, "lb ft\xC2\xB2", "kg m\xC2\xB2"},
    {kRolloutSuffix, 0.3048, 2, "ft", "m"},
};

const TMetricValue* FindMetricValue(TUnits xxUnits, const std::string& xxSuffix) {
  if (xxUnits != TUnits::Metric) return nullptr;
  for (const TMetricValue& m : zzMetricValues)
    if (xxSuffix == m.Suffix) return &m;
  return nullptr;
}

}  // namespace

std::string VehicleUnitLabel(TUnits xxUnits, const std::string& xxSuffix) {
  for (const TMetricValue& m : zzMetricValues)
    if (xxSuffix == m.Suffix) return xxUnits == TUnits::Metric ? m.Metric : m.Imperial;
  return "";
}

std::string ShownVehicleText(TUnits xxUnits, const std::string& xxSuffix, const std::string& xxStored) {
  const TMetricValue* m = FindMetricValue(xxUnits, xxSuffix);
  double wrk;
  if (!m || !ParseNumber(xxStored, wrk)) return xxStored;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", m->Decimals, wrk * m->Factor);
  std::string shown = buf;
  // 1406.0 reads as 1406, as the imperial texts do.
  if (shown.find('.') != std::string::npos) {
    shown.erase(shown.find_last_not_of('0') + 1);
    if (shown.back() == '.') shown.pop_back();
  }
  return shown == "-0" ? "0" : shown;
}

std::string StoredVehicleText(TUnits xxUnits, const std::string& xxSuffix, const std::string& xxShown) {
  const TMetricValue* m = FindMetricValue(xxUnits, xxSuffix);
  double wrk;
  if (!m || !ParseNumber(xxShown, wrk)) return xxShown;
  return NumberText(wrk / m->Factor);
}
