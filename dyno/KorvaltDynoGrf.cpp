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
  TCanvas& c = GraphPB->Canvas();
  TPlotFrame f(c, GraphPB->Font(), AxisFontLbl->Font(), AxisFontLbl->Height(), SpeedTicks);
  c.Brush.Color = GraphPB->Color();
  f.Clear();
  const int n = std::min(nDataPts, maxDataPtsNdx);
  if (n <= 0) return;
  PaintFrame(f);
  PaintSpeedAxis(f, n);
  PaintVerticalAxis(f, n);
  c.Font = AxisFontLbl->Font();
  PaintCurve(f, n, HPdatapts, clRed, "Horsepower");
  PaintCurve(f, n, TorqueDataPts, clBlue, "Torque");
  PaintTitles();
}

// The top margin holds the two title lines, the right one the vertical tick labels and title,
// the bottom one the speed labels and title.
void TDataGraphForm::PaintFrame(TPlotFrame& f) {
  TCanvas& c = GraphPB->Canvas();
  const TRect box = c.ClipRect();
  c.Font = GraphTitleFontLbl->Font();
  const int hTitle = c.TextHeight("TLY");
  c.Font = AxisFontLbl->Font();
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
void TDataGraphForm::PaintSpeedAxis(TPlotFrame& f, int xxN) {
  long double lo = RPMdatapts[1], hi = RPMdatapts[xxN];
  if (hi < lo) std::swap(lo, hi);
  if (hi == lo) lo -= zzOneSpeedHalfSpan, hi += zzOneSpeedHalfSpan;
  f.SetXRange(lo, hi, 0.05L);
  f.FloorXAxis(0);
  f.ChooseXTicks();
  f.DrawXTicks(TTickRule::AboveAxisMin, TTickRule::All);
  TCanvas& c = GraphPB->Canvas();
  const std::string t = "Engine Speed   -  RPM";
  const int x = f.CentredX(AxisTitleFontLbl->Font(), t);
  c.TextOut(x, f.pxlB - c.TextHeight(t) - 2, t);
}

// Horsepower and torque share the range; ticks and labels in the axis title font.
void TDataGraphForm::PaintVerticalAxis(TPlotFrame& f, int xxN) {
  long double lo = HPdatapts[1], hi = lo;
  for (int i = 1; i <= xxN; ++i)
    for (long double v : {HPdatapts[i], TorqueDataPts[i]}) lo = fMin(lo, v), hi = fMax(hi, v);
  if (hi == lo) lo -= zzOneValueHalfSpan, hi += zzOneValueHalfSpan;
  f.SetYRange(lo, hi, 0.05L);
  f.ChooseYTicks(AxisTitleFontLbl->Font());
  f.DrawYTicks(AxisTitleFontLbl->Font());
  YaxisTitleFontLbl->SetFont(CreateAngledFont(YaxisTitleFontLbl->Font(), 2700));
  TCanvas& c = GraphPB->Canvas();
  c.Font = YaxisTitleFontLbl->Font();
  const std::string t = "Horsepower and Torque (ft-lbs)";
  c.TextOut(f.pxlR - 2, (f.pxlT + f.pxlDB) / 2 - c.TextWidth(t) / 2, t);
}

// Every point joined in stored order, the name beside the first.
void TDataGraphForm::PaintCurve(TPlotFrame& f, int xxN, const std::array<long double, maxDataPtsNdx + 1>& xxValues,
                                TColor xxColor, const std::string& xxName) {
  TCanvas& c = GraphPB->Canvas();
  c.Pen.Color = xxColor;
  for (int i = 1; i <= xxN; ++i) {
    const int ix = f.x(RPMdatapts[i]), iy = f.y(xxValues[i]);
    if (i > 1) {
      c.LineTo(ix, iy);
      continue;
    }
    c.TextOut(ix + 6, iy, xxName);
    c.MoveTo(ix, iy);
  }
}

// Centred on the whole paint box; a long name may run past its edges.
void TDataGraphForm::PaintTitles() {
  TCanvas& c = GraphPB->Canvas();
  const int w = c.ClipRect().Width();
  c.Font = GraphTitleFontLbl->Font();
  c.Font.Color = clBlack;
  const int h = c.TextHeight("TLY");
  const int y1 = (h * 6) / 16;
  const std::string t = "Engine Horsepower and Torque as a Function of Engine Speed";
  c.TextOut(w / 2 - c.TextWidth(t) / 2, y1, t);
  c.Font.Color = clBlue;
  c.Font.Height = SmallerBy(c.Font.Height, 2);
  c.TextOut(w / 2 - c.TextWidth(GraphTitleText) / 2, y1 + (h * 22) / 16, GraphTitleText);
}
