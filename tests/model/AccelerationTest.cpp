#include "model/Acceleration.h"
#include "model/GearingFinder.h"
#include "tests/model/LibraryEngines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double zzNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double zzMsPerMph = 0.44704;
constexpr double zzKg = 0.45359237;  // per lb
constexpr double zzGravity = 9.80665;

const char* const zzLS2 = "LS2 - Chevy Corvette C6 2005 5967cc 400hp 400ftlb";
const char* const zzS54 = "S54B32 euro - BMW M3 2001 3246cc 338hp 269ftlb";

EngineCurve Scaled(EngineCurve xxE, double xxFactor) {
  for (int i = 1; i <= xxE.N; ++i) xxE.Torque[i] *= xxFactor;
  return xxE;
}

// Every time of a result, by name, for comparisons that go over all of them.
std::vector<std::pair<const char*, std::optional<double>>> Times(const AccelerationResult& xxR) {
  auto time = [](const std::optional<TTimeAndSpeed>& xxM) {
    return xxM ? std::optional<double>(xxM->Time) : std::nullopt;
  };
  return {{"0-30", xxR.ToSpeed[0]},
          {"0-60", xxR.ToSpeed[1]},
          {"0-100", xxR.ToSpeed[2]},
          {"1/8 mile", time(xxR.EighthMile)},
          {"1/4 mile", time(xxR.QuarterMile)},
          {"50-70", xxR.RollOn}};
}

// Rounding alone may part two runs by this much.
constexpr double zzNoise = 1e-9;

void ExpectNotQuicker(const AccelerationResult& xxSlower, const AccelerationResult& xxQuicker,
                      const std::string& xxWhat, double xxSlack = zzNoise) {
  auto slower = Times(xxSlower), quicker = Times(xxQuicker);
  for (size_t i = 0; i < slower.size(); ++i) {
    SCOPED_TRACE(xxWhat + ", " + slower[i].first);
    if (!quicker[i].second) {
      EXPECT_FALSE(slower[i].second);
    } else if (slower[i].second) {
      EXPECT_GE(*slower[i].second, *quicker[i].second - xxSlack);
    }
  }
}

// Every number of a result is finite and no time below zero; absent milestones are just absent.
void ExpectFinite(const AccelerationResult& xxR) {
  for (const auto& [name, t] : Times(xxR)) {
    EXPECT_TRUE(std::isfinite(t.value_or(0)) && t.value_or(0) >= 0) << name;
  }
  for (const std::optional<TTimeAndSpeed>& m : {xxR.EighthMile, xxR.QuarterMile}) {
    EXPECT_TRUE(!m || std::isfinite(m->Speed));
  }
  EXPECT_TRUE(std::isfinite(xxR.TopSpeed) && xxR.TopSpeed >= 0);
  for (const TTraceSample& s : xxR.Trace) {
    EXPECT_TRUE(std::isfinite(s.Time) && std::isfinite(s.Speed));
  }
}

// ---- the physics against closed forms -------------------------------------------------------

// One gear, a flat curve and all the grip in the world: the car is a constant force against a
// mass, a rolling resistance and a drag, whose time to a speed is known in closed form.
struct TPhysicsCase {
  const char* What;
  double Cd;
  double RollRes;
  double EngineInertia;  // lb·ft²
  double WheelInertia;   // kg·m²
  double DriveLoss;      // %
};

const TPhysicsCase zzPhysicsCases[] = {
    {"force against mass", 0, 0, 0, 0, 0},
    {"with rolling resistance", 0, 0.015, 0, 0, 0},
    {"with drag", 0.35, 0, 0, 0, 0},
    {"with the engine's inertia", 0, 0, 3.5, 0, 0},
    {"with the wheels' inertia", 0, 0, 0, 4, 0},
    {"with a drive loss", 0, 0, 0, 0, 15},
    {"everything at once", 0.35, 0.015, 3.5, 4, 15},
};

void PrintTo(const TPhysicsCase& xxCase, std::ostream* xxOut) { *xxOut << xxCase.What; }

class PhysicsTest : public testing::TestWithParam<TPhysicsCase> {};

TEST_P(PhysicsTest, TimesAndTopSpeedMatchTheClosedForm) {
  const TPhysicsCase& p = GetParam();
  Configuration c = OneGear(2.0L, 3.5L, 20000);
  Vehicle v;
  v.Weight = 3000;
  v.Cd = p.Cd;
  v.Area = 20;
  v.RollRes = p.RollRes;
  v.Inertia = p.EngineInertia;
  v.DriveLoss = p.DriveLoss;
  v.Drive = TDrive::All;
  v.Grip = 1e6;         // no traction limit
  v.LaunchRPM = 0.001;  // the clutch locks at once
  SimulationOptions o;
  o.WheelInertia = p.WheelInertia;
  AccelerationResult r = Simulate(c, v, Straight(0, 100, 20000, 100), 0, o);

  double radius = 12.5 * 0.0254, overall = 7.0;
  double torque = 100 * (1 - p.DriveLoss / 100) * 1.3558179483314004;  // N·m
  double force = torque * overall / radius - p.RollRes * 3000 * zzKg * zzGravity;
  double engineInertia = p.EngineInertia * 0.45359237 * 0.09290304;  // kg·m²
  double mass =
      3000 * zzKg + (p.WheelInertia + engineInertia * overall * overall) / (radius * radius);
  double drag = 0.5 * 1.204 * p.Cd * 20 * 0.09290304;  // N per (m/s)²
  auto timeTo = [&](double xxMph) {
    double v = xxMph * zzMsPerMph;
    if (drag == 0) return mass * v / force;
    return mass / std::sqrt(force * drag) * std::atanh(v * std::sqrt(drag / force));
  };
  for (TUnits u : {TUnits::Imperial, TUnits::Metric}) {
    SCOPED_TRACE(UnitsText(u));
    o.Milestones = RoadTestMilestones(u);
    AccelerationResult timed = Simulate(c, v, Straight(0, 100, 20000, 100), 0, o);
    for (size_t k = 0; k < timed.ToSpeed.size(); ++k) {
      double mph = o.Milestones.ToSpeed[k];
      ASSERT_TRUE(timed.ToSpeed[k]) << mph;
      EXPECT_NEAR(*timed.ToSpeed[k], timeTo(mph), timeTo(mph) * 1e-3) << mph;
    }
    ASSERT_TRUE(timed.RollOn);
    double rollOn = timeTo(o.Milestones.RollOnTo) - timeTo(o.Milestones.RollOnFrom);
    EXPECT_NEAR(*timed.RollOn, rollOn, rollOn * 1e-3);
  }

  double limit = double(RoadSpeed(c, c.Ratios[1], 20000));
  double top = drag == 0 ? limit : std::min(limit, std::sqrt(force / drag) / zzMsPerMph);
  EXPECT_NEAR(r.TopSpeed, top, top * 1e-3);
  EXPECT_EQ(r.TopSpeedAtRevLimit, drag == 0);
}

INSTANTIATE_TEST_SUITE_P(Acceleration, PhysicsTest, testing::ValuesIn(zzPhysicsCases));

// While the clutch slips it passes the engine's peak torque, or what the tires carry when that is
// less, whatever the engine gives at that moment: the flywheel makes up the rest. A flywheel so
// heavy that the engine barely slows keeps the clutch slipping past 30 mph, so the car gains at
// the clutch's force all the way. The launch speed is the setting, or else the curve's
// peak-torque rpm but at least 3000, never above the rev limit; the clutch locks below it.
TEST(Acceleration, SlippingClutchPassesThePeakTorqueOrWhatTheTiresCarry) {
  struct TCase {
    double LaunchRPM;
    EngineCurve Curve;
    int ShiftPoint;
    double Grip;
    std::optional<double> SlipTorque;  // ft-lb; none: what the grip carries
  };
  const EngineCurve rising = Straight(0, 100, 20000, 300), falling = Straight(0, 300, 20000, 100);
  const TCase cases[] = {
      {10000, rising, 20000, 1e6, 300},  // the engine gives 200 there
      {0, falling, 20000, 1e6, 300},     // peak at 0 rpm: launched at 3000, where it gives 270
      {0, rising, 12000, 1e6, 300},      // peak at the curve's end: launched at the rev limit
      {10000, rising, 20000, 0.5, std::nullopt},
  };
  Configuration c = OneGear(2.0L, 3.5L, 0);
  const double radius = 12.5 * 0.0254;
  const double slipMass = 3100 * zzKg + SimulationOptions{}.WheelInertia / (radius * radius);
  for (const TCase& k : cases) {
    SCOPED_TRACE(testing::Message() << k.LaunchRPM << " rpm, shift at " << k.ShiftPoint << ", grip " << k.Grip);
    c.ShiftPoint = k.ShiftPoint;
    Vehicle v;
    v.Cd = 0, v.RollRes = 0, v.Drive = TDrive::All, v.Grip = k.Grip, v.Inertia = 1e5;
    v.LaunchRPM = k.LaunchRPM;
    AccelerationResult r = Simulate(c, v, k.Curve, 0);
    // With every wheel driven, a 3100 lb car's tires carry grip × its weight.
    const double accel =
        k.SlipTorque ? *k.SlipTorque * 1.3558179483314004 * 7.0 / radius / slipMass : k.Grip * zzGravity;
    const double expected = 30 * zzMsPerMph / accel;  // 30 mph is below every launch speed
    ASSERT_TRUE(r.ToSpeed[0]);
    EXPECT_NEAR(*r.ToSpeed[0], expected, expected * 1e-3);
  }
}

