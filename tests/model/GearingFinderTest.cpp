/*
 * Tests the gearing finder. It builds candidate gearings from the standard and finder-only gear
 * sets and from the configuration's own box over a grid of finals. It sweeps them, possibly on
 * several threads and with a cancel control, and ranks them by a target time under cruise-rpm and
 * top-speed limits. Helpers build a car from a library engine and read a gearing to 0.0001 for
 * comparison. Made builds results by hand, so the ranking and the front of time against cruise rpm
 * can be checked on bare numbers. Further tests fix which settings keys shape a run, which final
 * ranges are refused, how close the quick sweep stays to the full simulation, and the share of the
 * ideal transmission.
 */
#include "model/GearingFinder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/GearSets.h"
#include "tests/model/LibraryEngines.h"

namespace {

const char* const zzDiesel = "M57D30 - BMW 330d 2001 2926cc 181hp 290ftlb";  // diesel

// The default configuration with the engine's shift point at its curve's end.
TFinderCar CarWith(const std::string& xxEngine, TUnits xxUnits = TUnits::Imperial) {
  TFinderCar wrk;
  wrk.E = LibraryCurve(xxEngine);
  wrk.C.ShiftPoint = wrk.E.RPM[wrk.E.N];
  // Units choose FullRun's milestones and the cruise speed, 70 mph or 110 km/h.
  wrk.Units = xxUnits;
  return wrk;
}

TFinderResult FullRun(const TFinderCar& xxCar, const TGearSetItem& xxG) {
  SimulationOptions o;
  o.Milestones = RoadTestMilestones(xxCar.Units);
  return RunCandidate(xxCar, xxG, o);
}

std::vector<TFinderResult> Sweep(const TFinderCar& xxCar, const std::vector<TCandidate>& xxCandidates,
                                 int xxThreads = 0) {
  // With no control passed, a missing result counts as a failure here; an empty vector is returned
  // so the caller can go on.
  std::optional<std::vector<TFinderResult>> wrk = SweepCandidates(xxCar, xxCandidates, nullptr, xxThreads);
  EXPECT_TRUE(wrk.has_value());
  return wrk.value_or(std::vector<TFinderResult>{});
}

constexpr TFinderTarget zzTargets[] = {TFinderTarget::T60, TFinderTarget::Eighth, TFinderTarget::Quarter,
                                       TFinderTarget::RollOn};

// The gears as the finder tells them apart: count, ratios used and final, to 0.0001.
std::vector<long long> GearsOf(const TGearSetItem& xxG) {
  // Rounding to 1e-4 lets ratios built by different arithmetic compare equal: a final of 3.147
  // becomes 31470, and the count leads the vector.
  std::vector<long long> wrk = {xxG.nGears, std::llround(xxG.FinalRatio * 10000)};
  for (int g = 1; g <= xxG.nGears; ++g) wrk.push_back(std::llround(xxG.Ratios[g] * 10000));
  return wrk;
}

// A candidate answers to its main set name or to any name in Also.
bool Names(const TCandidate& xxC, const std::string& xxName) {
  return xxC.Set == xxName || std::find(xxC.Also.begin(), xxC.Also.end(), xxName) != xxC.Also.end();
}

// The candidate with the configuration's own gearing.
const TCandidate* OwnCandidate(const std::vector<TCandidate>& xxAll, const Configuration& xxC) {
  // Matches by gears rather than by name, because a shared gearing carries another set's name
  // first.
  for (const TCandidate& c : xxAll)
    if (GearsOf(c.Gears) == GearsOf(OwnGears(xxC))) return &c;
  return nullptr;
}

TEST(GearingFinder, CandidatesAreEverySetWithItsOwnFinalThenTheRangeThenThisGearbox) {
  Configuration c;
  c.nGears = 4;
  // Six ratios are given but nGears is 4, so the 5th and 6th must not reach the candidates.
  c.Ratios = {0, 3.5L, 2.1L, 1.4L, 1.0L, 0.9L, 0.8L};
  c.FinalRatio = 3.147L;  // off the grid
  const std::vector<TCandidate> all = FinderCandidates(c);
  const size_t sets = StandardGearSets().size();
  // The pick list holds 19 sets, and the counts below rest on that.
  ASSERT_EQ(sets, 19u);
  // Every gearing once, under every name it comes under.
  std::set<std::vector<long long>> seen;
  // insert's second is false on a repeat, so a gearing listed twice fails and shows its names.
  for (const TCandidate& x : all) EXPECT_TRUE(seen.insert(GearsOf(x.Gears)).second) << CandidateNames(x);
  // Finds the one candidate with these gears and answers only if it carries the name; since
  // gearings are unique, the first match decides.
  auto find = [&](const std::string& xxName, TGearSetItem xxG) -> const TCandidate* {
    for (const TCandidate& x : all)
      if (GearsOf(x.Gears) == GearsOf(xxG)) return Names(x, xxName) ? &x : nullptr;
    return nullptr;
  };
  size_t i = 0;
  for (const std::string& line : StandardGearSets()) {
    const std::optional<TGearSetItem> item = ReadGearSetItem(line);
    ASSERT_TRUE(item);
    const std::string name = GearSetName(line);
    ASSERT_TRUE(find(name, *item)) << name << " with its own final";
    // i moves on only when the next candidate is this set, so a set whose gearing sits under an
    // earlier set's name is passed over.
    if (all[i].Set == name) {
      EXPECT_TRUE(all[i++].OwnFinal) << name;
    }
    // The swept finals are the grid itself, with no drift from adding steps up.
    for (int k = 0; k <= 50; ++k) {
      TGearSetItem g = *item;
      // Finals from 2.50 to 5.00 in 0.05 steps, 51 of them, each built from the integer 250 + 5k
      // over 100 so that no running sum drifts off the grid.
      g.FinalRatio = (long double)std::round(250 + 5.0 * k) / 100;
      EXPECT_TRUE(find(name, g)) << name << " at " << double(g.FinalRatio);
    }
  }
  EXPECT_EQ(all[0].Set, "Z3 1.9 '96-'98 5sp man");
  const size_t listed = sets + FinderOnlyGearSets().size();
  // The upper bound is each listed set once plus its 51 grid finals, plus 252 for this gearbox
  // (251 range finals and its own 3.147); a set whose own final lies on the grid adds one fewer,
  // so the count must come in below.
  EXPECT_LT(all.size(), listed + listed * 51 + 252) << "a set at its own final is not swept again";
  const TCandidate* own = OwnCandidate(all, c);
  ASSERT_TRUE(own);
  EXPECT_EQ(own->Set, kThisGearbox);
  EXPECT_TRUE(own->OwnFinal);
  // The gearbox's own range comes last and ends at 5.00, keeping the gearbox's four ratios.
  const TCandidate& last = all.back();
  EXPECT_EQ(last.Set, kThisGearbox);
  EXPECT_EQ(double(last.Gears.FinalRatio), 5.0);
  EXPECT_EQ(last.Gears.nGears, 4);
  EXPECT_EQ(last.Gears.Ratios[1], c.Ratios[1]);
  EXPECT_EQ(last.Gears.Ratios[4], c.Ratios[4]);
  EXPECT_EQ(last.Gears.Ratios[5], 0) << "a pick of four gears leaves the 5th alone";
  // Its range is 2.50 to 5.00 in 0.01 steps, 251 finals: 2.50 is 251st from the end and 2.51 is
  // 250th.
  EXPECT_EQ(double(all[all.size() - 251].Gears.FinalRatio), 2.5);
  EXPECT_EQ(double(all[all.size() - 250].Gears.FinalRatio), 2.51);
}

TEST(GearSetItems, FourToEightRatiosReadAndAnyOtherCountDoesNot) {
  const struct {
    const char* Item;
    int Gears;  // 0: not a gear set
    double Top, Final;
  } cases[] = {
      {"A  3.5/2.1/1.4/1.0  diff:  4.1", 4, 1.0, 4.1},
      {"B  4.780/2.933/2.153/1.678/1.390/1.203/1.000  diff:  3.154", 7, 1.0, 3.154},
      {"C  4.714/3.143/2.106/1.667/1.285/1.000/0.839/0.667  diff:  2.81", 8, 0.667, 2.81},
      {"D  4.7/3.1/2.1/1.6/1.2/1.0/0.8/0.6/0.5  diff:  2.81", 0, 0, 0},
      {"E  4.7/3.1/2.1/1.6/1.2//0.8  diff:  2.81", 0, 0, 0},
      {"F  4.7/3.1/2.1/1.6/1.2/1.0/x/0.6  diff:  2.81", 0, 0, 0},
  };
  // D has nine ratios, E an empty one and F a non-number, and each of them fails to read.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Item);
    const std::optional<TGearSetItem> g = ReadGearSetItem(c.Item);
    ASSERT_EQ(g.has_value(), c.Gears > 0);
    if (!g) continue;
    EXPECT_EQ(g->nGears, c.Gears);
    EXPECT_DOUBLE_EQ(double(g->Ratios[c.Gears]), c.Top);
    EXPECT_DOUBLE_EQ(double(g->FinalRatio), c.Final);
    // Ratio slots above the count stay at 0, up to kMaxGears.
    for (int k = c.Gears + 1; k <= kMaxGears; ++k) EXPECT_EQ(g->Ratios[k], 0) << k;
  }
}

