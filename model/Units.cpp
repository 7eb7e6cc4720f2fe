/*
 * Converts between the imperial values the program stores and the metric values it can show. Row
 * gives each quantity one factor and its two labels. Shown multiplies by that factor and Stored
 * divides by it, so each undoes the other. For example, 60 mph shows as 60 × 1.609344 ≈ 96.56
 * km/h.
 */
#include "model/Units.h"

#include "model/Numbers.h"

namespace {

// How many shown units one stored unit makes in metric, and the labels.
struct TUnitRow {
  long double MetricPerImperial;
  const char* Imperial;
  const char* Metric;
};

TUnitRow Row(TQuantity xxQ) {
  switch (xxQ) {
    case TQuantity::RoadSpeed:
      return {kKmPerMile, "mph", "km/h"};
    case TQuantity::Torque:
      // The factor is the reciprocal of the stored ft-lb per N·m, so 100 ft-lb shows as 100 /
      // 0.737562149 ≈ 135.58 N·m.
      return {1 / kFtLbPerNm, "ft-lbs", "N\xC2\xB7m"};
    case TQuantity::Power:
      return {1 / kHpPerKW, "hp", "kW"};
    case TQuantity::Length:
      return {kMmPerInch, "in", "mm"};
    case TQuantity::EngineSpeed:
      // Engine speed breaks out to the row below, whose factor 1 leaves the value unchanged in
      // both directions.
      break;
  }
  return {1, "rpm", "rpm"};
}

}  // namespace

TUnits ReadUnits(const std::string& xxText) {
  // Only the word itself counts: "metric " and "Metric" are Metric, but "metrics" is Imperial.
  return UpperCase(Trim(xxText)) == "METRIC" ? TUnits::Metric : TUnits::Imperial;
}

std::string UnitsText(TUnits xxUnits) { return xxUnits == TUnits::Metric ? "metric" : "imperial"; }

long double Shown(TUnits xxUnits, TQuantity xxQ, long double xxStored) {
  return xxUnits == TUnits::Metric ? xxStored * Row(xxQ).MetricPerImperial : xxStored;
}

long double Stored(TUnits xxUnits, TQuantity xxQ, long double xxShown) {
  return xxUnits == TUnits::Metric ? xxShown / Row(xxQ).MetricPerImperial : xxShown;
}

std::string UnitLabel(TUnits xxUnits, TQuantity xxQ) {
  return xxUnits == TUnits::Metric ? Row(xxQ).Metric : Row(xxQ).Imperial;
}
