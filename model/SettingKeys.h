// Every key of the settings file, declared once: what it means, its unit, what the reader takes,
// the up-down step it moves by and what a value that cannot be used becomes. The reader, the
// writer, the fallback messages and docs/SETTINGS.md all take their keys from here.
#pragma once
#include <array>
#include <cstddef>
#include <span>
#include <string>

// The up-downs that show the values, in up-down positions: their ranges and the positions they
// have in the window design, before start-up shows a value. Inline, like the table that points
// at them: one of each in the whole program, where a copy per file would leave the table's
// pointers to a copy the linker may drop.
struct TPositionRange {
  int Min, Max, Design;
};
// The highest position of an up-down, whose position is 16 bits.
constexpr int kMaxPosition = 32767;
inline constexpr TPositionRange kGearPositions[9] = {
    {0, 0, 0}, {50, 500, 4230}, {50, 500, 2520}, {50, 500, 1660}, {50, 500, 1220}, {50, 500, 100}, {50, 500, 848},
    {50, 500, 72}, {50, 500, 61}};
inline constexpr TPositionRange kFinalPositions{40, 666, 315};     // final ratio × 100
inline constexpr TPositionRange kTirePositions{240, 290, 249};     // diameter × 10
inline constexpr TPositionRange kShiftPositions{3000, 8500, 6500}; // rpm
inline constexpr TPositionRange kSpeedRPMPositions{10, 200, 55};   // rpm div 100
inline constexpr TPositionRange kMaxRPMPositions{20, 200, 76};     // rpm div 100

// The keys, in the order the table lists them.
enum class TSettingKey {
  Active, NGears, ShiftPoint, Gear1, Gear2, Gear3, Gear4, Gear5, Gear6, Gear7, Gear8, Final, TireDiam, Color1, Color2,
  Weight, Cd, Area, RollRes, DriveLoss, ShiftTime, LaunchRPM, Drive, DrivenShare, Grip, Inertia, ShiftMode,
  CgRatio, Boost, Trans, StallRPM, KFactor, Lockup, BrakeStall, Matched, Engine,
  Rollout, Altitude, AirTemp, Baro, Humidity, SpeedRPM, MaxGraphRPM, GraphMode, Units,
};

// How the reader takes a key's text, and so how the writer writes it.
enum class TSettingKind {
  Flag,       // a whole number, 0 for off
  Whole,      // a whole number within Lowest..Highest
  Speed,      // whole rpm whose up-down position (Step rpm each) fits 16 bits
  Scaled,     // a ratio or length whose up-down position (1/Step per unit) fits 16 bits
  Colour,     // $BBGGRR as a whole number
  Car,        // a vehicle value: a number within the bounds, or one of its words
  Number,     // a number within the bounds
  Condition,  // a number within the bounds, or "" for none
  Date,       // a calendar date as yyyy-mm-dd, or "" for none
  UnitsWord,  // imperial or metric
  Text,       // kept as it is
};

// What a value the reader cannot use becomes.
enum class TSettingFallback { Default, Unset, Imperial, NoEngine, NotMatched };

struct TSettingDecl {
  TSettingKey Key;
  const char* Name;  // a configuration's key is "c1" or "c2" and this
  bool PerConfiguration;
  TSettingKind Kind;
  const char* Meaning;
  const char* Unit;  // as the file holds it, whatever the window shows
  // What the reader takes, as its message says it; for Speed and Scaled the thing only, since
  // the bounds give the range.
  const char* Rule;
  // The numeric bounds of Whole, Scaled, Car, Number and Condition; a Speed's Lowest, when not 0,
  // below which the runs mean nothing.
  double Lowest, Highest;
  bool AboveLowest;        // Lowest itself is refused
  double Step;             // the up-down's step in the file's unit; 0 without an up-down
  const TPositionRange* Positions;  // the up-down, where start-up moves one
  TSettingFallback Fallback;
};

