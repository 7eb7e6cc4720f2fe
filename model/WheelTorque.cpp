/*
 * Builds a curve of wheel torque against road speed across every gear of a configuration, sampling
 * the engine curve every 50 rpm. Engine torque between the curve's points is found by linear
 * interpolation. The curve arrays are 1-based: Add increments npts before writing, so points sit
 * at 1..npts. BracketingCell finds the cell of an engine speed, trying the previous cell first,
 * and TorqueInCell interpolates within it. SweepCurve fills the curve and widens the caller's
 * extents, separating gears with a (-1, -1) point.
 */
#include "model/WheelTorque.h"

#include <algorithm>

bool TWheelCurve::Add(double xxRwt, double xxMph) {
  // A full curve refuses the point, and SweepCurve stops at the first refusal.
  if (npts >= maxCurvePts) return false;
  ++npts;
  rwt[npts] = xxRwt;
  mph[npts] = xxMph;
  return true;
}

int BracketingCell(const EngineCurve& xxE, double xxRPM, int xxFrom) {
  if (xxFrom >= 1 && xxFrom < xxE.N && xxE.RPM[xxFrom] <= xxRPM && xxRPM <= xxE.RPM[xxFrom + 1]) return xxFrom;
  int i = 1;
  while (i < xxE.N && !(xxE.RPM[i] <= xxRPM && xxRPM <= xxE.RPM[i + 1])) ++i;
  // A speed that no cell brackets is given the last cell, N − 1.
  return std::min(i, xxE.N - 1);
}

double TorqueInCell(const EngineCurve& xxE, int xxCell, double xxRPM) {
  const int i = xxCell;
  // In double: engine speeds that span the 32-bit range would overflow a difference in int.
  const double PctWiCell = (xxRPM - xxE.RPM[i]) / (double(xxE.RPM[i + 1]) - xxE.RPM[i]);
  // For example, cell 3000..3500 rpm with 200..220 ft-lb gives 210 ft-lb at 3250 rpm.
  return (xxE.Torque[i + 1] - xxE.Torque[i]) * PctWiCell + xxE.Torque[i];
}

void SweepCurve(const Configuration& xxC, const EngineCurve& xxE, bool xxFromPrevCell, TWheelCurve& xxCurve,
                TExtents& e) {
  // Only the curve is reset here; e keeps its values and is only widened.
  xxCurve.npts = 0;
  int PrevRPMcellN = 1;
  long double CrGearRatio = xxC.Ratios[1];
  double CrRPM = 0;
  for (int CrGearN = 1; CrGearN <= xxC.nGears; ++CrGearN) {
    if (xxE.RPM[1] > CrRPM) CrRPM = xxE.RPM[1];
    const double CrGearTM = double(xxC.FinalRatio * CrGearRatio);
    const double maxIterRPM = std::min(xxC.ShiftPoint, xxE.RPM[xxE.N]);
    while (CrRPM <= maxIterRPM) {
      int i = BracketingCell(xxE, CrRPM, xxFromPrevCell ? PrevRPMcellN : 0);
      PrevRPMcellN = i;
      double CrTorque = TorqueInCell(xxE, i, CrRPM);
      double CrWheelTorque = CrTorque * CrGearTM;
      double CrSpeed = double(RoadSpeed(xxC, CrGearRatio, CrRPM));
      if (!xxCurve.Add(CrWheelTorque, CrSpeed)) return;
      e.minRWT = std::min(e.minRWT, CrWheelTorque);
      e.maxRWT = std::max(e.maxRWT, CrWheelTorque);
      e.minMPH = std::min(e.minMPH, CrSpeed);
      e.maxMPH = std::max(e.maxMPH, CrSpeed);
      // Each gear's curve ends exactly at maxIterRPM.
      CrRPM += 50;
      if (CrRPM > maxIterRPM) {
        // From 6220 rpm with a limit of 6250, the step to 6270 is pulled back to 6250 and sampled.
        // The next step, to 6300, overshoots by 50 and ends the gear.
        if (CrRPM - maxIterRPM >= 50) break;
        CrRPM = maxIterRPM;
      }
    }
    if (CrGearN < xxC.nGears) {
      long double CrSpeed = RoadSpeed(xxC, CrGearRatio, xxC.ShiftPoint);
      CrGearRatio = xxC.Ratios[CrGearN + 1];
      // The next gear starts at the engine speed that gives the same road speed the shift point
      // reached in this gear.
      CrRPM = EngineSpeed(xxC, CrGearRatio, CrSpeed);
      if (!xxCurve.Add(-1.0, -1.0)) return;
    }
  }
}
