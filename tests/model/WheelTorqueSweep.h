// What the wheel torque tests of the model and of the graph build and read alike.
#pragma once
#include <utility>
#include <vector>

#include "model/EngineCurve.h"
#include "model/WheelTorque.h"

// An engine curve of these (rpm, ft-lb) points.
inline EngineCurve CurveOf(const std::vector<std::pair<int, double>>& xxPts) {
  EngineCurve wrk;
  wrk.N = int(xxPts.size());
  for (size_t i = 0; i < xxPts.size(); ++i) {
    wrk.RPM[i + 1] = xxPts[i].first;
    wrk.Torque[i + 1] = xxPts[i].second;
  }
  return wrk;
}

// The (mph, torque) points of each gear of a sweep, split at its markers.
inline std::vector<std::vector<std::pair<double, double>>> SweepGears(const TWheelCurve& xxC) {
  std::vector<std::vector<std::pair<double, double>>> wrk(1);
  for (int k = 1; k <= xxC.npts; ++k) {
    if (xxC.rwt[k] == -1.0 && xxC.mph[k] == -1.0) wrk.emplace_back();
    else wrk.back().push_back({xxC.mph[k], xxC.rwt[k]});
  }
  return wrk;
}
