/*
 * Parses a sidewall tire code into a diameter in inches or an error text. ReadTireCode normalizes
 * the text, then a TCursor walks it left to right: an optional prefix, the first number, then "/"
 * for the metric form or "X" for flotation. Metric and Flotation take the remaining numbers and
 * the construction letter, then check ranges and the trailing index, returning the first error
 * found.
 */
#include "model/TireCode.h"

#include <cctype>
#include <optional>
#include <regex>

#include "model/Numbers.h"
#include "model/Quote.h"
#include "model/Units.h"

namespace {

// Walks the code, upper case with single blanks, from the left.
class TCursor {
 public:
  // S is held by reference, so the string must outlive the cursor; ReadTireCode keeps it in a
  // local.
  explicit TCursor(const std::string& xxS) : S(xxS) {}

  // On a mismatch P does not move, so callers can try alternatives one after another.
  bool Take(const std::string& xxT) {
    SkipBlank();
    if (S.compare(P, xxT.size(), xxT) != 0) return false;
    P += xxT.size();
    return true;
  }

  // Digits with an optional "." fraction.
  std::optional<long double> Number() {
    SkipBlank();
    size_t e = P;
    while (e < S.size() && (std::isdigit((unsigned char)S[e]) || S[e] == '.')) ++e;
    long double v;
    if (!TryParseDecimal(S.substr(P, e - P), v)) return std::nullopt;
    P = e;
    return v;
  }

  // R, D, B or "-"; with xxSpeedLetter also a speed letter before the R ("ZR", "VR").
  bool Construction(bool xxSpeedLetter) {
    SkipBlank();
    // A speed letter counts only directly before R, so "ZR" is taken whole. Flotation passes
    // false, so there only R, D, B or "-" are taken.
    if (xxSpeedLetter && P + 1 < S.size() && std::string("HVWYZ").find(S[P]) != std::string::npos && S[P + 1] == 'R')
      return P += 2, true;
    return Take("R") || Take("D") || Take("B") || Take("-");
  }

  std::string Rest() const { return Trim(S.substr(P)); }

 private:
  void SkipBlank() {
    // At most one space is skipped, which is enough because Normalized leaves no runs of blanks.
    if (P < S.size() && S[P] == ' ') ++P;
  }
  const std::string& S;
  size_t P = 0;
};

// Upper case, blanks of any kind as one space, none at the ends.
std::string Normalized(const std::string& xxCode) {
  std::string wrk;
  for (char c : UpperCase(Trim(xxCode))) {
    // Every control character counts as a blank, and a blank right after another is dropped.
    bool blank = (unsigned char)c <= 32;
    if (!(blank && !wrk.empty() && wrk.back() == ' ')) wrk += blank ? ' ' : c;
  }
  return wrk;
}

std::string OutsideRange(const std::string& xxWhat, long double xxV, int xxMin, int xxMax, const std::string& xxUnit) {
  // An empty result means the value is inside the closed range, so callers test for "".
  if (xxV >= xxMin && xxV <= xxMax) return "";
  return xxWhat + " " + FloatToStr(double(xxV)) + xxUnit + " is outside " + IntToStr(xxMin) + ".." + IntToStr(xxMax) +
         xxUnit;
}

// What may follow the rim: LT or C, then a load and speed index, XL or RF.
std::string SuffixError(TCursor& xxC) {
  // Accepts an optional index of two or three digits, with an optional second one after "/", an
  // optional space and a letter from the class; each parenthesis is optional. Then XL, RF, RFT or
  // SL may follow. An empty rest matches too.
  static const std::regex zzIndex(R"(^(\(?\d{2,3}(/\d{2,3})? ?[HJ-NP-WYZ]\)?)?( ?(XL|RF|RFT|SL))?$)");
  constexpr size_t zzLongestIndex = 14;  // "(121/118S) RFT"; longer text need not reach the regex
  // At most one of LT or C is taken, and either may be absent.
  if (!xxC.Take("LT")) xxC.Take("C");
  const std::string rest = xxC.Rest();
  // Text longer than the longest index is refused before the regex runs.
  if (rest.size() <= zzLongestIndex && std::regex_match(rest, zzIndex)) return "";
  return Quote(rest) + " is not a load and speed index";
}

TTireCode Failed(const std::string& xxError) { return {0, xxError}; }

TTireCode Metric(TCursor& xxC, long double xxWidth) {
  std::optional<long double> aspect = xxC.Number();
  if (!aspect) return Failed("no aspect ratio after \"/\"");
  if (!xxC.Construction(true)) return Failed("no R or \"-\" after the aspect ratio");
  std::optional<long double> rim = xxC.Number();
  if (!rim) return Failed("no rim size after the R");
  // All messages, SuffixError included, are built when the list is made; the first non-empty one
  // in list order is returned.
  for (const std::string& e :
       {OutsideRange("width", xxWidth, 100, 500, " mm"), OutsideRange("aspect ratio", *aspect, 20, 100, ""),
        OutsideRange("rim", *rim, 10, 30, " in"), SuffixError(xxC)})
    if (!e.empty()) return Failed(e);
  // The sidewall is width × aspect / 100 mm, counted twice and turned into inches. 225/45R17 gives
  // 17 + 2 × 225 × 45 / 100 / 25.4 ≈ 17 + 7.97 = 24.97.
  return {*rim + 2 * xxWidth * *aspect / 100 / kMmPerInch, ""};
}

TTireCode Flotation(TCursor& xxC, long double xxDiameter) {
  if (!xxC.Number()) return Failed("no width after the \"x\"");
  if (!xxC.Construction(false)) return Failed("no R or \"-\" after the width");
  std::optional<long double> rim = xxC.Number();
  if (!rim) return Failed("no rim size after the R");
  for (const std::string& e : {OutsideRange("diameter", xxDiameter, 15, 60, " in"),
                               OutsideRange("rim", *rim, 10, 30, " in"), SuffixError(xxC)})
    if (!e.empty()) return Failed(e);
  // 31x10.50R15 passes, since 31 lies in 15..60 and is above the rim 15.
  if (xxDiameter <= *rim)
    return Failed("diameter " + FloatToStr(double(xxDiameter)) + " in is not above the rim " +
                  FloatToStr(double(*rim)) + " in");
  return {xxDiameter, ""};
}

}  // namespace

TTireCode ReadTireCode(const std::string& xxCode) {
  const std::string code = Normalized(xxCode);
  if (code.empty()) return Failed("no tire size");
  TCursor c(code);
  // The prefixes are tried in the order LT, ST, P, T. Any prefix rules out the flotation form, so
  // "LT31x10.50R15" is refused.
  const bool prefix = c.Take("LT") || c.Take("ST") || c.Take("P") || c.Take("T");
  std::optional<long double> first = c.Number();
  if (first && c.Take("/")) return Metric(c, *first);
  if (first && !prefix && c.Take("X")) return Flotation(c, *first);
  return Failed(Quote(Trim(xxCode)) + " is not a tire size like 225/45R17 or 31x10.50R15");
}
