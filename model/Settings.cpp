#include "model/Settings.h"

#include <algorithm>
#include <climits>

#include "model/Numbers.h"
#include "model/Quote.h"
#include "model/TypedValues.h"

namespace {

using enum TSettingKey;

// Whether start-up moves an up-down from its design position to xxPosition.
bool Moves(long long xxPosition, const TPositionRange& xxUD) {
  return xxPosition != std::clamp(xxUD.Design, xxUD.Min, xxUD.Max);
}

// Every lookup passes through here, so that a value the file holds but the program cannot use
// is listed with what was used instead. An empty value is no value, as an absent key.
struct TReader {
  const TSettingsLookup& Lookup;
  std::vector<TSettingsFallback>& Fallbacks;

  // The texts of a fallback are made only for a value that is there: most keys are absent, and
  // the reader runs for every settings file the program or a fuzzer reads.
  void Refused(TSettingKey xxKey, int xxN, const std::string& xxText) const {
    std::string value = Trim(xxText);
    if (!value.empty())
      Fallbacks.push_back({SettingName(xxKey, xxN), std::move(value), SettingFallbackText(xxKey, xxN), SettingRule(xxKey)});
  }

  int Integer(TSettingKey xxKey, int xxN, int xxDefault, long long xxMin = INT_MIN, long long xxMax = INT_MAX) const {
    const std::string text = Lookup(SettingName(xxKey, xxN));
    int v;
    if (TryStrToInt(text, v) && v >= xxMin && v <= xxMax) return v;
    Refused(xxKey, xxN, text);
    return xxDefault;
  }
  bool Bool(TSettingKey xxKey, int xxN, bool xxDefault) const { return Integer(xxKey, xxN, xxDefault ? 1 : 0) != 0; }
  // The graphs index by the gear count and the graph mode.
  int Whole(TSettingKey xxKey, int xxN, int xxDefault) const {
    return Integer(xxKey, xxN, xxDefault, (long long)Decl(xxKey).Lowest, (long long)Decl(xxKey).Highest);
  }
  // A ratio or diameter within the table's bounds, kept to the decimals a typed value keeps.
  long double Scaled(TSettingKey xxKey, int xxN, long double xxDefault) const {
    const TSettingDecl& d = Decl(xxKey);
    const std::string text = Lookup(SettingName(xxKey, xxN));
    double v;
    if (TryStrToFloat(text, v)) {
      const long double kept = KeepDecimals(v, kMostDecimals);
      if (kept >= KeepDecimals(d.Lowest, kMostDecimals) && kept <= KeepDecimals(d.Highest, kMostDecimals)) return kept;
    }
    Refused(xxKey, xxN, text);
    return xxDefault;
  }
  // An engine speed whose up-down position fits 16 bits.
  int Speed(TSettingKey xxKey, int xxN, int xxDefault) const {
    const TValueRange r = SpeedRange(xxKey);
    return Integer(xxKey, xxN, xxDefault, std::max<long long>(r.Lowest, INT_MIN), std::min<long long>(r.Highest, INT_MAX));
  }
  TRGB Color(TSettingKey xxKey, int xxN, TRGB xxDefault) const { return TRGB(Integer(xxKey, xxN, int(xxDefault))); }

  void Configuration(int xxN, ::Configuration& c) const {
    c.Active = Bool(Active, xxN, c.Active);
    c.nGears = Whole(NGears, xxN, c.nGears);
    c.ShiftPoint = Speed(ShiftPoint, xxN, c.ShiftPoint);
    for (int k = 1; k <= kMaxGears; ++k) c.Ratios[k] = Scaled(GearSetting(k), xxN, c.Ratios[k]);
    c.FinalRatio = Scaled(Final, xxN, c.FinalRatio);
    c.TireDiam = Scaled(TireDiam, xxN, c.TireDiam);
    c.Color1 = Color(Color1, xxN, c.Color1);
    c.Color2 = Color(Color2, xxN, c.Color2);
  }

  // Each value on its own: a refused one leaves its default and no other.
  void Car(int xxN, Vehicle& xxV) const {
    for (const TSettingDecl& d : SettingDecls()) {
      if (d.Kind != TSettingKind::Car && d.Kind != TSettingKind::Date) continue;
      const std::string text = Lookup(SettingName(d.Key, xxN));
      if (!SetVehicleValue(xxV, d.Name, text)) Refused(d.Key, xxN, text);
    }
  }

  void Rollout(double& xxFeet) const {
    const std::string text = Lookup(SettingName(TSettingKey::Rollout));
    if (!SetRollout(xxFeet, text)) Refused(TSettingKey::Rollout, 1, text);
  }

  // Each on its own; one that cannot be used stays unset.
  void Air(TConditions& xxC) const {
    for (const TSettingDecl& d : SettingDecls()) {
      if (d.Kind != TSettingKind::Condition) continue;
      const std::string text = Lookup(SettingName(d.Key));
      if (!SetCondition(xxC, d.Name, text)) Refused(d.Key, 1, text);
    }
  }

