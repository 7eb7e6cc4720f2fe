#include "model/TypedValues.h"

#include <cmath>

#include "model/Numbers.h"
#include "model/Units.h"

namespace {

long double Power10(int xxN) { return std::pow(10.0L, xxN); }

constexpr long long kMostPosition = 32767;

TTypedValue Refused(const std::string& xxWants) {
  TTypedValue wrk;
  wrk.Refusal = xxWants;
  return wrk;
}

// A value held at xxScale positions per unit, refused with xxWants when its up-down cannot
// hold it.
TTypedValue Held(long double xxValue, int xxScale, const std::string& xxWants) {
  const long long position = Round(xxValue * xxScale);
  if (!(xxValue > 0) || position < 1 || position > kMostPosition) return Refused(xxWants);
  TTypedValue wrk;
  wrk.Value = xxValue;
  wrk.Position = int(position);
  return wrk;
}

}  // namespace

long double KeepDecimals(long double xxV, int xxDecimals) {
  const long double scale = Power10(xxDecimals);
  return (long double)Round(xxV * scale) / scale;
}

int ShownDecimals(long double xxV, int xxDesign) {
  const long long most = Round(xxV * Power10(kMostDecimals));
  for (int d = xxDesign; d < kMostDecimals; ++d)
    if (Round(xxV * Power10(d)) * (long long)Power10(kMostDecimals - d) == most) return d;
  return std::max(xxDesign, kMostDecimals);
}

std::optional<long double> ReadTypedNumber(const std::string& xxText) {
  std::string wrk = Trim(xxText);
  for (char& c : wrk)
    if (c == DecimalSeparator()) c = '.';
  long double v;
  if (!TryParseDecimal(wrk, v) || !std::isfinite(v)) return std::nullopt;
  return v;
}

TTypedValue TypedRatio(const std::string& xxText) {
  const char* wants = "a ratio above 0, up to 327.67";
  const std::optional<long double> v = ReadTypedNumber(xxText);
  if (!v) return Refused(wants);
  return Held(KeepDecimals(*v, kMostDecimals), 100, wants);
}

TTypedValue TypedTireDiam(const std::string& xxText, bool xxMillimetres) {
  const char* wants = xxMillimetres ? "a diameter above 0 mm, up to 83228 mm" : "a diameter above 0 in, up to 3276.7 in";
  const std::optional<long double> v = ReadTypedNumber(xxText);
  if (!v) return Refused(wants);
  const long double inches = xxMillimetres ? KeepDecimals(Round(*v) / kMmPerInch, kMostDecimals) : KeepDecimals(*v, 1);
  return Held(inches, 10, wants);
}

TTypedValue TypedEngineSpeed(const std::string& xxText, int xxPerPosition, int xxMin, int xxMax) {
  const std::string wants = "an engine speed from " + IntToStr((long long)xxMin * xxPerPosition) + " to " +
                            IntToStr((long long)xxMax * xxPerPosition) + " rpm";
  const std::optional<long double> v = ReadTypedNumber(xxText);
  if (!v) return Refused(wants);
  const long long position = Round(*v / xxPerPosition);
  if (position < xxMin || position > xxMax) return Refused(wants);
  TTypedValue wrk;
  wrk.Position = int(position);
  wrk.Value = xxPerPosition == 1 ? (long double)position : (long double)position * xxPerPosition;
  return wrk;
}
