// The plot pattern every graph follows: clear, frame, axis ranges, round tick steps from a
// table, ticks with grid dots and labels, axis titles (the vertical one turned), mapping, title.
#pragma once
#include <string>
#include <vector>

#include "model/Units.h"
#include "canvas/Graphics.h"


// Major steps and the minor step that goes with each, both non-decreasing.
struct TTickTable {
  std::vector<long double> zzMjrTicksList;
  std::vector<long double> zzMnrTicksList;
};
extern const TTickTable SpeedTicks;   // 12 entries, 1 .. 5000
extern const TTickTable TorqueTicks;  // 15 entries, 0.1 .. 5000

// Which tick values are drawn.
enum class TTickRule { All, AboveAxisMin, AtOrAboveZero, AboveZero };

struct TAxis {
  long double minData = 0, maxData = 0;
  long double minAxis = 0, maxAxis = 0;
  long double mjrTick = 1, mnrTick = 1;
  long double pxlVal = 1;  // axis units per pixel
  int DesiredTicks = 0;
};

// The spaced-out title of a road speed X axis: "S p e e d  (mph)", "S p e e d  (km/h)".
std::string SpeedAxisTitle(TUnits xxUnits);

inline constexpr const char* kNoneActiveNote = "No configuration is active: tick Active in a configuration row";

// The note of a graph drawn without configuration xxN, which has no usable reference engine.
std::string NeedsEngineNote(int xxN);

// What a graph shows when it has nothing to plot: its title on top in xxTitleFont, and each of
// xxLines centred in xxNoteFont, the block in the middle of the canvas.
void PaintNotes(vcl::TCanvas& c, const vcl::TFont& xxTitleFont, const vcl::TFont& xxNoteFont,
                const std::string& xxTitle, const std::vector<std::string>& xxLines);

// The font turned by xxAngle10 tenths of a degree, counter-clockwise.
vcl::TFont CreateAngledFont(const vcl::TFont& xxHoldFont, int xxAngle10);

class TPlotFrame {
 public:
  // xxBoxFont is the paint box's own font; xxAxisFont and xxAxisLabelHeight come from the
  // axis font carrier.
  TPlotFrame(vcl::TCanvas& xxCanvas, const vcl::TFont& xxBoxFont, const vcl::TFont& xxAxisFont, int xxAxisLabelHeight,
             const TTickTable& xxTicks);

  int pxlL = 0, pxlT = 0, pxlR = 0, pxlB = 0, pxlDR = 0, pxlDB = 0;
  TAxis X, Y;
  // The decimals of the Y labels; the graphs round them to whole numbers, a time axis of a
  // second or two needs its tenths.
  int YDecimals = 0;

  void Clear();
  // The six edges, then the border and the two axis lines in navy.
  void Frame();
  // The border and the two axis lines in navy, for edges already set.
  void DrawFrame();
  void SetXRange(long double xxMin, long double xxMax, long double xxMargin);
  void SetYRange(long double xxMin, long double xxMax, long double xxMargin);
  // Raises the drawn X axis minimum to xxFloor when it lies below (no speed below 0 rpm).
  void FloorXAxis(long double xxFloor);
  // The same for the Y axis (no speed below 0 mph).
  void FloorYAxis(long double xxFloor);
  // DesiredTicks measured in the paint box font, or for Y in xxFont.
  void ChooseXTicks();
  void ChooseYTicks();
  void ChooseYTicks(const vcl::TFont& xxFont);
  // Ticks, grid and labels, then the title below the plot area.
  void DrawXAxis(TTickRule xxMajorRule, TTickRule xxMinorRule, const std::string& xxTitle);
  // Major ticks with grid dots and labels in the paint box font, then the minor ticks.
  void DrawXTicks(TTickRule xxMajorRule, TTickRule xxMinorRule);
  // Ticks, grid and labels, then the turned title at the right edge.
  void DrawYAxis(const vcl::TFont& xxTitleFont, const std::string& xxTitle);
  // Major ticks with grid dots and labels in xxLabelFont, then the minor ticks.
  void DrawYTicks(const vcl::TFont& xxLabelFont);
  int x(long double v) const;
  int y(long double v) const;
  void Title(const vcl::TFont& xxFont, int xxX, int xxY, const std::string& xxText);
  // The x at which a title is centred over the plot area.
  int CentredX(const vcl::TFont& xxFont, const std::string& xxText);

  // The height of an axis label: the text cell of xxFont.
  static int LabelHeight(vcl::TCanvas& xxCanvas, const vcl::TFont& xxFont);

  // The index of the tick table chosen for a data range (1-based, as the table is).
  static int TickIndex(const TTickTable& xxTicks, long double xxMin, long double xxMax, int xxDesiredTicks);

 private:
  vcl::TCanvas& c_;
  vcl::TFont boxFont_, axisFont_;
  int axisLabelHeight_;
  const TTickTable& ticks_;
  void SetRange(TAxis& xxA, long double xxMin, long double xxMax, long double xxMargin, int xxPixels);
  void ChooseTicks(TAxis& xxA);
};
