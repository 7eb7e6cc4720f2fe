// What the settings file's values mean, read by the keys of model/SettingKeys.h with the defaults
// below. The main window and korvalt-render both read through here.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "model/Conditions.h"
#include "model/Configuration.h"
#include "model/SettingKeys.h"
#include "model/Units.h"
#include "model/Vehicle.h"

// The graph modes, in the order of the Graph Mode menu.
constexpr int GraphModeSpeedRPMgears = 1;
constexpr int GraphModeTorqueMult = 2;
constexpr int GraphModeWheelTorqueEngine = 3;
constexpr int GraphModeAcceleration = 4;
constexpr int GraphModeTimeGap = 5;

struct Settings {
  Configuration C1 = DefaultConfiguration(1);
  Configuration C2 = DefaultConfiguration(2);
  Vehicle Vehicle1, Vehicle2;      // the cars around the two configurations
  double Rollout = DefaultRollout;  // feet before the acceleration clock starts
  TConditions Conditions;           // the air at the track, shared
  int SpeedRPM = 5000;     // engine speed of the read-out
  int MaxGraphRPM = 7000;  // upper engine speed of the graphs
  int GraphMode = GraphModeSpeedRPMgears;
  TUnits Units = TUnits::Imperial;  // how values are shown; what is stored never changes
  // The reference engines as chosen: a library item ("....dynodata"), the path of the user's
  // file, or "" for none. Whether the name still leads to an engine is for the reader to find.
  std::string Engine1, Engine2;
  const Configuration& Config(int xxN) const { return xxN == 1 ? C1 : C2; }
  Configuration& Config(int xxN) { return xxN == 1 ? C1 : C2; }
  const Vehicle& VehicleOf(int xxN) const { return xxN == 1 ? Vehicle1 : Vehicle2; }
  const std::string& EngineOf(int xxN) const { return xxN == 1 ? Engine1 : Engine2; }
};

// The section that holds every key.
inline constexpr const char* kSettingsSection = "config";

// The raw text of a key, or "" when the file does not hold it.
using TSettingsLookup = std::function<std::string(const std::string& xxKey)>;

// The values as the main window holds them once start-up has shown them: ratios and the tire
// diameter as the file holds them, to three decimals; the engine speeds of the read-out and the
// graph in whole hundreds, as their up-downs take them. Values that do not parse, or that the
// program cannot use, read as the default: a gear count outside 4..8; a ratio, final ratio, tire
// diameter or shift point outside the table's bounds; a speed whose up-down position would not
// fit 16 bits; a graph mode outside 1..5; units other than "metric" (read as imperial); a vehicle
// value, rollout or condition that SetVehicleValue, SetRollout or SetCondition refuses (a
// condition refused is not set).
Settings ReadSettings(const TSettingsLookup& xxLookup);

// The text of a key's value in xxS, as the writer writes it; for a configuration's key, of
// configuration xxN. SettingValueText(Settings{}, key, n) is the default.
std::string SettingValueText(const Settings& xxS, TSettingKey xxKey, int xxN = 1);

// What a key's value that the reader cannot use becomes, as a message says it: the default's
// text, "none", "imperial" or "no engine".
std::string SettingFallbackText(TSettingKey xxKey, int xxN = 1);

// A value of the file that ReadSettings could not use: the key, its text (blanks around it
// trimmed), the default that took its place, and what the key takes ("a weight above 0 lb").
struct TSettingsFallback {
  std::string Key, Value, Default, Wanted;
};
struct TSettingsReading {
  Settings Values;
  std::vector<TSettingsFallback> Fallbacks;  // in the read order; an empty or absent value is none
};
// ReadSettings, and each value it replaced by its default.
TSettingsReading ReadSettingsChecked(const TSettingsLookup& xxLookup);
// "c1weight=0 is not usable (a weight above 0 lb); using 3100"; a value is cut after 255 bytes.
std::string FallbackMessage(const TSettingsFallback& xxF);

// The values after another writer changed the file: a key whose text xxNow holds otherwise than
// xxBefore (the file as this program last read or wrote it) takes xxNow's value; every other key
// keeps xxMine's, so this program's own changes since stay.
Settings MergeSettings(const Settings& xxMine, const TSettingsLookup& xxBefore, const TSettingsLookup& xxNow);

// What the graphs read from their up-downs: the upper engine speed as its up-down shows it, and
// the shift point of the torque graph as the shift point's up-down shows it.
int ShownMaxGraphRPM(int xxMaxGraphRPM);
int ShownShiftPoint(int xxShiftPoint);