// The Z3 launched from a range of engine speeds. Too low, and the engine bogs as the clutch takes
// up (down to its data's first rpm, or held at a launch speed below that), and the car is
// slower; from the peak-torque rpm up, the flywheel gives up what the engine lacks, so a higher
// launch is never slower. The clutch slips once: after a shift the engine runs with the wheels,
// even below the launch speed.
TEST(Acceleration, LaunchSpeedTradesABogAgainstTheFlywheel) {
  const EngineCurve z3 = LibraryCurve(zzZ3);
  const Configuration c = DefaultConfiguration(1);
  struct TLaunch {
    double RPM;
    AccelerationResult R;
  };
  std::vector<TLaunch> runs;
  for (double rpm : {1000.0, 2000.0, 3000.0, 0.0, 5000.0, 6000.0, 6400.0}) {
    Vehicle v;
    v.LaunchRPM = rpm;
    runs.push_back({rpm, Simulate(c, v, z3)});
    ASSERT_TRUE(runs.back().R.ToSpeed[1] && runs.back().R.ToSpeed[2] && runs.back().R.QuarterMile) << rpm;
  }
  const AccelerationResult& atPeak = runs[3].R;
  EXPECT_TRUE(runs[0].R.BelowData) << "launched below the curve's first rpm";
  for (size_t k = 1; k < runs.size(); ++k) EXPECT_FALSE(runs[k].R.BelowData) << runs[k].RPM;
  for (size_t k = 1; k < runs.size(); ++k) {
    SCOPED_TRACE(testing::Message() << runs[k - 1].RPM << " then " << runs[k].RPM << " rpm");
    EXPECT_LE(*runs[k].R.ToSpeed[1], *runs[k - 1].R.ToSpeed[1] + 0.005);
    EXPECT_LE(runs[k].R.QuarterMile->Time, runs[k - 1].R.QuarterMile->Time + 0.005);
  }
  EXPECT_GT(*runs[0].R.ToSpeed[1], *atPeak.ToSpeed[1] + 0.3) << "the bog costs tenths";
  for (size_t k = 4; k < runs.size(); ++k)
    EXPECT_NEAR(*runs[k].R.ToSpeed[2], *atPeak.ToSpeed[2], 0.1) << runs[k].RPM << " rpm, 0-100 mph";
}

// A launch held by the tires alone. With the centre of gravity at h of the wheelbase, the
// moment balance gives a = grip·share·g / (1 ∓ h·grip): rear drive gains load, front drive
// loses it; no axle carries more than the whole car. Grip is the coefficient at 775 lb per
// driven tire at rest; a tire carrying k times that grips k^-0.1 times as much. The undriven
// wheels' inertia, half of it with two driven, adds to the mass the grip moves.
struct TTractionCase {
  TDrive Drive;
  double Share;   // %
  double Weight;  // lb
  double Grip;
  double AccelG;  // worked out by hand
  double CgRatio = 0.2;
  double WheelInertia = 0;  // kg·m², the four
};

// The 3100 lb car's mass with 2 kg·m² of undriven wheels on 25 in tires, over its mass.
const double zzUndriven = 1 + 2 / std::pow(12.5 * 0.0254, 2) / (3100 * zzKg);

const double zzTwiceTheLoad = std::pow(2.0, -0.1), zzHalfTheLoad = std::pow(0.5, -0.1);

const TTractionCase zzTractionCases[] = {
    {TDrive::Rear, 50, 3100, 1.0, 0.5 / 0.8},
    {TDrive::Front, 50, 3100, 1.0, 0.5 / 1.2},
    {TDrive::All, 50, 3100, 1.0, 1.0},
    {TDrive::Rear, 60, 1550 / 0.6, 0.8, 0.48 / 0.84},
    {TDrive::Rear, 90, 1550 / 0.9, 1.2, 1.2},  // 0.9 + 0.2·1.42 would be more than the whole car
    {TDrive::All, 10, 3100, 0.7, 0.7},         // the share is no matter with all wheels driven
    {TDrive::All, 50, 6200, 1.0, zzTwiceTheLoad},
    {TDrive::Rear, 50, 6200, 1.0, 0.5 * zzTwiceTheLoad / (1 - 0.2 * zzTwiceTheLoad)},
    {TDrive::Front, 25, 3100, 1.0, 0.25 * zzHalfTheLoad / (1 + 0.2 * zzHalfTheLoad)},
    {TDrive::Rear, 50, 3100, 1.0, 0.5, 0},            // no load transfer
    {TDrive::Rear, 50, 3100, 1.0, 0.5 / 0.65, 0.35},  // a tall car
    {TDrive::Front, 50, 3100, 1.0, 0.5 / 1.35, 0.35},
    {TDrive::Rear, 50, 3100, 1.0, 0.5 / (zzUndriven - 0.2), 0.2, 4},
    {TDrive::Front, 50, 3100, 1.0, 0.5 / (zzUndriven + 0.2), 0.2, 4},
    {TDrive::All, 50, 3100, 1.0, 1.0, 0.2, 4},  // every wheel driven: none to spin up
};

TEST(Acceleration, TractionLimitedLaunchFollowsTheLoadOnTheDrivenTires) {
  Configuration c;
  c.nGears = 1;
  c.Ratios[1] = 3.0L;
  c.ShiftPoint = 20000;
  for (const TTractionCase& t : zzTractionCases) {
    SCOPED_TRACE(testing::Message()
                 << int(t.Drive) << " " << t.Share << "% " << t.Weight << " lb grip " << t.Grip);
    Vehicle v;
    v.Cd = 0, v.RollRes = 0, v.Inertia = 0;
    v.Drive = t.Drive, v.DrivenShare = t.Share, v.Weight = t.Weight, v.Grip = t.Grip;
    v.CgRatio = t.CgRatio;
    SimulationOptions o;
    o.WheelInertia = t.WheelInertia;
    AccelerationResult r = Simulate(c, v, Straight(0, 5000, 20000, 5000), 0, o);
    ASSERT_TRUE(r.ToSpeed[1]);
    double expected = 60 * zzMsPerMph / (t.AccelG * zzGravity);
    EXPECT_NEAR(*r.ToSpeed[1], expected, expected * 1e-3);
  }
}

// Launched below its peak, the engine bogs as the clutch takes up. A curve of 300 ft-lb from
// 3000 rpm and ω/10 below: the clutch passes 300, so from 2000 rpm the engine's speed falls as
// dω/dt = k·(ω − 3000), ω(t) = 3000 − 1000·e^(kt), while the wheels gain at the clutch's force,
// until they turn it as fast. Locked there, the car gains as a = β·v below 3000 rpm, so the
// time to 20 mph grows with the log of the speed left: closed forms on both sides of the lock.
TEST(Acceleration, EngineBogsAsTheClutchTakesUpBelowThePeak) {
  EngineCurve bog;
  bog.N = 3;
  bog.RPM = {0, 0, 3000, 8000};
  bog.Torque = {0, 0, 300, 300};
  const Configuration c = OneGear(2.0L, 3.5L, 8000);
  Vehicle v;
  v.Cd = 0, v.RollRes = 0, v.Drive = TDrive::All, v.Grip = 1e6, v.Inertia = 35, v.LaunchRPM = 2000;
  const double nm = 1.3558179483314004, radius = 12.5 * 0.0254, toRPM = 7.0 / radius / (2 * M_PI / 60);
  const double inertia = 35 * 0.0421401100938048;  // kg·m²
  const double wheelMass = 3100 * zzKg + SimulationOptions{}.WheelInertia / (radius * radius);
  const double slipAccel = 300 * nm * 7.0 / radius / wheelMass;
  const double k = 0.1 * nm / inertia / (2 * M_PI / 60);
  auto ahead = [&](double xxT) { return 3000 - 1000 * std::exp(k * xxT) - slipAccel * xxT * toRPM; };
  double lo = 0, hi = 10;  // s: the engine runs ahead of the wheels at lo, behind at hi
  for (int i = 0; i < 100; ++i) (ahead((lo + hi) / 2) > 0 ? lo : hi) = (lo + hi) / 2;
  const double lockSpeed = slipAccel * lo;
  const double beta = 0.1 * nm * toRPM * 7.0 / radius / (wheelMass + inertia * std::pow(7.0 / radius, 2));
  const double to20 = lo + std::log(20 * zzMsPerMph / lockSpeed) / beta;
  ASSERT_GT(lockSpeed * toRPM, 500) << "the engine bogs, and locks well within the data";
  ASSERT_LT(lockSpeed * toRPM, 1900);
  SimulationOptions o;
  o.Milestones.ToSpeed = {20, 60, 100};
  const AccelerationResult r = Simulate(c, v, bog, 0, o);
  ASSERT_TRUE(r.ToSpeed[0]);
  EXPECT_NEAR(*r.ToSpeed[0], to20, to20 * 1e-3);
  EXPECT_FALSE(r.BelowData);
}

// ---- the time slip -------------------------------------------------------------------------

