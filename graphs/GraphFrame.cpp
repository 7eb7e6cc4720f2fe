/*
 * Provides the tick tables and TPlotFrame, the frame that each graph draws through. A graph clears
 * the canvas and calls Frame, which fixes the six edges from the clip rect and the axis font. It
 * then sets each axis range (with a margin and an optional floor), picks tick steps from the table
 * for as many labels as fit, draws both axes, and maps values to pixels with x and y. Ranges must
 * follow Frame, because their pixel counts come from pxlDR and pxlDB, and x and y divide by the
 * pxlVal that SetRange sets. Most calls leave the canvas font as they set it.
 */
#include "graphs/GraphFrame.h"

#include <cmath>
#include <cstdint>

#include "model/MinMax.h"
#include "files/SysUtils.h"

using vcl::clGray;
using vcl::TCanvas;
using vcl::TFont;
using vcl::clNavy;
using vcl::IntToStr;
using vcl::Round;
using vcl::Trunc;

// Each major step pairs with the minor step at the same index: a major step of 50 gets minor ticks
// every 10.
const TTickTable SpeedTicks = {
    {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000},
    {1, 1, 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000},
};

// Laid out like SpeedTicks, but its steps start at tenths, so a small torque range still gets
// several ticks.
const TTickTable TorqueTicks = {
    {0.1L, 0.2L, 0.5L, 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000},
    {0.1L, 0.1L, 0.1L, 0.2L, 0.5L, 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000},
};

std::string SpeedAxisTitle(TUnits xxUnits) {
  return "S p e e d  (" + UnitLabel(xxUnits, TQuantity::RoadSpeed) + ")";
}

TFont CreateAngledFont(const TFont& xxHoldFont, int xxAngle10) {
  TFont lclFontInfo = xxHoldFont;
  lclFontInfo.Orientation = xxAngle10;
  return lclFontInfo;
}

namespace {

// TTickRule::All falls to the default and passes every value; AboveAxisMin keeps a tick off the
// axis line itself.
bool Passes(TTickRule xxRule, long double v, long double xxMinAxis) {
  switch (xxRule) {
    case TTickRule::AboveAxisMin: return v > xxMinAxis;
    case TTickRule::AtOrAboveZero: return v >= 0;
    case TTickRule::AboveZero: return v > 0;
    default: return true;
  }
}

// A pixel from a value in axis units; far-off values stay far off without overflowing.
int Pixel(int xxEdge, long double xxUnits) {
  // Clamping to a billion pixels keeps the int conversion in range, so a value of 1e300 lands far
  // off the canvas instead of wrapping.
  long long r = Round(xxUnits);
  if (r > 1000000000LL) r = 1000000000LL;
  if (r < -1000000000LL) r = -1000000000LL;
  return xxEdge + int(r);
}

// Draws at the multiples k of a tick step, from Trunc(minAxis / step) to Trunc(maxAxis / step).
// None when there would be more ticks than the axis has pixels, or the ends are beyond the
// integer range: nothing readable, and for absurd data (a power of 1e300 typed into the dyno
// editor) a loop without end.
template <class TDraw>
void EachTick(const TAxis& xxA, long double xxStep, int xxPixels, TDraw xxDraw) {
  // Trunc goes toward zero: an axis from -120 to 2300 with a step of 500 gives k from 0 to 4, so
  // ticks fall at 0, 500 … 2000.
  const long long first = Trunc(xxA.minAxis / xxStep), last = Trunc(xxA.maxAxis / xxStep);
  // The count is taken in long double so last - first cannot overflow; ends at the integer limits
  // count as out of range.
  if (first == INT64_MIN || last == INT64_MAX || (long double)last - first > iMax(1, xxPixels)) return;
  for (long long k = first; k <= last; ++k) xxDraw(k * xxStep);
}

}  // namespace

TPlotFrame::TPlotFrame(TCanvas& xxCanvas, const TFont& xxBoxFont, const TFont& xxAxisFont, int xxAxisLabelHeight,
                       const TTickTable& xxTicks)
    : c_(xxCanvas), boxFont_(xxBoxFont), axisFont_(xxAxisFont), axisLabelHeight_(xxAxisLabelHeight), ticks_(xxTicks) {}

// The canvas font is swapped in and then restored, so measuring changes nothing; "TLY" spans a
// capital's height and a descender.
int TPlotFrame::LabelHeight(TCanvas& xxCanvas, const TFont& xxFont) {
  const TFont keep = xxCanvas.Font;
  xxCanvas.Font = xxFont;
  const int h = xxCanvas.TextHeight("TLY");
  xxCanvas.Font = keep;
  return h;
}

void TPlotFrame::Clear() { c_.FillRect(c_.ClipRect()); }

// The right margin holds the Y labels: the width of " 22  xxxxx" plus 6 pixels of tick. The bottom
// margin is 22/8 label heights plus 6, so a label height of 16 puts pxlDB 50 pixels above pxlB.
void TPlotFrame::Frame() {
  const vcl::TRect box = c_.ClipRect();
  pxlL = 0;
  pxlR = box.Width() - 1;
  pxlT = 0;
  pxlB = box.Height() - 1;
  c_.Font = axisFont_;
  pxlDR = pxlR - 6 - c_.TextWidth(" 22  xxxxx");
  pxlDB = pxlB - 6 - (axisLabelHeight_ * 22) / 8;
  DrawFrame();
}