// The finder tries the library cars' 7- and 8-speed boxes, which the pick list does not hold: one
// with its own final, one whose final differs by car on the swept finals alone.
TEST(GearingFinder, SevenAndEightSpeedBoxesAreCandidates) {
  const std::vector<TCandidate> all = FinderCandidates(Configuration{});
  std::map<std::string, std::vector<const TCandidate*>> of;
  // Candidates are grouped under their main set name.
  for (const TCandidate& x : all) of[x.Set].push_back(&x);
  const std::vector<const TCandidate*>& dct = of["M3 E92 '08-'13 7sp DCT"];
  const std::vector<const TCandidate*>& zf = of["ZF 8HP '09- 8sp auto"];
  // The 7-speed has its own final plus the 51 grid finals; the 8-speed has only the 51, none of
  // them flagged OwnFinal.
  ASSERT_EQ(dct.size(), 1u + 51u);
  ASSERT_EQ(zf.size(), 51u);
  EXPECT_TRUE(dct[0]->OwnFinal);
  EXPECT_EQ(double(dct[0]->Gears.FinalRatio), 3.154);
  EXPECT_EQ(dct[0]->Gears.nGears, 7);
  EXPECT_EQ(double(dct[0]->Gears.Ratios[7]), 1.0);
  for (const TCandidate* x : zf) {
    EXPECT_FALSE(x->OwnFinal);
    EXPECT_GE(double(x->Gears.FinalRatio), 2.5);
    EXPECT_EQ(x->Gears.nGears, 8);
    EXPECT_EQ(double(x->Gears.Ratios[8]), 0.667);
  }
  // The sets the pick list holds are the same as before.
  EXPECT_EQ(StandardGearSets().size(), 19u);
  // The pick list stays at six gears or fewer.
  for (const std::string& line : StandardGearSets()) EXPECT_LE(ReadGearSetItem(line)->nGears, 6) << line;
}

