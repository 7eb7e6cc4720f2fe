// Graph mode 3: torque at the rear wheels against road speed while accelerating through the
// gears, from each configuration's reference engine, with the best shift points marked.
#include "graphs/GraphFrame.h"
#include "graphs/Graphs.h"
#include "model/Acceleration.h"
#include "model/WheelTorque.h"
#include "files/SysUtils.h"

using namespace vcl;

namespace {

// Speeds and torques as shown.
long double V(TUnits xxUnits, long double xxMPH) { return Shown(xxUnits, TQuantity::RoadSpeed, xxMPH); }
long double T(TUnits xxUnits, long double xxFtLb) { return Shown(xxUnits, TQuantity::Torque, xxFtLb); }

void Trace(TCanvas& c, const TPlotFrame& f, const TWheelCurve& xxCurve, TColor xxColor, TUnits xxUnits) {
  c.Pen.Color = xxColor;
  bool penDown = false;
  for (int k = 1; k <= xxCurve.npts; ++k) {
    if (xxCurve.rwt[k] < 0) {
      penDown = false;
      continue;
    }
    int iy = f.y(T(xxUnits, xxCurve.rwt[k])), ix = f.x(V(xxUnits, xxCurve.mph[k]));
    if (penDown) c.LineTo(ix, iy);
    else c.MoveTo(ix, iy);
    penDown = true;
  }
}

// The wheel torque in a gear at an engine speed, interpolated as the sweep does.
double WheelTorqueAt(const Configuration& xxC, const EngineCurve& xxE, int xxGear, double xxRPM) {
  const double torque = TorqueInCell(xxE, BracketingCell(xxE, xxRPM, 0), xxRPM);
  return torque * double(xxC.FinalRatio * xxC.Ratios[xxGear]);
}

// A 5-pixel vertical tick in the secondary colour where a gear's drawn stretch of the curve
// passes its best shift point for the configuration's car in the air at the track; a point
// outside the stretch (the shift point comes first) has none.
void ShiftTicks(TCanvas& c, const TPlotFrame& f, const Configuration& xxC, const EngineCurve& xxE, const Vehicle& xxV,
                const TConditions& xxAir, const TWheelCurve& xxCurve, TUnits xxUnits) {
  SimulationOptions options;
  options.Conditions = xxAir;
  const std::optional<TShiftPoints> best = BestShiftPoints(xxC, xxE, xxV, options);
  if (!best) return;
  c.Pen.Color = xxC.Color2;
  constexpr double zzSlack = 1e-6;  // mph: a point at a stretch's end counts as on it
  int k = 1;                        // where the gear's stretch starts
  for (int gear = 1; gear < xxC.nGears && k <= xxCurve.npts; ++gear) {
    int last = k - 1;
    while (last < xxCurve.npts && xxCurve.rwt[last + 1] >= 0) ++last;
    const double rpm = (*best)[gear], mph = double(RoadSpeed(xxC, xxC.Ratios[gear], rpm));
    if (last >= k && mph >= xxCurve.mph[k] - zzSlack && mph <= xxCurve.mph[last] + zzSlack) {
      const int ix = f.x(V(xxUnits, mph)), iy = f.y(T(xxUnits, WheelTorqueAt(xxC, xxE, gear, rpm)));
      c.MoveTo(ix, iy - 2);
      c.LineTo(ix, iy + 3);
    }
    k = last + 2;  // past the gear change marker
  }
}

// Both configurations' curves, and why nothing can be drawn when nothing can.
struct TSweep {
  bool Draw1 = false, Draw2 = false;
  TWheelCurve Curve1, Curve2;
  TExtents E;
  std::vector<std::string> Notes;  // empty when there is a curve to draw
};

TSweep Sweep(const Comparison& xxData) {
  TSweep s;
  s.Draw1 = xxData.C1.Active && Usable(xxData.Engine1);
  s.Draw2 = xxData.C2.Active && Usable(xxData.Engine2);
  if (s.Draw1) SweepCurve(xxData.C1, xxData.Engine1, false, s.Curve1, s.E);
  if (s.Draw2) SweepCurve(xxData.C2, xxData.Engine2, true, s.Curve2, s.E);
  if (s.E.minRWT < s.E.maxRWT) return s;
  for (int n : {1, 2}) {
    if (!xxData.Config(n).Active) continue;
    s.Notes.push_back(Usable(xxData.Engine(n)) ? "Configuration #" + IntToStr(n) + " has no wheel torque to draw with these values"
                                               : NeedsEngineNote(n));
  }
  if (s.Notes.empty()) s.Notes.push_back(kNoneActiveNote);
  return s;
}

const char* const zzTitle = "Rear Wheel Torque as a Function of Velocity";

}  // namespace

std::vector<std::string> WheelTorqueNotes(const Comparison& xxData) { return Sweep(xxData).Notes; }

std::optional<TFrameEdges> PaintWheelTorqueGraph(TCanvas& c, const Comparison& xxData, const GraphStyle& xxStyle) {
  c.Brush.Color = xxStyle.Background;
  c.FillRect(c.ClipRect());

  const TSweep s = Sweep(xxData);
  if (!s.Notes.empty()) {
    PaintNotes(c, xxStyle.TorqueTitleFont, xxStyle.TMvaluesFont, zzTitle, s.Notes);
    return std::nullopt;
  }
  const bool draw1 = s.Draw1, draw2 = s.Draw2;
  const TExtents& e = s.E;
  const TWheelCurve &curve1 = s.Curve1, &curve2 = s.Curve2;

  TPlotFrame f(c, xxStyle.BoxFont, xxStyle.AxisFont, TPlotFrame::LabelHeight(c, xxStyle.AxisFont), TorqueTicks);
  f.Frame();
  const TUnits u = xxStyle.Units;
  f.SetXRange(V(u, e.minMPH), V(u, e.maxMPH), 0.05L);
  f.ChooseXTicks();
  f.DrawXAxis(TTickRule::AtOrAboveZero, TTickRule::AboveZero, SpeedAxisTitle(u));
  f.SetYRange(T(u, e.minRWT), T(u, e.maxRWT), 0.15L);
  f.ChooseYTicks();
  f.DrawYAxis(xxStyle.YAxisFont, "Torque at Rear Wheels (" + UnitLabel(u, TQuantity::Torque) + ")");
  f.Title(xxStyle.TorqueTitleFont, f.CentredX(xxStyle.TorqueTitleFont, zzTitle), 4, zzTitle);

  Trace(c, f, curve1, xxData.C1.Color1, u);
  Trace(c, f, curve2, xxData.C2.Color1, u);
  if (draw1) ShiftTicks(c, f, xxData.C1, xxData.Engine1, xxData.Vehicle1, xxData.Conditions, curve1, u);
  if (draw2) ShiftTicks(c, f, xxData.C2, xxData.Engine2, xxData.Vehicle2, xxData.Conditions, curve2, u);
  return TFrameEdges{f.pxlL, f.pxlT, f.pxlR, f.pxlB, f.pxlDR, f.pxlDB};
}
