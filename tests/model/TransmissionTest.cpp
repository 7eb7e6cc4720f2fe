// The automatic's torque converter and the dual-clutch gearbox against closed forms and against
// the manual they replace.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/Acceleration.h"
#include "tests/model/LibraryEngines.h"

namespace {

Vehicle WithGearbox(TTransmission xxTrans, Vehicle xxV = {}) {
  xxV.Trans = xxTrans;
  return xxV;
}

Vehicle Automatic(double xxK, Vehicle xxV = {}) {
  xxV.Trans = TTransmission::Automatic;
  xxV.KFactor = xxK;
  return xxV;
}

double QuarterTime(const AccelerationResult& xxR) { return xxR.QuarterMile.value_or(TTimeAndSpeed{0, 0}).Time; }

}  // namespace

// ---- the converter against its closed forms -------------------------------------------------

// Held on the brakes, the engine turns where its curve meets the pump's (N / K)²: for a flat
// curve K √T, for a straight one the root of a quadratic, for a library engine a scan of its own.
TEST(Converter, FootBrakeStallIsWhereTheCurveMeetsThePumpTorque) {
  auto rising = [](double xxK) {  // T = 100 + 0.02 N against (N / K)²
    const double a = 1 / (xxK * xxK), b = -0.02, c = -100.0;
    return (-b + std::sqrt(b * b - 4 * a * c)) / (2 * a);
  };
  const EngineCurve z3 = LibraryCurve(zzZ3);
  auto scanned = [&](double xxK) {  // the highest whole rpm where the curve's torque still leads
    double wrk = 0;
    for (int n = z3.RPM[1]; n <= z3.RPM[z3.N]; ++n) {
      int i = 1;
      while (i < z3.N && z3.RPM[i + 1] < n) ++i;
      const double f = double(n - z3.RPM[i]) / (z3.RPM[i + 1] - z3.RPM[i]);
      const double t = z3.Torque[i] + f * (z3.Torque[i + 1] - z3.Torque[i]);
      if (t >= (n / xxK) * (n / xxK)) wrk = n;
    }
    return wrk;
  };
  struct TCase {
    const char* What;
    EngineCurve Curve;
    double K;
    double Stall;
  };
  const TCase cases[] = {
      {"flat 200 ft-lb, K 150", Straight(1000, 200, 8000, 200), 150, 150 * std::sqrt(200.0)},
      {"flat 400 ft-lb, K 110", Straight(1000, 400, 8000, 400), 110, 110 * std::sqrt(400.0)},
      {"rising, K 140", Straight(0, 100, 10000, 300), 140, rising(140)},
      {"Z3, K 170", z3, 170, scanned(170)},
      {"Z3, K 230", z3, 230, scanned(230)},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.What);
    const AccelerationResult r = Simulate(DefaultConfiguration(1), Automatic(k.K), k.Curve);
    EXPECT_NEAR(r.StartRPM, k.Stall, k.Stall * 0.01);
  }
}

// Given as a stall speed, the converter stalls there with the engine it was given for; in thin
// air the same converter stalls lower, as the engine gives less.
TEST(Converter, AStallSpeedGivenIsTheStallWithThisEngine) {
  const EngineCurve z3 = LibraryCurve(zzZ3);
  for (double stall : {1800.0, 2200.0, 3000.0}) {
    Vehicle v = WithGearbox(TTransmission::Automatic);
    v.StallRPM = stall;
    EXPECT_NEAR(Simulate(DefaultConfiguration(1), v, z3).StartRPM, stall, stall * 0.01);
    SimulationOptions high;
    high.Conditions.Altitude = 8000;
    EXPECT_LT(Simulate(DefaultConfiguration(1), v, z3, DefaultRollout, high).StartRPM, stall * 0.97);
  }
}