// A car that gains speed at a steady 0.5 g all the way: distance goes as ½·a·t², so every mark of
// the slip has a closed form, and the trap speed is 66 ft over the time between 594 and 660 ft
// (or 1254 and 1320 ft), a little below the speed at the line.
TEST(TimeSlip, MarksAndTrapSpeedsMatchASteadyAcceleration) {
  Configuration c = OneGear(1.0L, 1.0L, 20000);
  Vehicle v;
  v.Cd = 0, v.RollRes = 0, v.Inertia = 0, v.Drive = TDrive::All, v.Grip = 1e6;
  SimulationOptions o;
  o.WheelInertia = 0;
  const double radius = 12.5 * 0.0254, a = 0.5 * zzGravity;
  const double torque = v.Weight * zzKg * a * radius / 1.3558179483314004;  // ft-lb
  auto at = [a](double xxFeet) { return std::sqrt(2 * xxFeet * 0.3048 / a); };
  auto trap = [&](double xxLine) { return 66 * 0.3048 / (at(xxLine) - at(xxLine - 66)) / zzMsPerMph; };
  for (double rollout : {0.0, 1.0, 2.5}) {
    SCOPED_TRACE(testing::Message() << rollout << " ft rollout");
    const AccelerationResult r = Simulate(c, v, Straight(0, torque, 20000, torque), rollout, o);
    ASSERT_TRUE(r.Feet60 && r.Feet330 && r.Feet1000 && r.EighthMile && r.QuarterMile);
    const std::pair<std::optional<double>, double> marks[] = {
        {r.Feet60, 60}, {r.Feet330, 330}, {r.EighthMile->Time, 660}, {r.Feet1000, 1000}, {r.QuarterMile->Time, 1320}};
    // Within a step the distance is taken as a straight line, which costs well under a thousandth.
    for (const auto& [time, feet] : marks) EXPECT_NEAR(*time, at(feet) - at(rollout), 1e-3) << feet << " ft";
    EXPECT_NEAR(r.EighthMile->Speed, trap(660), 0.01);
    EXPECT_NEAR(r.QuarterMile->Speed, trap(1320), 0.01);
    EXPECT_LT(r.QuarterMile->Speed, a * at(1320) / zzMsPerMph - 0.1) << "not the speed at the line";
  }
}

// The Z3 on a 3.46 final against its 3.15: the shorter final crosses the line faster, yet is
// slower through the last 66 ft. A strip's timing ranks them the other way round from a reading
// at the line.
TEST(TimeSlip, TheTrapRanksTheZ3sFinalDrivesAsAStripDoes) {
  const EngineCurve z3 = LibraryCurve(zzZ3);
  Configuration tall = DefaultConfiguration(1), shortFinal = tall;
  shortFinal.FinalRatio = 3.46L;
  const AccelerationResult a = Simulate(tall, Vehicle{}, z3), b = Simulate(shortFinal, Vehicle{}, z3);
  ASSERT_TRUE(a.QuarterMile && b.QuarterMile);
  EXPECT_GT(b.Trace.back().Speed, a.Trace.back().Speed + 0.3) << "at the line";
  EXPECT_LT(b.QuarterMile->Speed, a.QuarterMile->Speed) << "through the trap";
}

// Below the curve's first rpm the torque falls in a straight line to 0 at 0 rpm, and the result
// tells where the engine ran there: a launch below the data, a roll-on in a tall top gear. A
// launch below the data is held there: the driver slips the clutch rather than let the engine bog.
TEST(BelowData, TorqueTapersToZeroAndTheRunSaysWhere) {
  Configuration c = OneGear(2.0L, 3.5L, 8000);
  const double radius = 12.5 * 0.0254;
  Vehicle v;
  v.Cd = 0, v.RollRes = 0, v.Drive = TDrive::All, v.Grip = 1e6;
  const EngineCurve flat = Straight(2000, 200, 8000, 200);
  struct TCase {
    double LaunchRPM;
    double SlipTorque;  // ft-lb, worked out by hand
    std::optional<double> Lowest;
  };
  // The clutch locks where the gear turns the engine at the launch speed; the first milestone
  // comes before that, while the engine is held at the launch speed.
  const double rpmAt30 = 30 * zzMsPerMph / radius * 7.0 / (2 * M_PI / 60);
  const TCase cases[] = {
      {3000, 200, std::nullopt},  // above the data: the whole curve as it is
      {1000, 100, 1000},          // half the first rpm: half its torque
      {500, 50, 500},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(testing::Message() << "launch at " << k.LaunchRPM);
    v.LaunchRPM = k.LaunchRPM;
    SimulationOptions o;
    o.Milestones.ToSpeed = {std::min(10.0, 0.9 * 30 * k.LaunchRPM / rpmAt30), 60, 100};
    const AccelerationResult r = Simulate(c, v, flat, 0, o);
    const double force = k.SlipTorque * 1.3558179483314004 * 7.0 / radius;
    const double mass = 3100 * zzKg + SimulationOptions{}.WheelInertia / (radius * radius);
    ASSERT_TRUE(r.ToSpeed[0]);
    EXPECT_NEAR(*r.ToSpeed[0], mass * o.Milestones.ToSpeed[0] * zzMsPerMph / force, 1e-3);
    ASSERT_EQ(r.BelowData.has_value(), k.Lowest.has_value());
    if (!k.Lowest) continue;
    EXPECT_NEAR(r.BelowData->From, *k.Lowest, 1e-9);
    EXPECT_EQ(r.BelowData->To, 2000);
  }
  // Launched above the data, the roll-on from 20 mph starts at 1882 rpm.
  v.LaunchRPM = 3000;
  SimulationOptions o;
  o.Milestones.RollOnFrom = 20, o.Milestones.RollOnTo = 40;
  const AccelerationResult r = Simulate(c, v, flat, 0, o);
  ASSERT_TRUE(r.BelowData && r.RollOn);
  EXPECT_NEAR(r.BelowData->From, rpmAt30 * 20 / 30, 1e-6);
  EXPECT_EQ(r.BelowData->To, 2000);
}

// ---- the shape of the run ------------------------------------------------------------------

TEST(Acceleration, TraceRunsFromRestToTheQuarterMileWithTheShiftGapsMarked) {
  Configuration c = DefaultConfiguration(1);
  Vehicle v;
  v.ShiftTime = 0.45;
  AccelerationResult r = Simulate(c, v, LibraryCurve(zzZ3));
  ASSERT_TRUE(r.QuarterMile && r.RolloutTime);
  const std::vector<TTraceSample>& t = r.Trace;
  ASSERT_GE(t.size(), 100u);
  EXPECT_LE(t.size(), 1000u);
  EXPECT_EQ(t.front().Time, 0);
  EXPECT_EQ(t.front().Speed, 0);
  EXPECT_EQ(t.front().Gear, 1);
  EXPECT_NEAR(t.back().Time, r.QuarterMile->Time + *r.RolloutTime, 1e-9);
  EXPECT_NEAR(t.back().Speed, r.QuarterMile->Speed, 2.0) << "the line's speed, near the trap's";

  int gaps = 0;
  for (size_t i = 1; i < t.size(); ++i) {
    EXPECT_GE(t[i].Time, t[i - 1].Time);
    EXPECT_LE(t[i].Time - t[i - 1].Time, 0.1);
    if (t[i - 1].Shifting) {
      EXPECT_LE(t[i].Speed, t[i - 1].Speed) << "no drive during a shift";
    }
    if (t[i].Shifting && !t[i - 1].Shifting) {
      ++gaps;
      size_t end = i;
      while (end < t.size() && t[end].Shifting) ++end;
      if (end == t.size()) continue;  // the quarter mile came during this shift
      EXPECT_NEAR(t[end].Time - t[i].Time, v.ShiftTime, 1e-9);
      EXPECT_EQ(t[end].Gear, t[i].Gear + 1);
      // The Z3's curve ends at 6480 rpm, below its 6500 rpm shift point.
      EXPECT_NEAR(t[i].Speed, double(RoadSpeed(c, c.Ratios[t[i].Gear], 6480)), 1e-6);
    }
  }
  EXPECT_EQ(gaps, t.back().Gear - (t.back().Shifting ? 0 : 1));
  EXPECT_GE(gaps, 2);
}

TEST(Acceleration, BestShiftPointsModeShiftsWhereTheNextGearTakesOver) {
  Configuration c = DefaultConfiguration(1);
  Vehicle v;
  v.ShiftMode = TShiftMode::BestShiftPoints;
  EngineCurve e = Straight(1000, 270, 8000, 60);  // falling: the next gear leads early
  std::optional<TShiftPoints> best = BestShiftPoints(c, e, v);
  ASSERT_TRUE(best);
  AccelerationResult r = Simulate(c, v, e);
  int shifts = 0;
  for (size_t i = 1; i < r.Trace.size(); ++i) {
    const TTraceSample& s = r.Trace[i];
    if (!s.Shifting || r.Trace[i - 1].Shifting) continue;
    ++shifts;
    EXPECT_LT((*best)[s.Gear], 6500);
    EXPECT_NEAR(s.Speed, double(RoadSpeed(c, c.Ratios[s.Gear], (*best)[s.Gear])), 1e-6);
  }
  EXPECT_GE(shifts, 2);
}

TEST(Acceleration, TopGearHoldsTheRevLimitSpeed) {
  Configuration c = DefaultConfiguration(1);
  c.FinalRatio = 10.0L;  // everything short: fifth runs out of revs at 48 mph
  AccelerationResult r = Simulate(c, Vehicle{}, LibraryCurve(zzZ3));
  double limit = double(RoadSpeed(c, c.Ratios[5], 6480));
  EXPECT_NEAR(r.TopSpeed, limit, 1e-9);
  EXPECT_TRUE(r.TopSpeedAtRevLimit);
  ASSERT_TRUE(r.ToSpeed[0] && r.QuarterMile);
  EXPECT_FALSE(r.ToSpeed[1]);
  EXPECT_FALSE(r.RollOn) << "50 mph is beyond the rev limit in top gear";
  EXPECT_NEAR(r.QuarterMile->Speed, limit, 1e-6);
  for (const TTraceSample& s : r.Trace) EXPECT_LE(s.Speed, limit + 1e-9);
}