// A gearing that several sets share is one candidate with all their names; this gearbox on a
// set's gearing is that set's candidate.
TEST(GearingFinder, AGearingSharedBySetsIsOneCandidateNamingThemAll) {
  const std::optional<TGearSetItem> z3 = ReadGearSetItem(StandardGearSets()[0]);
  ASSERT_TRUE(z3);
  // A default configuration given the first set's gears, so this gearbox shares that set's
  // gearing.
  Configuration c = WithGears(Configuration{}, *z3);
  const std::vector<TCandidate> all = FinderCandidates(c);
  const TCandidate* own = OwnCandidate(all, c);
  ASSERT_TRUE(own);
  EXPECT_EQ(own->Set, "Z3 1.9 '96-'98 5sp man");
  EXPECT_TRUE(Names(*own, kThisGearbox));
  // rfind at position 0 checks the prefix: the set's name leads, followed by ", also: " and the
  // other names.
  EXPECT_EQ(CandidateNames(*own).rfind("Z3 1.9 '96-'98 5sp man, also: ", 0), 0u) << CandidateNames(*own);
  size_t shared = 0;
  // Counts the candidates that merged at least one other name.
  for (const TCandidate& x : all) shared += !x.Also.empty();
  EXPECT_GT(shared, 0u);
  TCandidate plain{"A", {}, false, {}};
  EXPECT_EQ(CandidateNames(plain), "A");
  plain.Also = {"B", "C"};
  EXPECT_EQ(CandidateNames(plain), "A, also: B, C");
}

// Every key that shapes a run, a value other than the default, on a car at 5,280 ft and 95 °F.
// A key added to the settings table that ShapesRun counts has to join this table.
const std::map<TSettingKey, const char*> zzRunValues = {
    {TSettingKey::NGears, "4"},         {TSettingKey::ShiftPoint, "6000"}, {TSettingKey::Gear1, "3.9"},
    {TSettingKey::Gear2, "2.3"},        {TSettingKey::Gear3, "1.5"},       {TSettingKey::Gear4, "1.1"},
    {TSettingKey::Gear5, "0.9"},        {TSettingKey::Gear6, "0.7"},       {TSettingKey::Gear7, "0.66"},
    {TSettingKey::Gear8, "0.55"},       {TSettingKey::Final, "3.46"},
    {TSettingKey::TireDiam, "25.5"},    {TSettingKey::Weight, "3500"},     {TSettingKey::Cd, "0.3"},
    {TSettingKey::Area, "22"},          {TSettingKey::RollRes, "0.02"},    {TSettingKey::DriveLoss, "15"},
    {TSettingKey::ShiftTime, "0.5"},    {TSettingKey::LaunchRPM, "4000"},  {TSettingKey::Drive, "all"},
    {TSettingKey::DrivenShare, "55"},   {TSettingKey::Grip, "0.9"},        {TSettingKey::Inertia, "5"},
    {TSettingKey::ShiftMode, "1"},      {TSettingKey::CgRatio, "0.3"},     {TSettingKey::Boost, "1"},
    {TSettingKey::Rollout, "0"},        {TSettingKey::Altitude, "8000"},   {TSettingKey::AirTemp, "60"},
    {TSettingKey::Baro, "25"},          {TSettingKey::Humidity, "60"},     {TSettingKey::Units, "metric"},
    {TSettingKey::Trans, "auto"},       {TSettingKey::StallRPM, "3000"},   {TSettingKey::KFactor, "150"},
    {TSettingKey::Lockup, "3"},         {TSettingKey::BrakeStall, "0"},
};