// A converter that multiplies nothing and hardly slips is a locked clutch: in a gear where it
// never locks, the roll-on and the top speed are the manual's.
TEST(Converter, TorqueRatioOneAndASmallKFactorActAsALockedClutch) {
  Configuration c = DefaultConfiguration(1);
  SimulationOptions o;
  o.StallTorqueRatio = 1;
  for (const char* engine : {zzZ3, zzLS7}) {
    SCOPED_TRACE(engine);
    const EngineCurve e = LibraryCurve(engine);
    Vehicle v = Automatic(20);
    v.Lockup = 9;
    const AccelerationResult manual = Simulate(c, Vehicle{}, e), converter = Simulate(c, v, e, DefaultRollout, o);
    ASSERT_TRUE(manual.RollOn && converter.RollOn);
    EXPECT_NEAR(*converter.RollOn, *manual.RollOn, *manual.RollOn * 0.005);
    EXPECT_NEAR(converter.TopSpeed, manual.TopSpeed, 1e-9);
  }
}

// ---- the automatic and the dual-clutch against the manual -----------------------------------

// The converter's multiplication gets a car off the line quicker than a clutch that passes the
// peak torque, when the tires can take it; a higher stall speed more so; the idle launch is
// slower than the brake stall; and locking the converter early saves its slip.
TEST(Converter, MultiplicationStallAndLockUpMoveTheTimesTheWayTheyShould) {
  const EngineCurve mx5 = LibraryCurve(zzMX5);
  Configuration c = DefaultConfiguration(1);
  c.FinalRatio = 4.10L;
  Vehicle v;
  v.Grip = 1.5;  // no wheelspin: the torque shows
  const AccelerationResult manual = Simulate(c, v, mx5, 0);
  Vehicle a = WithGearbox(TTransmission::Automatic, v);
  a.StallRPM = 3000;
  const AccelerationResult stall3000 = Simulate(c, a, mx5, 0);
  ASSERT_TRUE(manual.Feet60 && stall3000.Feet60);
  EXPECT_LT(*stall3000.Feet60, *manual.Feet60);

  a.StallRPM = 2200;
  const AccelerationResult stall2200 = Simulate(c, a, mx5, 0);
  EXPECT_GT(*stall2200.Feet60, *stall3000.Feet60);
  SimulationOptions single;
  single.StallTorqueRatio = 1;
  EXPECT_GT(*Simulate(c, a, mx5, 0, single).Feet60, *stall2200.Feet60) << "the multiplication";

  a.BrakeStall = false;
  const AccelerationResult idle = Simulate(c, a, mx5, 0);
  EXPECT_NEAR(idle.StartRPM, 750, 1e-9);
  EXPECT_GT(*idle.Feet60, *stall2200.Feet60);

}

// Past its torque peak an engine gains nothing from the speed the converter's slip lets it run
// at: there a converter that never locks costs time.
TEST(Converter, OnAFallingCurveANeverLockedConverterIsSlower) {
  const EngineCurve falling = Straight(1000, 300, 7000, 150);
  Vehicle a = WithGearbox(TTransmission::Automatic);
  a.Lockup = 1;
  const double early = QuarterTime(Simulate(DefaultConfiguration(1), a, falling));
  a.Lockup = 9;
  EXPECT_GT(QuarterTime(Simulate(DefaultConfiguration(1), a, falling)), early);
}

// An automatic's upshift keeps driving and a dual-clutch's hands over at once: neither trace
// has a gap, the speed never falls, and every gear is used in turn. A manual with no shift time
// is a dual-clutch.
TEST(Transmission, AutomaticAndDualClutchShiftWithoutAGap) {
  const EngineCurve z3 = LibraryCurve(zzZ3);
  const Configuration c = DefaultConfiguration(1);
  for (TTransmission t : {TTransmission::Automatic, TTransmission::DualClutch}) {
    SCOPED_TRACE(int(t));
    const AccelerationResult r = Simulate(c, WithGearbox(t), z3);
    ASSERT_GT(r.Trace.size(), 2u);
    int gear = 1;
    for (size_t i = 1; i < r.Trace.size(); ++i) {
      EXPECT_FALSE(r.Trace[i].Shifting);
      EXPECT_GE(r.Trace[i].Speed, r.Trace[i - 1].Speed);
      EXPECT_TRUE(r.Trace[i].Gear == gear || r.Trace[i].Gear == gear + 1);
      gear = r.Trace[i].Gear;
    }
    EXPECT_GE(gear, 3);
    EXPECT_LT(QuarterTime(r), QuarterTime(Simulate(c, Vehicle{}, z3)));
  }
  Vehicle noGap;
  noGap.ShiftTime = 0;
  const AccelerationResult dct = Simulate(c, WithGearbox(TTransmission::DualClutch), z3), manual = Simulate(c, noGap, z3);
  EXPECT_NEAR(QuarterTime(dct), QuarterTime(manual), 1e-6);
  EXPECT_NEAR(*dct.ToSpeed[1], *manual.ToSpeed[1], 1e-6);
  EXPECT_EQ(dct.StartRPM, manual.StartRPM) << "the dual-clutch launches as the manual does";
}