  TUnits Units() const {
    const std::string text = Lookup(SettingName(TSettingKey::Units)), word = UpperCase(Trim(text));
    if (word != "METRIC" && word != "IMPERIAL") Refused(TSettingKey::Units, 1, text);
    return ReadUnits(text);
  }
};

}  // namespace

std::string SettingValueText(const Settings& xxS, TSettingKey xxKey, int xxN) {
  const Configuration& c = xxS.Config(xxN);
  const char* name = Decl(xxKey).Name;
  switch (xxKey) {
    case Active: return SettingText(xxKey, c.Active);
    case NGears: return SettingText(xxKey, c.nGears);
    case ShiftPoint: return SettingText(xxKey, c.ShiftPoint);
    case Gear1: case Gear2: case Gear3: case Gear4: case Gear5: case Gear6: case Gear7: case Gear8:
      return SettingText(xxKey, c.Ratios[size_t(xxKey) - size_t(Gear1) + 1]);
    case Final: return SettingText(xxKey, c.FinalRatio);
    case TireDiam: return SettingText(xxKey, c.TireDiam);
    case Color1: return SettingText(xxKey, int(c.Color1));
    case Color2: return SettingText(xxKey, int(c.Color2));
    case Engine: return SettingText(xxKey, xxS.EngineOf(xxN));
    case TSettingKey::Rollout: return SettingText(xxKey, RolloutText(xxS.Rollout));
    case SpeedRPM: return SettingText(xxKey, xxS.SpeedRPM);
    case MaxGraphRPM: return SettingText(xxKey, xxS.MaxGraphRPM);
    case GraphMode: return SettingText(xxKey, xxS.GraphMode);
    case TSettingKey::Units: return SettingText(xxKey, UnitsText(xxS.Units));
    default: break;
  }
  if (Decl(xxKey).Kind == TSettingKind::Condition) return SettingText(xxKey, ConditionText(xxS.Conditions, name));
  return SettingText(xxKey, VehicleValueText(xxS.VehicleOf(xxN), name));
}

std::string SettingFallbackText(TSettingKey xxKey, int xxN) {
  switch (Decl(xxKey).Fallback) {
    case TSettingFallback::Unset: return "none";
    case TSettingFallback::Imperial: return UnitsText(TUnits::Imperial);
    case TSettingFallback::NoEngine: return "no engine";
    case TSettingFallback::NotMatched: return "none (not matched)";
    case TSettingFallback::Default: break;
  }
  return SettingValueText(Settings{}, xxKey, xxN);
}

TSettingsReading ReadSettingsChecked(const TSettingsLookup& xxLookup) {
  TSettingsReading wrk;
  const TReader r{xxLookup, wrk.Fallbacks};
  Settings& s = wrk.Values;
  r.Configuration(1, s.C1);
  r.Configuration(2, s.C2);
  r.Car(1, s.Vehicle1);
  r.Car(2, s.Vehicle2);
  r.Rollout(s.Rollout);
  r.Air(s.Conditions);
  // Moved, the read-out's up-down takes whole hundreds within its range and refuses the rest.
  s.SpeedRPM = r.Speed(SpeedRPM, 1, s.SpeedRPM);
  const int speedPosition = s.SpeedRPM / 100;
  if (Moves(speedPosition, kSpeedRPMPositions) && speedPosition >= kSpeedRPMPositions.Min &&
      speedPosition <= kSpeedRPMPositions.Max)
    s.SpeedRPM = speedPosition * 100;
  // Moved, the graph's up-down takes any value in whole hundreds.
  s.MaxGraphRPM = r.Speed(MaxGraphRPM, 1, s.MaxGraphRPM);
  if (Moves(s.MaxGraphRPM / 100, kMaxRPMPositions)) s.MaxGraphRPM = s.MaxGraphRPM / 100 * 100;
  s.GraphMode = r.Whole(GraphMode, 1, s.GraphMode);
  s.Units = r.Units();
  s.Engine1 = xxLookup(SettingName(Engine, 1));
  s.Engine2 = xxLookup(SettingName(Engine, 2));
  return wrk;
}

Settings ReadSettings(const TSettingsLookup& xxLookup) { return ReadSettingsChecked(xxLookup).Values; }

Settings MergeSettings(const Settings& xxMine, const TSettingsLookup& xxBefore, const TSettingsLookup& xxNow) {
  return ReadSettings([&](const std::string& xxName) {
    const std::string now = xxNow(xxName);
    if (now != xxBefore(xxName)) return now;
    for (const TSettingDecl& d : SettingDecls())
      for (int n = 1; n <= (d.PerConfiguration ? 2 : 1); ++n)
        if (SettingName(d.Key, n) == xxName) return SettingValueText(xxMine, d.Key, n);
    return now;
  });
}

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
