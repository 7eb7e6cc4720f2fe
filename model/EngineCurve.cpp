/*
 * Reads a reference engine's dyno lines into 1-based arrays counted by N. It checks that the curve
 * can be interpolated, and finds and formats its torque and power peaks.
 */
#include "model/EngineCurve.h"

#include "model/DynoLine.h"
#include "model/Numbers.h"

EngineCurve ReadEngineCurve(const std::vector<std::string>& xxLines) {
  EngineCurve e;
  for (const std::string& line : xxLines) {
    // Stopping once full keeps the writes to position N + 1 within the arrays.
    if (e.N == maxEngDataPts) break;
    TDynoLine p = ReadDynoLine(line, TDynoReader::drRefEngine);
    // A partial line fills position N + 1 without advancing N, so the next full line overwrites
    // it.
    if (p.Fields >= 1) e.RPM[e.N + 1] = p.RPM;
    if (p.Fields >= 2) e.HP[e.N + 1] = double(p.HP);
    if (p.Fields >= 3) e.Torque[e.N + 1] = double(p.Torque);
    if (p.Point()) ++e.N;
  }
  return e;
}

bool Usable(const EngineCurve& xxE) {
  if (xxE.N < 2) return false;
  for (int i = 1; i < xxE.N; ++i)
    if (xxE.RPM[i + 1] <= xxE.RPM[i]) return false;
  return true;
}

TEnginePeaks EnginePeaks(const EngineCurve& xxE) {
  TEnginePeaks wrk;
  for (int i = 1; i <= xxE.N; ++i) {
    // The strict comparison keeps the first engine speed on a tie. With N = 0 every value stays 0.
    if (i == 1 || xxE.Torque[size_t(i)] > wrk.Torque) wrk.Torque = xxE.Torque[size_t(i)], wrk.TorqueRPM = xxE.RPM[size_t(i)];
    if (i == 1 || xxE.HP[size_t(i)] > wrk.Power) wrk.Power = xxE.HP[size_t(i)], wrk.PowerRPM = xxE.RPM[size_t(i)];
  }
  return wrk;
}

std::string PeaksText(const EngineCurve& xxE, TUnits xxUnits) {
  if (xxE.N == 0) return "";
  const TEnginePeaks p = EnginePeaks(xxE);
  // Imperial torque is always labelled "ft-lb" here rather than with UnitLabel's label.
  const std::string torqueUnit = xxUnits == TUnits::Metric ? UnitLabel(xxUnits, TQuantity::Torque) : "ft-lb";
  return Thousands(Shown(xxUnits, TQuantity::Torque, p.Torque)) + " " + torqueUnit + " at " + Thousands(p.TorqueRPM) +
         " \xC2\xB7 " + Thousands(Shown(xxUnits, TQuantity::Power, p.Power)) + " " +
         UnitLabel(xxUnits, TQuantity::Power) + " at " + Thousands(p.PowerRPM) + " rpm";
}