// Any key missing from the map reads as an empty string.
Settings SettingsWith(const std::map<std::string, std::string>& xxValues) {
  return ReadSettings([&](const std::string& xxKey) {
    const auto at = xxValues.find(xxKey);
    return at == xxValues.end() ? std::string() : at->second;
  });
}

TEST(GearingFinder, TheFindersCarIsEveryKeyThatShapesARunAndItsOwnRowIsTheTimeSlip) {
  // ShapesRun must hold for exactly the keys in zzRunValues, so a new key that shapes a run fails
  // here until the table lists it.
  for (const TSettingDecl& d : SettingDecls())
    EXPECT_EQ(ShapesRun(d.Key), zzRunValues.contains(d.Key)) << d.Name;
  const EngineCurve z3 = LibraryCurve(zzZ3);
  // Both slots, 1 and 2, are covered, because SettingName depends on the slot.
  for (int n : {1, 2}) {
    const std::map<std::string, std::string> high = {{"altitude", "5280"}, {"airtemp", "95"}};
    const TFinderCar base = FinderCar(SettingsWith(high), n, z3);
    for (const auto& [key, text] : zzRunValues) {
      SCOPED_TRACE(testing::Message() << SettingName(key, n) << "=" << text);
      std::map<std::string, std::string> values = high;
      // Each time only one key differs from the high-altitude base.
      values[SettingName(key, n)] = text;
      const Settings s = SettingsWith(values);
      ASSERT_EQ(SettingValueText(s, key, n), text) << "the table's value is read as it is";
      const TFinderCar car = FinderCar(s, n, z3);
      // SameCar is checked both ways, and also on two cars built from the same settings.
      EXPECT_FALSE(SameCar(base, car)) << "a change of the key sweeps again";
      EXPECT_FALSE(SameCar(car, base));
      EXPECT_TRUE(SameCar(car, FinderCar(s, n, z3)));
      const std::vector<TCandidate> all = FinderCandidates(car.C);
      const TCandidate* own = OwnCandidate(all, car.C);
      ASSERT_TRUE(own);
      // A sweep of two candidates: the first one and this gearbox's own, whose row must equal
      // SimulateAcceleration on the same settings exactly.
      const std::vector<TFinderResult> r = Sweep(car, {all.front(), *own});
      const std::optional<AccelerationResult> slip =
          SimulateAcceleration(s.Config(n), s.VehicleOf(n), z3, s.Rollout, RunOptions(s.Units, s.Conditions));
      ASSERT_TRUE(slip);
      ASSERT_TRUE(r[1].Ran);
      // The row's T60 must be ToSpeed[1] of the time slip.
      EXPECT_EQ(r[1].T60, slip->ToSpeed[1]);
      ASSERT_TRUE(r[1].Quarter && slip->QuarterMile);
      EXPECT_EQ(r[1].Quarter->Time, slip->QuarterMile->Time);
      EXPECT_EQ(r[1].Quarter->Speed, slip->QuarterMile->Speed);
      EXPECT_EQ(r[1].RollOn, slip->RollOn);
      EXPECT_EQ(r[1].TopSpeed, slip->TopSpeed);
      // OwnRun must give the same figure without a sweep.
      EXPECT_EQ(OwnRun(car).T60, slip->ToSpeed[1]);
    }
  }
}

// The colours, the active tick, the date of a matched run and the window's read-out and graph
// settings leave the car as it is.
TEST(GearingFinder, KeysThatDoNotShapeARunLeaveTheCarTheSame) {
  const EngineCurve z3 = LibraryCurve(zzZ3);
  const std::map<TSettingKey, const char*> others = {
      {TSettingKey::Active, "0"},        {TSettingKey::Color1, "255"},      {TSettingKey::Color2, "65280"},
      {TSettingKey::SpeedRPM, "3000"},   {TSettingKey::MaxGraphRPM, "9000"}, {TSettingKey::GraphMode, "4"},
      {TSettingKey::Matched, "2024-06-30"}};
  const TFinderCar base = FinderCar(SettingsWith({}), 1, z3);
  for (const auto& [key, text] : others) {
    // None of these keys shapes a run, and each value still reads back as written before the car
    // is compared.
    EXPECT_FALSE(ShapesRun(key)) << Decl(key).Name;
    const Settings s = SettingsWith({{SettingName(key, 1), text}});
    ASSERT_EQ(SettingValueText(s, key, 1), text) << Decl(key).Name;
    EXPECT_TRUE(SameCar(base, FinderCar(s, 1, z3))) << Decl(key).Name;
  }
  // Changing only the engine curve does make a different car.
  EXPECT_FALSE(SameCar(base, FinderCar(SettingsWith({}), 1, LibraryCurve(zzMX5)))) << "another engine";
}

