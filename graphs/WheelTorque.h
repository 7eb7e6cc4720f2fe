// The rear wheel torque curve of one configuration: its reference engine swept through the
// gears in 50 rpm steps, the engine torque interpolated and multiplied by the overall ratio.
#pragma once
#include <array>

class TMainForm;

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

// What the sweep of one configuration reads.
struct TSweepInput {
  const TMainForm* Form;
  int nGears;
  std::array<long double, 7> Ratios;  // 1-based
  long double FinalRatio;
  int ShiftPoint;
  const int* RPM;  // 1-based engine data
  const double* TQ;
  int n;
  long double (TMainForm::*V)(long double, long double) const;
  int (TMainForm::*R)(long double, long double) const;
};

// Interpolation needs at least two points with rising engine speeds.
bool Usable(const TSweepInput& xxIn);
// The cell i in 1 .. n-1 with RPM[i] <= rpm <= RPM[i+1]; cell xxFrom is tried first when given.
int BracketingCell(const TSweepInput& xxIn, double xxRPM, int xxFrom);
// Sweeps every gear into xxCurve and widens xxExtents; xxFromPrevCell starts each cell search
// at the previous point's cell.
void SweepCurve(const TSweepInput& xxIn, bool xxFromPrevCell, TWheelCurve& xxCurve, TExtents& xxExtents);
