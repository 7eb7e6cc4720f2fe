// Graph mode 1: road speed against engine speed in every gear, with the upshift drops.
#include "app/KorvaltMain.h"
#include "graphs/GraphFrame.h"

namespace {

// One configuration as the graph sees it.
struct TSpeedTrace {
  int nGears;
  TGearRatios Ratios;
  int ShiftPoint;
  TColor Color1, Color2;
  long double (TMainForm::*V)(long double, long double) const;
  int (TMainForm::*R)(long double, long double) const;
};

}  // namespace

void TMainForm::SpeedRPMgearsGraph() {
  TCanvas& c = graphPB->Canvas();
  TPlotFrame f(c, graphPB->Font(), AxisFontLbl->Font(), AxisFontLbl->Height(), SpeedTicks);
  f.Clear();
  f.Frame();
  pxlL = f.pxlL, pxlT = f.pxlT, pxlR = f.pxlR, pxlB = f.pxlB, pxlDR = f.pxlDR, pxlDB = f.pxlDB;

  const long double minXdata = 1000, maxXdata = maxRPMud->Position() * 100;
  f.SetXRange(minXdata, maxXdata, 0.05L);
  f.ChooseXTicks();
  f.DrawXAxis(TTickRule::AboveAxisMin, TTickRule::All, "E n g i n e   S p e e d    (rpm)");

  const TSpeedTrace c1 = {C1nGears, GearRatios(1),
                          C1shiftPoint, C1color1, C1color2, &TMainForm::ComputeC1V, &TMainForm::ComputeC1RPM};
  const TSpeedTrace c2 = {C2nGears, GearRatios(2),
                          C2shiftPoint, C2color1, C2color2, &TMainForm::ComputeC2V, &TMainForm::ComputeC2RPM};
  long double minYdata = 1e11L, maxYdata = -1e11L;
  for (const TSpeedTrace* t : {C1active ? &c1 : nullptr, C2active ? &c2 : nullptr}) {
    if (!t) continue;
    for (int k = 1; k <= t->nGears; ++k) {
      minYdata = fMin(minYdata, (this->*t->V)(t->Ratios[k], minXdata));
      maxYdata = fMax(maxYdata, (this->*t->V)(t->Ratios[k], maxXdata));
    }
  }
  if (maxYdata < minYdata) return;
  f.SetYRange(minYdata, maxYdata, 0.05L);
  f.ChooseYTicks();
  YaxisFontLbl->SetFont(CreateAngledFont(YaxisFontLbl->Font(), 2700));
  f.DrawYAxis(YaxisFontLbl->Font(), "Road  Speed  (mph)");

  auto traces = [&](const TSpeedTrace& t) {
    c.Pen.Color = t.Color1;
    for (int k = 1; k <= t.nGears; ++k) {
      c.MoveTo(f.x(minXdata), f.y((this->*t.V)(t.Ratios[k], minXdata)));
      c.LineTo(f.x(maxXdata), f.y((this->*t.V)(t.Ratios[k], maxXdata)));
    }
    c.Pen.Color = t.Color2;
    for (int k = 1; k < t.nGears; ++k) {
      long double compRPM = fMin(t.ShiftPoint, maxXdata);
      int ix = f.x(compRPM);
      long double ShiftV = (this->*t.V)(t.Ratios[k], t.ShiftPoint);
      int iy = f.y(ShiftV);
      if (maxXdata >= t.ShiftPoint) c.Ellipse(ix - 3, iy - 3, ix + 4, iy + 4);
      c.MoveTo(ix, iy);
      int NewRPM = (this->*t.R)(t.Ratios[k + 1], ShiftV);
      ix = f.x(NewRPM);
      c.Ellipse(ix - 3, iy - 3, ix + 4, iy + 4);
      c.LineTo(ix, iy);
      c.MoveTo(pxlDR - 1, iy);
      c.LineTo(pxlDR - 8, iy);
    }
  };
  if (C2active) traces(c2);
  if (C1active) traces(c1);

  const std::string title = "Velocity (MPH) as Function of Engine RPM and Gearing";
  f.Title(SpeedGraphTitleFontLbl->Font(), f.CentredX(SpeedGraphTitleFontLbl->Font(), title), 2, title);
  UpdateSpeedAtRPMoutput();
}