TEST(GearingFinder, FinalRangesOutsideReasonAreRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    TFinalRange Range;
    bool Valid;
    size_t OwnFinals;
  } cases[] = {
      {{3.0, 3.0, 0.05, 0.01}, true, 1 + 1},  // and the configuration's own 3.15
      {{3.0, 3.1, 0.05, 0.02}, true, 6 + 1},
      {{3.0, 3.09, 0.05, 0.03}, true, 4 + 1},  // 3.00 .. 3.09: the range's end need not be on the grid
      {{0, 3.0, 0.05, 0.01}, false, 0},
      {{-1, 3.0, 0.05, 0.01}, false, 0},
      {{4.0, 3.0, 0.05, 0.01}, false, 0},
      {{3.0, 4.0, 0.05, 0.001}, false, 0},
      {{3.0, 4.0, 0, 0.01}, false, 0},
      {{3.0, 4.0, 0.05, -0.01}, false, 0},
      {{3.0, 1000, 0.05, 0.01}, false, 0},
      {{0.01, 100, 0.05, 0.01}, true, 10000},
      {{0.01, 100.01, 0.05, 0.01}, false, 0},
      {{nan, 3.0, 0.05, 0.01}, false, 0},
      {{3.0, nan, 0.05, 0.01}, false, 0},
      {{3.0, 4.0, nan, 0.01}, false, 0},
  };
  // The configuration's own 3.15 lies off the first grids and adds 1 to the count; on the grid
  // from 0.01 to 100 in 0.01 steps it is one of the 10000 finals and adds none.
  Configuration c;
  for (const auto& t : cases) {
    SCOPED_TRACE(testing::Message() << t.Range.From << ":" << t.Range.To << ":" << t.Range.OwnStep);
    EXPECT_EQ(Valid(t.Range), t.Valid);
    const std::vector<TCandidate> all = FinderCandidates(c, t.Range);
    const auto own = std::count_if(all.begin(), all.end(), [](const TCandidate& x) { return Names(x, kThisGearbox); });
    EXPECT_EQ(size_t(own), t.OwnFinals);
    // A refused range yields no candidates at all, not even the standard sets.
    if (!t.Valid) {
      EXPECT_TRUE(all.empty());
    }
  }
}

// Results made by hand: the ranking is a matter of the numbers alone.
TFinderResult Made(double xxQuarter, double xxRPM, double xxTop = 150, std::optional<double> xxT60 = 6.0) {
  // Eighth is 0.64 of the quarter time so both rank alike, and RollOn is 7.0 for every row so it
  // never orders them.
  TFinderResult wrk;
  wrk.Ran = true;
  wrk.Quarter = TTimeAndSpeed{xxQuarter, 95};
  wrk.Eighth = TTimeAndSpeed{xxQuarter * 0.64, 75};
  wrk.T60 = xxT60;
  wrk.RollOn = 7.0;
  wrk.CruiseRPM = xxRPM;
  wrk.TopSpeed = xxTop;
  return wrk;
}

// Candidate indices in ranked order.
std::vector<size_t> Order(const std::vector<TRankRow>& xxRows) {
  std::vector<size_t> wrk;
  for (const TRankRow& r : xxRows) wrk.push_back(r.Index);
  return wrk;
}

TEST(GearingFinder, RankingPutsTheQuickestWithinTheLimitsFirstAndTheRestGreyedBelow) {
  std::vector<TFinderResult> r = {
      Made(14.0, 3000),                // 0
      Made(13.5, 3500, 120),           // 1: quickest, but slow at the top
      Made(14.2, 2500),                // 2
      Made(14.0, 2800),                // 3: as quick as 0, lower rpm
      Made(13.8, 3900, 160, std::nullopt),  // 4: never reaches 60
      TFinderResult{},                 // 5: cannot run
  };
  const struct {
    TFinderTarget Target;
    TFinderLimits Limits;
    std::vector<size_t> Order;
    size_t Within;
  } cases[] = {
      {TFinderTarget::Quarter, {}, {1, 4, 3, 0, 2, 5}, 5},
      {TFinderTarget::Quarter, {3600, std::nullopt}, {1, 3, 0, 2, 4, 5}, 4},
      {TFinderTarget::Quarter, {3600, 130}, {3, 0, 2, 1, 4, 5}, 3},
      {TFinderTarget::Quarter, {1000, std::nullopt}, {1, 4, 3, 0, 2, 5}, 0},
      // Re-ranked on 0-60, where 4 never arrives: it goes after every candidate that does.
      {TFinderTarget::T60, {}, {2, 3, 0, 1, 4, 5}, 5},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(testing::Message() << int(t.Target) << " " << t.Limits.MaxCruiseRPM.value_or(0) << " "
                                    << t.Limits.MinTopSpeed.value_or(0));
    // Rows outside the limits keep their time order below the others: with cruise at 1000 rpm none
    // fit, and the order is the same as with no limits; on 0-60, where all rows tie at 6.0, lower
    // cruise rpm comes first (2, 3, 0, 1).
    const std::vector<TRankRow> rows = RankCandidates(r, t.Target, t.Limits);
    EXPECT_EQ(Order(rows), t.Order);
    size_t within = 0;
    for (size_t k = 0; k < rows.size(); ++k) {
      EXPECT_EQ(rows[k].WithinLimits, WithinLimits(r[rows[k].Index], t.Limits));
      if (rows[k].WithinLimits) {
        // k equals the running count only while no greyed row has come first.
        EXPECT_EQ(k, within++) << "a greyed row above one within the limits";
      }
    }
    EXPECT_EQ(within, t.Within);
    // A best row exists exactly when some row is within the limits.
    const std::optional<size_t> best = BestWithinLimits(r, rows, t.Target);
    EXPECT_EQ(best.has_value(), t.Within > 0);
  }
}

