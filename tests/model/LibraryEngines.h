// Engines of the library that the model's tests run, read from the shipped files, and the
// one-gear car whose closed forms the physics tests compare with, and the runs they make.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "model/Acceleration.h"
#include "model/Configuration.h"
#include "model/EngineCurve.h"

inline const char* const zzZ3 = "M52B28 - BMW Z3 1998 2793cc 190hp 207ftlb";
inline const char* const zzLS7 = "LS7 - Corvette Z06 2006 7011cc 505hp 470ftlb";  // big V8
inline const char* const zzMX5 = "BP-4W - Mazda MX5 1998 1840cc 138hp 119ftlb";
inline const char* const zzF20C = "F20C - 2000 Honda S2000";  // high-revving

inline EngineCurve LibraryCurve(const std::string& xxName) {
  std::ifstream in(std::string(KORVALT_SOURCE_DIR) + "/dyno/data/" + xxName + ".dynodata");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  EngineCurve wrk = ReadEngineCurve(lines);
  EXPECT_TRUE(Usable(wrk)) << xxName;
  return wrk;
}

// A curve of two points, straight between them.
inline EngineCurve Straight(int xxFromRPM, double xxFromTorque, int xxToRPM, double xxToTorque) {
  EngineCurve wrk;
  wrk.N = 2;
  wrk.RPM[1] = xxFromRPM, wrk.RPM[2] = xxToRPM;
  wrk.Torque[1] = xxFromTorque, wrk.Torque[2] = xxToTorque;
  return wrk;
}

// A run the test expects the model to make.
inline AccelerationResult Simulate(const Configuration& xxC, const Vehicle& xxV, const EngineCurve& xxE,
                            double xxRollout = DefaultRollout, const SimulationOptions& xxO = {}) {
  std::optional<AccelerationResult> wrk = SimulateAcceleration(xxC, xxV, xxE, xxRollout, xxO);
  EXPECT_TRUE(wrk.has_value());
  return wrk.value_or(AccelerationResult{});
}

inline Configuration OneGear(long double xxRatio, long double xxFinal, int xxShiftPoint) {
  Configuration wrk;
  wrk.nGears = 1;
  wrk.Ratios[1] = xxRatio;
  wrk.FinalRatio = xxFinal;
  wrk.TireDiam = 25;
  wrk.ShiftPoint = xxShiftPoint;
  return wrk;
}
