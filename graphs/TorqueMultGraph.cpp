// Graph mode 2: the torque multiplication factor of every gear over the speed range it covers,
// with the speed-weighted averages and the shares of the common range in which each leads.
#include <algorithm>

#include "app/KorvaltMain.h"
#include "graphs/GraphFrame.h"
#include "vcl/SysUtils.h"

namespace {

// Rows: 1 factor, 2 start speed, 3 end speed; columns: gears 1..6.
using TGearTable = long double[4][7];

// A number in a sort key: "." whatever the locale, since keys are split at commas.
std::string KeyText(const std::string& xxLocal) {
  std::string wrk = xxLocal;
  std::replace(wrk.begin(), wrk.end(), vcl::DecimalSeparator(), '.');
  return wrk;
}

// The factor averaged over speed from standstill to the top gear's end speed.
long double AverageFactor(const TGearTable& T, int xxGears) {
  long double sum = 0;
  for (int k = 1; k <= xxGears; ++k) sum += (T[3][k] - T[2][k]) * T[1][k];
  return sum / T[3][xxGears];
}

// Shares of the common speed range in which configuration 1 ("Cr") and configuration 2
// ("Ref") lead: each segment goes to the configuration whose gear ends at its upper end.
void LeadingShares(const TGearTable& CrTMmph, int xxCrGears, const TGearTable& RefTMmph, int xxRefGears,
                   long double& CrPct, long double& RefPct) {
  std::vector<std::string> sortTSL;
  auto add = [&](const TGearTable& T, int xxGears, const char* xxSep) {
    for (int k = 1; k <= xxGears; ++k)
      sortTSL.push_back(KeyText(vcl::FloatToStrF(T[3][k] + 1000, 3, 8)) + xxSep + KeyText(vcl::FloatToStr(double(T[1][k]))));
  };
  add(CrTMmph, xxCrGears, ",C");
  add(RefTMmph, xxRefGears, ",R");
  std::sort(sortTSL.begin(), sortTSL.end(),
            [](const std::string& a, const std::string& b) { return vcl::UpperCase(a) < vcl::UpperCase(b); });
  auto speedOf = [](const std::string& xxKey) {
    long double v = 0;
    vcl::TryParseDecimal(xxKey.substr(0, xxKey.find(',')), v);
    return v - 1000;
  };
  std::string crln = sortTSL.back();
  const char SrchChar = crln.find('C') != std::string::npos ? 'R' : 'C';
  int crlnn = int(sortTSL.size()) - 2;
  while (sortTSL[crlnn].find(SrchChar) == std::string::npos) --crlnn;
  const long double MaxCommonMPH = speedOf(sortTSL[crlnn]);
  CrPct = RefPct = 0;
  long double CrMPH = 0, PrevMPH = 0;
  for (const std::string& key : sortTSL) {
    CrMPH = fMin(speedOf(key), MaxCommonMPH);
    (key[key.find(',') + 1] == 'C' ? CrPct : RefPct) += CrMPH - PrevMPH;
    PrevMPH = CrMPH;
  }
  CrPct /= CrMPH;
  RefPct /= CrMPH;
}

}  // namespace

