#include "model/Settings.h"

#include <algorithm>
#include <climits>

#include "model/Numbers.h"
#include "model/Quote.h"
#include "model/TypedValues.h"

namespace {

constexpr int kMaxPosition = 32767;

bool Fits(long long xxPosition, long long xxMin) { return xxPosition >= xxMin && xxPosition <= kMaxPosition; }

// Whether start-up moves an up-down from its design position to xxPosition.
bool Moves(long long xxPosition, const TPositionRange& xxUD) {
  return xxPosition != std::clamp(xxUD.Design, xxUD.Min, xxUD.Max);
}

// The engine speeds whose up-down position, xxPerPosition rpm each and cut toward zero, fits
// 16 bits.
struct TSpeedRange {
  long long Min, Max;
};
TSpeedRange SpeedRange(int xxPerPosition) {
  return {-(kMaxPosition + 1LL) * xxPerPosition - (xxPerPosition - 1), (kMaxPosition + 1LL) * xxPerPosition - 1};
}

// Every lookup passes through here, so that a value the file holds but the program cannot use
// is listed with what was used instead. An empty value is no value, as an absent key.
struct TReader {
  const TSettingsLookup& Lookup;
  std::vector<TSettingsFallback>& Fallbacks;

  void Refused(const std::string& xxKey, const std::string& xxText, const std::string& xxDefault,
               const std::string& xxWanted) const {
    if (!Trim(xxText).empty()) Fallbacks.push_back({xxKey, Trim(xxText), xxDefault, xxWanted});
  }

  int Integer(const std::string& xxKey, int xxDefault, const std::string& xxWanted, int xxMin, int xxMax) const {
    const std::string text = Lookup(xxKey);
    int v;
    if (TryStrToInt(text, v) && v >= xxMin && v <= xxMax) return v;
    Refused(xxKey, text, IntToStr(xxDefault), xxWanted);
    return xxDefault;
  }
  int Integer(const std::string& xxKey, int xxDefault, const std::string& xxWanted) const {
    return Integer(xxKey, xxDefault, xxWanted, INT_MIN, INT_MAX);
  }
  bool Bool(const std::string& xxKey, bool xxDefault) const {
    return Integer(xxKey, xxDefault ? 1 : 0, "a whole number: 0 for off, any other for on") != 0;
  }
  // The graphs index by the gear count.
  int Count(const std::string& xxKey, int xxDefault) const { return Integer(xxKey, xxDefault, "4, 5 or 6", 4, 6); }
  // A ratio or diameter (xxScale positions per unit) that its up-down can hold. A value that
  // does not parse gives the default through the file's double precision.
  long double Scaled(const std::string& xxKey, long double xxDefault, int xxScale, const TPositionRange& xxUD,
                     const std::string& xxWhat) const {
    const std::string text = Lookup(xxKey);
    double v;
    const bool parsed = TryStrToFloat(text, v);
    const bool taken = parsed && v > 0 && Fits(Round((long double)v * xxScale), 1);
    const long double value = taken ? (long double)v : parsed ? xxDefault : (long double)double(xxDefault);
    if (!taken)
      Refused(xxKey, text, FloatToStr(double(xxDefault)),
              xxWhat + " from " + FloatToStr(1.0 / xxScale) + " to " + FloatToStr(double(kMaxPosition) / xxScale));
    // A value finer than the up-down's step was typed so: it keeps its decimals.
    const long double kept = KeepDecimals(value, kMostDecimals);
    if (taken && kept != KeepDecimals(value, xxScale == 10 ? 1 : 2)) return kept;
    return Moved(value, xxScale, xxUD);
  }
  // The value as its up-down's handler leaves it when start-up moves the up-down.
  static long double Moved(long double xxValue, int xxScale, const TPositionRange& xxUD) {
    const long long position = Round(xxValue * xxScale);
    return Moves(position, xxUD) ? (long double)position / xxScale : xxValue;
  }
  // An engine speed whose up-down position (xxPerPosition rpm each) fits 16 bits.
  int Speed(const std::string& xxKey, int xxDefault, int xxPerPosition) const {
    const TSpeedRange r = SpeedRange(xxPerPosition);
    return Integer(xxKey, xxDefault, "a whole number of rpm from " + IntToStr(r.Min) + " to " + IntToStr(r.Max),
                   int(std::max<long long>(r.Min, INT_MIN)), int(std::min<long long>(r.Max, INT_MAX)));
  }
  TRGB Color(const std::string& xxKey, TRGB xxDefault) const {
    return TRGB(Integer(xxKey, int(xxDefault), "a colour as a whole number ($BBGGRR)"));
  }