// After the border come the two axes: the X axis along pxlDB and the Y axis up the right side at
// pxlDR.
void TPlotFrame::DrawFrame() {
  c_.Pen.Color = clNavy;
  c_.MoveTo(pxlL, pxlT);
  c_.LineTo(pxlR, pxlT);
  c_.LineTo(pxlR, pxlB);
  c_.LineTo(pxlL, pxlB);
  c_.LineTo(pxlL, pxlT);
  c_.MoveTo(pxlL + 1, pxlDB);
  c_.LineTo(pxlDR, pxlDB);
  c_.LineTo(pxlDR, pxlT + 1);
}

// The margin is a fraction of the data span: data from 1000 to 5000 with a margin of 0.05 gives an
// axis from 800 to 5200.
void TPlotFrame::SetRange(TAxis& xxA, long double xxMin, long double xxMax, long double xxMargin, int xxPixels) {
  xxA.minData = xxMin;
  xxA.maxData = xxMax;
  long double length = xxMax - xxMin;
  xxA.minAxis = xxMin - xxMargin * length;
  xxA.maxAxis = xxMax + xxMargin * length;
  // All values equal: an axis around the one value rather than a scale of zero.
  if (!(length > 0)) {
    // A single value of 3000 gives an axis from 2850 to 3150, and 0.5 gives one from -0.5 to 1.5.
    // A max below the min, or NaN, also takes this branch.
    long double half = std::fabs(xxMin) > 1 ? std::fabs(xxMin) * 0.05L : 1;
    xxA.minAxis = xxMin - half;
    xxA.maxAxis = xxMin + half;
  }
  // iMax(1, …) keeps a frame less than a pixel wide from dividing by zero.
  xxA.pxlVal = (xxA.maxAxis - xxA.minAxis) / iMax(1, xxPixels);
}

void TPlotFrame::SetXRange(long double xxMin, long double xxMax, long double xxMargin) {
  SetRange(X, xxMin, xxMax, xxMargin, pxlDR - pxlL);
}

void TPlotFrame::SetYRange(long double xxMin, long double xxMax, long double xxMargin) {
  SetRange(Y, xxMin, xxMax, xxMargin, pxlDB - pxlT);
}

// The floor can only raise the minimum. pxlVal is recomputed so that x still spans the plot area
// over the shortened axis.
void TPlotFrame::FloorXAxis(long double xxFloor) {
  if (!(X.minAxis < xxFloor)) return;
  X.minAxis = xxFloor;
  X.pxlVal = (X.maxAxis - X.minAxis) / iMax(1, pxlDR - pxlL);
}

void TPlotFrame::FloorYAxis(long double xxFloor) {
  if (!(Y.minAxis < xxFloor)) return;
  Y.minAxis = xxFloor;
  Y.pxlVal = (Y.maxAxis - Y.minAxis) / iMax(1, pxlDB - pxlT);
}

// Works from the largest step down and stops at the first step that fits the desired count across
// the data. With SpeedTicks, data from 0 to 6000 and 5 desired: 5000 gives 1, 2000 gives 3, 1000
// gives 6, so the index is 10, with a major step of 1000 and a minor step of 200.
int TPlotFrame::TickIndex(const TTickTable& xxTicks, long double xxMin, long double xxMax, int xxDesiredTicks) {
  int i = int(xxTicks.zzMjrTicksList.size());
  for (; i >= 1; --i) {
    long double M = xxTicks.zzMjrTicksList[i - 1];
    long double count = (long double)Trunc(xxMax / M) - Trunc(xxMin / M);  // no overflow at the ends
    if (xxDesiredTicks <= count) break;
  }
  // When no step fits, the smallest step (index 1) is used. A DesiredTicks of 0 takes the largest
  // step at once.
  return iMax(1, i);
}

void TPlotFrame::ChooseTicks(TAxis& xxA) {
  // Ticks are chosen from the data range, not from the axis range that has the margins.
  int i = TickIndex(ticks_, xxA.minData, xxA.maxData, xxA.DesiredTicks);
  xxA.mjrTick = ticks_.zzMjrTicksList[i - 1];
  xxA.mnrTick = ticks_.zzMnrTicksList[i - 1];
}

void TPlotFrame::ChooseXTicks() {
  c_.Font = boxFont_;
  // One X label is wanted for every 21 'x' widths of the whole box.
  X.DesiredTicks = c_.ClipRect().Width() / c_.TextWidth("xxxxxxxxxxxxxxxxxxxxx");
  ChooseTicks(X);
}

void TPlotFrame::ChooseYTicks() { ChooseYTicks(boxFont_); }

void TPlotFrame::ChooseYTicks(const TFont& xxFont) {
  c_.Font = xxFont;
  // One Y label is wanted for every eight text lines of height.
  Y.DesiredTicks = c_.ClipRect().Height() / (8 * c_.TextHeight("TLY"));
  ChooseTicks(Y);
}

