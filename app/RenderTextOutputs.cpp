/*
 * Prints korvalt-render's CSV outputs on stdout and returns the exit code. Each Print function
 * first gathers its model results, through RankConfiguration, DesignForConfiguration, MatchRun or
 * PrintRuns. It writes a header and rows only when there is something to print; otherwise it
 * reports on stderr and returns 2. Csv2 and CsvNumber give a '.' decimal point whatever the
 * locale, and they leave an empty field for a missing value. SpeedIn converts road speeds to the
 * shown units, and the headers of --accel, --rank and --design name the milestones in those units.
 */
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/RenderOutputs.h"
#include "app/RenderRanking.h"
#include "files/SysUtils.h"
#include "model/Acceleration.h"
#include "model/RunMatch.h"
#include "model/GearDesigner.h"
#include "model/Numbers.h"
#include "model/SpeedReadout.h"
#include "model/Units.h"

namespace render {
namespace {

// The read-out's digits, with "." whatever the locale, since "," separates the columns.
std::string CsvNumber(bool xxHas, long double xxV) {
  // An absent value gives an empty field.
  if (!xxHas) return "";
  std::string wrk = vcl::FloatToStrF(xxV, 1);
  // FloatToStrF writes the locale's separator, so a comma locale would give "62,5" and split the
  // field; the comma is replaced to give "62.5".
  std::replace(wrk.begin(), wrk.end(), vcl::DecimalSeparator(), '.');
  return wrk;
}

// Two decimals with a point, whatever the locale; "" for a milestone not reached.
std::string Csv2(const std::optional<double>& xxV) {
  if (!xxV) return "";
  char buf[64];
  // to_chars never uses the locale: 14.236 gives "14.24". A result that does not fit the buffer
  // gives an empty field rather than a partial one.
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, *xxV, std::chars_format::fixed, 2);
  return ec == std::errc() ? std::string(buf, end) : "";
}

std::optional<double> TimeOf(const std::optional<TTimeAndSpeed>& xxAt) {
  return xxAt ? std::optional<double>(xxAt->Time) : std::nullopt;
}

std::optional<double> SpeedOf(const std::optional<TTimeAndSpeed>& xxAt) {
  return xxAt ? std::optional<double>(xxAt->Speed) : std::nullopt;
}

// A speed in xxUnits; imperial leaves it as the model gave it.
std::optional<double> SpeedIn(TUnits xxUnits, const std::optional<double>& xxMPH) {
  // Imperial returns the model's mph as they are, with no conversion round-off.
  if (!xxMPH || xxUnits == TUnits::Imperial) return xxMPH;
  return double(Shown(xxUnits, TQuantity::RoadSpeed, *xxMPH));
}

std::string AccelRow(int xxN, const AccelerationResult& xxR, TUnits xxUnits) {
  std::string wrk = std::to_string(xxN);
  // The values follow AccelHeader's order: three to-speed times, the eighth and quarter times and
  // speeds, the roll-on time, the top speed, then the 60, 330 and 1000 ft times. Only the speeds
  // are converted.
  for (const std::optional<double>& v :
       {xxR.ToSpeed[0], xxR.ToSpeed[1], xxR.ToSpeed[2], TimeOf(xxR.EighthMile),
        SpeedIn(xxUnits, SpeedOf(xxR.EighthMile)), TimeOf(xxR.QuarterMile), SpeedIn(xxUnits, SpeedOf(xxR.QuarterMile)),
        xxR.RollOn, SpeedIn(xxUnits, std::optional<double>(xxR.TopSpeed)), xxR.Feet60, xxR.Feet330, xxR.Feet1000})
    wrk += "," + Csv2(v);
  // below_data is printed as 1 or 0 on every row, so each row has the header's fourteen fields.
  return wrk + (xxR.BelowData ? ",1" : ",0") + "\n";
}

// The columns are named after the milestones in the shown units: t30 ... t50_70, or t50 ... t80_120.
std::string AccelHeader(TUnits xxUnits) {
  const TMilestones m = RoadTestMilestones(xxUnits);
  // Each milestone is held in mph, converted to the shown units and rounded, so the column names
  // follow the units as the usage lists them.
  auto name = [xxUnits](double xxMPH) { return std::to_string(Round(Shown(xxUnits, TQuantity::RoadSpeed, xxMPH))); };
  return "config,t" + name(m.ToSpeed[0]) + ",t" + name(m.ToSpeed[1]) + ",t" + name(m.ToSpeed[2]) +
         ",t_eighth,v_eighth,t_quarter,v_quarter,t" + name(m.RollOnFrom) + "_" + name(m.RollOnTo) +
         ",vmax,t60ft,t330ft,t1000ft,below_data\n";
}

std::string ShiftRows(int xxN, const Configuration& xxC, const TShiftPoints& xxP) {
  std::string wrk;
  // Only gears 1 to nGears-1 are printed, since the rpm is where gear g is left and top gear is
  // never shifted out of. A 5-speed gives four rows.
  for (int g = 1; g < xxC.nGears; ++g)
    wrk += std::to_string(xxN) + "," + std::to_string(g) + "," + std::to_string(Round(xxP[g])) + "\n";
  return wrk;
}

// The rows of each active configuration with an engine; a line on stderr for one without, or
// one the model refuses. Without a row nothing is printed and the exit code is 2.
int PrintRuns(const Settings& xxS, const EngineCurve& xxE1, const EngineCurve& xxE2, bool xxShifts) {
  const TUnits units = xxS.Units;
  const SimulationOptions options = RunOptions(units, xxS.Conditions);
  std::string rows;
  for (int n : {1, 2}) {
    const Configuration& c = xxS.Config(n);
    const EngineCurve& e = n == 1 ? xxE1 : xxE2;
    // An inactive configuration is skipped silently. An active one without an engine is reported
    // and skipped, and the other configuration may still print.
    if (!c.Active) continue;
    const std::string name = "configuration " + std::to_string(n);
    if (!Usable(e)) {
      std::cerr << "korvalt-render: " << name << " is active but has no engine (--engine" << n << ", or c" << n
                << "engine in --ini)\n";
      continue;
    }
    std::string text;
    if (xxShifts) {
      // Either model call may give none, which leaves text empty and leads to the "cannot run"
      // line below.
      if (const auto p = BestShiftPoints(c, e, xxS.VehicleOf(n), options)) text = ShiftRows(n, c, *p);
    } else if (const auto r = SimulateAcceleration(c, xxS.VehicleOf(n), e, xxS.Rollout, options)) {
      text = AccelRow(n, *r, units);
    }
    // Only a configuration that produced rows gets the matched note, so the note never stands
    // beside a failure.
    if (text.empty()) std::cerr << "korvalt-render: " << name << " cannot run with these settings\n";
    else SayIfMatched(n, xxS.VehicleOf(n));
    rows += text;
  }
  // The rows are collected first so that the header goes out only with at least one row. If both
  // configurations fail, stdout stays empty and the exit code is 2.
  if (rows.empty()) return 2;
  std::cout << (xxShifts ? "config,gear,rpm\n" : AccelHeader(units)) << rows;
  return 0;
}

// Ratios as the gear-set list writes them: two decimals, a third when it has one.
std::string RatioText(long double xxR) {
  char buf[32];
  // Three decimals, then one trailing zero dropped: 3.250 gives "3.25", 3.000 gives "3.00", and
  // 3.123 stays as it is.
  std::snprintf(buf, sizeof buf, "%.3f", double(xxR));
  std::string wrk = buf;
  if (wrk.back() == '0') wrk.pop_back();
  return wrk;
}

std::string RatiosText(const TGearSetItem& xxG) {
  std::string wrk;
  for (int g = 1; g <= xxG.nGears; ++g) {
    // Gears are numbered from 1, so Ratios[0] is never printed. The ratios 3.5, 2.1 and 1 give
    // "3.50/2.10/1.00".
    if (g > 1) wrk += '/';
    wrk += RatioText(xxG.Ratios[g]);
  }
  return wrk;
}

// A final drive to its 0.0001, at least two decimals.
std::string FinalText(long double xxF) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", double(xxF));
  std::string wrk = buf;
  while (wrk.size() > 4 && wrk.back() == '0' && wrk[wrk.size() - 3] != '.') wrk.pop_back();
  return wrk;
}

