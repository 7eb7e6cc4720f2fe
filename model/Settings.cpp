#include "model/Settings.h"

#include <algorithm>

#include "model/Numbers.h"

namespace {

constexpr int kMaxPosition = 32767;

bool Fits(long long xxPosition, long long xxMin) { return xxPosition >= xxMin && xxPosition <= kMaxPosition; }

// Whether start-up moves an up-down from its design position to xxPosition.
bool Moves(long long xxPosition, const TPositionRange& xxUD) {
  return xxPosition != std::clamp(xxUD.Design, xxUD.Min, xxUD.Max);
}

struct TReader {
  const TSettingsLookup& Lookup;

  int Integer(const std::string& xxKey, int xxDefault) const {
    int v;
    return TryStrToInt(Lookup(xxKey), v) ? v : xxDefault;
  }
  bool Bool(const std::string& xxKey, bool xxDefault) const { return Integer(xxKey, xxDefault ? 1 : 0) != 0; }
  // The graphs index by the gear count.
  int Count(const std::string& xxKey, int xxDefault) const {
    int v = Integer(xxKey, xxDefault);
    return v >= 4 && v <= 6 ? v : xxDefault;
  }
  // A ratio or diameter (xxScale positions per unit) that its up-down can hold. A value that
  // does not parse gives the default through the file's double precision.
  long double Scaled(const std::string& xxKey, long double xxDefault, int xxScale,
                     const TPositionRange& xxUD) const {
    double v;
    long double value = xxDefault;
    if (!TryStrToFloat(Lookup(xxKey), v)) value = double(xxDefault);
    else if (v > 0 && Fits(Round((long double)v * xxScale), 1)) value = v;
    const long long position = Round(value * xxScale);
    return Moves(position, xxUD) ? (long double)position / xxScale : value;
  }
  // An engine speed whose up-down position (xxPerPosition rpm each) fits 16 bits.
  int Speed(const std::string& xxKey, int xxDefault, int xxPerPosition) const {
    const int v = Integer(xxKey, xxDefault);
    return Fits(v / xxPerPosition, -kMaxPosition - 1) ? v : xxDefault;
  }
  TRGB Color(const std::string& xxKey, TRGB xxDefault) const { return TRGB(Integer(xxKey, int(xxDefault))); }

  void Configuration(int xxN, ::Configuration& c) const {
    auto key = [xxN](const std::string& xxName) { return ConfigKey(xxN, xxName); };
    c.Active = Bool(key("active"), c.Active);
    c.nGears = Count(key("ngears"), c.nGears);
    c.ShiftPoint = Speed(key("shiftpt"), c.ShiftPoint, 1);
    for (int k = 1; k <= 6; ++k) c.Ratios[k] = Scaled(GearKey(xxN, k), c.Ratios[k], 100, kGearPositions[k]);
    c.FinalRatio = Scaled(key("final"), c.FinalRatio, 100, kFinalPositions);
    c.TireDiam = Scaled(key("tirediam"), c.TireDiam, 10, kTirePositions);
    c.Color1 = Color(key("color1"), c.Color1);
    c.Color2 = Color(key("color2"), c.Color2);
  }

  // Each value on its own: a refused one leaves its default and no other.
  void Car(int xxN, Vehicle& xxV) const {
    for (const char* suffix : VehicleKeySuffixes()) SetVehicleValue(xxV, suffix, Lookup(ConfigKey(xxN, suffix)));
  }
};

}  // namespace

std::string ConfigKey(int xxN, const std::string& xxName) { return (xxN == 1 ? "c1" : "c2") + xxName; }

std::string GearKey(int xxN, int xxGear) { return ConfigKey(xxN, "gear" + std::to_string(xxGear)); }

Settings ReadSettings(const TSettingsLookup& xxLookup) {
  const TReader r{xxLookup};
  Settings s;
  r.Configuration(1, s.C1);
  r.Configuration(2, s.C2);
  r.Car(1, s.Vehicle1);
  r.Car(2, s.Vehicle2);
  SetRollout(s.Rollout, xxLookup("rollout"));
  for (const char* key : ConditionKeys()) SetCondition(s.Conditions, key, xxLookup(key));
  // Moved, the read-out's up-down takes whole hundreds within its range and refuses the rest.
  s.SpeedRPM = r.Speed("speedrpm", s.SpeedRPM, 100);
  const int speedPosition = s.SpeedRPM / 100;
  if (Moves(speedPosition, kSpeedRPMPositions) && speedPosition >= kSpeedRPMPositions.Min &&
      speedPosition <= kSpeedRPMPositions.Max)
    s.SpeedRPM = speedPosition * 100;
  // Moved, the graph's up-down takes any value in whole hundreds.
  s.MaxGraphRPM = r.Speed("maxgraphrpm", s.MaxGraphRPM, 100);
  if (Moves(s.MaxGraphRPM / 100, kMaxRPMPositions)) s.MaxGraphRPM = s.MaxGraphRPM / 100 * 100;
  const int mode = r.Integer("graphmode", s.GraphMode);
  if (mode >= GraphModeSpeedRPMgears && mode <= GraphModeTimeGap) s.GraphMode = mode;
  s.Units = ReadUnits(xxLookup(kUnitsKey));
  s.Engine1 = xxLookup(ConfigKey(1, "engine"));
  s.Engine2 = xxLookup(ConfigKey(2, "engine"));
  return s;
}

int ShownMaxGraphRPM(int xxMaxGraphRPM) {
  return std::clamp(xxMaxGraphRPM / 100, kMaxRPMPositions.Min, kMaxRPMPositions.Max) * 100;
}

int ShownShiftPoint(int xxShiftPoint) {
  return std::clamp(xxShiftPoint, kShiftPositions.Min, kShiftPositions.Max);
}
