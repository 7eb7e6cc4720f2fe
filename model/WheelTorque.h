// The rear wheel torque curve of one configuration: its reference engine swept through the
// gears in 50 rpm steps, the engine torque interpolated and multiplied by the overall ratio.
#pragma once
#include "model/Configuration.h"
#include "model/EngineCurve.h"

constexpr int maxCurvePts = 1000;  // positions per configuration, gear-change markers included

// Wheel torque and road speed per point in drawing order; -1 in both marks a gear change.
struct TWheelCurve {
  double rwt[maxCurvePts + 1];
  double mph[maxCurvePts + 1];
  int npts = 0;
  bool Add(double xxRwt, double xxMph);  // false at capacity
};

// The extents of both configurations' points; the speed extent always includes 0 mph.
struct TExtents {
  double minRWT = 1e11, maxRWT = -1e11, minMPH = 0, maxMPH = -1e11;
};

// The cell i in 1 .. N-1 with RPM[i] <= rpm <= RPM[i+1]; cell xxFrom is tried first when given.
int BracketingCell(const EngineCurve& xxE, double xxRPM, int xxFrom);
// The engine torque at xxRPM, linear within cell xxCell.
double TorqueInCell(const EngineCurve& xxE, int xxCell, double xxRPM);
// Sweeps every gear into xxCurve and widens xxExtents; xxFromPrevCell starts each cell search
// at the previous point's cell. The curve must be usable.
void SweepCurve(const Configuration& xxC, const EngineCurve& xxE, bool xxFromPrevCell, TWheelCurve& xxCurve,
                TExtents& xxExtents);
