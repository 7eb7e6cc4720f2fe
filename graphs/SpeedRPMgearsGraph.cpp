// Graph mode 1: road speed against engine speed in every gear, with the upshift drops.
#include "graphs/GraphFrame.h"
#include "graphs/Graphs.h"
#include "model/MinMax.h"
#include "model/SpeedReadout.h"
#include "files/SysUtils.h"

using namespace vcl;

namespace {

// A road speed as shown.
long double V(TUnits xxUnits, long double xxMPH) { return Shown(xxUnits, TQuantity::RoadSpeed, xxMPH); }

// Each gear is one straight segment between its road speeds at the two ends of the rpm range, in
// the primary colour. Each upshift is then drawn in the secondary colour as a level drop, at the
// shift's road speed, to the next gear's engine speed.
void Traces(TCanvas& c, const TPlotFrame& f, const Configuration& t, long double xxMinRPM, long double xxMaxRPM,
            TUnits xxUnits) {
  c.Pen.Color = t.Color1;
  for (int k = 1; k <= t.nGears; ++k) {
    c.MoveTo(f.x(xxMinRPM), f.y(V(xxUnits, RoadSpeed(t, t.Ratios[k], xxMinRPM))));
    c.LineTo(f.x(xxMaxRPM), f.y(V(xxUnits, RoadSpeed(t, t.Ratios[k], xxMaxRPM))));
  }
  c.Pen.Color = t.Color2;
  for (int k = 1; k < t.nGears; ++k) {
    // A shift point above the graph's range puts the drop's start on the right edge, and its dot
    // is left out. The height still comes from the true shift point.
    long double compRPM = fMin(t.ShiftPoint, xxMaxRPM);
    int ix = f.x(compRPM);
    long double ShiftV = RoadSpeed(t, t.Ratios[k], t.ShiftPoint);
    int iy = f.y(V(xxUnits, ShiftV));
    if (xxMaxRPM >= t.ShiftPoint) c.Ellipse(ix - 3, iy - 3, ix + 4, iy + 4);
    c.MoveTo(ix, iy);
    // The next gear's engine speed is truncated to whole rpm before it is placed.
    int NewRPM = EngineSpeed(t, t.Ratios[k + 1], ShiftV);
    ix = f.x(NewRPM);
    c.Ellipse(ix - 3, iy - 3, ix + 4, iy + 4);
    c.LineTo(ix, iy);
    // This is a short tick inside the plot's right edge that marks the shift speed on the speed
    // axis.
    c.MoveTo(f.pxlDR - 1, iy);
    c.LineTo(f.pxlDR - 8, iy);
  }
}

}  // namespace

std::optional<TFrameEdges> PaintSpeedGraph(TCanvas& c, const Comparison& xxData, const GraphStyle& xxStyle,
                                           std::vector<TRect>& xxReadoutCells) {
  // The returned edges are taken right after the frame is drawn. They come back even when no speed
  // range exists and only the frame and the rpm axis are drawn.
  TPlotFrame f(c, xxStyle.BoxFont, xxStyle.AxisFont, TPlotFrame::LabelHeight(c, xxStyle.AxisFont), SpeedTicks);
  f.Clear();
  f.Frame();
  const TFrameEdges edges{f.pxlL, f.pxlT, f.pxlR, f.pxlB, f.pxlDR, f.pxlDB};

  const long double minXdata = 1000, maxXdata = xxData.MaxGraphRPM;
  f.SetXRange(minXdata, maxXdata, 0.05L);
  f.ChooseXTicks();
  f.DrawXAxis(TTickRule::AboveAxisMin, TTickRule::All, "E n g i n e   S p e e d    (rpm)");

  const TSpeedRange range = SpeedRange(xxData.C1, xxData.C2, minXdata, maxXdata);
  // An empty range, where Max is below Min, leaves out the speed axis, the traces, the title and
  // the read-out.
  if (range.Max < range.Min) return edges;
  const TUnits u = xxStyle.Units;
  f.SetYRange(V(u, range.Min), V(u, range.Max), 0.05L);
  f.ChooseYTicks();
  f.DrawYAxis(xxStyle.YAxisFont, "Road  Speed  (" + UnitLabel(u, TQuantity::RoadSpeed) + ")");

  // Configuration 2 is drawn first, so configuration 1's lines lie over it.
  if (xxData.C2.Active) Traces(c, f, xxData.C2, minXdata, maxXdata, u);
  if (xxData.C1.Active) Traces(c, f, xxData.C1, minXdata, maxXdata, u);

  const std::string title = "Velocity (" + std::string(u == TUnits::Metric ? "km/h" : "MPH") +
                            ") as Function of Engine RPM and Gearing";
  f.Title(xxStyle.SpeedTitleFont, f.CentredX(xxStyle.SpeedTitleFont, title), 2, title);
  PaintSpeedReadout(c, xxData, xxStyle, xxReadoutCells);
  return edges;
}

void PaintSpeedReadout(TCanvas& c, const Comparison& xxData, const GraphStyle& xxStyle, std::vector<TRect>& xxCells) {
  // The cells are cleared first and then collect the bounds of every text drawn, plus the
  // underline.
  xxCells.clear();
  auto text = [&](int x, int y, const std::string& s) {
    c.TextOut(x, y, s);
    xxCells.push_back(c.TextBounds(x, y, s));
  };

  c.Font = xxStyle.SpecificsFont;
  const TColor TitleColor = c.Font.Color;
  const TUnits u = xxStyle.Units;
  // Imperial as it always read; metric names its unit, which the read-out would not show else.
  const std::string title =
      "Speeds at " + IntToStr(xxData.SpeedRPM) + " RPM" + (u == TUnits::Metric ? " in km/h" : "");
  text(6, 4, title);
  const int h = c.TextHeight(title), w = c.TextWidth(title);
  c.Pen.Color = TitleColor;
  c.MoveTo(6, 4 + h);
  c.LineTo(10 + w, 4 + h);
  // The underline's cell is one pixel tall, below the title.
  xxCells.push_back({6, 4 + h, 10 + w, 5 + h});

  const int ix = 12;
  int iy = 4 + h + 3;
  // The column positions come from the widths of sample strings, so they follow the font.
  const int ixR = ix + c.TextWidth("1st Gear    ");
  const int ixRR = ixR + c.TextWidth("200.2   ");
  static const char* labels[kMaxGears + 1] = {"",         "1st Gear", "2nd Gear", "3rd Gear", "4th Gear",
                                               "5th Gear", "6th Gear", "7th Gear", "8th Gear"};
  for (const TSpeedRow& r : SpeedAtRPMrows(xxData.C1, xxData.C2, xxData.SpeedRPM)) {
    // Each row resets the colour, because the value columns change it.
    c.Font.Color = TitleColor;
    text(ix, iy, labels[r.Gear]);
    if (r.Has1) {
      c.Font.Color = xxData.C1.Color1;
      text(ixR, iy, FloatToStrF(V(u, r.Speed1), 1));
    }
    if (r.Has2) {
      c.Font.Color = xxData.C2.Color1;
      text(ixRR, iy, FloatToStrF(V(u, r.Speed2), 1));
    }
    // Every row has the height of "TLY", whatever its text.
    iy += c.TextHeight("TLY");
  }
}
