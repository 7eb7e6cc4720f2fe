// Engines of the library that the model's tests run, read from the shipped files, and the
// one-gear car whose closed forms the physics tests compare with.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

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

inline Configuration OneGear(long double xxRatio, long double xxFinal, int xxShiftPoint) {
  Configuration wrk;
  wrk.nGears = 1;
  wrk.Ratios[1] = xxRatio;
  wrk.FinalRatio = xxFinal;
  wrk.TireDiam = 25;
  wrk.ShiftPoint = xxShiftPoint;
  return wrk;
}
