#include "model/SettingKeys.h"

#include <stdexcept>

#include "model/Numbers.h"

namespace {

using enum TSettingKey;
using enum TSettingKind;

// A write of a value the key does not hold is a fault of the program, not of the file.
void Expect(TSettingKey xxKey, std::initializer_list<TSettingKind> xxKinds) {
  for (TSettingKind k : xxKinds)
    if (Decl(xxKey).Kind == k) return;
  throw std::logic_error(std::string("the setting ") + Decl(xxKey).Name + " holds another kind of value");
}

}  // namespace

std::span<const TSettingDecl> SettingDecls() { return kSettingDeclTable; }

TSettingKey GearSetting(int xxGear) { return TSettingKey(int(Gear1) + xxGear - 1); }

std::string SettingName(TSettingKey xxKey, int xxN) {
  const TSettingDecl& d = Decl(xxKey);
  return d.PerConfiguration ? (xxN == 1 ? "c1" : "c2") + std::string(d.Name) : d.Name;
}

int PositionsPerUnit(TSettingKey xxKey) { return int(Round(1 / Decl(xxKey).Step)); }

// The engine speeds whose up-down position, Step rpm each and cut toward zero, fits 16 bits.
TValueRange SpeedRange(TSettingKey xxKey) {
  const TSettingDecl& d = Decl(xxKey);
  const long long per = (long long)d.Step;
  return {d.Lowest > 0 ? (long long)d.Lowest : -(kMaxPosition + 1LL) * per - (per - 1), (kMaxPosition + 1LL) * per - 1};
}

std::string SettingRule(TSettingKey xxKey) {
  const TSettingDecl& d = Decl(xxKey);
  if (d.Kind == Speed) {
    const TValueRange r = SpeedRange(xxKey);
    return d.Rule + (" from " + IntToStr(r.Lowest)) + " to " + IntToStr(r.Highest);
  }
  if (d.Kind == Scaled) return d.Rule + (" from " + FloatToStr(d.Lowest, '.')) + " to " + FloatToStr(d.Highest, '.');
  return d.Rule;
}

// A float as the settings file has always held it: fifteen significant digits.
std::string SettingText(TSettingKey xxKey, long double xxValue) {
  Expect(xxKey, {Scaled});
  return FloatToStr(double(xxValue), '.');
}

std::string SettingText(TSettingKey xxKey, int xxValue) {
  Expect(xxKey, {Whole, Speed, Colour});
  return IntToStr(xxValue);
}

std::string SettingText(TSettingKey xxKey, bool xxValue) {
  Expect(xxKey, {Flag});
  return xxValue ? "1" : "0";
}

// These keys' values have their own texts (VehicleValueText, RolloutText, ConditionText,
// UnitsText, an engine's name, a date), made by the model that reads them back.
std::string SettingText(TSettingKey xxKey, const std::string& xxValue) {
  Expect(xxKey, {Car, Number, Condition, Date, UnitsWord, Text});
  return xxValue;
}
