// What the settings file's values mean: every key once, with its default and its check. The main
// window and korvalt-render both read through here.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "model/Configuration.h"
#include "model/Units.h"
#include "model/Vehicle.h"

// The graph modes, in the order of the Graph Mode menu.
constexpr int GraphModeSpeedRPMgears = 1;
constexpr int GraphModeTorqueMult = 2;
constexpr int GraphModeWheelTorqueEngine = 3;
constexpr int GraphModeAcceleration = 4;

struct Settings {
  Configuration C1 = DefaultConfiguration(1);
  Configuration C2 = DefaultConfiguration(2);
  Vehicle Vehicle1, Vehicle2;      // the cars around the two configurations
  double Rollout = DefaultRollout;  // feet before the acceleration clock starts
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

// The key of a value of configuration xxN (1, or any other number for 2): "c1" + xxName.
std::string ConfigKey(int xxN, const std::string& xxName);
// "gear1" .. "gear6".
std::string GearKey(int xxN, int xxGear);

// The raw text of a key, or "" when the file does not hold it.
using TSettingsLookup = std::function<std::string(const std::string& xxKey)>;

// The values as the main window holds them once start-up has shown them on its up-downs: an
// up-down that moves stores its position's value (ratios at 0.01, the tire diameter at 0.1 in,
// the engine speeds in hundreds), one that stays at its design position leaves the value as
// read. A ratio or diameter read finer than its up-down's step (typed so) keeps three decimals
// instead. Values that do not parse, or that the program cannot use, read as the default: a gear
// count outside 4..6; a ratio, final ratio or tire diameter that is not positive or rounds to
// 0; a value whose up-down position would not fit 16 bits; a graph mode outside 1..4; units other than "metric" (read
// as imperial); a vehicle value or rollout that
// SetVehicleValue or SetRollout refuses.
Settings ReadSettings(const TSettingsLookup& xxLookup);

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

// The up-downs that show the values, in up-down positions: their ranges and the positions they
// have in the window design, before start-up shows a value.
struct TPositionRange {
  int Min, Max, Design;
};
constexpr TPositionRange kGearPositions[7] = {
    {0, 0, 0}, {50, 500, 4230}, {50, 500, 2520}, {50, 500, 1660}, {50, 500, 1220}, {50, 500, 100}, {50, 500, 848}};
constexpr TPositionRange kFinalPositions{40, 666, 315};     // final ratio × 100
constexpr TPositionRange kTirePositions{240, 290, 249};     // diameter × 10
constexpr TPositionRange kShiftPositions{3000, 8500, 6500}; // rpm
constexpr TPositionRange kSpeedRPMPositions{10, 200, 55};   // rpm div 100
constexpr TPositionRange kMaxRPMPositions{20, 200, 76};     // rpm div 100

// What the graphs read from their up-downs: the upper engine speed as its up-down shows it, and
// the shift point of the torque graph as the shift point's up-down shows it.
int ShownMaxGraphRPM(int xxMaxGraphRPM);
int ShownShiftPoint(int xxShiftPoint);
