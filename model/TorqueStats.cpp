/*
 * Computes the torque multiplication figures for the torque graph. TorqueSteps gives each gear its
 * factor and the road-speed span from where it takes over to its speed at the shift point.
 * AverageFactor and LeadingShares read those steps; LeadingShares sorts both configurations' gear
 * end speeds as text keys. TorqueAxes gives the graph's factor and speed bounds.
 */
#include "model/TorqueStats.h"

#include <algorithm>
#include <string>
#include <vector>

#include "model/MinMax.h"
#include "model/Numbers.h"

namespace {

// A number in a sort key: "." whatever the locale, since keys are split at commas.
std::string KeyText(const std::string& xxLocal) {
  std::string wrk = xxLocal;
  // Keys are split at the first comma, so a comma written by the locale would cut the number.
  std::replace(wrk.begin(), wrk.end(), DecimalSeparator(), '.');
  return wrk;
}

long double SpeedOf(const std::string& xxKey) {
  long double v = 0;
  TryParseDecimal(xxKey.substr(0, xxKey.find(',')), v);
  // Removes the 1000 that was added when the key was built.
  return v - 1000;
}

}  // namespace

TTorqueSteps TorqueSteps(const Configuration& xxC, int xxShiftPointRPM) {
  TTorqueSteps s;
  s.nGears = xxC.nGears;
  long double ShiftPointMPH = 0;
  for (int k = 1; k <= xxC.nGears; ++k) {
    s.Factor[k] = xxC.Ratios[k] * xxC.FinalRatio;
    // A gear takes over at its road speed at the engine speed reached after the previous gear's
    // shift; gear 1 starts at 0.
    s.StartMPH[k] = k == 1 ? 0 : RoadSpeed(xxC, xxC.Ratios[k], EngineSpeed(xxC, xxC.Ratios[k], ShiftPointMPH));
    ShiftPointMPH = RoadSpeed(xxC, xxC.Ratios[k], xxShiftPointRPM);
    s.EndMPH[k] = ShiftPointMPH;
  }
  return s;
}

long double AverageFactor(const TTorqueSteps& xxS) {
  long double sum = 0;
  // Each factor is weighted by its gear's speed span, then the sum is divided by the top gear's
  // end speed. Factors 12 over 0..40 and 8 over 40..80 give (40×12 + 40×8)/80 = 10.
  for (int k = 1; k <= xxS.nGears; ++k) sum += (xxS.EndMPH[k] - xxS.StartMPH[k]) * xxS.Factor[k];
  return sum / xxS.EndMPH[xxS.nGears];
}

TLeadingShares LeadingShares(const TTorqueSteps& xxCr, const TTorqueSteps& xxRef) {
  std::vector<std::string> sortTSL;
  auto add = [&](const TTorqueSteps& s, const char* xxSep) {
    for (int k = 1; k <= s.nGears; ++k)
      sortTSL.push_back(KeyText(FloatToStrF(s.EndMPH[k] + 1000, 3, 8)) + xxSep +
                        KeyText(FloatToStr(double(s.Factor[k]))));
  };
  add(xxCr, ",C");
  add(xxRef, ",R");
  // At equal speed the keys differ first at ",C" against ",R", and C sorts first.
  std::sort(sortTSL.begin(), sortTSL.end(),
            [](const std::string& a, const std::string& b) { return UpperCase(a) < UpperCase(b); });
  const std::string& crln = sortTSL.back();
  // The last key is the fastest gear end of all. The common range ends at the other
  // configuration's fastest end, found by walking back to its last key.
  const char SrchChar = crln.find('C') != std::string::npos ? 'R' : 'C';
  int crlnn = int(sortTSL.size()) - 2;
  while (sortTSL[crlnn].find(SrchChar) == std::string::npos) --crlnn;
  const long double MaxCommonMPH = SpeedOf(sortTSL[crlnn]);
  TLeadingShares wrk;
  long double CrMPH = 0, PrevMPH = 0;
  for (const std::string& key : sortTSL) {
    // Speeds are capped at the common end, so segments beyond it add 0. Each segment goes to the
    // configuration of the key at its upper end.
    CrMPH = fMin(SpeedOf(key), MaxCommonMPH);
    (key[key.find(',') + 1] == 'C' ? wrk.Cr : wrk.Ref) += CrMPH - PrevMPH;
    PrevMPH = CrMPH;
  }
  // The last capped speed is the common end, so the two shares sum to 1.
  wrk.Cr /= CrMPH;
  wrk.Ref /= CrMPH;
  return wrk;
}

TTorqueAxes TorqueAxes(const Configuration& xxC1, const Configuration& xxC2, long double xxMaxRPM) {
  TTorqueAxes a;
  // Configuration 1's first gear seeds the bounds, so its widen starts at gear 2.
  a.MinTM = a.MaxTM = xxC1.Ratios[1] * xxC1.FinalRatio;
  a.MaxMPH = RoadSpeed(xxC1, xxC1.Ratios[1], xxMaxRPM);
  auto widen = [&](const Configuration& c, int xxFrom) {
    for (int k = xxFrom; k <= c.nGears; ++k) {
      a.MinTM = fMin(a.MinTM, c.Ratios[k] * c.FinalRatio);
      a.MaxTM = fMax(a.MaxTM, c.Ratios[k] * c.FinalRatio);
      a.MaxMPH = fMax(a.MaxMPH, RoadSpeed(c, c.Ratios[k], xxMaxRPM));
    }
  };
  widen(xxC1, 2);
  if (xxC2.Active) widen(xxC2, 1);
  return a;
}
