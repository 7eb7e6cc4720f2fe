/*
 * Reads numbers typed into the ratio, tire diameter and engine speed fields into a TTypedValue: a
 * value, an integer up-down position, or a refusal saying what is wanted. ReadTypedNumber trims
 * the text and maps the locale's decimal separator to '.'. Ratios and diameters are then kept to
 * kMostDecimals and checked by Held against their setting table bounds, while engine speeds are
 * rounded to whole positions.
 */
#include "model/TypedValues.h"

#include <cmath>

#include "model/Numbers.h"
#include "model/SettingKeys.h"
#include "model/Units.h"

namespace {

long double Power10(int xxN) { return std::pow(10.0L, xxN); }

TTypedValue Refused(const std::string& xxWants) {
  TTypedValue wrk;
  wrk.Refusal = xxWants;
  return wrk;
}

// "3,91" where the locale writes 3.91 is a number in another locale's form: say what is needed.
std::string Wanted(const std::string& xxText, const std::string& xxWants) {
  // This hint is given only where the separator is '.'; elsewhere the comma is the separator and
  // has already been mapped.
  if (DecimalSeparator() == '.' && xxText.find(',') != std::string::npos)
    return xxWants + ", written with a decimal point";
  return xxWants;
}

// A value within the bounds of xxKey's table entry, held at xxScale positions per unit.
TTypedValue Held(long double xxValue, TSettingKey xxKey, int xxScale, const std::string& xxWants) {
  const TSettingDecl& d = Decl(xxKey);
  // The bounds are rounded like the value, so typing a bound exactly is accepted.
  if (!(xxValue >= KeepDecimals(d.Lowest, kMostDecimals) && xxValue <= KeepDecimals(d.Highest, kMostDecimals)))
    return Refused(xxWants);
  TTypedValue wrk;
  wrk.Value = xxValue;
  // A ratio of 3.73 held at 100 per unit gives position 373.
  wrk.Position = int(Round(xxValue * xxScale));
  return wrk;
}

}  // namespace

long double KeepDecimals(long double xxV, int xxDecimals) {
  const long double scale = Power10(xxDecimals);
  // With 3 decimals, 3.7349 × 1000 = 3734.9 rounds to 3735, giving 3.735.
  return (long double)Round(xxV * scale) / scale;
}

std::optional<long double> ReadTypedNumber(const std::string& xxText) {
  std::string wrk = Trim(xxText);
  // Each separator becomes '.', so where the separator is ',', "3,91" reads as 3.91.
  for (char& c : wrk)
    if (c == DecimalSeparator()) c = '.';
  long double v;
  if (!TryParseDecimal(wrk, v) || !std::isfinite(v)) return std::nullopt;
  return v;
}

TTypedValue TypedRatio(const std::string& xxText) {
  const std::string wants = SettingRule(TSettingKey::Final);
  const std::optional<long double> v = ReadTypedNumber(xxText);
  if (!v) return Refused(Wanted(xxText, wants));
  // Every ratio typed here is checked against Final's table bounds and rule.
  return Held(KeepDecimals(*v, kMostDecimals), TSettingKey::Final, 100, wants);
}

TTypedValue TypedTireDiam(const std::string& xxText, bool xxMillimetres) {
  const TSettingDecl& d = Decl(TSettingKey::TireDiam);
  const std::string wants = xxMillimetres ? "a diameter from " + IntToStr(Round(d.Lowest * kMmPerInch)) + " to " +
                                                IntToStr(Round(d.Highest * kMmPerInch)) + " mm"
                                          : SettingRule(TSettingKey::TireDiam);
  const std::optional<long double> v = ReadTypedNumber(xxText);
  if (!v) return Refused(Wanted(xxText, wants));
  // Millimetres are rounded to whole mm first: 635 mm / 25.4 gives 25 in, which is position 250.
  const long double inches = KeepDecimals(xxMillimetres ? Round(*v) / kMmPerInch : *v, kMostDecimals);
  return Held(inches, TSettingKey::TireDiam, 10, wants);
}

TTypedValue TypedEngineSpeed(const std::string& xxText, int xxPerPosition, int xxMin, int xxMax) {
  // The products are taken in long long, so the bounds in the text cannot overflow int.
  const std::string wants = "an engine speed from " + IntToStr((long long)xxMin * xxPerPosition) + " to " +
                            IntToStr((long long)xxMax * xxPerPosition) + " rpm";
  const std::optional<long double> v = ReadTypedNumber(xxText);
  if (!v) return Refused(Wanted(xxText, wants));
  // The value is rounded to the nearest position: at 100 per position, 5049 gives 50 and 5051
  // gives 51, which is stored as 5100.
  const long long position = Round(*v / xxPerPosition);
  if (position < xxMin || position > xxMax) return Refused(wants);
  TTypedValue wrk;
  wrk.Position = int(position);
  wrk.Value = xxPerPosition == 1 ? (long double)position : (long double)position * xxPerPosition;
  return wrk;
}
