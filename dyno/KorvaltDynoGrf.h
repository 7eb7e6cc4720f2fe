// The dyno data graph: horsepower and torque against engine speed on one shared vertical axis.
#pragma once
#include <array>
#include <string>

#include "controls/Controls.h"

class TPlotFrame;

constexpr int maxDataPtsNdx = 100;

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

 private:
  void PaintFrame(TPlotFrame& f);
  void PaintSpeedAxis(TPlotFrame& f, int xxN);
  void PaintVerticalAxis(TPlotFrame& f, int xxN);
  void PaintCurve(TPlotFrame& f, int xxN, const std::array<long double, maxDataPtsNdx + 1>& xxValues,
                  vcl::TColor xxColor, const std::string& xxName);
  void PaintTitles();
};

inline TDataGraphForm* DataGraphForm = nullptr;
