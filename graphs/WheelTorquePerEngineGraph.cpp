// Graph mode 3: torque at the rear wheels against road speed while accelerating through the
// gears, from each configuration's reference engine.
#include "app/KorvaltMain.h"
#include "graphs/GraphFrame.h"
#include "graphs/WheelTorque.h"

#include <algorithm>

bool TWheelCurve::Add(double xxRwt, double xxMph) {
  if (npts >= maxCurvePts) return false;
  ++npts;
  rwt[npts] = xxRwt;
  mph[npts] = xxMph;
  return true;
}

bool Usable(const TSweepInput& xxIn) {
  if (xxIn.n < 2) return false;
  for (int i = 1; i < xxIn.n; ++i)
    if (xxIn.RPM[i + 1] <= xxIn.RPM[i]) return false;
  return true;
}

int BracketingCell(const TSweepInput& xxIn, double xxRPM, int xxFrom) {
  if (xxFrom >= 1 && xxFrom < xxIn.n && xxIn.RPM[xxFrom] <= xxRPM && xxRPM <= xxIn.RPM[xxFrom + 1]) return xxFrom;
  int i = 1;
  while (i < xxIn.n && !(xxIn.RPM[i] <= xxRPM && xxRPM <= xxIn.RPM[i + 1])) ++i;
  return std::min(i, xxIn.n - 1);
}

void SweepCurve(const TSweepInput& xxIn, bool xxFromPrevCell, TWheelCurve& xxCurve, TExtents& e) {
  const TMainForm& m = *xxIn.Form;
  xxCurve.npts = 0;
  int PrevRPMcellN = 1;
  long double CrGearRatio = xxIn.Ratios[1];
  double CrRPM = 0;
  for (int CrGearN = 1; CrGearN <= xxIn.nGears; ++CrGearN) {
    if (xxIn.RPM[1] > CrRPM) CrRPM = xxIn.RPM[1];
    const double CrGearTM = double(xxIn.FinalRatio * CrGearRatio);
    const double maxIterRPM = std::min(xxIn.ShiftPoint, xxIn.RPM[xxIn.n]);
    while (CrRPM <= maxIterRPM) {
      int i = BracketingCell(xxIn, CrRPM, xxFromPrevCell ? PrevRPMcellN : 0);
      PrevRPMcellN = i;
      double PctWiCell = (CrRPM - xxIn.RPM[i]) / (xxIn.RPM[i + 1] - xxIn.RPM[i]);
      double CrTorque = (xxIn.TQ[i + 1] - xxIn.TQ[i]) * PctWiCell + xxIn.TQ[i];
      double CrWheelTorque = CrTorque * CrGearTM;
      double CrSpeed = double((m.*xxIn.V)(CrGearRatio, CrRPM));
      if (!xxCurve.Add(CrWheelTorque, CrSpeed)) return;
      e.minRWT = std::min(e.minRWT, CrWheelTorque);
      e.maxRWT = std::max(e.maxRWT, CrWheelTorque);
      e.minMPH = std::min(e.minMPH, CrSpeed);
      e.maxMPH = std::max(e.maxMPH, CrSpeed);
      // Each gear's curve ends exactly at maxIterRPM.
      CrRPM += 50;
      if (CrRPM > maxIterRPM) {
        if (CrRPM - maxIterRPM >= 50) break;
        CrRPM = maxIterRPM;
      }
    }
    if (CrGearN < xxIn.nGears) {
      long double CrSpeed = (m.*xxIn.V)(CrGearRatio, xxIn.ShiftPoint);
      CrGearRatio = xxIn.Ratios[CrGearN + 1];
      CrRPM = (m.*xxIn.R)(CrGearRatio, CrSpeed);
      if (!xxCurve.Add(-1.0, -1.0)) return;
    }
  }
}

void TMainForm::WheelTorquePerEngineGraph() {
  TCanvas& c = graphPB->Canvas();
  c.Brush.Color = graphPB->Color();
  c.FillRect(c.ClipRect());

  const TSweepInput in1 = {this, C1nGears,
                           GearRatios(1),
                           C1finalRatio, C1shiftPoint, C1engRawRPMvalues.data(), C1engRawTorqueValues.data(),
                           C1engRawDataPtsN, &TMainForm::ComputeC1V, &TMainForm::ComputeC1RPM};
  const TSweepInput in2 = {this, C2nGears,
                           GearRatios(2),
                           C2finalRatio, C2shiftPoint, C2engRawRPMvalues.data(), C2engRawTorqueValues.data(),
                           C2engRawDataPtsN, &TMainForm::ComputeC2V, &TMainForm::ComputeC2RPM};
  const bool draw1 = C1active && Usable(in1), draw2 = C2active && Usable(in2);
  if (!draw1 && !draw2) return;

  TExtents e;
  TWheelCurve curve1, curve2;
  if (draw1) SweepCurve(in1, false, curve1, e);
  if (draw2) SweepCurve(in2, true, curve2, e);
  if (!(e.minRWT < e.maxRWT)) return;

  TPlotFrame f(c, graphPB->Font(), AxisFontLbl->Font(), AxisFontLbl->Height(), TorqueTicks);
  f.Frame();
  pxlL = f.pxlL, pxlT = f.pxlT, pxlR = f.pxlR, pxlB = f.pxlB, pxlDR = f.pxlDR, pxlDB = f.pxlDB;
  f.SetXRange(e.minMPH, e.maxMPH, 0.05L);
  f.ChooseXTicks();
  f.DrawXAxis(TTickRule::AtOrAboveZero, TTickRule::AboveZero, "S p e e d  (mph)");
  f.SetYRange(e.minRWT, e.maxRWT, 0.15L);
  f.ChooseYTicks();
  YaxisFontLbl->SetFont(CreateAngledFont(YaxisFontLbl->Font(), 2700));
  f.DrawYAxis(YaxisFontLbl->Font(), "Torque at Rear Wheels (ft-lbs)");
  const std::string title = "Rear Wheel Torque as a Function of Velocity";
  f.Title(TorqueGraphTitleFontLbl->Font(), f.CentredX(TorqueGraphTitleFontLbl->Font(), title), 4, title);

  auto trace = [&](const TWheelCurve& xxCurve, TColor xxColor) {
    c.Pen.Color = xxColor;
    bool penDown = false;
    for (int k = 1; k <= xxCurve.npts; ++k) {
      if (xxCurve.rwt[k] < 0) {
        penDown = false;
        continue;
      }
      int iy = f.y(xxCurve.rwt[k]), ix = f.x(xxCurve.mph[k]);
      if (penDown) c.LineTo(ix, iy);
      else c.MoveTo(ix, iy);
      penDown = true;
    }
  };
  trace(curve1, C1color1);
  trace(curve2, C2color1);
}