// The front by its definition, pair by pair.
bool OnFrontByDefinition(const std::vector<TFinderResult>& xxR, size_t xxI, TFinderTarget xxT) {
  // Both values are minimised: row j beats row i if it has a time, is no slower and no higher in
  // cruise rpm, and is strictly better on one. An identical copy does not beat it, so twins both
  // stay on the front, and a row with no target time is never on it.
  const std::optional<double> t = TargetTime(xxR[xxI], xxT);
  if (!t) return false;
  for (size_t j = 0; j < xxR.size(); ++j) {
    const std::optional<double> u = TargetTime(xxR[j], xxT);
    const double rpm = xxR[j].CruiseRPM, own = xxR[xxI].CruiseRPM;
    if (u && *u <= *t && rpm <= own && (*u < *t || rpm < own)) return false;
  }
  return true;
}

// 0 and 3 lose to a candidate as quick at lower rpm, or quicker at the same rpm; 8 to one as
// low and quicker; the two identical quickest ones (1 and 5) are both on the front.
TEST(GearingFinder, FrontMarksTheCandidatesNoOtherBeatsOnBothTimeAndCruiseRPM) {
  std::vector<TFinderResult> r = {Made(14.0, 3000), Made(13.5, 3500), Made(14.2, 2500), Made(14.0, 2800),
                                  Made(14.5, 2600), Made(13.5, 3500), Made(13.9, 2800), TFinderResult{},
                                  Made(15.0, 2500)};
  // 4 at 14.5 and 2600 loses to 2 at 14.2 and 2500; 6 at 13.9 and 2800 beats 3 and 0; 7 cannot
  // run.
  std::vector<bool> expected = {false, true, true, false, false, true, true, false, false};
  for (const TRankRow& row : RankCandidates(r, TFinderTarget::Quarter, {})) {
    EXPECT_EQ(row.Front, expected[row.Index]) << row.Index;
    EXPECT_EQ(row.Front, OnFrontByDefinition(r, row.Index, TFinderTarget::Quarter)) << row.Index;
  }
}

TEST(GearingFinder, FrontOfARealSweepFollowsItsDefinitionForEveryTarget) {
  const TFinderCar car = CarWith(zzZ3);
  const std::vector<TFinderResult> r = Sweep(car, FinderCandidates(car.C));
  for (TFinderTarget target : zzTargets) {
    size_t onFront = 0;
    for (const TRankRow& row : RankCandidates(r, target, {})) {
      // On a real sweep, the front must match the pairwise definition for every target and hold at
      // least two rows.
      ASSERT_EQ(row.Front, OnFrontByDefinition(r, row.Index, target)) << int(target) << " " << row.Index;
      onFront += row.Front;
    }
    EXPECT_GE(onFront, 2u) << int(target);
  }
}

// A spread of candidates: each factory set at a few finals, for engines of every character.
TEST(GearingFinder, FinderTimesAreWithinAHundredthOfTheFullSimulation) {
  const std::vector<std::pair<const char*, TUnits>> engines = {
      {zzZ3, TUnits::Imperial}, {zzF20C, TUnits::Imperial}, {zzDiesel, TUnits::Metric},
      {zzLS7, TUnits::Imperial}, {zzMX5, TUnits::Metric}};
  for (const auto& [engine, units] : engines) {
    TFinderCar car = CarWith(engine, units);
    const std::vector<TCandidate> all = FinderCandidates(car.C);
    std::vector<TCandidate> sample;
    // Every seventh candidate, for a spread across sets and finals.
    for (size_t i = 0; i < all.size(); i += 7) sample.push_back(all[i]);
    const std::vector<TFinderResult> quick = Sweep(car, sample);
    double worst = 0;
    for (size_t i = 0; i < sample.size(); ++i) {
      SCOPED_TRACE(testing::Message() << engine << " " << sample[i].Set << " " << double(sample[i].Gears.FinalRatio));
      const TFinderResult full = FullRun(car, sample[i].Gears);
      ASSERT_EQ(quick[i].Ran, full.Ran);
      for (TFinderTarget target : zzTargets) {
        const std::optional<double> a = TargetTime(quick[i], target), b = TargetTime(full, target);
        ASSERT_EQ(a.has_value(), b.has_value()) << int(target);
        if (!a) continue;
        // Each target must be within 0.01 s, the quarter-mile speed within 0.1, the top speed
        // within 0.01, and cruise rpm must be exact.
        EXPECT_NEAR(*a, *b, 0.01) << int(target);
        worst = std::max(worst, std::fabs(*a - *b));
      }
      ASSERT_EQ(quick[i].Quarter.has_value(), full.Quarter.has_value());
      if (full.Quarter) {
        EXPECT_NEAR(quick[i].Quarter->Speed, full.Quarter->Speed, 0.1);
      }
      EXPECT_NEAR(quick[i].TopSpeed, full.TopSpeed, 0.01);
      EXPECT_EQ(quick[i].CruiseRPM, full.CruiseRPM);
    }
    // The worst gap for each engine is written to the test report as a property.
    RecordProperty(std::string("worst_") + engine, std::to_string(worst));
  }
}

