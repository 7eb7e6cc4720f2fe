// A reference engine: its dyno points, at most 100, with rising engine speeds when usable.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "model/Units.h"

constexpr int maxEngDataPts = 100;  // points a reference engine holds

struct EngineCurve {
  std::array<int, maxEngDataPts + 1> RPM{};  // positions 1..N
  std::array<double, maxEngDataPts + 1> HP{};
  std::array<double, maxEngDataPts + 1> Torque{};
  int N = 0;  // 0: no reference engine
};

// The curve of dyno data lines: comments and lines that do not parse are skipped, and lines
// after the 100th point are ignored. A line with one or two fields still fills those fields of
// the next position, as the arrays have always been filled.
EngineCurve ReadEngineCurve(const std::vector<std::string>& xxLines);

// Interpolation needs at least two points with rising engine speeds.
bool Usable(const EngineCurve& xxE);

// The highest torque and power of a curve and the engine speeds where they are first reached.
struct TEnginePeaks {
  double Torque = 0, Power = 0;  // ft-lb, hp
  int TorqueRPM = 0, PowerRPM = 0;
};
TEnginePeaks EnginePeaks(const EngineCurve& xxE);

// The peaks as the engine lists show them, in xxUnits: "258 ft-lb at 4,570 · 274 hp at 7,570 rpm";
// "" for a curve without points.
std::string PeaksText(const EngineCurve& xxE, TUnits xxUnits);