TEST(Acceleration, HalvingTheStepMovesNoTimeByMoreThanAHundredth) {
  struct TCase {
    const char* Engine;
    long double Final;
    TShiftMode Mode;
    TDrive Drive;
  };
  const TCase cases[] = {
      {zzZ3, 3.15L, TShiftMode::AtShiftPoint, TDrive::Rear},
      {zzZ3, 3.15L, TShiftMode::BestShiftPoints, TDrive::Front},
      {zzLS7, 3.42L, TShiftMode::AtShiftPoint, TDrive::Rear},
      {zzMX5, 4.10L, TShiftMode::BestShiftPoints, TDrive::All},
      {zzF20C, 4.10L, TShiftMode::AtShiftPoint, TDrive::Rear},
      {zzZ3, 10.0L, TShiftMode::AtShiftPoint, TDrive::Rear},  // to the rev limit
  };
  SimulationOptions fine;
  fine.Step = SimulationOptions{}.Step / 2;
  for (const TCase& k : cases) {
    Configuration c = DefaultConfiguration(1);
    c.FinalRatio = k.Final;
    Vehicle v;
    v.ShiftMode = k.Mode;
    v.Drive = k.Drive;
    EngineCurve e = LibraryCurve(k.Engine);
    AccelerationResult coarse = Simulate(c, v, e), halved = Simulate(c, v, e, DefaultRollout, fine);
    auto a = Times(coarse), b = Times(halved);
    for (size_t i = 0; i < a.size(); ++i) {
      SCOPED_TRACE(std::string(k.Engine) + ", " + a[i].first);
      ASSERT_EQ(a[i].second.has_value(), b[i].second.has_value());
      if (a[i].second) {
        EXPECT_NEAR(*a[i].second, *b[i].second, 0.01);
      }
    }
    ASSERT_EQ(coarse.QuarterMile.has_value(), halved.QuarterMile.has_value());
    if (coarse.QuarterMile) {
      EXPECT_NEAR(coarse.QuarterMile->Speed, halved.QuarterMile->Speed, 0.05);
    }
  }
}

// ---- what the settings do -----------------------------------------------------------------

// Each property swept over a few values and a few engines: every run compared with the next.
struct TSweep {
  const char* What;
  std::vector<double> Values;  // from the quickest to the slowest
  std::function<void(Vehicle&, EngineCurve&, double)> Apply;
};

TEST(Acceleration, SettingsMoveTheTimesTheWayTheyShould) {
  const TSweep sweeps[] = {
      {"more weight",
       {2200, 2800, 3100, 3600, 4500},
       [](Vehicle& v, EngineCurve&, double x) { v.Weight = x; }},
      {"less torque everywhere",
       {1.5, 1.2, 1.0, 0.8, 0.5},
       [](Vehicle&, EngineCurve& e, double x) { e = Scaled(e, x); }},
      {"lower grip",
       {1.4, 1.1, 0.9, 0.7, 0.4},
       [](Vehicle& v, EngineCurve&, double x) { v.Grip = x; }},
      {"longer shifts",
       {0, 0.2, 0.3, 0.6, 1.5},
       [](Vehicle& v, EngineCurve&, double x) { v.ShiftTime = x; }},
  };
  for (const char* engine : {zzZ3, zzLS2, zzMX5}) {
    EngineCurve library = LibraryCurve(engine);
    for (const TSweep& s : sweeps) {
      std::vector<AccelerationResult> runs;
      for (double x : s.Values) {
        Vehicle v;
        EngineCurve e = library;
        s.Apply(v, e, x);
        runs.push_back(Simulate(DefaultConfiguration(1), v, e));
        if (runs.size() > 1)
          ExpectNotQuicker(runs.back(), runs[runs.size() - 2],
                           std::string(engine) + ", " + s.What + " " + std::to_string(x));
      }
      // Over the whole sweep the setting must matter.
      ASSERT_TRUE(runs.front().QuarterMile && runs.back().QuarterMile) << engine << ", " << s.What;
      EXPECT_GT(runs.back().QuarterMile->Time, runs.front().QuarterMile->Time + 0.05)
          << engine << ", " << s.What;
    }
  }
}

TEST(Acceleration, MilestonesOutOfReachAreAbsentNeverNaN) {
  struct TCase {
    const char* What;
    double TorqueFactor;
    long double Final;
    bool Moves, Reaches30, Reaches60, ReachesQuarter;
  };
  const TCase cases[] = {
      {"a healthy engine", 1.0, 3.15L, true, true, true, true},
      {"a tiny engine", 0.06, 3.15L, true, true, false, true},
      {"short gearing", 1.0, 10.0L, true, true, false, true},
      {"too weak to roll", 0.001, 3.15L, false, false, false, false},
  };
  EngineCurve z3 = LibraryCurve(zzZ3);
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.What);
    Configuration c = DefaultConfiguration(1);
    c.FinalRatio = k.Final;
    AccelerationResult r = Simulate(c, Vehicle{}, Scaled(z3, k.TorqueFactor));
    EXPECT_EQ(r.RolloutTime.has_value(), k.Moves);
    EXPECT_EQ(r.ToSpeed[0].has_value(), k.Reaches30);
    EXPECT_EQ(r.ToSpeed[1].has_value(), k.Reaches60);
    EXPECT_EQ(r.QuarterMile.has_value(), k.ReachesQuarter);
    EXPECT_EQ(r.TopSpeed > 0, k.Moves);
    EXPECT_FALSE(r.Trace.empty());
    ExpectFinite(r);
  }
}

TEST(Acceleration, MilestonesAreTheRoadTestsOfEachUnits) {
  const TMilestones us = RoadTestMilestones(TUnits::Imperial), metric = RoadTestMilestones(TUnits::Metric);
  EXPECT_EQ(us.ToSpeed, (std::array<double, 3>{30, 60, 100}));
  EXPECT_EQ(us.RollOnFrom, 50);
  EXPECT_EQ(us.RollOnTo, 70);
  const double kmh[] = {50, 100, 160};
  for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(metric.ToSpeed[k] * 1.609344, kmh[k], 1e-12) << kmh[k];
  EXPECT_NEAR(metric.RollOnFrom * 1.609344, 80, 1e-12);
  EXPECT_NEAR(metric.RollOnTo * 1.609344, 120, 1e-12);
}

// Whatever speeds are asked for, a run is timed at each: the times rise with the speed, and a
// speed asked for twice (62.137 mph, or the metric 100 km/h) reads the same.
TEST(Acceleration, MilestoneTimesRiseWithTheirSpeeds) {
  const Configuration c = DefaultConfiguration(1);
  const EngineCurve z3 = LibraryCurve(zzZ3);
  const TMilestones metric = RoadTestMilestones(TUnits::Metric);
  const std::array<double, 3> asked[] = {
      {30, 60, 100}, metric.ToSpeed, {20, 62.137, 110}, {59.9, 60.1, 96}, {10, 45, 80}, {120, 40, 75},
  };
  std::vector<std::pair<double, double>> timed;  // mph, s
  SimulationOptions o;
  for (const std::array<double, 3>& speeds : asked) {
    o.Milestones.ToSpeed = speeds;
    const AccelerationResult r = Simulate(c, Vehicle{}, z3, DefaultRollout, o);
    for (size_t k = 0; k < 3; ++k) {
      ASSERT_TRUE(r.ToSpeed[k]) << speeds[k];
      timed.push_back({speeds[k], *r.ToSpeed[k]});
    }
  }
  std::sort(timed.begin(), timed.end());
  for (size_t k = 1; k < timed.size(); ++k) {
    SCOPED_TRACE(std::to_string(timed[k - 1].first) + " and " + std::to_string(timed[k].first) + " mph");
    EXPECT_LT(timed[k - 1].second, timed[k].second);
  }
  auto at = [&](double xxMPH) {
    return std::lower_bound(timed.begin(), timed.end(), std::pair{xxMPH, 0.0})->second;
  };
  EXPECT_NEAR(at(62.137), at(metric.ToSpeed[1]), 1e-3);
}

// In top gear the acceleration depends on the speed alone, so roll-ons add up, and a wider one
// takes longer.
TEST(Acceleration, RollOnsAddUpAndWidenWithTheirSpeeds) {
  const Configuration c = DefaultConfiguration(1);
  const EngineCurve z3 = LibraryCurve(zzZ3);
  auto rollOn = [&](double xxFrom, double xxTo) {
    SimulationOptions o;
    o.Milestones.RollOnFrom = xxFrom;
    o.Milestones.RollOnTo = xxTo;
    std::optional<double> wrk = Simulate(c, Vehicle{}, z3, DefaultRollout, o).RollOn;
    EXPECT_TRUE(wrk) << xxFrom << "-" << xxTo;
    return wrk.value_or(0);
  };
  EXPECT_NEAR(rollOn(50, 70), rollOn(50, 60) + rollOn(60, 70), 0.01);
  const TMilestones metric = RoadTestMilestones(TUnits::Metric);
  EXPECT_GT(rollOn(metric.RollOnFrom, metric.RollOnTo), rollOn(50, 70)) << "80-120 km/h spans 50-70 mph";
  EXPECT_GT(rollOn(50, 70), rollOn(55, 65));
}

TEST(Acceleration, MilestonesBeforeTheRolloutReadZero) {
  AccelerationResult r = Simulate(DefaultConfiguration(1), Vehicle{}, LibraryCurve(zzZ3), 200);
  ASSERT_TRUE(r.ToSpeed[0] && r.ToSpeed[1] && r.EighthMile);
  EXPECT_EQ(*r.ToSpeed[0], 0);  // 30 mph comes within the first 200 ft
  EXPECT_GT(*r.ToSpeed[1], 0);
}