// The table, in the keys' order: a key indexes it.
inline constexpr auto kSettingDeclTable = [] {
  using enum TSettingKey;
  using enum TSettingKind;
  using enum TSettingFallback;
  constexpr bool PerConfig = true, Window = false;
  constexpr bool Above = true, From = false;  // whether Lowest itself is refused
  // Beyond a million every car value is a typo, and keeping below it keeps the arithmetic finite.
  constexpr double Largest = 1e6;

  // clang-format off
  return std::array{
      TSettingDecl{Active, "active", PerConfig, Flag, "whether the configuration is drawn", "", "a whole number: 0 for off, any other for on", 0, 0, From, 0, nullptr, Default},
      TSettingDecl{NGears, "ngears", PerConfig, Whole, "forward gears", "", "4 to 8", 4, 8, From, 0, nullptr, Default},
      TSettingDecl{ShiftPoint, "shiftpt", PerConfig, Speed, "engine speed of the upshifts", "rpm", "a whole number of rpm", 1000, 0, From, 1, &kShiftPositions, Default},
      TSettingDecl{Gear1, "gear1", PerConfig, Scaled, "ratio of 1st gear", "", "a ratio", 0.01, 327.67, From, 0.01, &kGearPositions[1], Default},
      TSettingDecl{Gear2, "gear2", PerConfig, Scaled, "ratio of 2nd gear", "", "a ratio", 0.01, 327.67, From, 0.01, &kGearPositions[2], Default},
      TSettingDecl{Gear3, "gear3", PerConfig, Scaled, "ratio of 3rd gear", "", "a ratio", 0.01, 327.67, From, 0.01, &kGearPositions[3], Default},
      TSettingDecl{Gear4, "gear4", PerConfig, Scaled, "ratio of 4th gear", "", "a ratio", 0.01, 327.67, From, 0.01, &kGearPositions[4], Default},
      TSettingDecl{Gear5, "gear5", PerConfig, Scaled, "ratio of 5th gear", "", "a ratio", 0.01, 327.67, From, 0.01, &kGearPositions[5], Default},
      TSettingDecl{Gear6, "gear6", PerConfig, Scaled, "ratio of 6th gear", "", "a ratio", 0.01, 327.67, From, 0.01, &kGearPositions[6], Default},
      TSettingDecl{Gear7, "gear7", PerConfig, Scaled, "ratio of 7th gear", "", "a ratio", 0.01, 327.67, From, 0.01, &kGearPositions[7], Default},
      TSettingDecl{Gear8, "gear8", PerConfig, Scaled, "ratio of 8th gear", "", "a ratio", 0.01, 327.67, From, 0.01, &kGearPositions[8], Default},
      TSettingDecl{Final, "final", PerConfig, Scaled, "final drive ratio", "", "a ratio", 0.01, 327.67, From, 0.01, &kFinalPositions, Default},
      TSettingDecl{TireDiam, "tirediam", PerConfig, Scaled, "tire diameter", "in", "a diameter in inches", 0.1, 1000, From, 0.1, &kTirePositions, Default},
      TSettingDecl{Color1, "color1", PerConfig, Colour, "colour of the primary traces", "$BBGGRR", "a colour as a whole number ($BBGGRR)", 0, 0, From, 0, nullptr, Default},
      TSettingDecl{Color2, "color2", PerConfig, Colour, "colour of the secondary traces", "$BBGGRR", "a colour as a whole number ($BBGGRR)", 0, 0, From, 0, nullptr, Default},
      TSettingDecl{Weight, "weight", PerConfig, Car, "weight with the driver", "lb", "a weight above 0 lb", 0, Largest, Above, 0, nullptr, Default},
      TSettingDecl{Cd, "cd", PerConfig, Car, "drag coefficient", "", "a drag coefficient of 0 or more", 0, Largest, From, 0, nullptr, Default},
      TSettingDecl{Area, "area", PerConfig, Car, "frontal area", "sq ft", "a frontal area of 0 sq ft or more", 0, Largest, From, 0, nullptr, Default},
      TSettingDecl{RollRes, "rollres", PerConfig, Car, "rolling-resistance coefficient", "", "a rolling resistance of 0 or more", 0, Largest, From, 0, nullptr, Default},
      TSettingDecl{DriveLoss, "driveloss", PerConfig, Car, "share of the curve's torque lost before the wheels", "%", "a drive loss of 0 to 100 %", 0, 100, From, 0, nullptr, Default},
      TSettingDecl{ShiftTime, "shifttime", PerConfig, Car, "time without drive per upshift", "s", "a shift time of 0 s or more", 0, Largest, From, 0, nullptr, Default},
      TSettingDecl{LaunchRPM, "launchrpm", PerConfig, Car, "engine speed at which the clutch is let in; 0: the peak-torque speed, at least 3000", "rpm", "a launch speed of 0 rpm or more", 0, Largest, From, 0, nullptr, Default},
      TSettingDecl{Drive, "drive", PerConfig, Car, "driven wheels", "", "rear, front or all", 0, 0, From, 0, nullptr, Default},
      TSettingDecl{DrivenShare, "drivenshare", PerConfig, Car, "share of the weight on the driven axle at rest", "%", "a driven-axle share of 0 to 100 %", 0, 100, From, 0, nullptr, Default},
      TSettingDecl{Grip, "grip", PerConfig, Car, "tire-road friction coefficient", "", "a grip above 0", 0, Largest, Above, 0, nullptr, Default},
      TSettingDecl{Inertia, "inertia", PerConfig, Car, "inertia of engine, flywheel and clutch", "lb ft\xC2\xB2", "an inertia of 0 lb ft\xC2\xB2 or more", 0, Largest, From, 0, nullptr, Default},
      TSettingDecl{ShiftMode, "shiftmode", PerConfig, Car, "when to upshift", "", "0 (at the shift point) or 1 (best shift points)", 0, 0, From, 0, nullptr, Default},
      TSettingDecl{CgRatio, "cgratio", PerConfig, Car, "centre-of-gravity height over the wheelbase", "", "a centre-of-gravity height of 0 to 1 wheelbase", 0, 1, From, 0, nullptr, Default},
      TSettingDecl{Boost, "boost", PerConfig, Car, "whether the engine is turbo or supercharged", "", "0 (breathes the air) or 1 (turbo or supercharged)", 0, 0, From, 0, nullptr, Default},
      TSettingDecl{Trans, "trans", PerConfig, Car, "transmission: manual, automatic with a torque converter, or dual-clutch", "", "manual, auto or dct", 0, 0, From, 0, nullptr, Default},
      TSettingDecl{StallRPM, "stall", PerConfig, Car, "automatic: the converter's foot-brake stall speed with this engine", "rpm", "a stall speed from 500 to 20000 rpm", 500, 20000, From, 0, nullptr, Default},
      TSettingDecl{KFactor, "kfactor", PerConfig, Car, "automatic: the converter's K-factor, which wins over the stall speed; 0: from the stall speed", "rpm/\xE2\x88\x9A(ft-lb)", "0, or a K-factor from 20 to 1000", 20, 1000, From, 0, nullptr, Default},
      TSettingDecl{Lockup, "lockup", PerConfig, Car, "automatic: the lowest gear in which the converter locks; 9: never", "", "a gear from 1 to 9", 1, 9, From, 0, nullptr, Default},
      TSettingDecl{BrakeStall, "brakestall", PerConfig, Car, "automatic: how it launches", "", "1 (from a foot-brake stall) or 0 (from idle)", 0, 0, From, 0, nullptr, Default},
      TSettingDecl{Matched, "matched", PerConfig, Date, "the date of the owner's run the driveline loss and grip were matched to; empty: not matched", "yyyy-mm-dd", "a date as yyyy-mm-dd, or empty", 0, 0, From, 0, nullptr, NotMatched},
      TSettingDecl{Engine, "engine", PerConfig, Text, "reference engine: a library item or the path of a dyno file", "", "an engine of the library or a dyno file", 0, 0, From, 0, nullptr, NoEngine},
      TSettingDecl{TSettingKey::Rollout, "rollout", Window, Number, "distance the car moves before the acceleration clock starts", "ft", "a rollout of 0 ft or more", 0, Largest, From, 0, nullptr, Default},
      TSettingDecl{Altitude, "altitude", Window, Condition, "altitude of the track", "ft", "an altitude from -2000 to 20000 ft", -2000, 20000, From, 0, nullptr, Unset},
      TSettingDecl{AirTemp, "airtemp", Window, Condition, "air temperature", "\xC2\xB0" "F", "a temperature from -60 to 140 \xC2\xB0" "F", -60, 140, From, 0, nullptr, Unset},
      TSettingDecl{Baro, "baro", Window, Condition, "air pressure as measured at the track", "inHg", "a pressure from 15 to 35 inHg", 15, 35, From, 0, nullptr, Unset},
      TSettingDecl{Humidity, "humidity", Window, Condition, "relative humidity", "%", "a humidity from 0 to 100 %", 0, 100, From, 0, nullptr, Unset},
      TSettingDecl{SpeedRPM, "speedrpm", Window, Speed, "engine speed of the speed read-out", "rpm", "a whole number of rpm", 0, 0, From, 100, &kSpeedRPMPositions, Default},
      TSettingDecl{MaxGraphRPM, "maxgraphrpm", Window, Speed, "upper engine speed of the graphs", "rpm", "a whole number of rpm", 0, 0, From, 100, &kMaxRPMPositions, Default},
      TSettingDecl{GraphMode, "graphmode", Window, Whole, "graph shown: 1 speed, 2 torque multiplication, 3 wheel torque, 4 acceleration, 5 time gap", "", "a graph mode from 1 to 5", 1, 5, From, 0, nullptr, Default},
      TSettingDecl{TSettingKey::Units, "units", Window, UnitsWord, "units the values are shown in", "", "imperial or metric", 0, 0, From, 0, nullptr, Imperial},
  };
  // clang-format on
}();

