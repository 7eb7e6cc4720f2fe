// A reference engine: its dyno points, at most 100, with rising engine speeds when usable.
#pragma once
#include <array>
#include <string>
#include <vector>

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