// The best final of the configuration's own gearbox against full runs at every final of the
// range. On the quarter mile the two pick the same final. On every target the finder's pick runs,
// in the full simulation, within 2 ms of the brute-force best: where 0-60 is flat over a few
// finals, their times differ by less than either run's own precision.
TEST(GearingFinder, BestFinalOfThisGearboxIsTheBruteForceBest) {
  for (const char* engine : {zzF20C, zzDiesel, zzLS7}) {
    const TFinderCar car = CarWith(engine);
    std::vector<TCandidate> own;
    for (const TCandidate& c : FinderCandidates(car.C))
      if (Names(c, kThisGearbox)) own.push_back(c);
    // 251 is the grid from 2.50 to 5.00 in 0.01 steps, so the car's own final must lie on it and
    // add no candidate.
    ASSERT_EQ(own.size(), 251u);
    const std::vector<TFinderResult> quick = Sweep(car, own);
    std::vector<TFinderResult> full;
    for (const TCandidate& c : own) full.push_back(FullRun(car, c.Gears));
    for (TFinderTarget target : zzTargets) {
      SCOPED_TRACE(testing::Message() << engine << " target " << int(target));
      // Each side's pick is the head of its own ranking; both picks are then timed in the full
      // runs.
      const size_t finder = RankCandidates(quick, target, {}).front().Index;
      const size_t brute = RankCandidates(full, target, {}).front().Index;
      ASSERT_TRUE(TargetTime(full[finder], target) && TargetTime(full[brute], target));
      if (target == TFinderTarget::Quarter) {
        EXPECT_EQ(double(own[finder].Gears.FinalRatio), double(own[brute].Gears.FinalRatio));
      }
      EXPECT_LE(*TargetTime(full[finder], target) - *TargetTime(full[brute], target), 0.002)
          << "finder's final " << double(own[finder].Gears.FinalRatio) << ", brute force's "
          << double(own[brute].Gears.FinalRatio);
    }
  }
}

// Candidates with the same gears (factory sets that share ratios, "this gearbox" on the sets'
// grid) run once; each still gets the result of its own gears, on one thread or many.
TEST(GearingFinder, SweepGivesEachCandidateTheRunOfItsOwnGearsOnOneThreadOrMany) {
  const TFinderCar car = CarWith(zzZ3);
  const std::vector<TCandidate> all = FinderCandidates(car.C);
  std::vector<TCandidate> some;
  // Every fifth candidate, plus duplicates below, so that shared gears meet in one sweep.
  for (size_t i = 0; i < all.size(); i += 5) some.push_back(all[i]);
  some.push_back(all[19]);  // Z3 1.9 5sp man at 2.50 ...
  some.push_back(all[19]);  // ... twice
  // The copy renamed as this gearbox still carries the same gears and must get the same result.
  some.back().Set = kThisGearbox;
  some.push_back(*OwnCandidate(all, car.C));  // runs as the time slip does
  const std::vector<TFinderResult> one = Sweep(car, some, 1), many = Sweep(car, some, 4);
  ASSERT_EQ(one.size(), some.size());
  ASSERT_EQ(many.size(), some.size());
  // The torque table is built once and passed to FinderOptions for each run of a single candidate.
  const TTorqueTable table = MakeTorqueTable(car.E);
  for (size_t i = 0; i < some.size(); ++i) {
    const bool isOwn = GearsOf(some[i].Gears) == GearsOf(OwnGears(car.C));
    // The own gearing is held to OwnRun and every other gearing to a lone RunCandidate; the sweep
    // must match exactly on one thread and on four.
    const TFinderResult own = isOwn ? OwnRun(car) : RunCandidate(car, some[i].Gears, FinderOptions(car, &table));
    for (TFinderTarget target : zzTargets) {
      EXPECT_EQ(TargetTime(one[i], target), TargetTime(own, target)) << i;
      EXPECT_EQ(TargetTime(many[i], target), TargetTime(own, target)) << i;
    }
    EXPECT_EQ(one[i].TopSpeed, own.TopSpeed) << i;
    EXPECT_EQ(many[i].CruiseRPM, own.CruiseRPM) << i;
  }
}

