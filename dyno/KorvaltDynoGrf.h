// The dyno data graph: horsepower and torque against engine speed on one shared vertical axis.
#pragma once
#include <array>
#include <string>

#include "controls/Controls.h"

constexpr int maxDataPtsNdx = 100;

// What the dyno graph draws: points 1..N in the data's order, and the line under the title.
struct TDynoGraphData {
  int N = 0;
  std::array<int, maxDataPtsNdx + 1> RPM{};
  std::array<long double, maxDataPtsNdx + 1> HP{}, Torque{};
  std::string Title;
};

// The fonts it draws with: the paint box's own, and the axis, title and axis title carriers'.
struct TDynoGraphFonts {
  vcl::TFont Box, Axis, Title, AxisTitle, YaxisTitle;
  int AxisLabelHeight = 0;
};

// Horsepower and torque against engine speed on one shared vertical axis, over the whole canvas
// cleared in its brush colour; nothing but the cleared canvas without a point.
void PaintDynoGraph(vcl::TCanvas& xxCanvas, const TDynoGraphFonts& xxFonts, const TDynoGraphData& xxData);

class TDataGraphForm : public vcl::TForm {
 public:
  TDataGraphForm();

  vcl::TPaintBox* GraphPB;
  // Font carriers: never visible, they hold the fonts the graph draws with.
  vcl::TLabel *AxisFontLbl, *GraphTitleFontLbl, *AxisTitleFontLbl, *YaxisTitleFontLbl;

  // Written by the dyno data editor; positions 1..nDataPts, in the data's order.
  int nDataPts = 0;
  std::array<int, maxDataPtsNdx + 1> RPMdatapts{};
  std::array<long double, maxDataPtsNdx + 1> HPdatapts{};
  std::array<long double, maxDataPtsNdx + 1> TorqueDataPts{};
  std::string GraphTitleText;

  void FormCreate() override;
  void FormResize();
  void GraphPBPaint();
};

inline TDataGraphForm* DataGraphForm = nullptr;
