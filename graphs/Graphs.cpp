/*
 * Builds the default style and sends each graph mode to its painter, after putting the canvas in
 * the state every painter starts from.
 */
#include "graphs/Graphs.h"

#include "graphs/GraphFrame.h"
#include "model/Settings.h"

using namespace vcl;

GraphStyle DefaultGraphStyle() {
  GraphStyle s;
  s.BoxFont = s.AxisFont = Tahoma(-11, clWindowText);
  // 2700 tenths of a degree is 270° counter-clockwise, so the Y title reads top to bottom.
  s.YAxisFont = CreateAngledFont(s.AxisFont, 2700);
  s.SpeedTitleFont = s.TorqueTitleFont = Tahoma(-15, clGreen, true);
  s.SpecificsFont = Tahoma(-11, clMaroon);
  s.TMvaluesFont = Tahoma(-11, clOlive);
  return s;
}

std::optional<TFrameEdges> PaintGraph(TCanvas& c, int xxMode, const Comparison& xxData, const GraphStyle& xxStyle,
                                      std::vector<TRect>& xxReadoutCells) {
  c.Font = xxStyle.BoxFont;
  c.Brush.Color = xxStyle.Background;
  c.Pen.Color = clBlack;
  switch (xxMode) {
    case GraphModeSpeedRPMgears: return PaintSpeedGraph(c, xxData, xxStyle, xxReadoutCells);
    // The torque multiplication graph draws but reports no frame. An unknown mode only sets the
    // font, brush and pen, and returns none.
    case GraphModeTorqueMult: PaintTorqueMultGraph(c, xxData, xxStyle); return std::nullopt;
    case GraphModeWheelTorqueEngine: return PaintWheelTorqueGraph(c, xxData, xxStyle);
    case GraphModeAcceleration: return PaintAccelerationGraph(c, xxData, xxStyle);
    case GraphModeTimeGap: return PaintTimeGapGraph(c, xxData, xxStyle);
    default: return std::nullopt;
  }
}
