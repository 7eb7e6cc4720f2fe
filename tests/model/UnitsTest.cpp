// Display units: the settings text, the conversions and the labels.
#include <gtest/gtest.h>

#include "model/Configuration.h"
#include "model/Numbers.h"
#include "model/Settings.h"
#include "model/Units.h"
#include "model/Vehicle.h"

TEST(Units, SettingsTextReadsMetricOnlyWhenItSaysSo) {
  const struct {
    const char* Text;
    TUnits Units;
  } cases[] = {
      {"metric", TUnits::Metric},     {"Metric", TUnits::Metric}, {" METRIC \t", TUnits::Metric},
      {"imperial", TUnits::Imperial}, {"", TUnits::Imperial},     {"metrics", TUnits::Imperial},
      {"km/h", TUnits::Imperial},     {"1", TUnits::Imperial},    {"met ric", TUnits::Imperial},
  };
  // Case and surrounding whitespace are ignored, but any other text, including near misses and the
  // empty string, reads as imperial.
  for (const auto& c : cases) EXPECT_EQ(ReadUnits(c.Text), c.Units) << '"' << c.Text << '"';
  // Each value's own text reads back as that value.
  for (TUnits u : {TUnits::Imperial, TUnits::Metric}) EXPECT_EQ(ReadUnits(UnitsText(u)), u);
  EXPECT_EQ(UnitsText(TUnits::Imperial), "imperial");
  EXPECT_EQ(UnitsText(TUnits::Metric), "metric");
}

