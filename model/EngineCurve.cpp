#include "model/EngineCurve.h"

#include "model/DynoLine.h"

EngineCurve ReadEngineCurve(const std::vector<std::string>& xxLines) {
  EngineCurve e;
  for (const std::string& line : xxLines) {
    if (e.N == maxEngDataPts) break;
    TDynoLine p = ReadDynoLine(line, TDynoReader::drRefEngine);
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