  void Configuration(int xxN, ::Configuration& c) const {
    auto key = [xxN](const std::string& xxName) { return ConfigKey(xxN, xxName); };
    c.Active = Bool(key("active"), c.Active);
    c.nGears = Count(key("ngears"), c.nGears);
    c.ShiftPoint = Speed(key("shiftpt"), c.ShiftPoint, 1);
    for (int k = 1; k <= 6; ++k) c.Ratios[k] = Scaled(GearKey(xxN, k), c.Ratios[k], 100, kGearPositions[k], "a ratio");
    c.FinalRatio = Scaled(key("final"), c.FinalRatio, 100, kFinalPositions, "a ratio");
    c.TireDiam = Scaled(key("tirediam"), c.TireDiam, 10, kTirePositions, "a diameter in inches");
    c.Color1 = Color(key("color1"), c.Color1);
    c.Color2 = Color(key("color2"), c.Color2);
  }

  // Each value on its own: a refused one leaves its default and no other.
  void Car(int xxN, Vehicle& xxV) const {
    for (const char* suffix : VehicleKeySuffixes()) {
      const std::string key = ConfigKey(xxN, suffix), text = Lookup(key);
      if (!SetVehicleValue(xxV, suffix, text))
        Refused(key, text, VehicleValueText(xxV, suffix), VehicleValueRule(suffix));
    }
  }

  void Rollout(double& xxFeet) const {
    const std::string text = Lookup(kRolloutSuffix);
    if (!SetRollout(xxFeet, text)) Refused(kRolloutSuffix, text, RolloutText(xxFeet), "a rollout of 0 ft or more");
  }

  TUnits Units() const {
    const std::string text = Lookup(kUnitsKey), word = UpperCase(Trim(text));
    if (word != "METRIC" && word != "IMPERIAL") Refused(kUnitsKey, text, UnitsText(TUnits::Imperial), "imperial or metric");
    return ReadUnits(text);
  }
};

}  // namespace

std::string ConfigKey(int xxN, const std::string& xxName) { return (xxN == 1 ? "c1" : "c2") + xxName; }

std::string GearKey(int xxN, int xxGear) { return ConfigKey(xxN, "gear" + std::to_string(xxGear)); }

TSettingsReading ReadSettingsChecked(const TSettingsLookup& xxLookup) {
  TSettingsReading wrk;
  const TReader r{xxLookup, wrk.Fallbacks};
  Settings& s = wrk.Values;
  r.Configuration(1, s.C1);
  r.Configuration(2, s.C2);
  r.Car(1, s.Vehicle1);
  r.Car(2, s.Vehicle2);
  r.Rollout(s.Rollout);
  // Moved, the read-out's up-down takes whole hundreds within its range and refuses the rest.
  s.SpeedRPM = r.Speed("speedrpm", s.SpeedRPM, 100);
  const int speedPosition = s.SpeedRPM / 100;
  if (Moves(speedPosition, kSpeedRPMPositions) && speedPosition >= kSpeedRPMPositions.Min &&
      speedPosition <= kSpeedRPMPositions.Max)
    s.SpeedRPM = speedPosition * 100;
  // Moved, the graph's up-down takes any value in whole hundreds.
  s.MaxGraphRPM = r.Speed("maxgraphrpm", s.MaxGraphRPM, 100);
  if (Moves(s.MaxGraphRPM / 100, kMaxRPMPositions)) s.MaxGraphRPM = s.MaxGraphRPM / 100 * 100;
  s.GraphMode = r.Integer("graphmode", s.GraphMode, "a graph mode from 1 to 4", GraphModeSpeedRPMgears,
                          GraphModeAcceleration);
  s.Units = r.Units();
  s.Engine1 = xxLookup(ConfigKey(1, "engine"));
  s.Engine2 = xxLookup(ConfigKey(2, "engine"));
  return wrk;
}

Settings ReadSettings(const TSettingsLookup& xxLookup) { return ReadSettingsChecked(xxLookup).Values; }

std::string FallbackMessage(const TSettingsFallback& xxF) {
  // Long enough for a path, short enough that a pasted page does not flood a script's log.
  return xxF.Key + "=" + Shortened(xxF.Value, 255) + " is not usable (" + xxF.Wanted + "); using " + xxF.Default;
}

int ShownMaxGraphRPM(int xxMaxGraphRPM) {
  return std::clamp(xxMaxGraphRPM / 100, kMaxRPMPositions.Min, kMaxRPMPositions.Max) * 100;
}

int ShownShiftPoint(int xxShiftPoint) {
  return std::clamp(xxShiftPoint, kShiftPositions.Min, kShiftPositions.Max);
}
