#include "KorvaltDynoGrf.h"

#include <algorithm>
#include <cmath>

#include "graphs/GraphFrame.h"
#include "model/MinMax.h"

using namespace vcl;

namespace {

// One engine speed, or one value for both curves, gives a range of zero length: the graph then
// spans a fixed width around it instead of dividing by zero.
constexpr long double zzOneSpeedHalfSpan = 500;  // rpm
constexpr long double zzOneValueHalfSpan = 10;   // hp and ft-lbs

// A pixel height made xxPoints points smaller at 96 dots per inch, sizes rounded to whole points.
int SmallerBy(int xxHeight, int xxPoints) {
  const long size = std::lround(-xxHeight * 72 / 96.0);
  return -int(std::lround((size - xxPoints) * 96 / 72.0));
}

}  // namespace

TDataGraphForm::TDataGraphForm() {
  SetCaption("Dyno Data Graph");
  PlaceName = "datagraph";
  SetClientSize(632, 444);
  SetMinSize(500, 400);
  SetToolWindow(true);
  SetColor(clWindow);
  GraphPB = Add<TPaintBox>();
  GraphPB->SetColor(clWindow);
  for (TLabel** carrier : {&AxisFontLbl, &GraphTitleFontLbl, &AxisTitleFontLbl, &YaxisTitleFontLbl}) {
    *carrier = Add<TLabel>();
    (*carrier)->SetVisible(false);
  }
  GraphTitleFontLbl->SetFont(Tahoma(-15));
  AxisTitleFontLbl->SetFont(Tahoma(-13));
  YaxisTitleFontLbl->SetFont(Tahoma(-13));
  OnResize = [this] { FormResize(); };
  GraphPB->OnPaint = [this] { GraphPBPaint(); };
}

void TDataGraphForm::FormCreate() {
  FormResize();
  nDataPts = 0;
}

// The paint box fills the client area.
void TDataGraphForm::FormResize() { GraphPB->SetBounds(0, 0, ClientWidth(), ClientHeight()); }

void TDataGraphForm::GraphPBPaint() {
  TDynoGraphData d;
  d.N = std::min(nDataPts, maxDataPtsNdx);
  d.RPM = RPMdatapts, d.HP = HPdatapts, d.Torque = TorqueDataPts, d.Title = GraphTitleText;
  GraphPB->Canvas().Brush.Color = GraphPB->Color();
  PaintDynoGraph(GraphPB->Canvas(), {GraphPB->Font(), AxisFontLbl->Font(), GraphTitleFontLbl->Font(),
                                     AxisTitleFontLbl->Font(), YaxisTitleFontLbl->Font(), AxisFontLbl->Height()},
                 d);
}

