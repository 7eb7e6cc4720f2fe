/*
 * Number helpers: conversion to integers that saturates instead of overflowing, parsing of
 * decimals and integers that does not depend on the C locale, and formatting of floats either to a
 * fixed number of decimals or to at most 15 significant digits. The formatters share the decimal
 * separator held in gDecimalSeparator, which SetDecimalSeparator changes and which every later
 * format uses by default. Parsing always takes '.' as the point, and TryStrToFloat also accepts a
 * ',' when the text has no '.'.
 */
#include "model/Numbers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {
// Beyond the 64-bit range (or NaN) the conversion would be undefined: saturate instead.
long long Saturate(long double x) {
  // NaN becomes 0. Bounds of ±9.2e18 lie just inside the 64-bit range, so the cast below is always
  // defined.
  if (std::isnan(x)) return 0;
  if (x >= 9.2e18L) return INT64_MAX;
  if (x <= -9.2e18L) return INT64_MIN;
  return (long long)x;
}
}  // namespace

// nearbyintl follows the current rounding mode; under the default mode, halves go to the even
// neighbour, so 2.5 becomes 2 and 3.5 becomes 4.
long long Round(long double x) { return Saturate(std::nearbyintl(x)); }
long long Trunc(long double x) { return Saturate(std::truncl(x)); }

int RoundToInt(long double x) {
  long double r = std::nearbyintl(x);
  // Written as a negation so NaN fails too; this throws rather than saturating.
  if (!(r >= INT32_MIN && r <= INT32_MAX)) throw std::range_error("Range check error");
  return int(r);
}

std::string_view WithoutBOM(std::string_view xxText) {
  // Drops the three leading bytes when they match; otherwise the view is returned as it is.
  return xxText.starts_with("\xEF\xBB\xBF") ? xxText.substr(3) : xxText;
}

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (unsigned char)s[b] <= 32) ++b;
  while (e > b && (unsigned char)s[e - 1] <= 32) --e;
  return s.substr(b, e - b);
}

std::string UpperCase(const std::string& s) {
  std::string wrk = s;
  // Only ASCII letters change.
  for (char& c : wrk)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return wrk;
}

std::string IntToStr(long long x) { return std::to_string(x); }

std::string Thousands(long double x) {
  std::string wrk = IntToStr(Round(x));
  // Inserts a comma before every third digit from the right and stops at a leading minus: −1234567
  // becomes "-1,234,567".
  for (int i = int(wrk.size()) - 3; i > 0 && wrk[size_t(i) - 1] != '-'; i -= 3) wrk.insert(size_t(i), ",");
  return wrk;
}