// A 7- or 8-speed box shifts through every gear in turn and tops out in its last.
TEST(Acceleration, SevenAndEightSpeedBoxesRunThroughEveryGear) {
  for (int gears : {7, 8}) {
    SCOPED_TRACE(std::to_string(gears) + " gears");
    Configuration c = DefaultConfiguration(1);
    c.nGears = gears;
    c.Ratios = {0, 4.714L, 3.143L, 2.106L, 1.667L, 1.285L, 1.0L, 0.839L, 0.667L};
    c.FinalRatio = 14.0L;  // short enough to reach the top gear's rev limit
    AccelerationResult r = Simulate(c, Vehicle{}, LibraryCurve(zzZ3));
    EXPECT_NEAR(r.TopSpeed, double(RoadSpeed(c, c.Ratios[gears], 6480)), 1e-9);
    ASSERT_FALSE(r.Trace.empty());
    int gear = 1;
    for (const TTraceSample& s : r.Trace) {
      EXPECT_TRUE(s.Gear == gear || s.Gear == gear + 1) << "at " << s.Time << " s";
      gear = s.Gear;
    }
    EXPECT_EQ(r.Trace.back().Gear, gears);
  }
}

TEST(Acceleration, InputsItCannotUseGiveNoResult) {
  EngineCurve good = LibraryCurve(zzZ3);
  auto simulate = [&](auto xxChange) {
    Configuration c = DefaultConfiguration(1);
    Vehicle v;
    EngineCurve e = good;
    double rollout = DefaultRollout;
    SimulationOptions o;
    xxChange(c, v, e, rollout, o);
    return SimulateAcceleration(c, v, e, rollout, o).has_value();
  };
  using C = Configuration;
  using V = Vehicle;
  using E = EngineCurve;
  using O = SimulationOptions;
  EXPECT_TRUE(simulate([](C&, V&, E&, double&, O&) {}));
  EXPECT_TRUE(simulate([](C& c, V&, E&, double&, O&) { c.nGears = 1; }));
  EXPECT_FALSE(simulate([](C&, V&, E& e, double&, O&) { e = EngineCurve{}; }));
  EXPECT_FALSE(simulate([](C&, V&, E& e, double&, O&) { e.RPM[3] = e.RPM[2]; }));
  EXPECT_FALSE(simulate([](C&, V&, E& e, double&, O&) { e.Torque[4] = zzNaN; }));
  EXPECT_FALSE(simulate([](C&, V&, E& e, double&, O&) { e.Torque[4] = 1e300; }));
  EXPECT_FALSE(simulate([](C& c, V&, E&, double&, O&) { c.nGears = 0; }));
  EXPECT_TRUE(simulate([](C& c, V&, E&, double&, O&) { c.nGears = 8; }));
  EXPECT_FALSE(simulate([](C& c, V&, E&, double&, O&) { c.nGears = 9; }));
  EXPECT_FALSE(simulate([](C& c, V&, E&, double&, O&) { c.nGears = 8, c.Ratios[8] = 0; }));
  EXPECT_FALSE(simulate([](C& c, V&, E&, double&, O&) { c.Ratios[3] = 0; }));
  EXPECT_FALSE(simulate([](C& c, V&, E&, double&, O&) { c.Ratios[5] = zzNaN; }));
  EXPECT_FALSE(simulate([](C& c, V&, E&, double&, O&) { c.FinalRatio = -3.15L; }));
  EXPECT_FALSE(simulate([](C& c, V&, E&, double&, O&) { c.TireDiam = 0; }));
  EXPECT_FALSE(simulate([](C& c, V&, E&, double&, O&) { c.TireDiam = 1e30L; }));
  EXPECT_FALSE(simulate([](C&, V& v, E&, double&, O&) { v.Weight = 0; }));
  EXPECT_FALSE(simulate([](C&, V& v, E&, double&, O&) { v.Grip = zzNaN; }));
  EXPECT_FALSE(simulate([](C&, V& v, E&, double&, O&) { v.DrivenShare = 101; }));
  EXPECT_FALSE(simulate([](C&, V&, E&, double& r, O&) { r = -1; }));
  EXPECT_FALSE(simulate([](C&, V&, E&, double& r, O&) { r = zzNaN; }));
  EXPECT_FALSE(simulate([](C&, V&, E&, double&, O& o) { o.Step = 0; }));
  EXPECT_FALSE(simulate([](C&, V&, E&, double&, O& o) { o.Step = 1; }));
  EXPECT_FALSE(simulate([](C&, V&, E&, double&, O& o) { o.WheelInertia = -1; }));
  EXPECT_TRUE(simulate([](C&, V&, E&, double&, O& o) { o.Milestones = RoadTestMilestones(TUnits::Metric); }));
  EXPECT_TRUE(simulate([](C&, V&, E&, double&, O& o) { o.Milestones.ToSpeed = {100, 1000, 0.001}; }));
  EXPECT_FALSE(simulate([](C&, V&, E&, double&, O& o) { o.Milestones.ToSpeed[0] = 0; }));
  EXPECT_FALSE(simulate([](C&, V&, E&, double&, O& o) { o.Milestones.ToSpeed[1] = -60; }));
  EXPECT_FALSE(simulate([](C&, V&, E&, double&, O& o) { o.Milestones.ToSpeed[2] = zzNaN; }));
  EXPECT_FALSE(simulate([](C&, V&, E&, double&, O& o) { o.Milestones.ToSpeed[2] = 1001; }));
  EXPECT_FALSE(simulate([](C&, V&, E&, double&, O& o) { o.Milestones.RollOnFrom = 0; }));
  EXPECT_FALSE(simulate([](C&, V&, E&, double&, O& o) { o.Milestones.RollOnFrom = zzNaN; }));
  EXPECT_FALSE(simulate([](C&, V&, E&, double&, O& o) { o.Milestones.RollOnTo = 1e300; }));
  EXPECT_FALSE(simulate([](C&, V&, E&, double&, O& o) { o.Milestones.RollOnTo = o.Milestones.RollOnFrom; }));
  EXPECT_FALSE(simulate([](C&, V&, E&, double&, O& o) { o.Milestones = {{30, 60, 100}, 70, 50}; }));
}

// Odd but legal settings still give finite numbers: an engine speed range below zero, a shift
// point below the launch speed, shifts that never end, all the launch in top gear.
TEST(Acceleration, OddSettingsStayFinite) {
  std::vector<std::function<void(Configuration&, Vehicle&, EngineCurve&)>> odd = {
      [](Configuration& c, Vehicle&, EngineCurve&) { c.ShiftPoint = -100; },
      [](Configuration& c, Vehicle&, EngineCurve&) { c.ShiftPoint = 1500; },
      [](Configuration&, Vehicle& v, EngineCurve&) { v.ShiftTime = 1e6; },
      [](Configuration&, Vehicle& v, EngineCurve&) { v.LaunchRPM = 1e6; },
      [](Configuration&, Vehicle& v, EngineCurve& e) { v.Weight = 1e6, e = Scaled(e, 1e3); },
      [](Configuration&, Vehicle& v, EngineCurve&) { v.Weight = 1e-6, v.Cd = 1e6, v.Area = 1e6; },
      [](Configuration& c, Vehicle&, EngineCurve&) { c.Ratios = {0, 0.5L, 1, 2, 3, 4, 5}; },
      [](Configuration&, Vehicle&, EngineCurve& e) { e = Straight(-3000, 200, -1000, 200); },
      [](Configuration&, Vehicle&, EngineCurve& e) { e = Straight(1000, -50, 7000, -50); },
  };
  for (size_t i = 0; i < odd.size(); ++i) {
    SCOPED_TRACE(i);
    Configuration c = DefaultConfiguration(1);
    Vehicle v;
    EngineCurve e = LibraryCurve(zzZ3);
    odd[i](c, v, e);
    AccelerationResult r = Simulate(c, v, e);
    ExpectFinite(r);
  }
}

