// Graph mode 2: the torque multiplication factor of every gear over the speed range it covers,
// with the speed-weighted averages and the shares of the common range in which each leads.
#include "graphs/GraphFrame.h"
#include "graphs/Graphs.h"
#include "model/Settings.h"
#include "model/TorqueStats.h"
#include "files/SysUtils.h"

using namespace vcl;

namespace {

// Each gear a level line from its start to its end speed, with marks on both axes.
void Steps(TCanvas& c, const TPlotFrame& f, const TTorqueSteps& xxS, TUnits xxUnits) {
  for (int k = 1; k <= xxS.nGears; ++k) {
    const int iy = f.y(xxS.Factor[k]);
    c.MoveTo(f.x(Shown(xxUnits, TQuantity::RoadSpeed, xxS.StartMPH[k])), iy);
    const int ix = f.x(Shown(xxUnits, TQuantity::RoadSpeed, xxS.EndMPH[k]));
    c.LineTo(ix, iy);
    c.MoveTo(f.pxlDR - 1, iy);
    c.LineTo(f.pxlDR - 8, iy);
    c.MoveTo(ix, f.pxlDB - 1);
    c.LineTo(ix, f.pxlDB - 7);
  }
}

void Statistics(TCanvas& c, const TPlotFrame& f, const Comparison& xxData, const GraphStyle& xxStyle,
                const TTorqueSteps& xxCr, const TTorqueSteps& xxRef) {
  const bool a1 = xxData.C1.Active, a2 = xxData.C2.Active;
  c.Font = xxStyle.TMvaluesFont;
  // The averages are weighted by speed and the shares are of a speed range: the same numbers in
  // either unit, only the range's name changes.
  const std::string range = xxStyle.Units == TUnits::Metric ? "KM/H" : "MPH";
  const std::string L1 = "Avg Cr TMF across " + range + " range:   " + (a2 ? "               " : "");
  const int w1 = c.TextWidth(L1), w2 = c.TextWidth("xx.xx      "), h = c.TextHeight(L1);
  const int ix = f.pxlDR - w1 - w2, ixx = f.pxlDR - w2;
  int iy = f.pxlT + h / 4;
  auto line = [&](const std::string& xxLabel, const std::string& xxValue) {
    c.TextOut(ix, iy, xxLabel);
    c.TextOut(ixx, iy, xxValue);
    iy += c.TextHeight(xxLabel);
  };
  // Without configuration 1 its table is empty: only configuration 2's average has a value.
  if (a1) line(L1, FloatToStrF(AverageFactor(xxCr), 2));
  if (!a2) return;
  line("Avg Ref TMF across " + range + " range:    ", FloatToStrF(AverageFactor(xxRef), 2));
  if (!a1) return;
  const TLeadingShares shares = LeadingShares(xxCr, xxRef);
  line("Pct of common " + range + " range Cr gtr TMF:  ", FloatToStrF(shares.Cr * 100, 2) + "%");
  line("Pct of common " + range + " range Ref gtr TMF: ", FloatToStrF(shares.Ref * 100, 2) + "%");
}

}  // namespace

void PaintTorqueMultGraph(TCanvas& c, const Comparison& xxData, const GraphStyle& xxStyle) {
  TPlotFrame f(c, xxStyle.BoxFont, xxStyle.AxisFont, TPlotFrame::LabelHeight(c, xxStyle.AxisFont), TorqueTicks);
  c.Brush.Color = xxStyle.Background;
  f.Clear();
  f.Frame();

  const TTorqueAxes axes = TorqueAxes(xxData.C1, xxData.C2, xxData.MaxGraphRPM);
  const TUnits u = xxStyle.Units;
  f.SetXRange(0, Shown(u, TQuantity::RoadSpeed, axes.MaxMPH), 0.05L);
  f.ChooseXTicks();
  f.DrawXAxis(TTickRule::AtOrAboveZero, TTickRule::AboveZero, SpeedAxisTitle(u));
  f.SetYRange(axes.MinTM, axes.MaxTM, 0.15L);
  f.ChooseYTicks();
  f.DrawYAxis(xxStyle.YAxisFont, "Torque Multiplication Factor (gear X final.ratio)");

  TTorqueSteps CrTMmph, RefTMmph;
  if (xxData.C2.Active) {
    c.Pen.Color = xxData.C2.Color1;
    RefTMmph = TorqueSteps(xxData.C2, ShownShiftPoint(xxData.C2.ShiftPoint));
    Steps(c, f, RefTMmph, u);
  }
  if (xxData.C1.Active) {
    c.Pen.Color = xxData.C1.Color1;
    CrTMmph = TorqueSteps(xxData.C1, ShownShiftPoint(xxData.C1.ShiftPoint));
    Steps(c, f, CrTMmph, u);
  }
  f.Title(xxStyle.TorqueTitleFont, 6, 4, "Torque Multiplication at Speed");
  if (xxData.C1.Active || xxData.C2.Active) Statistics(c, f, xxData, xxStyle, CrTMmph, RefTMmph);
}