// The axis minimum maps to pxlL. y is flipped so that maxAxis sits at pxlT.
int TPlotFrame::x(long double v) const { return Pixel(pxlL, (v - X.minAxis) / X.pxlVal); }

int TPlotFrame::y(long double v) const { return Pixel(pxlT, (Y.maxAxis - v) / Y.pxlVal); }

void TPlotFrame::DrawXAxis(TTickRule xxMajorRule, TTickRule xxMinorRule, const std::string& xxTitle) {
  DrawXTicks(xxMajorRule, xxMinorRule);
  int w = c_.TextWidth(xxTitle), h = c_.TextHeight(xxTitle);
  // The labels sit at pxlDB + 7; the title sits a further 1.25 text heights below them.
  c_.TextOut((pxlL + pxlDR) / 2 - w / 2, pxlDB + 7 + (h * 20) / 16, xxTitle);
}

void TPlotFrame::DrawXTicks(TTickRule xxMajorRule, TTickRule xxMinorRule) {
  c_.Font = boxFont_;
  const int pixels = pxlDR - pxlL;
  EachTick(X, X.mjrTick, pixels, [&](long double v) {
    if (!Passes(xxMajorRule, v, X.minAxis)) return;
    int ix = x(v);
    c_.MoveTo(ix, pxlDB + 1);
    c_.LineTo(ix, pxlDB + 6);
    // Grid dots go every 8 pixels up the plot; the label is kept 2 pixels inside the left border.
    for (int gy = pxlT + 3; gy < pxlDB - 3; gy += 8) c_.SetPixel(ix, gy, clGray);
    std::string s = IntToStr(Round(v));
    c_.TextOut(iMax(pxlL + 2, ix - c_.TextWidth(s) / 2), pxlDB + 7, s);
  });
  EachTick(X, X.mnrTick, pixels, [&](long double v) {
    if (!Passes(xxMinorRule, v, X.minAxis)) return;
    int ix = x(v);
    c_.MoveTo(ix, pxlDB + 1);
    c_.LineTo(ix, pxlDB + 3);
  });
}

void TPlotFrame::DrawYAxis(const TFont& xxTitleFont, const std::string& xxTitle) {
  DrawYTicks(boxFont_);
  c_.Font = xxTitleFont;
  int w = c_.TextWidth(xxTitle);
  // The title is shifted up by half its width, because a turned title runs down the edge rather
  // than across.
  c_.TextOut(pxlR - 4, (pxlT + pxlDB) / 2 - w / 2, xxTitle);
}

void TPlotFrame::DrawYTicks(const TFont& xxLabelFont) {
  c_.Font = xxLabelFont;
  const int pixels = pxlDB - pxlT;
  EachTick(Y, Y.mjrTick, pixels, [&](long double v) {
    // Y major ticks always skip the axis minimum, whatever rule the X axis uses.
    if (!(v > Y.minAxis)) return;
    int iy = y(v);
    c_.MoveTo(pxlDR + 1, iy);
    c_.LineTo(pxlDR + 6, iy);
    for (int gx = pxlDR - 3; gx > pxlL + 2; gx -= 8) c_.SetPixel(gx, iy, clGray);
    // With YDecimals 0, the labels are rounded to whole numbers.
    std::string s = YDecimals > 0 ? vcl::FloatToStrF(v, YDecimals) : IntToStr(Round(v));
    c_.TextOut(pxlDR + 7, iMax(pxlT + 2, iy - c_.TextHeight(s) / 2), s);
  });
  EachTick(Y, Y.mnrTick, pixels, [&](long double v) {
    int iy = y(v);
    // Minor ticks at or below the X axis line are skipped.
    if (iy >= pxlDB) return;
    c_.MoveTo(pxlDR + 1, iy);
    c_.LineTo(pxlDR + 3, iy);
  });
}

int TPlotFrame::CentredX(const TFont& xxFont, const std::string& xxText) {
  c_.Font = xxFont;
  return (pxlL + pxlDR) / 2 - c_.TextWidth(xxText) / 2;
}

void TPlotFrame::Title(const TFont& xxFont, int xxX, int xxY, const std::string& xxText) {
  c_.Font = xxFont;
  c_.TextOut(xxX, xxY, xxText);
}

std::string NeedsEngineNote(int xxN) {
  return "Configuration #" + IntToStr(xxN) + " needs a reference engine (pick one in its Reference Engine list)";
}

void PaintNotes(TCanvas& c, const TFont& xxTitleFont, const TFont& xxNoteFont, const std::string& xxTitle,
                const std::vector<std::string>& xxLines) {
  const vcl::TRect box = c.ClipRect();
  c.Font = xxTitleFont;
  c.TextOut(box.Width() / 2 - c.TextWidth(xxTitle) / 2, 4, xxTitle);
  c.Font = xxNoteFont;
  int iy = box.Height() / 2 - int(xxLines.size()) * c.TextHeight("TLY") / 2;
  for (const std::string& s : xxLines) {
    c.TextOut(box.Width() / 2 - c.TextWidth(s) / 2, iy, s);
    iy += c.TextHeight(s);
  }
}