constexpr const TSettingDecl& Decl(TSettingKey xxKey) { return kSettingDeclTable[size_t(xxKey)]; }
constexpr bool InKeyOrder() {
  for (size_t i = 0; i < kSettingDeclTable.size(); ++i)
    if (size_t(kSettingDeclTable[i].Key) != i) return false;
  return true;
}
static_assert(InKeyOrder(), "the table lists the keys in their enum's order");

// Every key, in the table's order.
std::span<const TSettingDecl> SettingDecls();
// The key of gear 1..8.
TSettingKey GearSetting(int xxGear);
// The file's key: a configuration's with its prefix, "c1" for configuration 1 and "c2" for any
// other number; xxN is not used for the window's keys.
std::string SettingName(TSettingKey xxKey, int xxN = 1);
// What the reader takes, for a message and the documentation: "a ratio from 0.01 to 327.67".
// Its numbers are written with a point, as the settings file holds them.
std::string SettingRule(TSettingKey xxKey);
// The range of a Speed key's values, in the file's unit: what its up-down's 16-bit position holds,
// from the key's Lowest where it has one.
struct TValueRange {
  long long Lowest, Highest;
};
TValueRange SpeedRange(TSettingKey xxKey);
int PositionsPerUnit(TSettingKey xxKey);  // of a Scaled key: 100 for a ratio, 10 for the diameter

// The text the reader reads back as the value, one for each kind of value a key holds.
std::string SettingText(TSettingKey xxKey, long double xxValue);         // Scaled
std::string SettingText(TSettingKey xxKey, int xxValue);                 // Whole, Speed, Colour
std::string SettingText(TSettingKey xxKey, bool xxValue);                // Flag
std::string SettingText(TSettingKey xxKey, const std::string& xxValue);  // Car, Number, Condition, Date, UnitsWord, Text
// A literal would be taken as a flag.
std::string SettingText(TSettingKey xxKey, const char* xxValue) = delete;
