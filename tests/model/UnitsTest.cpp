// Display units: the settings text, the conversions and the labels.
#include <gtest/gtest.h>

#include "model/Configuration.h"
#include "model/Numbers.h"
#include "model/Units.h"

TEST(Units, SettingsTextReadsMetricOnlyWhenItSaysSo) {
  const struct {
    const char* Text;
    TUnits Units;
  } cases[] = {
      {"metric", TUnits::Metric},     {"Metric", TUnits::Metric}, {" METRIC \t", TUnits::Metric},
      {"imperial", TUnits::Imperial}, {"", TUnits::Imperial},     {"metrics", TUnits::Imperial},
      {"km/h", TUnits::Imperial},     {"1", TUnits::Imperial},    {"met ric", TUnits::Imperial},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadUnits(c.Text), c.Units) << '"' << c.Text << '"';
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
    EXPECT_NEAR(Shown(TUnits::Metric, c.Q, c.Stored), c.Metric, 1e-5L);
    EXPECT_NEAR(Stored(TUnits::Metric, c.Q, c.Metric), c.Stored, 1e-5L);
    EXPECT_EQ(Shown(TUnits::Imperial, c.Q, c.Stored), c.Stored);
    EXPECT_EQ(Stored(TUnits::Imperial, c.Q, c.Stored), c.Stored);
    EXPECT_NEAR(Stored(TUnits::Metric, c.Q, Shown(TUnits::Metric, c.Q, 1234.5L)), 1234.5L, 1e-12L);
    EXPECT_EQ(UnitLabel(TUnits::Imperial, c.Q), c.ImperialLabel);
    EXPECT_EQ(UnitLabel(TUnits::Metric, c.Q), c.MetricLabel);
  }
}

TEST(Units, FirstGearOfTheDefaultsAt5000RpmReadsInBothUnits) {
  const Configuration c = DefaultConfiguration(1);
  const long double mph = RoadSpeed(c, c.Ratios[1], 5000);
  EXPECT_EQ(FloatToStrF(Shown(TUnits::Imperial, TQuantity::RoadSpeed, mph), 1), "27.8");
  EXPECT_EQ(FloatToStrF(Shown(TUnits::Metric, TQuantity::RoadSpeed, mph), 1), "44.7");
}