// A text field, quoted when it holds a comma or a quote.
std::string CsvText(const std::string& xxS) {
  // A field without a comma or quote goes out as it is. Otherwise it is wrapped in quotes with
  // each quote doubled, so a,"b becomes "a,""b".
  if (xxS.find_first_of(",\"") == std::string::npos) return xxS;
  std::string wrk = "\"";
  for (char ch : xxS) wrk += ch == '"' ? std::string("\"\"") : std::string(1, ch);
  return wrk + "\"";
}

std::string RankHeader(TUnits xxUnits) {
  const TMilestones m = RoadTestMilestones(xxUnits);
  auto name = [xxUnits](double xxMPH) { return std::to_string(Round(Shown(xxUnits, TQuantity::RoadSpeed, xxMPH))); };
  return "rank,set,gears,ratios,final,t" + name(m.ToSpeed[1]) + ",t_quarter,v_quarter,t" + name(m.RollOnFrom) + "_" +
         name(m.RollOnTo) + ",cruise_rpm,vmax,front,within_limits\n";
}

std::string RankRow(size_t xxRank, const TCandidate& xxC, const TFinderResult& xxR, const TRankRow& xxRow,
                    TUnits xxUnits) {
  // A candidate that did not run has no top speed or cruise rpm, so both fields stay empty instead
  // of printing values the model never produced.
  const std::optional<double> top = xxR.Ran ? std::optional<double>(xxR.TopSpeed) : std::nullopt;
  // Only the candidate's names go through CsvText, since they may hold a comma.
  std::vector<std::string> fields = {std::to_string(xxRank), CsvText(CandidateNames(xxC)), std::to_string(xxC.Gears.nGears),
                                     RatiosText(xxC.Gears), FinalText(xxC.Gears.FinalRatio)};
  for (const std::optional<double>& v : {xxR.T60, TimeOf(xxR.Quarter), SpeedIn(xxUnits, SpeedOf(xxR.Quarter)), xxR.RollOn})
    fields.push_back(Csv2(v));
  fields.push_back(xxR.Ran ? std::to_string(Round(xxR.CruiseRPM)) : std::string());
  fields.push_back(Csv2(SpeedIn(xxUnits, top)));
  fields.push_back(xxRow.Front ? "1" : "0");
  fields.push_back(xxRow.WithinLimits ? "1" : "0");
  std::string wrk;
  for (const std::string& f : fields) {
    if (!wrk.empty()) wrk += ',';
    wrk += f;
  }
  return wrk + "\n";
}