namespace {

// Validates the syntax with '.' as the point and converts without the C locale.
bool ParseWithPoint(const std::string& s, long double& xxValue) {
  // Accepts an optional sign, digits with an optional point (".5" and "5." both pass), at least
  // one digit in all, and an optional exponent with digits; nothing may follow.
  size_t i = 0, n = s.size();
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (i < n && std::isdigit((unsigned char)s[i])) ++i, ++digits;
  if (i < n && s[i] == '.') {
    ++i;
    while (i < n && std::isdigit((unsigned char)s[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < n && std::isdigit((unsigned char)s[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  if (i != n) return false;
  // from_chars rejects a leading '+', so it is skipped; s is never empty here, since empty text
  // has no digits.
  const char* first = s.data() + (s[0] == '+' ? 1 : 0);
  long double wrk = 0;
  auto [ptr, ec] = std::from_chars(first, s.data() + n, wrk);
  if (ptr != s.data() + n) return false;
  // A value outside long double's range fails rather than saturating.
  if (ec == std::errc::result_out_of_range) return false;
  xxValue = wrk;
  return true;
}

char gDecimalSeparator = '.';

}  // namespace

bool TryParseDecimal(const std::string& s, long double& xxValue) { return ParseWithPoint(s, xxValue); }

char DecimalSeparator() { return gDecimalSeparator; }
void SetDecimalSeparator(char xxC) { gDecimalSeparator = xxC; }

bool TryStrToFloat(const std::string& s, double& xxValue) {
  std::string wrk = Trim(s);
  // A comma is read as the point only when there is no '.': "3,5" reads 3.5, while "1,234.5" keeps
  // its comma and fails.
  if (wrk.find('.') == std::string::npos) std::replace(wrk.begin(), wrk.end(), ',', '.');
  long double v;
  // Values that overflow when narrowed to double fail.
  if (!ParseWithPoint(wrk, v) || !std::isfinite(double(v))) return false;
  xxValue = double(v);
  return true;
}

// The magnitude is read unsigned and bounded before the sign is applied, so no text, the 64-bit
// extremes included, can overflow.
bool TryStrToInt(const std::string& s, int& xxValue) {
  std::string wrk = Trim(s);
  bool neg = false;
  size_t i = 0;
  if (i < wrk.size() && (wrk[i] == '-' || wrk[i] == '+')) neg = wrk[i++] == '-';
  int base = 10;
  // "$" or "0x" selects hexadecimal.
  if (wrk.compare(i, 1, "$") == 0) base = 16, i += 1;
  else if (wrk.compare(i, 2, "0x") == 0 || wrk.compare(i, 2, "0X") == 0) base = 16, i += 2;
  // from_chars would take a second sign.
  if (i >= wrk.size() || !std::isxdigit((unsigned char)wrk[i])) return false;
  unsigned long long magnitude = 0;
  auto [ptr, ec] = std::from_chars(wrk.data() + i, wrk.data() + wrk.size(), magnitude, base);
  if (ec != std::errc() || ptr != wrk.data() + wrk.size()) return false;
  long long v;
  if (base == 16 && !neg && magnitude > 0x7FFFFFFFULL && magnitude <= 0xFFFFFFFFULL)
    v = (long long)magnitude - 0x100000000LL;  // $FFFFFFFF is -1
  else if (magnitude > (neg ? 0x80000000ULL : 0x7FFFFFFFULL))
    return false;
  else
    v = neg ? -(long long)magnitude : (long long)magnitude;
  xxValue = int(v);
  return true;
}

namespace {

// Decimal digits of |v| and the power of ten of the first one: v = 0.d1d2d3... x 10^(exp + 1).
struct TDigits {
  std::string Digits;
  int Exp = 0;
};

TDigits SignificantDigits(long double v, int xxCount) {
  char buf[64];
  // "%.*Le" prints xxCount significant digits; the digits are gathered without the point, and the
  // exponent follows the 'e'. For 1234.5 that gives "12345" with Exp 3.
  std::snprintf(buf, sizeof buf, "%.*Le", xxCount - 1, std::fabs(v));
  TDigits wrk;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (std::isdigit((unsigned char)*p)) wrk.Digits += *p;
  wrk.Exp = std::atoi(p + 1);
  return wrk;
}

// Rounds the digits half away from zero to xxKeep digits; a carry adds a leading digit.
void RoundDigits(TDigits& d, int xxKeep) {
  // A leading 0 gives a carry room: "995" with Exp 2 kept to 2 digits becomes "0995" with Exp 3,
  // is cut to "099" with a carry, and ends as "100", which is 1000.
  d.Digits.insert(d.Digits.begin(), '0');
  d.Exp += 1;
  xxKeep += 1;
  // When the first kept place lies above every digit, the value rounds to zero.
  if (xxKeep < 1) {
    d.Digits = "0";
    return;
  }
  if (xxKeep < int(d.Digits.size())) {
    bool up = d.Digits[xxKeep] >= '5';
    d.Digits.resize(xxKeep);
    for (int i = xxKeep - 1; up && i >= 0; --i) {
      if (d.Digits[i] == '9') d.Digits[i] = '0';
      else d.Digits[i]++, up = false;
    }
  }
}

std::string Scientific(long double xxV, int xxPrecision, char xxSeparator = gDecimalSeparator) {
  TDigits d = SignificantDigits(xxV, xxPrecision);
  while (d.Digits.size() > 1 && d.Digits.back() == '0') d.Digits.pop_back();
  std::string wrk = xxV < 0 ? "-" : "";
  wrk += d.Digits.substr(0, 1);
  // 1234.5 at precision 3 gives "1.23E3"; trailing zeros were dropped, so 1000 gives "1E3".
  if (d.Digits.size() > 1) wrk += xxSeparator + d.Digits.substr(1);
  return wrk + "E" + std::to_string(d.Exp);
}

}  // namespace

std::string FloatToStrF(long double xxV, int xxDigits, int xxPrecision) {
  if (!std::isfinite(xxV)) return std::isnan(xxV) ? "NAN" : (xxV < 0 ? "-INF" : "INF");
  // Zero gives "0" and then xxDigits zeros after the separator: "0.00" for 2 digits.
  if (xxV == 0) return "0" + (xxDigits > 0 ? gDecimalSeparator + std::string(xxDigits, '0') : "");
  // 18 digits give the exponent and enough digits to round from.
  TDigits d = SignificantDigits(xxV, 18);
  // An integer part longer than xxPrecision digits switches to scientific form.
  if (d.Exp + 1 > xxPrecision) return Scientific(xxV, xxPrecision);
  // Keeps the digits down to the xxDigits-th decimal, at most xxPrecision of them: 3.14159 with 2
  // decimals keeps 3 digits, "3.14".
  int keep = std::min(xxPrecision, d.Exp + 1 + xxDigits);
  RoundDigits(d, keep);
  // Lay the kept digits out on a grid from 10^Exp down to 10^-xxDigits.
  std::string intPart, fracPart;
  // Positions below the kept digits, and any gap above them, are filled with '0'.
  for (int p = std::max(d.Exp, 0); p >= -xxDigits; --p) {
    int idx = d.Exp - p;
    char c = (idx >= 0 && idx < int(d.Digits.size())) ? d.Digits[idx] : '0';
    (p >= 0 ? intPart : fracPart) += c;
  }
  while (intPart.size() > 1 && intPart[0] == '0') intPart.erase(0, 1);
  // A negative value that rounds to all zeros is printed without a minus sign: −0.004 with 2
  // decimals gives "0.00".
  bool zero = intPart.find_first_not_of('0') == std::string::npos &&
              fracPart.find_first_not_of('0') == std::string::npos;
  std::string wrk = (xxV < 0 && !zero) ? "-" : "";
  wrk += intPart;
  if (xxDigits > 0) wrk += gDecimalSeparator + fracPart;
  return wrk;
}

std::string FloatToStr(double xxV) { return FloatToStr(xxV, gDecimalSeparator); }

std::string FloatToStr(double xxV, char xxSeparator) {
  if (!std::isfinite(xxV)) return std::isnan(xxV) ? "NAN" : (xxV < 0 ? "-INF" : "INF");
  if (xxV == 0) return "0";
  // At most 15 significant digits; scientific form below 1e-5 or from 1e15 up.
  TDigits d = SignificantDigits(xxV, 15);
  if (d.Exp < -5 || d.Exp >= 15) return Scientific(xxV, 15, xxSeparator);
  while (d.Digits.size() > 1 && d.Digits.back() == '0') d.Digits.pop_back();
  std::string intPart, fracPart;
  // Runs through the units place and until every digit is placed: 0.00125 gives "0" and "00125".
  for (int p = std::max(d.Exp, 0); p > d.Exp - int(d.Digits.size()) || p >= 0; --p) {
    int idx = d.Exp - p;
    char c = (idx >= 0 && idx < int(d.Digits.size())) ? d.Digits[idx] : '0';
    (p >= 0 ? intPart : fracPart) += c;
  }
  std::string wrk = xxV < 0 ? "-" : "";
  wrk += intPart;
  // The separator appears only when fractional digits remain, so 12.0 gives "12".
  if (!fracPart.empty()) wrk += xxSeparator + fracPart;
  return wrk;
}