// Values no car has but the settings allow make the engine's speed need tiny steps for a long
// time; each run still ends within its steps, and one that would need too many is refused.
// Road cars, and an engine without inertia in a car of its weight, still run.
TEST(Acceleration, EveryRunIsBoundedInSteps) {
  using C = Configuration;
  using V = Vehicle;
  struct TCase {
    const char* What;
    std::function<void(C&, V&)> Change;
    bool Runs, RunsInTheFinder;
  };
  const auto automatic = TTransmission::Automatic;
  const std::vector<TCase> cases = {
      {"the default car", [](C&, V&) {}, true, true},
      {"automatic", [&](C&, V& v) { v.Trans = automatic; }, true, true},
      {"dual-clutch", [](C&, V& v) { v.Trans = TTransmission::DualClutch; }, true, true},
      {"no engine inertia", [](C&, V& v) { v.Inertia = 0; }, true, true},
      {"automatic, no engine inertia", [&](C&, V& v) { v.Inertia = 0, v.Trans = automatic; }, true, true},
      {"light flywheel, converter never locked",
       [&](C&, V& v) { v.Trans = automatic, v.KFactor = 100, v.Lockup = 9, v.Inertia = 1; }, true, true},
      {"tight converter, never locked", [&](C&, V& v) { v.Trans = automatic, v.KFactor = 40, v.Lockup = 9; }, true, true},
      {"tightest converter, never locked", [&](C&, V& v) { v.Trans = automatic, v.KFactor = 20, v.Lockup = 9; }, true, false},
      {"geared too tall to lock the clutch", [](C& c, V&) { c.FinalRatio = 0.1L; }, true, true},
      {"geared too tall, automatic", [&](C& c, V& v) { c.FinalRatio = 0.1L, v.Trans = automatic; }, true, true},
      {"0.0001 lb", [](C&, V& v) { v.Weight = 1e-4; }, true, true},
      {"1 lb, no engine inertia", [](C&, V& v) { v.Weight = 1, v.Inertia = 0; }, false, false},
      {"1 lb, no engine inertia, automatic", [&](C&, V& v) { v.Weight = 1, v.Inertia = 0, v.Trans = automatic; }, false, false},
  };
  constexpr double zzLongest = 300;  // s, the run's bound in time
  const EngineCurve z3 = LibraryCurve(zzZ3);
  const TTorqueTable table = MakeTorqueTable(z3);
  for (const bool finder : {false, true}) {
    const SimulationOptions o = finder ? FinderOptions(TFinderCar{}, &table) : SimulationOptions{};
    for (const TCase& k : cases) {
      SCOPED_TRACE(std::string(k.What) + (finder ? ", in the finder" : ""));
      Configuration c = DefaultConfiguration(1);
      Vehicle v;
      k.Change(c, v);
      const std::optional<AccelerationResult> r = SimulateAcceleration(c, v, z3, DefaultRollout, o);
      ASSERT_EQ(r.has_value(), finder ? k.RunsInTheFinder : k.Runs);
      if (!r) continue;
      EXPECT_GT(r->Steps, 0);
      EXPECT_LE(r->Steps, 2 * zzLongest / o.Step + o.MostEngineSteps);
    }
  }
}

// A cancelled run stops within a step and gives nothing, whatever it would have taken.
TEST(Acceleration, ACancelledRunGivesNoResult) {
  std::atomic<bool> cancel{false};
  SimulationOptions o;
  o.Cancel = &cancel;
  Vehicle v;
  v.Trans = TTransmission::Automatic, v.KFactor = 20, v.Lockup = 9;
  const EngineCurve z3 = LibraryCurve(zzZ3);
  EXPECT_TRUE(SimulateAcceleration(DefaultConfiguration(1), v, z3, DefaultRollout, o));
  cancel = true;
  EXPECT_FALSE(SimulateAcceleration(DefaultConfiguration(1), v, z3, DefaultRollout, o));
  EXPECT_FALSE(SimulateIdeal(DefaultConfiguration(1), v, z3, DefaultRollout, o));
}

// Geared so tall that no steady speed holds, the car still covers the quarter mile
// on its slipping clutch: its top speed is the speed it reached, never 0 beside that distance.
// So too a car held under a mile an hour by its drag, which still passes the 60 ft mark.
TEST(Acceleration, AReachedQuarterMileHasATopSpeed) {
  std::vector<std::function<void(Configuration&, Vehicle&)>> tall = {
      [](Configuration& c, Vehicle&) { c.FinalRatio = 0.1L; },
      [](Configuration&, Vehicle& v) { v.Cd = 1e5; },
  };
  for (size_t i = 0; i < tall.size(); ++i) {
    SCOPED_TRACE(i);
    Configuration c = DefaultConfiguration(1);
    Vehicle v;
    tall[i](c, v);
    const AccelerationResult r = Simulate(c, v, LibraryCurve(zzZ3));
    double reached = 0;
    for (const TTraceSample& t : r.Trace) reached = std::max(reached, t.Speed);
    ASSERT_GT(reached, 0) << "the car moved";
    EXPECT_GE(r.TopSpeed + 1, reached);
    EXPECT_GE(r.TopSpeed, std::min(reached, 1.0));
    EXPECT_GT(r.TopSpeed, 0);
  }
}

// ---- best shift points ---------------------------------------------------------------------

// A torque line falling to nothing at 10000 rpm: gear g and the next (ratio q times g's) give
// the same force where T(n) = q·T(q·n), at n = 10000 / (1 + q).
// A car with no inertia, drag or rolling resistance, all the grip it wants and shifts that take
// no time gains speed in proportion to its wheel force: its best shifts are where the next gear's
// wheel force overtakes this one's, which the curve gives in closed form.
Vehicle IdealCar() {
  Vehicle v;
  v.Cd = 0, v.RollRes = 0, v.Inertia = 0, v.ShiftTime = 0, v.Drive = TDrive::All, v.Grip = 1e6;
  return v;
}

SimulationOptions NoWheelInertia() {
  SimulationOptions o;
  o.WheelInertia = 0;
  return o;
}

// The shift is found on a grid of 600 steps over the gear's speeds: within 15 rpm here.
constexpr double zzShiftGrid = 15;

TEST(Acceleration, BestShiftPointsComeFromTheCurve) {
  Configuration c;
  c.nGears = 4;
  c.Ratios = {0, 3.0L, 1.8L, 1.62L, 1.62L, 0, 0};
  struct TCase {
    const char* What;
    EngineCurve Curve;
    TShiftPoints Expected;
  };
  const TCase cases[] = {
      {"falling line", Straight(1000, 270, 8000, 60), {0, 10000 / 1.6, 10000 / 1.9, 8000, 0, 0, 0}},
      {"falling line ending early", Straight(1000, 270, 5000, 150), {0, 5000, 5000, 5000, 0, 0, 0}},
      {"flat: the lower gear always leads",
       Straight(1000, 200, 7000, 200),
       {0, 7000, 7000, 7000, 0, 0, 0}},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.What);
    std::optional<TShiftPoints> best = BestShiftPoints(c, k.Curve, IdealCar(), NoWheelInertia());
    ASSERT_TRUE(best);
    for (int g = 0; g < 7; ++g) EXPECT_NEAR((*best)[g], k.Expected[g], zzShiftGrid) << g;
  }
}

// With a real car the best shifts are those of the quickest run: a run with its one shift
// 300 rpm earlier or later is slower to the speed the curve's end gives in first gear.
TEST(Acceleration, BestShiftPointsMakeTheQuickestRun) {
  const EngineCurve z3 = LibraryCurve(zzZ3), falling = Straight(1000, 270, 8000, 60);
  struct TCase {
    const char* What;
    const EngineCurve* Curve;
    double ShiftTime;
    double Inertia;
  };
  const TCase cases[] = {
      {"Z3", &z3, 0.3, 3.5}, {"Z3, slow shifts", &z3, 1.0, 3.5}, {"falling line", &falling, 0.3, 3.5},
      {"falling line, heavy flywheel", &falling, 0.3, 20}, {"falling line, instant shifts", &falling, 0, 0},
  };
  Configuration c;
  c.nGears = 2;
  c.Ratios = {0, 2.2L, 1.3L, 0, 0, 0, 0};
  c.FinalRatio = 3.15L;
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.What);
    Vehicle v;
    v.ShiftTime = k.ShiftTime, v.Inertia = k.Inertia;
    const std::optional<TShiftPoints> best = BestShiftPoints(c, *k.Curve, v);
    ASSERT_TRUE(best);
    SimulationOptions o;
    o.Milestones.ToSpeed = {10, 20, double(RoadSpeed(c, c.Ratios[1], k.Curve->RPM[k.Curve->N]))};
    auto timeWith = [&](double xxShiftRPM) {
      Configuration at = c;
      at.ShiftPoint = int(std::lround(xxShiftRPM));
      return Simulate(at, v, *k.Curve, 0, o).ToSpeed[2];
    };
    const std::optional<double> quickest = timeWith((*best)[1]);
    ASSERT_TRUE(quickest);
    for (double other : {(*best)[1] - 300, (*best)[1] + 300}) {
      if (other > k.Curve->RPM[k.Curve->N] || other < k.Curve->RPM[1]) continue;
      const std::optional<double> t = timeWith(other);
      ASSERT_TRUE(t) << other;
      EXPECT_LE(*quickest, *t + 1e-3) << "shifting at " << other << " instead of " << (*best)[1];
    }
  }
}

TEST(Acceleration, BestShiftPointsOfALibraryEngineAreWithinItsCurve) {
  Configuration c = DefaultConfiguration(1);
  EngineCurve e = LibraryCurve(zzZ3);
  std::optional<TShiftPoints> best = BestShiftPoints(c, e);
  ASSERT_TRUE(best);
  for (int g = 1; g < c.nGears; ++g) {
    EXPECT_GE((*best)[g], e.RPM[e.N] * 0.8) << g;
    EXPECT_LE((*best)[g], e.RPM[e.N]) << g;
  }
  EXPECT_EQ((*best)[c.nGears], 0);
}

TEST(Acceleration, BestShiftPointsNeedADrivetrainACurveAndACar) {
  Configuration c = DefaultConfiguration(1);
  EXPECT_FALSE(BestShiftPoints(c, EngineCurve{}));
  Vehicle weightless;
  weightless.Weight = 0;
  EXPECT_FALSE(BestShiftPoints(c, LibraryCurve(zzZ3), weightless));
  c.Ratios[2] = -1;
  EXPECT_FALSE(BestShiftPoints(c, LibraryCurve(zzZ3)));
}

// A next gear with more ratio than the last leads everywhere: shift at the curve's first rpm.
TEST(Acceleration, BestShiftPointIsTheFirstRPMWhenTheNextGearAlwaysLeads) {
  Configuration c;
  c.nGears = 4;
  c.Ratios = {0, 1.0L, 2.0L, 1.5L, 1.0L, 0, 0};
  std::optional<TShiftPoints> best = BestShiftPoints(c, Straight(1000, 200, 7000, 200), IdealCar(), NoWheelInertia());
  ASSERT_TRUE(best);
  EXPECT_NEAR((*best)[1], 1000, zzShiftGrid);
  EXPECT_NEAR((*best)[2], 7000, zzShiftGrid);
}