void TMainForm::TorqueMultGraph() {
  TCanvas& c = graphPB->Canvas();
  TPlotFrame f(c, graphPB->Font(), AxisFontLbl->Font(), AxisFontLbl->Height(), TorqueTicks);
  c.Brush.Color = graphPB->Color();
  f.Clear();
  f.Frame();

  const TGearRatios c1Ratios = GearRatios(1), c2Ratios = GearRatios(2);
  const long double m = maxRPMud->Position() * 100;
  long double MinTM = C1gear1Ratio * C1finalRatio, MaxTM = MinTM;
  long double MaxMPH = ComputeC1V(C1gear1Ratio, m);
  for (int k = 2; k <= C1nGears; ++k) {
    MinTM = fMin(MinTM, c1Ratios[k] * C1finalRatio);
    MaxTM = fMax(MaxTM, c1Ratios[k] * C1finalRatio);
    MaxMPH = fMax(MaxMPH, ComputeC1V(c1Ratios[k], m));
  }
  if (C2active)
    for (int k = 1; k <= C2nGears; ++k) {
      MinTM = fMin(MinTM, c2Ratios[k] * C2finalRatio);
      MaxTM = fMax(MaxTM, c2Ratios[k] * C2finalRatio);
      MaxMPH = fMax(MaxMPH, ComputeC2V(c2Ratios[k], m));
    }
  const long double MinMPH = 0;
  f.SetXRange(MinMPH, MaxMPH, 0.05L);
  f.ChooseXTicks();
  f.DrawXAxis(TTickRule::AtOrAboveZero, TTickRule::AboveZero, "S p e e d  (mph)");
  f.SetYRange(MinTM, MaxTM, 0.15L);
  f.ChooseYTicks();
  YaxisFontLbl->SetFont(CreateAngledFont(YaxisFontLbl->Font(), 2700));
  f.DrawYAxis(YaxisFontLbl->Font(), "Torque Multiplication Factor (gear X final.ratio)");

  TGearTable CrTMmph = {}, RefTMmph = {};
  auto steps = [&](TGearTable& T, int xxGears, const TGearRatios& xxRatios, long double xxFinal, int ShiftPointRPM,
                   long double (TMainForm::*V)(long double, long double) const,
                   int (TMainForm::*R)(long double, long double) const) {
    long double ShiftPointMPH = 0;
    for (int k = 1; k <= xxGears; ++k) {
      const long double F = xxRatios[k] * xxFinal;
      T[1][k] = F;
      const int iy = f.y(F);
      const long double S = k == 1 ? 0 : (this->*V)(xxRatios[k], (this->*R)(xxRatios[k], ShiftPointMPH));
      T[2][k] = S;
      c.MoveTo(f.x(S), iy);
      ShiftPointMPH = (this->*V)(xxRatios[k], ShiftPointRPM);
      T[3][k] = ShiftPointMPH;
      const int ix = f.x(ShiftPointMPH);
      c.LineTo(ix, iy);
      c.MoveTo(f.pxlDR - 1, iy);
      c.LineTo(f.pxlDR - 8, iy);
      c.MoveTo(ix, f.pxlDB - 1);
      c.LineTo(ix, f.pxlDB - 7);
    }
  };
  if (C2active) {
    c.Pen.Color = C2color1;
    steps(RefTMmph, C2nGears, c2Ratios, C2finalRatio, C2shiftPointUD->Position(), &TMainForm::ComputeC2V,
          &TMainForm::ComputeC2RPM);
  }
  if (C1active) {
    c.Pen.Color = C1color1;
    steps(CrTMmph, C1nGears, c1Ratios, C1finalRatio, C1ShiftPointUD->Position(), &TMainForm::ComputeC1V,
          &TMainForm::ComputeC1RPM);
  }
  f.Title(TorqueGraphTitleFontLbl->Font(), 6, 4, "Torque Multiplication at Speed");

  if (!C1active && !C2active) return;
  c.Font = TMvaluesFontLbl->Font();
  const std::string L1 = std::string("Avg Cr TMF across MPH range:   ") + (C2active ? "               " : "");
  const int w1 = c.TextWidth(L1), w2 = c.TextWidth("xx.xx      "), h = c.TextHeight(L1);
  const int ix = f.pxlDR - w1 - w2, ixx = f.pxlDR - w2;
  int iy = f.pxlT + h / 4;
  auto line = [&](const std::string& xxLabel, const std::string& xxValue) {
    c.TextOut(ix, iy, xxLabel);
    c.TextOut(ixx, iy, xxValue);
    iy += c.TextHeight(xxLabel);
  };
  // Without configuration 1 its table is empty: only configuration 2's average has a value.
  if (C1active) line(L1, FloatToStrF(AverageFactor(CrTMmph, C1nGears), 2));
  if (!C2active) return;
  line("Avg Ref TMF across MPH range:    ", FloatToStrF(AverageFactor(RefTMmph, C2nGears), 2));
  if (!C1active) return;
  long double CrPct, RefPct;
  LeadingShares(CrTMmph, C1nGears, RefTMmph, C2nGears, CrPct, RefPct);
  line("Pct of common MPH range Cr gtr TMF:  ", FloatToStrF(CrPct * 100, 2) + "%");
  line("Pct of common MPH range Ref gtr TMF: ", FloatToStrF(RefPct * 100, 2) + "%");
}
