/*
 * Builds the speed read-out's rows and the road speed graph's vertical range from both
 * configurations, with RoadSpeed giving each gear's speed at an engine speed.
 */
#include "model/SpeedReadout.h"

#include "model/MinMax.h"

std::vector<TSpeedRow> SpeedAtRPMrows(const Configuration& xxC1, const Configuration& xxC2, int xxRPM) {
  std::vector<TSpeedRow> wrk;
  for (int k = 1; k <= kMaxGears; ++k) {
    // Gears 1 to 4 always get a row; their Has flags may still be false, leaving the speeds 0.
    if (k >= 5 && !((xxC1.nGears >= k || xxC2.nGears >= k) && (xxC1.Active || xxC2.Active))) continue;
    TSpeedRow r{k, xxC1.Active && xxC1.nGears >= k, xxC2.Active && xxC2.nGears >= k, 0, 0};
    if (r.Has1) r.Speed1 = RoadSpeed(xxC1, xxC1.Ratios[k], xxRPM);
    if (r.Has2) r.Speed2 = RoadSpeed(xxC2, xxC2.Ratios[k], xxRPM);
    wrk.push_back(r);
  }
  return wrk;
}

TSpeedRange SpeedRange(const Configuration& xxC1, const Configuration& xxC2, long double xxMinRPM,
                       long double xxMaxRPM) {
  TSpeedRange r;
  for (const Configuration* c : {&xxC1, &xxC2}) {
    if (!c->Active) continue;
    for (int k = 1; k <= c->nGears; ++k) {
      // Min comes only from the lowest engine speed and Max only from the highest; the sentinel
      // starts let the first active gear set both.
      r.Min = fMin(r.Min, RoadSpeed(*c, c->Ratios[k], xxMinRPM));
      r.Max = fMax(r.Max, RoadSpeed(*c, c->Ratios[k], xxMaxRPM));
    }
  }
  return r;
}