std::string DesignHeader(TUnits xxUnits) {
  const TMilestones m = RoadTestMilestones(xxUnits);
  auto name = [xxUnits](double xxMPH) { return std::to_string(Round(Shown(xxUnits, TQuantity::RoadSpeed, xxMPH))); };
  return "gears,ratios,teeth,final,final_teeth,t" + name(m.ToSpeed[1]) + ",t_quarter,v_quarter,t" + name(m.RollOnFrom) +
         "_" + name(m.RollOnTo) + ",cruise_rpm,vmax,ideal,share\n";
}

// Each gear's teeth as "driven/driving", separated by blanks; "" without teeth.
std::string TeethList(const TDesign& xxD) {
  std::string wrk;
  // xxD.Teeth is tested in the loop condition, so a design without whole teeth gives an empty
  // field.
  for (int g = 1; xxD.Teeth && g <= xxD.Gears.nGears; ++g) {
    const TTeeth& t = xxD.GearTeeth[size_t(g)];
    wrk += (g > 1 ? " " : "") + std::to_string(t.Driven) + "/" + std::to_string(t.Driving);
  }
  return wrk;
}

std::string DesignRow(const TDesign& xxD, TFinderTarget xxT, TUnits xxUnits) {
  const TFinderResult& r = xxD.Result;
  const TTeeth& f = xxD.FinalTeeth;
  std::vector<std::string> fields = {std::to_string(xxD.Gears.nGears), RatiosText(xxD.Gears), TeethList(xxD),
                                     FinalText(xxD.Gears.FinalRatio),
                                     xxD.Teeth ? std::to_string(f.Driven) + "/" + std::to_string(f.Driving) : ""};
  for (const std::optional<double>& v : {r.T60, TimeOf(r.Quarter), SpeedIn(xxUnits, SpeedOf(r.Quarter)), r.RollOn})
    fields.push_back(Csv2(v));
  fields.push_back(std::to_string(Round(r.CruiseRPM)));
  fields.push_back(Csv2(SpeedIn(xxUnits, std::optional<double>(r.TopSpeed))));
  fields.push_back(Csv2(TargetTime(xxD.Ideal, xxT)));
  char share[32] = "";
  // Without a share the field stays empty; a share of 0.9731 prints as "97.3".
  if (xxD.Share) std::snprintf(share, sizeof share, "%.1f", *xxD.Share * 100);
  fields.push_back(share);
  std::string wrk;
  for (const std::string& field : fields) wrk += (wrk.empty() ? "" : ",") + field;
  return wrk + "\n";
}

}  // namespace

int PrintSpeedTable(const Settings& xxS, const TOptions& xxO) {
  std::cout << "gear,configuration 1,configuration 2\n";
  // The rpm is --rpm when given, otherwise the settings' SpeedRPM. Both speeds are converted to
  // the shown units.
  for (const TSpeedRow& r : SpeedAtRPMrows(xxS.C1, xxS.C2, xxO.RPM.value_or(xxS.SpeedRPM)))
    std::cout << r.Gear << "," << CsvNumber(r.Has1, Shown(xxS.Units, TQuantity::RoadSpeed, r.Speed1)) << ","
              << CsvNumber(r.Has2, Shown(xxS.Units, TQuantity::RoadSpeed, r.Speed2)) << "\n";
  return 0;
}