// ---- against road tests --------------------------------------------------------------------

// The program's defaults are a 1997-98 BMW Z3 2.8 with a driver; road tests gave 0-60 mph in
// 6.3 s.
TEST(Acceleration, DefaultZ3IsWithinTenPercentOfItsRoadTest) {
  AccelerationResult r = Simulate(DefaultConfiguration(1), Vehicle{}, LibraryCurve(zzZ3));
  ASSERT_TRUE(r.ToSpeed[1]);
  EXPECT_NEAR(*r.ToSpeed[1], 6.3, 0.63);
}

// Other library engines in their cars, with US road-test 0-60 mph figures.
struct TRoadTest {
  const char* Engine;
  TGearRatios Ratios;  // six gears
  long double Final;
  long double Tire;  // in
  int ShiftPoint;
  double Weight;  // lb, kerb plus a driver
  double RearShare;
  double ZeroToSixty;
};

const TRoadTest zzRoadTests[] = {
    {zzLS2, {0, 2.97L, 2.07L, 1.43L, 1.00L, 0.84L, 0.56L}, 3.42L, 26.85L, 6500, 3420, 49, 4.2},
    {zzLS7, {0, 2.66L, 1.78L, 1.30L, 1.00L, 0.74L, 0.50L}, 3.42L, 26.68L, 7000, 3300, 48, 3.7},
    {zzS54, {0, 4.23L, 2.53L, 1.67L, 1.23L, 1.00L, 0.83L}, 3.62L, 26.03L, 8000, 3590, 49, 4.9},
};

TEST(Acceleration, OtherCarsAreWithinTenPercentOfTheirRoadTests) {
  for (const TRoadTest& t : zzRoadTests) {
    SCOPED_TRACE(t.Engine);
    Configuration c;
    c.nGears = 6;
    c.Ratios = t.Ratios;
    c.FinalRatio = t.Final;
    c.TireDiam = t.Tire;
    c.ShiftPoint = t.ShiftPoint;
    Vehicle v;
    v.Weight = t.Weight;
    v.DrivenShare = t.RearShare;
    AccelerationResult r = Simulate(c, v, LibraryCurve(t.Engine));
    ASSERT_TRUE(r.ToSpeed[1]);
    EXPECT_NEAR(*r.ToSpeed[1], t.ZeroToSixty, t.ZeroToSixty * 0.10);
  }
}

// ---- the vehicle's settings ----------------------------------------------------------------

TEST(VehicleSettings, DefaultsAreWrittenAsTheSettingsFileHasThem) {
  const std::pair<const char*, const char*> defaults[] = {
      {"weight", "3100"},    {"cd", "0.4"},        {"area", "19.5"},   {"rollres", "0.015"},
      {"driveloss", "0"},    {"shifttime", "0.3"}, {"launchrpm", "0"}, {"drive", "rear"},
      {"drivenshare", "50"}, {"grip", "1.1"},      {"inertia", "3.5"}, {"shiftmode", "0"},
      {"cgratio", "0.2"},    {"boost", "0"},       {"trans", "manual"}, {"stall", "2200"},
      {"kfactor", "0"},      {"lockup", "2"},      {"brakestall", "1"},
  };
  std::span<const char* const> suffixes = VehicleKeySuffixes();
  ASSERT_EQ(suffixes.size(), std::size(defaults));
  for (size_t i = 0; i < suffixes.size(); ++i) {
    EXPECT_STREQ(suffixes[i], defaults[i].first);
    EXPECT_EQ(VehicleValueText(Vehicle{}, defaults[i].first), defaults[i].second);
  }
  EXPECT_EQ(VehicleValueText(Vehicle{}, "colour"), "");
  EXPECT_EQ(RolloutText(DefaultRollout), "1");
}

struct TSettingCase {
  const char* Suffix;
  const char* Text;
  const char* Written;  // nullptr: refused
};

const TSettingCase zzSettingCases[] = {
    {"weight", "2932", "2932"},      {"weight", " 3100.5 ", "3100.5"},
    {"weight", "1e3", "1000"},       {"weight", "0", nullptr},
    {"weight", "-3100", nullptr},    {"weight", "3,100", nullptr},
    {"weight", "3100lb", nullptr},   {"weight", "", nullptr},
    {"weight", "1e400", nullptr},    {"weight", "2e6", nullptr},
    {"cd", "0.31", "0.31"},          {"cd", "0", "0"},
    {"cd", "-0.1", nullptr},         {"cd", "nan", nullptr},
    {"area", "21.25", "21.25"},      {"area", "-1", nullptr},
    {"rollres", "0.012", "0.012"},   {"rollres", "-0.001", nullptr},
    {"driveloss", "15", "15"},       {"driveloss", "100", "100"},
    {"driveloss", "100.1", nullptr}, {"driveloss", "-1", nullptr},
    {"shifttime", "0", "0"},         {"shifttime", "0.25", "0.25"},
    {"shifttime", "-0.2", nullptr},  {"launchrpm", "4500", "4500"},
    {"launchrpm", "0", "0"},         {"launchrpm", "-1", nullptr},
    {"drive", "front", "front"},     {"drive", "ALL", "all"},
    {"drive", " rear ", "rear"},     {"drive", "4wd", nullptr},
    {"drive", "", nullptr},          {"drivenshare", "0", "0"},
    {"drivenshare", "62.5", "62.5"}, {"drivenshare", "100", "100"},
    {"drivenshare", "101", nullptr}, {"grip", "0.9", "0.9"},
    {"grip", "0", nullptr},          {"grip", "-1", nullptr},
    {"inertia", "0", "0"},           {"inertia", "2.25", "2.25"},
    {"inertia", "-3.5", nullptr},    {"shiftmode", "1", "1"},
    {"shiftmode", "0", "0"},         {"shiftmode", "2", nullptr},
    {"shiftmode", "0.5", nullptr},   {"shiftmode", "best", nullptr},
    {"cgratio", "0.35", "0.35"},     {"cgratio", "0", "0"},
    {"cgratio", "1", "1"},           {"cgratio", "1.2", nullptr},
    {"cgratio", "-0.1", nullptr},    {"boost", "1", "1"},
    {"boost", "yes", nullptr},       {"boost", "2", nullptr},
    {"trans", "auto", "auto"},       {"trans", " DCT ", "dct"},
    {"trans", "cvt", nullptr},       {"trans", "1", nullptr},
    {"stall", "2800", "2800"},       {"stall", "500", "500"},
    {"stall", "20000", "20000"},     {"stall", "499", nullptr},
    {"stall", "20001", nullptr},     {"stall", "-2000", nullptr},
    {"kfactor", "110.5", "110.5"},   {"kfactor", "0", "0"},
    {"kfactor", "20", "20"},         {"kfactor", "1000", "1000"},
    {"kfactor", "19.9", nullptr},    {"kfactor", "1001", nullptr},
    {"kfactor", "-1", nullptr},
    {"lockup", "1", "1"},            {"lockup", "9", "9"},
    {"lockup", "0", nullptr},        {"lockup", "10", nullptr},
    {"lockup", "2.5", nullptr},      {"lockup", "third", nullptr},
    {"brakestall", "0", "0"},        {"brakestall", "on", nullptr},
    {"colour", "1", nullptr},
};

TEST(VehicleSettings, GoodTextIsTakenAndBadTextLeavesTheVehicleAsItWas) {
  for (const TSettingCase& k : zzSettingCases) {
    SCOPED_TRACE(std::string(k.Suffix) + " = \"" + k.Text + "\"");
    Vehicle v;
    v.Weight = 2500, v.Drive = TDrive::Front, v.ShiftMode = TShiftMode::BestShiftPoints;
    std::vector<std::string> before;
    for (const char* s : VehicleKeySuffixes()) before.push_back(VehicleValueText(v, s));
    bool taken = SetVehicleValue(v, k.Suffix, k.Text);
    EXPECT_EQ(taken, k.Written != nullptr);
    EXPECT_TRUE(Valid(v));
    for (size_t i = 0; i < before.size(); ++i) {
      const char* s = VehicleKeySuffixes()[i];
      if (taken && k.Suffix == std::string(s))
        EXPECT_EQ(VehicleValueText(v, s), k.Written);
      else
        EXPECT_EQ(VehicleValueText(v, s), before[i]) << s;
    }
  }
}

TEST(VehicleSettings, WrittenTextReadsBackToTheSameValue) {
  Vehicle v;
  v.Weight = 3123.456789, v.Cd = 0.1 + 0.2, v.Grip = 1.0 / 3, v.Drive = TDrive::All;
  Vehicle copy;
  for (const char* s : VehicleKeySuffixes())
    ASSERT_TRUE(SetVehicleValue(copy, s, VehicleValueText(v, s))) << s;
  EXPECT_EQ(copy.Weight, v.Weight);
  EXPECT_EQ(copy.Cd, v.Cd);
  EXPECT_EQ(copy.Grip, v.Grip);
  EXPECT_EQ(copy.Drive, v.Drive);
}

TEST(VehicleSettings, RolloutIsFeetFromZeroUp) {
  const std::pair<const char*, double> good[] = {{"1", 1}, {"0", 0}, {"2.5", 2.5}};
  for (const auto& [text, feet] : good) {
    double r = 7;
    EXPECT_TRUE(SetRollout(r, text)) << text;
    EXPECT_EQ(r, feet);
    EXPECT_EQ(RolloutText(r), text);
  }
  for (const char* text : {"-1", "one", "", "1,5", "1e400"}) {
    double r = 7;
    EXPECT_FALSE(SetRollout(r, text)) << text;
    EXPECT_EQ(r, 7);
  }
}

}  // namespace

