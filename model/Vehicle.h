// The car around a drivetrain configuration, as the acceleration model needs it, and its
// settings values ("c1weight", "c2drive" ...: the car's keys of model/SettingKeys.h).
#pragma once
#include <span>
#include <string>

#include "model/SettingKeys.h"
#include "model/Units.h"

enum class TDrive { Rear, Front, All };
enum class TShiftMode { AtShiftPoint, BestShiftPoints };
// Manual: a clutch let in at the launch speed and a gap without drive at each upshift.
// Automatic: a torque converter, locked from a chosen gear up, and upshifts that keep the drive.
// Dual-clutch: a clutch launch, and upshifts that hand over with no gap.
enum class TTransmission { Manual, Automatic, DualClutch };

struct Vehicle {
  double Weight = 3100;     // lb, with the driver
  double Cd = 0.40;         // drag coefficient
  double Area = 19.5;       // frontal area, ft²
  double RollRes = 0.015;   // rolling-resistance coefficient
  double DriveLoss = 0;     // % of the curve's torque lost before the wheels
  double ShiftTime = 0.30;  // s without drive per upshift
  double LaunchRPM = 0;     // where the clutch is let in; 0: the peak-torque rpm, at least 3000
  TDrive Drive = TDrive::Rear;
  double DrivenShare = 50;  // % of the weight on the driven axle at rest; ignored for All
  double Grip = 1.1;        // tire-road friction coefficient
  double Inertia = 3.5;     // engine, flywheel and clutch, lb·ft²
  TShiftMode ShiftMode = TShiftMode::AtShiftPoint;
  // Centre-of-gravity height over the wheelbase: how much load the acceleration moves from the
  // front axle to the rear.
  double CgRatio = 0.20;
  // A turbocharged or supercharged engine keeps its power in thin or hot air; drag still
  // follows the air.
  bool Boost = false;
  TTransmission Trans = TTransmission::Manual;
  // The automatic's converter: its foot-brake stall speed with this engine, or its K-factor
  // (rpm per square root of ft-lb at the pump), which wins when above 0.
  double StallRPM = 2200;
  double KFactor = 0;
  int Lockup = 2;           // the lowest gear in which the converter locks
  bool BrakeStall = true;   // the automatic launches from a foot-brake stall, or else from idle
  // The date (yyyy-mm-dd) of the owner's run that the drive loss and grip were fitted to; ""
  // when they were not, or were changed by hand since.
  std::string Matched;
};

// The key suffixes, in the order of the settings table.
std::span<const char* const> VehicleKeySuffixes();
// The names a reader knows the values by ("weight", "driven wheels"), in the same order.
std::span<const char* const> VehicleValueNames();

// Whether xxText is a calendar date written yyyy-mm-dd (years 1900 to 9999).
bool IsIsoDate(const std::string& xxText);
// "matched to your run of 2026-05-01", or "" for a car not matched.
std::string MatchedNote(const Vehicle& xxV);
// A car whose drive loss or grip differs from xxWas's is no longer the one the run was matched
// to: its date goes. Every other change keeps it, as a prediction from the matched car.
void ForgetMatchIfRefitted(const Vehicle& xxWas, Vehicle& xxNow);

// Sets one value from its settings text ("." as the point; drive: rear, front or all; shift
// mode, boost and brake stall: 0 or 1; transmission: manual, auto or dct; matched: a date
// yyyy-mm-dd or "" for none). False, and the vehicle unchanged, for an unknown suffix, text that does not
// parse, or a value that makes no sense: weight or grip not above 0; a negative Cd, area,
// rolling resistance, shift time, launch rpm or inertia; a stall speed outside 500..20000 rpm; a
// K-factor other than 0 outside 20..1000; a share or loss
// outside 0..100; a centre-of-gravity ratio outside 0..1; a lock-up gear that is not a whole
// number from 1 to 9 (9: never); a matched date that is no calendar date; any number above a
// million.
bool SetVehicleValue(Vehicle& xxV, const std::string& xxKeySuffix, const std::string& xxText);
// The settings text of one value, written so SetVehicleValue reads it back; "" for an unknown
// suffix. VehicleValueText(Vehicle{}, suffix) is the default.
std::string VehicleValueText(const Vehicle& xxV, const std::string& xxKeySuffix);
// Every value within the bounds SetVehicleValue enforces.
bool Valid(const Vehicle& xxV);

// What sets two vehicles apart, in the units shown: "weight 2900 / 3100 lb, grip 1.1 / 1"
// (xxA's value first); "" when they are the same.
std::string VehicleDifferences(const Vehicle& xxA, const Vehicle& xxB, TUnits xxUnits);

// The global rollout setting: feet the car moves before the clock starts; 0 times from rest.
constexpr double DefaultRollout = 1.0;
bool SetRollout(double& xxFeet, const std::string& xxText);  // false unchanged when negative
std::string RolloutText(double xxFeet);

// The vehicle window shows a few values in the display units: in metric, the weight in kg, the
// frontal area in m², the inertia in kg m² and the rollout (suffix kRolloutSuffix) in m. The
// settings keep them imperial.
inline constexpr const char* kRolloutSuffix = Decl(TSettingKey::Rollout).Name;
// The unit shown beside a value: "lb"/"kg", "sq ft"/"m²", "lb ft²"/"kg m²" (UTF-8), "ft"/"m";
// "" for a value whose unit is the same in both.
std::string VehicleUnitLabel(TUnits xxUnits, const std::string& xxSuffix);
// A value's settings text as the window shows it: converted and rounded for reading in metric,
// as it is otherwise.
std::string ShownVehicleText(TUnits xxUnits, const std::string& xxSuffix, const std::string& xxStored);
// What was typed, back to settings text; text that is no number is passed on as it is, for the
// setter to refuse.
std::string StoredVehicleText(TUnits xxUnits, const std::string& xxSuffix, const std::string& xxShown);
