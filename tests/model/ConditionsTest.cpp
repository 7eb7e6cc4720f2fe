#include "model/Conditions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "model/Acceleration.h"
#include "model/Settings.h"
#include "tests/model/LibraryEngines.h"

namespace {

TConditions At(std::optional<double> xxFt, std::optional<double> xxF, std::optional<double> xxInHg = std::nullopt,
               std::optional<double> xxHumidity = std::nullopt) {
  return {xxFt, xxF, xxInHg, xxHumidity};
}

TEST(Conditions, NoneSetLeavesTheStandardAirAndTheCurve) {
  const TAir air = AirOf(TConditions{});
  EXPECT_EQ(air.Density, 1.204);
  EXPECT_EQ(air.PowerFactor, 1);
  EXPECT_FALSE(AnySet(TConditions{}));
  EXPECT_EQ(ConditionsLine(TConditions{}, TUnits::Imperial), "");
}

TEST(Conditions, AirAndPowerFollowTheWeather) {
  struct TCase {
    TConditions C;
    double Density;  // kg/m³, by hand
    // The J1349 correction factor for dry air, 1.18 · (99 / p) · sqrt(T / 298.15) − 0.18, worked
    // out by hand with p the standard atmosphere's pressure at the altitude in kPa, T in kelvin.
    double Factor;
  };
  const TCase cases[] = {
      // The J1349 reference itself: 99 kPa of dry air at 25 °C (77 °F) needs no correction.
      {At(0, 77, 99 / 3.386389), 99000 / (287.058 * 298.15), 1.0},
      // Sea level, standard day: 59 °F, 29.92 inHg.
      {At(0, 59), 1.225, 0.953},
      // Denver at 77 °F: about 18 % less power.
      {At(5280, 77), 83.40e3 / (287.058 * 298.15), 1.220},
      // Humid air is lighter and leaves less oxygen: 3.17 kPa of vapour at 25 °C and 100 %.
      {At(0, 77, 99 / 3.386389, 100), (95830 / 287.058 + 3170 / 461.495) / 298.15,
       1.18 * 99 / (99 - 3.17) - 0.18},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(ConditionsLine(k.C, TUnits::Imperial));
    const TAir air = AirOf(k.C);
    EXPECT_NEAR(air.Density, k.Density, 0.002);
    EXPECT_NEAR(1 / air.PowerFactor, k.Factor, 0.002);
  }
  EXPECT_NEAR(1 - AirOf(At(5280, 77)).PowerFactor, 0.18, 0.005) << "Denver costs about 18 % of the power";
}

TEST(Conditions, TheLineNamesThemWithTheirDensityAltitude) {
  // 5,280 ft and 90 °F of dry air have the standard atmosphere's density at about 8,370 ft.
  const std::string line = ConditionsLine(At(5280, 90), TUnits::Imperial);
  const std::string head = "At 5,280 ft, 90 \xC2\xB0" "F, dry air: density altitude ";
  ASSERT_EQ(line.substr(0, head.size()), head);
  std::string feet = line.substr(head.size());
  ASSERT_EQ(feet.substr(feet.size() - 3), " ft");
  feet.erase(feet.find(','), 1);
  EXPECT_NEAR(std::stod(feet), 8370, 10);
  EXPECT_NEAR(AirOf(At(5280, 90)).DensityAltitude, 8370, 10);
  const std::string metric = ConditionsLine(At(5280, 90), TUnits::Metric);
  EXPECT_EQ(metric.find("At 1,609 m, 32 \xC2\xB0" "C, dry air: density altitude 2,55"), 0u) << metric;
  EXPECT_EQ(metric.substr(metric.size() - 2), " m");
  EXPECT_EQ(ConditionsLine(At(std::nullopt, std::nullopt, 29.92, 50), TUnits::Imperial).find(
                "At 0 ft, 59 \xC2\xB0" "F, 29.92 inHg, 50 % humidity: density altitude "),
            0u);
  // The standard day at sea level is its own density altitude.
  EXPECT_NEAR(AirOf(At(0, 59)).DensityAltitude, 0, 20);
}

TEST(Conditions, SettingsTextIsCheckedAndReadBack) {
  const struct {
    const char* Key;
    const char* Text;
    const char* Written;  // nullptr: refused
  } cases[] = {
      {"altitude", "5280", "5280"}, {"altitude", "-1400", "-1400"}, {"altitude", "30000", nullptr},
      {"altitude", "high", nullptr}, {"airtemp", "90.5", "90.5"},   {"airtemp", "200", nullptr},
      {"baro", "29.92", "29.92"},   {"baro", "0", nullptr},         {"baro", "1e400", nullptr},
      {"humidity", "0", "0"},       {"humidity", "100", "100"},     {"humidity", "101", nullptr},
      {"humidity", "-1", nullptr},  {"humidity", "nan", nullptr},   {"wind", "5", nullptr},
      {"altitude", "", ""},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.Key) + " = \"" + k.Text + "\"");
    TConditions c{1000, 80, 29, 40};
    const TConditions before = c;
    const bool taken = SetCondition(c, k.Key, k.Text);
    EXPECT_EQ(taken, k.Written != nullptr);
    for (const char* key : ConditionKeys())
      EXPECT_EQ(ConditionText(c, key), taken && key == std::string(k.Key) ? k.Written : ConditionText(before, key));
  }
}