TEST(Units, MetricShowsConvertedValuesAndImperialShowsThemAsStored) {
  // Metric figures worked out by hand from 1 mi = 1.609344 km, 1 N·m = 0.737562149 ft-lb,
  // 1 kW = 1.34102209 hp, 1 in = 25.4 mm.
  const struct {
    TQuantity Q;
    long double Stored, Metric;
    const char *ImperialLabel, *MetricLabel;
  } cases[] = {
      {TQuantity::RoadSpeed, 100, 160.9344L, "mph", "km/h"},
      {TQuantity::Torque, 100, 135.581794L, "ft-lbs", "N\xC2\xB7m"},
      {TQuantity::Power, 100, 74.5699872L, "hp", "kW"},
      {TQuantity::Length, 24.9L, 632.46L, "in", "mm"},
      {TQuantity::EngineSpeed, 5000, 5000, "rpm", "rpm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ImperialLabel);
    // Stored holds the imperial value; Shown converts it to metric and Stored converts it back,
    // both within 1e-5, e.g. 100 mph × 1.609344 = 160.9344 km/h.
    EXPECT_NEAR(Shown(TUnits::Metric, c.Q, c.Stored), c.Metric, 1e-5L);
    EXPECT_NEAR(Stored(TUnits::Metric, c.Q, c.Metric), c.Stored, 1e-5L);
    // Imperial passes values through unchanged, compared exactly.
    EXPECT_EQ(Shown(TUnits::Imperial, c.Q, c.Stored), c.Stored);
    EXPECT_EQ(Stored(TUnits::Imperial, c.Q, c.Stored), c.Stored);
    // A round trip through metric recovers 1234.5 to within 1e-12, a far tighter bound than the
    // hand-worked figures get.
    EXPECT_NEAR(Stored(TUnits::Metric, c.Q, Shown(TUnits::Metric, c.Q, 1234.5L)), 1234.5L, 1e-12L);
    EXPECT_EQ(UnitLabel(TUnits::Imperial, c.Q), c.ImperialLabel);
    EXPECT_EQ(UnitLabel(TUnits::Metric, c.Q), c.MetricLabel);
  }
}

TEST(Units, FirstGearOfTheDefaultsAt5000RpmReadsInBothUnits) {
  const Configuration c = DefaultConfiguration(1);
  // RoadSpeed gives mph. About 27.8 mph × 1.609344 shows as 44.7 km/h, each printed to one
  // decimal.
  const long double mph = RoadSpeed(c, c.Ratios[1], 5000);
  EXPECT_EQ(FloatToStrF(Shown(TUnits::Imperial, TQuantity::RoadSpeed, mph), 1), "27.8");
  EXPECT_EQ(FloatToStrF(Shown(TUnits::Metric, TQuantity::RoadSpeed, mph), 1), "44.7");
}

TEST(Units, TheSettingsFileChoosesMetricAndAnythingElseIsImperial) {
  auto read = [](const std::string& xxValue, bool xxPresent = true) {
    // ReadSettings looks up every key through this function: only kUnitsKey returns xxValue, all
    // other keys read as empty, and with xxPresent false the units key is empty as well.
    return ReadSettings([&](const std::string& k) { return xxPresent && k == kUnitsKey ? xxValue : std::string(); });
  };
  EXPECT_EQ(read("", false).Units, TUnits::Imperial) << "the first start";
  EXPECT_EQ(read("metric").Units, TUnits::Metric);
  EXPECT_EQ(read(UnitsText(TUnits::Metric)).Units, TUnits::Metric) << "what the window writes reads back";
  EXPECT_EQ(read(UnitsText(TUnits::Imperial)).Units, TUnits::Imperial);
  // Text that contains "metric" among other characters, an embedded NUL, bytes outside ASCII, a
  // very long run of letters, and numbers must each read as imperial.
  const std::string hostile[] = {"",
                                 "imperial",
                                 "metric;imperial",
                                 "m\xC3\xA9tric",
                                 std::string("metric\0x", 8),
                                 "\xFF\xFE",
                                 std::string(100000, 'm'),
                                 "2",
                                 "-1",
                                 "metric metric"};
  for (const std::string& v : hostile) {
    const Settings s = read(v);
    EXPECT_EQ(s.Units, TUnits::Imperial) << v.substr(0, 20);
    // Nothing else moves with it.
    EXPECT_EQ(s.SpeedRPM, 5000);
    EXPECT_EQ(s.GraphMode, GraphModeSpeedRPMgears);
  }
  // The units change how values are shown, never what is read.
  const Settings i = read("imperial"), m = read("metric");
  // Reading metric leaves the stored values untouched.
  EXPECT_EQ(m.C1.TireDiam, i.C1.TireDiam);
  EXPECT_EQ(m.C1.Ratios, i.C1.Ratios);
  EXPECT_EQ(m.Vehicle1.Weight, i.Vehicle1.Weight);
}

TEST(Units, TheVehicleWindowShowsWeightAreaInertiaAndRolloutInMetric) {
  struct TCase {
    const char* Suffix;
    const char* Stored;
    const char* Metric;  // as shown
    const char* Label;
  };
  // 3100 lb × 0.45359237 = 1406.14 kg; 19.5 ft² × 0.09290304 = 1.812 m²;
  // 3.5 lb ft² × 0.0421401 = 0.147 kg m²; 1 ft × 0.3048 = 0.30 m.
  const TCase zzCases[] = {
      {"weight", "3100", "1406.1", "kg"},
      {"area", "19.5", "1.812", "m\xC2\xB2"},
      {"inertia", "3.5", "0.147", "kg m\xC2\xB2"},
      {kRolloutSuffix, "1", "0.3", "m"},
      {kRolloutSuffix, "0", "0", "m"},
      {"weight", "2204.6226218487757", "1000", "kg"},
  };
  // Each case checks the metric text and label, the imperial pass-through both ways, and that
  // typed metric text shows again exactly as typed once stored. The last case, 2204.62… lb, shows
  // as exactly 1000 kg.
  for (const TCase& c : zzCases) {
    SCOPED_TRACE(std::string(c.Suffix) + " " + c.Stored);
    EXPECT_EQ(ShownVehicleText(TUnits::Metric, c.Suffix, c.Stored), c.Metric);
    EXPECT_EQ(VehicleUnitLabel(TUnits::Metric, c.Suffix), c.Label);
    EXPECT_EQ(ShownVehicleText(TUnits::Imperial, c.Suffix, c.Stored), c.Stored);
    EXPECT_EQ(StoredVehicleText(TUnits::Imperial, c.Suffix, c.Metric), c.Metric);
    // What is typed in metric is stored exactly enough to show again as typed.
    const std::string stored = StoredVehicleText(TUnits::Metric, c.Suffix, c.Metric);
    // The stored text must keep enough digits that converting it back gives the typed text, e.g.
    // "1406.1" kg comes back as "1406.1".
    EXPECT_EQ(ShownVehicleText(TUnits::Metric, c.Suffix, stored), c.Metric);
  }
  // 1500 kg is 1500 / 0.45359237 lb, kept to the double.
  EXPECT_NEAR(std::stod(StoredVehicleText(TUnits::Metric, "weight", "1500")), 1500 / 0.45359237, 1e-9);
  EXPECT_EQ(VehicleUnitLabel(TUnits::Imperial, "weight"), "lb");
  EXPECT_EQ(VehicleUnitLabel(TUnits::Imperial, kRolloutSuffix), "ft");
}

TEST(Units, VehicleValuesWithoutAMetricUnitAndTextThatIsNoNumberPassAsTheyAre) {
  // These suffixes have no metric unit: their text passes unchanged both ways and their label is
  // empty.
  for (const char* suffix : {"cd", "rollres", "driveloss", "shifttime", "launchrpm", "drivenshare", "grip"}) {
    EXPECT_EQ(ShownVehicleText(TUnits::Metric, suffix, "0.35"), "0.35") << suffix;
    EXPECT_EQ(StoredVehicleText(TUnits::Metric, suffix, "0.35"), "0.35") << suffix;
    EXPECT_EQ(VehicleUnitLabel(TUnits::Metric, suffix), "") << suffix;
  }
  // Text that is no finite number (empty, a word, an exponent past the double range, a number with
  // a unit) comes back unchanged, and SetVehicleValue then refuses it.
  for (const char* text : {"", "heavy", "1e999", "12kg"}) {
    EXPECT_EQ(StoredVehicleText(TUnits::Metric, "weight", text), text);
    Vehicle v;
    EXPECT_FALSE(SetVehicleValue(v, "weight", StoredVehicleText(TUnits::Metric, "weight", text))) << text;
  }
}