TEST(GearingFinder, ACancelledSweepGivesNothingAndAFinishedOneCountsEveryCandidate) {
  const TFinderCar car = CarWith(zzZ3);
  std::vector<TCandidate> some = FinderCandidates(car.C);
  some.resize(40);
  TSweepControl done;
  ASSERT_TRUE(SweepCandidates(car, some, &done, 2));
  // Done counts all 40 finished candidates.
  EXPECT_EQ(done.Done(), 40);
  TSweepControl cancelled;
  cancelled.Cancel();
  EXPECT_FALSE(SweepCandidates(car, some, &cancelled, 2));
  // A control cancelled before the start gives no result and counts no candidate.
  EXPECT_EQ(cancelled.Done(), 0);
}

TEST(GearingFinder, ACarTheModelCannotRunGivesCandidatesThatRankLastUnmarked) {
  TFinderCar car = CarWith(zzZ3);
  car.E = EngineCurve{};  // no engine
  std::vector<TCandidate> some = FinderCandidates(car.C);
  some.resize(5);
  const std::vector<TFinderResult> r = Sweep(car, some);
  // Every row is unrun, so none is on the front or within the limits, and there is no best.
  for (const TRankRow& row : RankCandidates(r, TFinderTarget::Quarter, {})) {
    EXPECT_FALSE(r[row.Index].Ran);
    EXPECT_FALSE(row.Front);
    EXPECT_FALSE(row.WithinLimits);
  }
  EXPECT_FALSE(BestWithinLimits(r, RankCandidates(r, TFinderTarget::Quarter, {}), TFinderTarget::Quarter));
}

TEST(GearingFinder, CruiseRPMIsTopGearAtSeventyMphOrAHundredAndTenKmh) {
  for (TUnits units : {TUnits::Imperial, TUnits::Metric}) {
    TFinderCar car = CarWith(zzZ3, units);
    TGearSetItem g;
    g.nGears = 5;
    g.Ratios[1] = 4.2L, g.Ratios[2] = 2.5L, g.Ratios[3] = 1.7L, g.Ratios[4] = 1.2L, g.Ratios[5] = 0.8L;
    g.FinalRatio = 3.5L;
    const TFinderResult r = RunCandidate(car, g, FinderOptions(car, nullptr));
    // 110 km/h in mph, at 1.609344 km per mile.
    const double mph = units == TUnits::Imperial ? 70 : 110 / 1.609344;
    // Inches per minute over a 24.9-inch tyre's circumference gives wheel rpm, times top ratio 0.8
    // and final 3.5: at 70 mph, 73920 in/min over 78.23 in is about 944.9, so about 2646 rpm.
    const double expected = mph * 5280 * 12 / 60 / (24.9 * M_PI) * 0.8 * 3.5;
    EXPECT_NEAR(r.CruiseRPM, expected, 1e-6);
  }
}

}  // namespace

namespace {

// No candidate of the whole sweep reaches a target before the ideal transmission does, and each
// reaches a share of it below 1.
TEST(GearingFinder, NoRowOfTheSweepBeatsTheIdealTransmission) {
  for (const auto& [engine, units] : {std::pair{zzZ3, TUnits::Imperial}, std::pair{zzF20C, TUnits::Imperial},
                                      std::pair{zzLS7, TUnits::Imperial}, std::pair{zzDiesel, TUnits::Metric}}) {
    SCOPED_TRACE(engine);
    const TFinderCar car = CarWith(engine, units);
    // The ideal transmission's result is the bound that every candidate is held below.
    const TFinderResult ideal = IdealResult(car);
    ASSERT_TRUE(ideal.Ran);
    const std::vector<TFinderResult> r = Sweep(car, FinderCandidates(car.C));
    for (TFinderTarget target : zzTargets) {
      ASSERT_TRUE(TargetTime(ideal, target)) << int(target);
      double closest = 0;
      for (const TFinderResult& row : r) {
        // Rows that miss the target give no share and are skipped.
        const std::optional<double> share = ShareOfIdeal(row, ideal, target);
        if (!share) continue;
        EXPECT_LT(*share, 1) << int(target);
        closest = std::max(closest, *share);
      }
      EXPECT_GT(closest, 0.2) << int(target);  // a roll-on in a tall top gear is far from it
    }
  }
}

TEST(GearingFinder, ShareOfTheIdealIsItsTimeOverTheRows) {
  TFinderResult ideal, row, missed;
  ideal.Ran = row.Ran = missed.Ran = true;
  ideal.T60 = 4.0;
  row.T60 = 5.0;
  // The share is the ideal's time over the row's: 4.0 / 5.0 = 0.8.
  EXPECT_DOUBLE_EQ(ShareOfIdeal(row, ideal, TFinderTarget::T60).value_or(0), 0.8);
  // The share is empty when either side lacks the target time, as for Quarter, which neither
  // result has.
  EXPECT_FALSE(ShareOfIdeal(missed, ideal, TFinderTarget::T60));
  EXPECT_FALSE(ShareOfIdeal(row, missed, TFinderTarget::T60));
  EXPECT_FALSE(ShareOfIdeal(row, ideal, TFinderTarget::Quarter));
}

}  // namespace
