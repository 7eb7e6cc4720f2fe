// The main window's graphs as functions over the model's data and a canvas; the window and
// korvalt-render draw with the same calls.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "model/Conditions.h"
#include "model/Configuration.h"
#include "model/EngineCurve.h"
#include "model/Units.h"
#include "model/Vehicle.h"
#include "canvas/Graphics.h"

// The fonts and colour the graphs draw with, and the units they show values in: every value
// drawn, every axis range and so every tick step is in shown units; the data stay imperial.
struct GraphStyle {
  vcl::TFont BoxFont;          // tick labels, the paint box's own font
  vcl::TFont AxisFont;         // sets the plot area's margins
  vcl::TFont YAxisFont;        // the turned title at the right edge
  vcl::TFont SpeedTitleFont;   // title of the road speed graph
  vcl::TFont TorqueTitleFont;  // titles of the torque graphs
  vcl::TFont SpecificsFont;    // the speed read-out
  vcl::TFont TMvaluesFont;     // the torque statistics
  vcl::TColor Background = vcl::clWhite;
  TUnits Units = TUnits::Imperial;
};
GraphStyle DefaultGraphStyle();

// What the graphs compare.
struct Comparison {
  const Configuration& C1;
  const Configuration& C2;
  int MaxGraphRPM;  // the upper engine speed as its up-down shows it
  int SpeedRPM;     // engine speed of the read-out
  const EngineCurve& Engine1;
  const EngineCurve& Engine2;
  const Vehicle& Vehicle1;
  const Vehicle& Vehicle2;
  double Rollout;  // feet before the acceleration clock starts
  TConditions Conditions{};  // the air at the track, for the acceleration graph
  const Configuration& Config(int xxN) const { return xxN == 1 ? C1 : C2; }
  const EngineCurve& Engine(int xxN) const { return xxN == 1 ? Engine1 : Engine2; }
  const Vehicle& VehicleOf(int xxN) const { return xxN == 1 ? Vehicle1 : Vehicle2; }
};

// The plot frame's edges as the last graph that framed itself drew them.
struct TFrameEdges {
  int pxlL, pxlT, pxlR, pxlB, pxlDR, pxlDB;
};

// Draws graph xxMode on the whole canvas, starting as a paint does: the box font, a white brush
// and a black pen. The road speed graph ends with the speed read-out, whose text cells go to
// xxReadoutCells. Returns the frame when the graph set one.
std::optional<TFrameEdges> PaintGraph(vcl::TCanvas& xxCanvas, int xxMode, const Comparison& xxData,
                                      const GraphStyle& xxStyle, std::vector<vcl::TRect>& xxReadoutCells);

std::optional<TFrameEdges> PaintSpeedGraph(vcl::TCanvas& c, const Comparison& xxData, const GraphStyle& xxStyle,
                                           std::vector<vcl::TRect>& xxReadoutCells);
void PaintTorqueMultGraph(vcl::TCanvas& c, const Comparison& xxData, const GraphStyle& xxStyle);
// Without a curve to draw, the title and the notes of WheelTorqueNotes.
std::optional<TFrameEdges> PaintWheelTorqueGraph(vcl::TCanvas& c, const Comparison& xxData,
                                                 const GraphStyle& xxStyle);
// Why the wheel torque graph has no curve: which active configuration needs an engine, or that
// none is active; empty when it draws one.
std::vector<std::string> WheelTorqueNotes(const Comparison& xxData);
// Road speed against time from a standing start for each active configuration with an engine,
// with the results block; without a run, the messages that say why.
std::optional<TFrameEdges> PaintAccelerationGraph(vcl::TCanvas& c, const Comparison& xxData,
                                                  const GraphStyle& xxStyle);
// The time between the two cars against distance over the quarter mile, above zero where
// configuration 1 leads, with the slip's marks and each car's shifts; with fewer than two runs,
// the messages that say which configuration is missing.
std::optional<TFrameEdges> PaintTimeGapGraph(vcl::TCanvas& c, const Comparison& xxData, const GraphStyle& xxStyle);
// The read-out over the graph, top left; what each text set (its cell and any glyph reaching past
// it) and the underline go to xxCells.
void PaintSpeedReadout(vcl::TCanvas& c, const Comparison& xxData, const GraphStyle& xxStyle,
                       std::vector<vcl::TRect>& xxCells);