// A hand-edited file: each key on its own, a value that cannot be used left unset.
TEST(Conditions, TheSettingsFileSetsOnlyWhatItHoldsAndCanBeUsed) {
  const std::map<std::string, std::string> file = {
      {"altitude", "5280"}, {"airtemp", "hot"}, {"baro", "-29.92"}, {"humidity", "1e400"}};
  const Settings s = ReadSettings([&](const std::string& xxKey) {
    const auto it = file.find(xxKey);
    return it == file.end() ? std::string() : it->second;
  });
  EXPECT_EQ(s.Conditions.Altitude, 5280);
  EXPECT_FALSE(s.Conditions.AirTemp || s.Conditions.Baro || s.Conditions.Humidity);
  EXPECT_FALSE(AnySet(ReadSettings([](const std::string&) { return std::string(); }).Conditions));
}

// An engine at 5,280 ft and 77 °F gives its curve times the J1349 share; drag follows the thinner
// air whatever the engine. A turbocharged engine keeps its power.
TEST(Conditions, TheRunsFollowTheConditions) {
  Configuration c = OneGear(2.0L, 3.5L, 20000);
  EngineCurve flat;
  flat.N = 2;
  flat.RPM[1] = 0, flat.RPM[2] = 20000;
  flat.Torque[1] = flat.Torque[2] = 200;
  Vehicle v;
  v.Cd = 0, v.RollRes = 0, v.Inertia = 0, v.Drive = TDrive::All, v.Grip = 1e6, v.LaunchRPM = 20000;
  SimulationOptions sea, denver;
  sea.WheelInertia = denver.WheelInertia = 0;
  denver.Conditions = At(5280, 77);
  const double factor = AirOf(denver.Conditions).PowerFactor;  // the force at altitude, as a share
  const AccelerationResult a = *SimulateAcceleration(c, v, flat, 0, sea), b = *SimulateAcceleration(c, v, flat, 0, denver);
  ASSERT_TRUE(a.ToSpeed[1] && b.ToSpeed[1] && a.QuarterMile && b.QuarterMile);
  // No drag: the time to a speed goes as 1 / force.
  EXPECT_NEAR(*b.ToSpeed[1], *a.ToSpeed[1] / factor, 1e-3);
  EXPECT_NEAR(b.QuarterMile->Time, a.QuarterMile->Time / std::sqrt(factor), 1e-3);
  v.Boost = true;
  const AccelerationResult boosted = *SimulateAcceleration(c, v, flat, 0, denver);
  EXPECT_NEAR(*boosted.ToSpeed[1], *a.ToSpeed[1], 1e-9);
  // With drag, the boosted engine's top speed follows the air alone: its force is the same at
  // every speed, so speed² × density stays the same.
  v.Cd = 1.0;  // enough for drag to set the top speed below the rev limit
  const AccelerationResult thick = *SimulateAcceleration(c, v, flat, 0, sea), thin = *SimulateAcceleration(c, v, flat, 0, denver);
  EXPECT_NEAR(thin.TopSpeed * thin.TopSpeed * AirOf(denver.Conditions).Density,
              thick.TopSpeed * thick.TopSpeed * 1.204, thick.TopSpeed * thick.TopSpeed * 1.204 * 1e-3);
  EXPECT_FALSE(thin.TopSpeedAtRevLimit || thick.TopSpeedAtRevLimit);
  EXPECT_GT(thin.TopSpeed, thick.TopSpeed);
}

}  // namespace
