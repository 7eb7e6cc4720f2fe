/*
 * Reads and writes a Vehicle's settings values by key suffix and checks them against the settings
 * table's bounds. Number fields go through zzNumberKeys, a table of member pointers, so
 * SetVehicleValue, VehicleValueText and Valid share one lookup and one bound test in Fits. Words,
 * flags, the lock-up gear and the matched date are tested by name before that lookup. zzSuffixes
 * and VehicleValueNames list the car's keys in table order, and VehicleDifferences walks them to
 * compare two cars. zzMetricValues gives four suffixes a metric factor and a number of decimals:
 * ShownVehicleText converts stored text for the window, and StoredVehicleText converts typed text
 * back.
 */
#include "model/Vehicle.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "model/Numbers.h"
#include "model/SettingKeys.h"

namespace {

using enum TSettingKey;

// The vehicle's number fields; their keys, bounds and rules are in the settings table.
struct TNumberKey {
  TSettingKey Key;
  // A pointer to member, so xxV.*Field reads or writes this field of whichever Vehicle is given.
  double Vehicle::*Field;
};

// Only the double fields are listed here. Drive, Trans, ShiftMode, Boost, BrakeStall, Lockup and
// Matched are handled by name in SetVehicleValue and VehicleValueText.
constexpr TNumberKey zzNumberKeys[] = {
    {Weight, &Vehicle::Weight},       {Cd, &Vehicle::Cd},
    {Area, &Vehicle::Area},           {RollRes, &Vehicle::RollRes},
    {DriveLoss, &Vehicle::DriveLoss}, {ShiftTime, &Vehicle::ShiftTime},
    {LaunchRPM, &Vehicle::LaunchRPM}, {DrivenShare, &Vehicle::DrivenShare},
    {Grip, &Vehicle::Grip},           {Inertia, &Vehicle::Inertia},
    {CgRatio, &Vehicle::CgRatio},     {StallRPM, &Vehicle::StallRPM},
    {KFactor, &Vehicle::KFactor},
};

// The car's keys of the settings table, in its order.
constexpr size_t zzCarKeys = [] {
  // This is evaluated at compile time; the count sizes zzSuffixes, and VehicleValueNames
  // static_asserts its own length against that size.
  size_t n = 0;
  for (const TSettingDecl& d : kSettingDeclTable)
    if (d.Kind == TSettingKind::Car) ++n;
  return n;
}();
constexpr std::array<const char*, zzCarKeys> zzSuffixes = [] {
  std::array<const char*, zzCarKeys> wrk{};
  size_t n = 0;
  for (const TSettingDecl& d : kSettingDeclTable)
    if (d.Kind == TSettingKind::Car) wrk[n++] = d.Name;
  return wrk;
}();

// Each word's index is its enum value: SetWord casts the found index to the enum, and
// VehicleValueText indexes by int(enum). Reordering either the words or the enum changes what is
// read and written.
constexpr const char* zzDriveWords[] = {"rear", "front", "all"};  // in TDrive order
constexpr const char* zzTransWords[] = {"manual", "auto", "dct"};  // in TTransmission order

bool Fits(const TNumberKey& xxKey, double xxX) {
  const TSettingDecl& d = Decl(xxKey.Key);
  // A K-factor of 0 passes before the bound test, so 0 stays accepted even when the table's lowest
  // K-factor is higher.
  if (xxKey.Key == KFactor && xxX == 0) return true;  // none: the stall speed sets the converter
  // With AboveLowest a value equal to Lowest is refused; without it that value is taken. Highest
  // is always inclusive.
  return (d.AboveLowest ? xxX > d.Lowest : xxX >= d.Lowest) && xxX <= d.Highest;
}

const TNumberKey* FindNumberKey(const std::string& xxSuffix) {
  for (const TNumberKey& key : zzNumberKeys)
    if (xxSuffix == Decl(key.Key).Name) return &key;
  return nullptr;
}

bool ParseNumber(const std::string& xxText, double& xxValue) {
  long double wrk;
  // Blanks around the number are trimmed. A parse that fails or is not finite as a double returns
  // false before xxValue is written, so callers keep their field on failure.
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

// The position of a word among xxWords, whatever its case and the blanks around it; -1 for none.
int WordIndex(std::span<const char* const> xxWords, const std::string& xxText) {
  std::string wrk = Trim(xxText);
  // Only ASCII letters are lowered, so " Front " matches "front" and gives 1.
  for (char& c : wrk)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  for (size_t i = 0; i < xxWords.size(); ++i)
    if (wrk == xxWords[i]) return int(i);
  return -1;
}

template <class E>
bool SetWord(E& xxField, std::span<const char* const> xxWords, const std::string& xxText) {
  const int i = WordIndex(xxWords, xxText);
  if (i < 0) return false;
  xxField = E(i);
  return true;
}

bool SetLockup(Vehicle& xxV, const std::string& xxText) {
  const TSettingDecl& d = Decl(Lockup);
  double wrk;
  // The lock-up gear must be a whole number within the Lockup declaration's inclusive bounds: "2"
  // and "2.0" give 2, and "2.5" is refused.
  if (!ParseNumber(xxText, wrk) || wrk != std::floor(wrk) || wrk < d.Lowest || wrk > d.Highest) return false;
  xxV.Lockup = int(wrk);
  return true;
}

bool ParseFlag(const std::string& xxText, bool& xxFlag) {
  double wrk;
  // After parsing, exactly 0 or 1 is a flag: "1.0" counts as true and "2" is refused.
  if (!ParseNumber(xxText, wrk) || (wrk != 0 && wrk != 1)) return false;
  xxFlag = wrk == 1;
  return true;
}

bool SetShiftMode(Vehicle& xxV, const std::string& xxText) {
  bool best;
  if (!ParseFlag(xxText, best)) return false;
  // A flag of 1 means BestShiftPoints, and VehicleValueText writes that mode back as "1".
  xxV.ShiftMode = best ? TShiftMode::BestShiftPoints : TShiftMode::AtShiftPoint;
  return true;
}

bool SetMatched(Vehicle& xxV, const std::string& xxText) {
  const std::string wrk = Trim(xxText);
  // Empty text clears the match; any other text must be a date, and the trimmed text is what is
  // stored.
  if (!wrk.empty() && !IsIsoDate(wrk)) return false;
  xxV.Matched = wrk;
  return true;
}

}  // namespace

std::span<const char* const> VehicleKeySuffixes() { return zzSuffixes; }

bool IsIsoDate(const std::string& xxText) {
  // The shape is checked first, so std::stoi below only ever sees digits.
  if (xxText.size() != 10 || xxText[4] != '-' || xxText[7] != '-') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (xxText[i] < '0' || xxText[i] > '9') return false;
  const int year = std::stoi(xxText.substr(0, 4)), month = std::stoi(xxText.substr(5, 2)),
            day = std::stoi(xxText.substr(8, 2));
  if (year < 1900 || month < 1 || month > 12 || day < 1) return false;
  // The Gregorian rule makes 2000-02-29 a date and 1900-02-29 none.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return day <= days[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::string MatchedNote(const Vehicle& xxV) {
  return xxV.Matched.empty() ? "" : "matched to your run of " + xxV.Matched;
}

void ForgetMatchIfRefitted(const Vehicle& xxWas, Vehicle& xxNow) {
  // The comparison is exact, so any change to either value, however small, drops the date.
  if (xxNow.DriveLoss != xxWas.DriveLoss || xxNow.Grip != xxWas.Grip) xxNow.Matched.clear();
}

bool SetVehicleValue(Vehicle& xxV, const std::string& xxKeySuffix, const std::string& xxText) {
  // The named keys are tested first. Any other suffix goes to the number table, where an unknown
  // suffix gives a null key and false. Each number is parsed and fitted into wrk before it is
  // assigned, so a refusal leaves the vehicle as it was.
  if (xxKeySuffix == Decl(Drive).Name) return SetWord(xxV.Drive, zzDriveWords, xxText);
  if (xxKeySuffix == Decl(Trans).Name) return SetWord(xxV.Trans, zzTransWords, xxText);
  if (xxKeySuffix == Decl(ShiftMode).Name) return SetShiftMode(xxV, xxText);
  if (xxKeySuffix == Decl(Boost).Name) return ParseFlag(xxText, xxV.Boost);
  if (xxKeySuffix == Decl(BrakeStall).Name) return ParseFlag(xxText, xxV.BrakeStall);
  if (xxKeySuffix == Decl(Lockup).Name) return SetLockup(xxV, xxText);
  if (xxKeySuffix == Decl(Matched).Name) return SetMatched(xxV, xxText);
  const TNumberKey* key = FindNumberKey(xxKeySuffix);
  double wrk;
  if (!key || !ParseNumber(xxText, wrk) || !Fits(*key, wrk)) return false;
  xxV.*key->Field = wrk;
  return true;
}

std::string VehicleValueText(const Vehicle& xxV, const std::string& xxKeySuffix) {
  if (xxKeySuffix == Decl(Drive).Name) return zzDriveWords[int(xxV.Drive)];
  // Each text here is one that the matching setter above accepts.
  if (xxKeySuffix == Decl(ShiftMode).Name) return xxV.ShiftMode == TShiftMode::AtShiftPoint ? "0" : "1";
  if (xxKeySuffix == Decl(Boost).Name) return xxV.Boost ? "1" : "0";
  if (xxKeySuffix == Decl(Trans).Name) return zzTransWords[int(xxV.Trans)];
  if (xxKeySuffix == Decl(BrakeStall).Name) return xxV.BrakeStall ? "1" : "0";
  if (xxKeySuffix == Decl(Lockup).Name) return IntToStr(xxV.Lockup);
  if (xxKeySuffix == Decl(Matched).Name) return xxV.Matched;
  const TNumberKey* key = FindNumberKey(xxKeySuffix);
  return key ? NumberText(xxV.*key->Field) : "";
}

bool Valid(const Vehicle& xxV) {
  for (const TNumberKey& key : zzNumberKeys)
    if (!Fits(key, xxV.*key.Field)) return false;
  const TSettingDecl& lockup = Decl(Lockup);
  // Besides the number fields, this checks the transmission's enum value, the lock-up bounds and
  // the matched date in the same way the setters do.
  return int(xxV.Trans) >= 0 && int(xxV.Trans) < 3 && xxV.Lockup >= lockup.Lowest && xxV.Lockup <= lockup.Highest &&
         (xxV.Matched.empty() || IsIsoDate(xxV.Matched));
}

bool SetRollout(double& xxFeet, const std::string& xxText) {
  const TSettingDecl& d = Decl(Rollout);
  double wrk;
  // Both Rollout bounds are inclusive; a refused text leaves xxFeet unchanged.
  if (!ParseNumber(xxText, wrk) || !(wrk >= d.Lowest && wrk <= d.Highest)) return false;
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

// Factor is metric units per imperial unit, and Decimals is the rounding ShownVehicleText applies.
// For example, 3100 lb × 0.45359237 ≈ 1406.136 shows as 1406.1 kg.
constexpr TMetricValue zzMetricValues[] = {
    {"weight", double(kKgPerLb), 1, "lb", "kg"},
    {"area", double(kM2PerFt2), 3, "sq ft", "m\xC2\xB2"},
    {"inertia", double(kKgM2PerLbFt2), 3, "lb ft\xC2\xB2", "kg m\xC2\xB2"},
    {kRolloutSuffix, double(kMPerFt), 2, "ft", "m"},
};

const TMetricValue* FindMetricValue(TUnits xxUnits, const std::string& xxSuffix) {
  // In imperial this returns null, so ShownVehicleText and StoredVehicleText pass the text through
  // unchanged.
  if (xxUnits != TUnits::Metric) return nullptr;
  for (const TMetricValue& m : zzMetricValues)
    if (xxSuffix == m.Suffix) return &m;
  return nullptr;
}

}  // namespace

std::span<const char* const> VehicleValueNames() {
  // The names a reader knows the values by, in the order of the suffixes.
  static constexpr const char* names[] = {"weight",      "drag coefficient", "frontal area",  "rolling resistance",
                                          "driveline loss %", "shift time s", "launch rpm", "driven wheels",
                                          "driven share %",   "grip",         "inertia",    "upshifts",
                                          "centre of gravity", "boosted",      "transmission", "stall rpm",
                                          "K-factor",         "lock-up gear", "brake stall"};
  // This ties the number of names to the number of car keys at compile time.
  static_assert(std::size(names) == std::size(zzSuffixes));
  return names;
}

std::string VehicleDifferences(const Vehicle& xxA, const Vehicle& xxB, TUnits xxUnits) {
  const std::span<const char* const> names = VehicleValueNames();
  std::string wrk;
  // Values are compared by their settings text. For each that differs, both shown values are
  // given, with the unit once after the second: in metric, 2900 and 3100 lb read "weight 1315.4 /
  // 1406.1 kg".
  for (size_t i = 0; i < std::size(zzSuffixes); ++i) {
    const std::string a = VehicleValueText(xxA, zzSuffixes[i]), b = VehicleValueText(xxB, zzSuffixes[i]);
    if (a == b) continue;
    const std::string unit = VehicleUnitLabel(xxUnits, zzSuffixes[i]);
    wrk += (wrk.empty() ? "" : ", ") + std::string(names[i]) + " " + ShownVehicleText(xxUnits, zzSuffixes[i], a) +
           " / " + ShownVehicleText(xxUnits, zzSuffixes[i], b) + (unit.empty() ? "" : " " + unit);
  }
  return wrk;
}

std::string VehicleUnitLabel(TUnits xxUnits, const std::string& xxSuffix) {
  // This searches the table directly rather than through FindMetricValue, because the imperial
  // label is wanted too.
  for (const TMetricValue& m : zzMetricValues)
    if (xxSuffix == m.Suffix) return xxUnits == TUnits::Metric ? m.Metric : m.Imperial;
  return "";
}

std::string ShownVehicleText(TUnits xxUnits, const std::string& xxSuffix, const std::string& xxStored) {
  const TMetricValue* m = FindMetricValue(xxUnits, xxSuffix);
  double wrk;
  if (!m || !ParseNumber(xxStored, wrk)) return xxStored;
  char buf[64];
  // The value is rounded to the row's decimals. For example, an area of 19.5 sq ft shows as 19.5 ×
  // 0.09290304 ≈ 1.812 m².
  std::snprintf(buf, sizeof buf, "%.*f", m->Decimals, wrk * m->Factor);
  std::string shown = buf;
  // 1406.0 reads as 1406, as the imperial texts do.
  if (shown.find('.') != std::string::npos) {
    // Trailing zeros go back to a non-zero digit or to the point, and then a bare point goes too.
    shown.erase(shown.find_last_not_of('0') + 1);
    if (shown.back() == '.') shown.pop_back();
  }
  // A small negative value rounds to "-0.0", which trims to "-0" and is shown as "0".
  return shown == "-0" ? "0" : shown;
}

std::string StoredVehicleText(TUnits xxUnits, const std::string& xxSuffix, const std::string& xxShown) {
  const TMetricValue* m = FindMetricValue(xxUnits, xxSuffix);
  double wrk;
  if (!m || !ParseNumber(xxShown, wrk)) return xxShown;
  // The conversion divides by the same factor that ShownVehicleText multiplies by. Typing the
  // shown 1406.1 kg stores about 3099.92 lb, because the shown text was rounded.
  return NumberText(wrk / m->Factor);
}