// The automatic's upshift lasts the shift time at part of the drive: a longer one costs time.
TEST(Converter, ALongerUpshiftCostsTime) {
  const EngineCurve z3 = LibraryCurve(zzZ3);
  Vehicle v = WithGearbox(TTransmission::Automatic);
  v.ShiftTime = 0.1;
  const double quick = QuarterTime(Simulate(DefaultConfiguration(1), v, z3));
  v.ShiftTime = 0.6;
  EXPECT_GT(QuarterTime(Simulate(DefaultConfiguration(1), v, z3)), quick + 0.05);
}

// The engine's own speed through the converter and its events (lock-up, the rev limit) make the
// automatic converge more slowly than the manual, whose bound is a hundredth.
TEST(Converter, HalvingTheStepMovesNoTimeByMoreThanThreeHundredths) {
  SimulationOptions fine;
  fine.Step = SimulationOptions{}.Step / 2;
  for (const char* engine : {zzZ3, zzLS7, zzF20C}) {
    for (bool brakeStall : {true, false}) {
      SCOPED_TRACE(std::string(engine) + (brakeStall ? ", brake stall" : ", idle"));
      Vehicle v = WithGearbox(TTransmission::Automatic);
      v.BrakeStall = brakeStall;
      const EngineCurve e = LibraryCurve(engine);
      const AccelerationResult coarse = Simulate(DefaultConfiguration(1), v, e);
      const AccelerationResult halved = Simulate(DefaultConfiguration(1), v, e, DefaultRollout, fine);
      ASSERT_TRUE(coarse.Feet60 && halved.Feet60 && coarse.ToSpeed[1] && halved.ToSpeed[1]);
      EXPECT_NEAR(*coarse.Feet60, *halved.Feet60, 0.01);
      EXPECT_NEAR(*coarse.ToSpeed[1], *halved.ToSpeed[1], 0.03);
      EXPECT_NEAR(QuarterTime(coarse), QuarterTime(halved), 0.03);
    }
  }
}

// A converter far too loose or too tight, or options outside their ranges: a finite result or
// none, never NaN.
TEST(Converter, OddConvertersStayFiniteAndBadOptionsGiveNoResult) {
  const EngineCurve z3 = LibraryCurve(zzZ3);
  const Configuration c = DefaultConfiguration(1);
  const std::pair<double, double> converters[] = {{20, 2200}, {1000, 2200}, {0, 500}, {0, 20000}};  // K, stall
  for (const auto& [k, stall] : converters) {
    SCOPED_TRACE(std::to_string(k) + " " + std::to_string(stall));
    for (bool brakeStall : {true, false}) {
      Vehicle v = Automatic(k);
      v.StallRPM = stall;
      v.BrakeStall = brakeStall;
      ASSERT_TRUE(Valid(v));
      const AccelerationResult r = Simulate(c, v, z3);
      EXPECT_TRUE(std::isfinite(r.StartRPM) && std::isfinite(r.TopSpeed));
      for (const TTraceSample& s : r.Trace) EXPECT_TRUE(std::isfinite(s.Speed) && std::isfinite(s.Time));
    }
  }
  const std::pair<double, double> bad[] = {{0.9, 0.88}, {11, 0.88}, {2, 0}, {2, 1.1}};  // ratio, coupling
  for (const auto& [ratio, coupling] : bad) {
    SimulationOptions o;
    o.StallTorqueRatio = ratio, o.CouplingPoint = coupling;
    EXPECT_FALSE(SimulateAcceleration(c, Automatic(150), z3, DefaultRollout, o));
  }
}