int PrintAcceleration(const Settings& xxS, const EngineCurve& xxE1, const EngineCurve& xxE2) {
  return PrintRuns(xxS, xxE1, xxE2, false);
}

int PrintShiftPoints(const Settings& xxS, const EngineCurve& xxE1, const EngineCurve& xxE2) {
  return PrintRuns(xxS, xxE1, xxE2, true);
}

int PrintRanking(const Settings& xxS, const EngineCurve& xxE, const TOptions& xxO) {
  const std::optional<TRanking> r = RankConfiguration(xxS, xxE, xxO);
  if (!r) return 2;
  std::string text = RankHeader(xxS.Units);
  // k + 1 numbers the ranks from 1 in RankCandidates' order, and row.Index picks the matching
  // candidate and result.
  for (size_t k = 0; k < r->Ranked.size(); ++k) {
    const TRankRow& row = r->Ranked[k];
    text += RankRow(k + 1, r->Candidates[row.Index], r->Results[row.Index], row, xxS.Units);
  }
  // The text is built in full and then written in one piece.
  std::cout << text;
  return 0;
}

int PrintCurve(const EngineCurve& xxE, TUnits xxUnits) {
  std::cout << "rpm,torque,power\n";
  // The curve's points are indexed from 1 to N, so an N of 0 prints the header alone.
  for (int i = 1; i <= xxE.N; ++i) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%d,%.4f,%.4f\n", xxE.RPM[size_t(i)],
                  double(Shown(xxUnits, TQuantity::Torque, xxE.Torque[size_t(i)])),
                  double(Shown(xxUnits, TQuantity::Power, xxE.HP[size_t(i)])));
    std::cout << buf;
  }
  return 0;
}

// The run as typed, then the model's times before and after the fit, in s and mph.
int PrintMatch(const Settings& xxS, const EngineCurve& xxE, const TOptions& xxO) {
  const int n = xxO.Config;
  if (!Usable(xxE)) {
    std::cerr << "korvalt-render: configuration " << n << " has no engine (--engine" << n << ", or c" << n
              << "engine in --ini)\n";
    return 2;
  }
  // The slip's marks are in mph whatever the units shown.
  const SimulationOptions options = RunOptions(TUnits::Imperial, xxS.Conditions);
  const TRunSlip& slip = *xxO.Match;
  // MatchRun gives the fitted drive loss and grip, together with the model's runs before and after
  // the fit.
  const std::optional<TRunMatch> m = MatchRun(xxS.Config(n), xxS.VehicleOf(n), xxE, xxS.Rollout, slip, options);
  if (!m) {
    std::cerr << "korvalt-render: configuration " << n << " cannot run with these settings\n";
    return 2;
  }
  // Each row holds drive loss, grip and six marks in the header's order. The "run" row leaves
  // drive loss and grip empty, and any slip mark that was not typed also stays empty.
  auto row = [](const char* xxWhat, const std::optional<double>& xxLoss, const std::optional<double>& xxGrip,
                const std::array<std::optional<double>, 6>& xxMarks) {
    std::string wrk = std::string(xxWhat) + "," + Csv2(xxLoss) + "," + Csv2(xxGrip);
    for (const std::optional<double>& v : xxMarks) wrk += "," + Csv2(v);
    return wrk + "\n";
  };
  auto marks = [](const AccelerationResult& xxR) {
    // With imperial run options, ToSpeed[1] is the same milestone as --accel's t60 column, and
    // none of the speeds are converted.
    return std::array<std::optional<double>, 6>{xxR.Feet60, xxR.ToSpeed[1], TimeOf(xxR.EighthMile),
                                                SpeedOf(xxR.EighthMile), TimeOf(xxR.QuarterMile), SpeedOf(xxR.QuarterMile)};
  };
  const Vehicle& v = xxS.VehicleOf(n);
  std::cout << "what,driveloss,grip,t60ft,t60,t_eighth,v_eighth,t_quarter,v_quarter\n"
            << row("run", std::nullopt, std::nullopt,
                   {slip.Feet60, slip.ZeroToSixty, slip.Eighth, slip.EighthTrap, slip.Quarter, slip.QuarterTrap})
            << row("before", v.DriveLoss, v.Grip, marks(m->Before))
            << row("after", m->Fitted.DriveLoss, m->Fitted.Grip, marks(m->After));
  return 0;
}

int PrintDesign(const Settings& xxS, const EngineCurve& xxE, const TOptions& xxO) {
  const std::optional<TDesigned> d = DesignForConfiguration(xxS, xxE, xxO);
  if (!d) return 2;
  // A design prints as exactly one row under its header.
  std::cout << DesignHeader(xxS.Units) << DesignRow(d->Design, xxO.Target, xxS.Units);
  return 0;
}

}  // namespace render