namespace {

// The one line that warns a reader the two cars are not the same: every value that differs,
// configuration 1's first, in the units shown.
TEST(VehicleSettings, DifferencesNameEveryValueThatDiffers) {
  struct TCase {
    std::function<void(Vehicle&)> Change;
    TUnits Units;
    const char* Says;
  };
  const TCase cases[] = {
      {[](Vehicle&) {}, TUnits::Imperial, ""},
      {[](Vehicle& v) { v.Weight = 2900; }, TUnits::Imperial, "weight 2900 / 3100 lb"},
      {[](Vehicle& v) { v.Weight = 2900; }, TUnits::Metric, "weight 1315.4 / 1406.1 kg"},
      {[](Vehicle& v) { v.Cd = 0.35, v.Drive = TDrive::All; }, TUnits::Imperial,
       "drag coefficient 0.35 / 0.4, driven wheels all / rear"},
      {[](Vehicle& v) { v.CgRatio = 0.25; }, TUnits::Imperial, "centre of gravity 0.25 / 0.2"},
      {[](Vehicle& v) { v.Boost = true; }, TUnits::Imperial, "boosted 1 / 0"},
  };
  for (const TCase& k : cases) {
    Vehicle a, b;
    k.Change(a);
    EXPECT_EQ(VehicleDifferences(a, b, k.Units), k.Says);
  }
}

}  // namespace

// ---- the ideal transmission -----------------------------------------------------------------

TEST(IdealTransmission, PeakPowerIsAtAPointInsideASegmentOrAtTheRevLimit) {
  const struct {
    const char* What;
    EngineCurve Curve;
    int ShiftPoint;
    double RPM, TorqueRPM;
  } cases[] = {
      // r × (400 - r / 20) tops at 4000 rpm, inside the one segment.
      {"inside a falling segment", Straight(2000, 300, 6000, 100), 8000, 4000, 4000 * 200},
      {"the rev limit cuts it short", Straight(2000, 300, 6000, 100), 3000, 3000, 3000 * 250},
      {"rising torque: the last rpm", Straight(2000, 100, 6000, 200), 8000, 6000, 6000 * 200},
      {"a shift point below the data", Straight(2000, 100, 6000, 200), 1000, 1000, 1000 * 50},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.What);
    const std::optional<TPeakPower> p = PeakPower(OneGear(1, 1, k.ShiftPoint), k.Curve);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->RPM, k.RPM, 1e-6);
    EXPECT_NEAR(p->TorqueRPM, k.TorqueRPM, 1e-6);
  }
  EXPECT_FALSE(PeakPower(OneGear(1, 1, 6000), EngineCurve{}));
}

// Power held at its peak from standstill, a traction limit and nothing else: up to the speed
// where power over speed falls below the tires' force the car gains at the tires' rate, beyond
// it m·v·dv/dt = P, so t = m (v² - v*²) / 2P and x = m (v³ - v*³) / 3P after that point.
TEST(IdealTransmission, AFlatPowerSourceGivesTheConstantPowerSolution) {
  for (double grip : {1.1, 0.6}) {
    SCOPED_TRACE(grip);
    Vehicle v;
    v.Weight = 3100;  // 775 lb a tire: the grip as it is
    v.Cd = 0;
    v.RollRes = 0;
    v.Drive = TDrive::All;
    v.Grip = grip;
    SimulationOptions o;
    o.WheelInertia = 0;
    // A flat torque curve cut at 6000 rpm: its peak power, held, is the whole engine.
    std::optional<AccelerationResult> r = SimulateIdeal(OneGear(0, 0, 6000), v, Straight(1000, 200, 8000, 200), 0, o);
    ASSERT_TRUE(r);
    const double m = 3100 * zzKg, power = 200 * 1.3558179483314004 * 6000 * 2 * std::numbers::pi / 60;
    const double a = grip * zzGravity, vStar = power / (m * a), xStar = vStar * vStar / (2 * a);
    auto timeTo = [&](double xxV) { return xxV <= vStar ? xxV / a : vStar / a + m * (xxV * xxV - vStar * vStar) / (2 * power); };
    auto speedAt = [&](double xxX) { return xxX <= xStar ? std::sqrt(2 * a * xxX) : std::cbrt(std::pow(vStar, 3) + 3 * power * (xxX - xStar) / m); };
    const double ft = 0.3048;
    for (size_t k = 0; k < 3; ++k) {
      ASSERT_TRUE(r->ToSpeed[k]);
      EXPECT_NEAR(*r->ToSpeed[k], timeTo(TMilestones{}.ToSpeed[k] * zzMsPerMph), 0.002) << k;
    }
    ASSERT_TRUE(r->QuarterMile && r->EighthMile && r->RollOn);
    EXPECT_NEAR(r->QuarterMile->Time, timeTo(speedAt(1320 * ft)), 0.002);
    EXPECT_NEAR(r->EighthMile->Time, timeTo(speedAt(660 * ft)), 0.002);
    const double trap = 66 * ft / (timeTo(speedAt(1320 * ft)) - timeTo(speedAt(1254 * ft))) / zzMsPerMph;
    EXPECT_NEAR(r->QuarterMile->Speed, trap, 0.1);
    EXPECT_NEAR(*r->RollOn, timeTo(70 * zzMsPerMph) - timeTo(50 * zzMsPerMph), 0.002);
  }
}

TEST(IdealTransmission, NoGearingOfTheCarIsQuicker) {
  for (const char* engine : {zzZ3, zzLS7, zzF20C, zzS54}) {
    SCOPED_TRACE(engine);
    const EngineCurve e = LibraryCurve(engine);
    Configuration c;
    c.ShiftPoint = e.RPM[e.N];
    for (TShiftMode mode : {TShiftMode::AtShiftPoint, TShiftMode::BestShiftPoints}) {
      Vehicle v;
      v.ShiftMode = mode;
      const std::optional<AccelerationResult> ideal = SimulateIdeal(c, v, e, DefaultRollout);
      ASSERT_TRUE(ideal);
      for (long double final : {2.5L, 3.15L, 3.9L, 4.8L}) {
        c.FinalRatio = final;
        // Both at the tires' limit from the start, they part by the steps' rounding alone.
        ExpectNotQuicker(Simulate(c, v, e), *ideal, "final " + std::to_string(double(final)), 1e-6);
        EXPECT_GE(ideal->TopSpeed, Simulate(c, v, e).TopSpeed);
      }
    }
  }
}

TEST(IdealTransmission, RefusesWhatTheRunRefusesButNotTheGears) {
  const EngineCurve e = LibraryCurve(zzZ3);
  Configuration noGears;
  noGears.nGears = 0;
  noGears.FinalRatio = 0;
  EXPECT_TRUE(SimulateIdeal(noGears, Vehicle{}, e, DefaultRollout));
  Vehicle heavy;
  heavy.Weight = -1;
  EXPECT_FALSE(SimulateIdeal(Configuration{}, heavy, e, DefaultRollout));
  EXPECT_FALSE(SimulateIdeal(Configuration{}, Vehicle{}, EngineCurve{}, DefaultRollout));
  EXPECT_FALSE(SimulateIdeal(Configuration{}, Vehicle{}, e, -1));
  Configuration flatTire;
  flatTire.TireDiam = 0;
  EXPECT_FALSE(SimulateIdeal(flatTire, Vehicle{}, e, DefaultRollout));
}

namespace {

// The ideal's force at a speed, read off its samples.
double IdealForceAt(const TTractiveForces& xxF, double xxMPH) {
  auto above = std::lower_bound(xxF.Ideal.begin(), xxF.Ideal.end(), xxMPH,
                                [](const TForceSample& s, double v) { return s.Speed < v; });
  if (above == xxF.Ideal.begin()) return above->Force;
  if (above == xxF.Ideal.end()) return xxF.Ideal.back().Force;
  const TForceSample& a = *(above - 1);
  const double f = (xxMPH - a.Speed) / (above->Speed - a.Speed);
  return a.Force + f * (above->Force - a.Force);
}

TEST(IdealTransmission, EachGearsForceStaysUnderTheIdealsAndLosesAShareOfIt) {
  const EngineCurve e = LibraryCurve(zzZ3);
  Configuration c;
  c.ShiftPoint = e.RPM[e.N];
  const std::optional<TTractiveForces> f = TractiveForces(c, Vehicle{}, e);
  ASSERT_TRUE(f);
  ASSERT_EQ(f->Gears.size(), size_t(c.nGears));
  double from = 0;
  for (size_t g = 0; g < f->Gears.size(); ++g) {
    SCOPED_TRACE(g + 1);
    const TGearForce& gear = f->Gears[g];
    EXPECT_DOUBLE_EQ(gear.From, from);
    EXPECT_GT(gear.To, gear.From);
    from = gear.To;
    EXPECT_GT(gear.Lost, 0);
    EXPECT_LT(gear.Lost, 0.5);
    for (const TForceSample& s : gear.Curve) {
      EXPECT_LE(s.Force, f->GripLimit + 1e-9);
      // The ideal's samples are a chord of a convex curve: above it between samples.
      EXPECT_LE(s.Force, IdealForceAt(*f, s.Speed) * 1.0001 + 1e-9) << s.Speed;
    }
  }
  EXPECT_FALSE(TractiveForces(c, Vehicle{}, EngineCurve{}));
}

}  // namespace
