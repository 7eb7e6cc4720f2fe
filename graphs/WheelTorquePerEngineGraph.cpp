// Graph mode 3: torque at the rear wheels against road speed while accelerating through the
// gears, from each configuration's reference engine.
#include "graphs/GraphFrame.h"
#include "graphs/Graphs.h"
#include "model/WheelTorque.h"

using namespace vcl;

namespace {

void Trace(TCanvas& c, const TPlotFrame& f, const TWheelCurve& xxCurve, TColor xxColor) {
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
}

}  // namespace

std::optional<TFrameEdges> PaintWheelTorqueGraph(TCanvas& c, const Comparison& xxData, const GraphStyle& xxStyle) {
  c.Brush.Color = xxStyle.Background;
  c.FillRect(c.ClipRect());

  const bool draw1 = xxData.C1.Active && Usable(xxData.Engine1), draw2 = xxData.C2.Active && Usable(xxData.Engine2);
  if (!draw1 && !draw2) return std::nullopt;

  TExtents e;
  TWheelCurve curve1, curve2;
  if (draw1) SweepCurve(xxData.C1, xxData.Engine1, false, curve1, e);
  if (draw2) SweepCurve(xxData.C2, xxData.Engine2, true, curve2, e);
  if (!(e.minRWT < e.maxRWT)) return std::nullopt;

  TPlotFrame f(c, xxStyle.BoxFont, xxStyle.AxisFont, TPlotFrame::LabelHeight(c, xxStyle.AxisFont), TorqueTicks);
  f.Frame();
  f.SetXRange(e.minMPH, e.maxMPH, 0.05L);
  f.ChooseXTicks();
  f.DrawXAxis(TTickRule::AtOrAboveZero, TTickRule::AboveZero, "S p e e d  (mph)");
  f.SetYRange(e.minRWT, e.maxRWT, 0.15L);
  f.ChooseYTicks();
  f.DrawYAxis(xxStyle.YAxisFont, "Torque at Rear Wheels (ft-lbs)");
  const std::string title = "Rear Wheel Torque as a Function of Velocity";
  f.Title(xxStyle.TorqueTitleFont, f.CentredX(xxStyle.TorqueTitleFont, title), 4, title);

  Trace(c, f, curve1, xxData.C1.Color1);
  Trace(c, f, curve2, xxData.C2.Color1);
  return TFrameEdges{f.pxlL, f.pxlT, f.pxlR, f.pxlB, f.pxlDR, f.pxlDB};
}