namespace {

// The top margin holds the two title lines, the right one the vertical tick labels and title,
// the bottom one the speed labels and title.
void PaintFrame(TCanvas& c, const TDynoGraphFonts& xxFonts, TPlotFrame& f) {
  const TRect box = c.ClipRect();
  c.Font = xxFonts.Title;
  const int hTitle = c.TextHeight("TLY");
  c.Font = xxFonts.Axis;
  const int hAxis = c.TextHeight("TLY");
  f.pxlL = 0;
  f.pxlT = (hTitle * 50) / 16;
  f.pxlR = box.Width() - 1;
  f.pxlDR = f.pxlR - c.TextWidth("xxxx           ");
  f.pxlB = box.Height() - 1;
  f.pxlDB = f.pxlB - 8 - (hAxis * 40) / 16;
  f.DrawFrame();
}

// The range runs from the first point's speed to the last's, never below 0 rpm.
void PaintSpeedAxis(TCanvas& c, const TDynoGraphFonts& xxFonts, TPlotFrame& f, const TDynoGraphData& xxD) {
  long double lo = xxD.RPM[1], hi = xxD.RPM[size_t(xxD.N)];
  if (hi < lo) std::swap(lo, hi);
  if (hi == lo) lo -= zzOneSpeedHalfSpan, hi += zzOneSpeedHalfSpan;
  f.SetXRange(lo, hi, 0.05L);
  f.FloorXAxis(0);
  f.ChooseXTicks();
  f.DrawXTicks(TTickRule::AboveAxisMin, TTickRule::All);
  const std::string t = "Engine Speed   -  RPM";
  const int x = f.CentredX(xxFonts.AxisTitle, t);
  c.TextOut(x, f.pxlB - c.TextHeight(t) - 2, t);
}

// Horsepower and torque share the range; ticks and labels in the axis title font.
void PaintVerticalAxis(TCanvas& c, const TDynoGraphFonts& xxFonts, TPlotFrame& f, const TDynoGraphData& xxD) {
  long double lo = xxD.HP[1], hi = lo;
  for (int i = 1; i <= xxD.N; ++i)
    for (long double v : {xxD.HP[size_t(i)], xxD.Torque[size_t(i)]}) lo = fMin(lo, v), hi = fMax(hi, v);
  if (hi == lo) lo -= zzOneValueHalfSpan, hi += zzOneValueHalfSpan;
  f.SetYRange(lo, hi, 0.05L);
  f.ChooseYTicks(xxFonts.AxisTitle);
  f.DrawYTicks(xxFonts.AxisTitle);
  c.Font = CreateAngledFont(xxFonts.YaxisTitle, 2700);
  const std::string t = "Horsepower and Torque (ft-lbs)";
  c.TextOut(f.pxlR - 2, (f.pxlT + f.pxlDB) / 2 - c.TextWidth(t) / 2, t);
}

// Every point joined in stored order, the name beside the first.
void PaintCurve(TCanvas& c, TPlotFrame& f, const TDynoGraphData& xxD,
                const std::array<long double, maxDataPtsNdx + 1>& xxValues, TColor xxColor, const std::string& xxName) {
  c.Pen.Color = xxColor;
  for (int i = 1; i <= xxD.N; ++i) {
    const int ix = f.x(xxD.RPM[size_t(i)]), iy = f.y(xxValues[size_t(i)]);
    if (i > 1) {
      c.LineTo(ix, iy);
      continue;
    }
    c.TextOut(ix + 6, iy, xxName);
    c.MoveTo(ix, iy);
  }
}

// Centred on the whole canvas; a long name may run past its edges.
void PaintTitles(TCanvas& c, const TDynoGraphFonts& xxFonts, const std::string& xxTitle) {
  const int w = c.ClipRect().Width();
  c.Font = xxFonts.Title;
  c.Font.Color = clBlack;
  const int h = c.TextHeight("TLY");
  const int y1 = (h * 6) / 16;
  const std::string t = "Engine Horsepower and Torque as a Function of Engine Speed";
  c.TextOut(w / 2 - c.TextWidth(t) / 2, y1, t);
  c.Font.Color = clBlue;
  c.Font.Height = SmallerBy(c.Font.Height, 2);
  c.TextOut(w / 2 - c.TextWidth(xxTitle) / 2, y1 + (h * 22) / 16, xxTitle);
}

}  // namespace

void PaintDynoGraph(TCanvas& xxCanvas, const TDynoGraphFonts& xxFonts, const TDynoGraphData& xxData) {
  TPlotFrame f(xxCanvas, xxFonts.Box, xxFonts.Axis, xxFonts.AxisLabelHeight, SpeedTicks);
  f.Clear();
  if (xxData.N <= 0) return;
  PaintFrame(xxCanvas, xxFonts, f);
  PaintSpeedAxis(xxCanvas, xxFonts, f, xxData);
  PaintVerticalAxis(xxCanvas, xxFonts, f, xxData);
  xxCanvas.Font = xxFonts.Axis;
  PaintCurve(xxCanvas, f, xxData, xxData.HP, clRed, "Horsepower");
  PaintCurve(xxCanvas, f, xxData, xxData.Torque, clBlue, "Torque");
  PaintTitles(xxCanvas, xxFonts, xxData.Title);
}
