/*
 * Turns korvalt-render's command line into one TOptions, or throws a TUsageError that names the
 * first option it cannot use. ParseOptions walks argv once. It refuses a repeated option through
 * CheckOnce and takes each value through OptionValue. Numbers, the target, the final range and the
 * run slip go to the small parsers in the anonymous namespace, and each of those throws with the
 * accepted range in its message. After the walk, ParseOptions checks the options against each
 * other: a known mode, at most one text output, --report alone, --paper only with --report, some
 * output asked for, and an engine for --curve.
 */
#include "app/RenderOptions.h"

#include <algorithm>
#include <set>

#include "files/SysUtils.h"
#include "model/Quote.h"

namespace render {

// The help text. Nothing ties it to ParseOptions or the parsers below, so a new option or a
// changed limit has to be written in both places.
const char* const kUsage =
    "usage: korvalt-render [options]\n"
    "  --ini FILE        settings file in Korvalt.ini format (default: the built-in defaults)\n"
    "  --mode MODE       speed, torque, wheel, accel, gap, finder or design (default: speed); finder\n"
    "                    draws the gearing finder's picture of --config with the --rank options\n"
    "                    below, design the --design gearbox's force at the road against the ideal\n"
    "  --size WxH        picture size in pixels, at most 40 million (default: 976x624)\n"
    "  --out FILE        picture to write, .png or .svg\n"
    "  --engine1 NAME    reference engine of configuration 1: a library name or a dyno file's path\n"
    "  --engine2 NAME    reference engine of configuration 2: a library name or a dyno file's path\n"
    "  --tire1 CODE      tire of configuration 1 by its size code (225/45R17, 31x10.50R15)\n"
    "  --tire2 CODE      tire of configuration 2 by its size code\n"
    "  --units UNITS     imperial or metric (km/h, N\xC2\xB7m, mm) in the picture, the table and the\n"
    "                    speeds of --accel (default: the settings file's, imperial without one)\n"
    "  --table           print each gear's road speed at --rpm as CSV instead of a picture\n"
    "  --rpm N           engine speed of the table (default: the settings' speed-at-rpm)\n"
    "  --accel           print each active configuration's acceleration results as CSV:\n"
    "                    config,t30,t60,t100,t_eighth,v_eighth,t_quarter,v_quarter,t50_70,vmax,\n"
    "                    t60ft,t330ft,t1000ft,below_data (s and mph; a milestone not reached, or\n"
    "                    passed within the rollout, is empty; v_eighth and v_quarter timed over the\n"
    "                    last 66 ft; below_data 1 when the engine ran below its dyno data); with\n"
    "                    --units metric in km/h at the metric milestones:\n"
    "                    config,t50,t100,t160,...,t80_120,vmax,...\n"
    "  --shifts          print each active configuration's best shift points as CSV: config,gear,rpm\n"
    "                    (gear: the gear shifted out of)\n"
    "  Both need an engine for each active configuration; with no row to print the exit code is 2.\n"
    "  --rank            print the gearing finder's ranking of one configuration as CSV, best first:\n"
    "                    rank,set,gears,ratios,final,t60,t_quarter,v_quarter,t50_70,cruise_rpm,vmax,\n"
    "                    front,within_limits (s, mph, rpm; front and within_limits 1 or 0); with\n"
    "                    --units metric in km/h, t100 and t80_120 in place of t60 and t50_70, and the\n"
    "                    cruise rpm at 110 km/h instead of 70 mph. It needs the configuration's engine.\n"
    "  --curve           print the curve of --engine1 that the program uses as CSV: rpm,torque,power\n"
    "                    (ft-lb and hp; N\xC2\xB7m and kW with --units metric); what reading the file\n"
    "                    chose or left out goes to stderr, and a file that cannot be used exits with 2.\n"
    "                    These pick what the reader would choose in --engine1's file:\n"
    "  --run N           the Nth run of a file that holds several\n"
    "  --rpm-column C    the engine speed column, by its header or its number from 1\n"
    "  --torque-column C the torque column, or none\n"
    "  --power-column C  the power column, or none\n"
    "  --torque-unit U   the torque's unit: ft-lb, lb-in, Nm, kgm or daNm\n"
    "  --match SLIP      fit --config's drive loss and launch grip to a run made with it, and print\n"
    "                    them with the model's times before and after as CSV: what,driveloss,grip,\n"
    "                    t60ft,t60,t_eighth,v_eighth,t_quarter,v_quarter. SLIP is name=value pairs\n"
    "                    joined by commas, in s and mph whatever --units: t60ft, t60 (0-60 mph),\n"
    "                    t_eighth, v_eighth, t_quarter, v_quarter (t60ft=2.1,t_quarter=14.2,v_quarter=98)\n"
    "  --design          print a gearbox designed for one configuration, within the limits, as CSV:\n"
    "                    gears,ratios,teeth,final,final_teeth,t60,t_quarter,v_quarter,t50_70,\n"
    "                    cruise_rpm,vmax,ideal,share (ideal: the target's time with an ideal\n"
    "                    transmission; share: the design's % of it); metric as --rank. --mode design\n"
    "                    draws its force at the road against the ideal's. It needs the engine.\n"
    "  --gears N         the designed gearbox's gears: 4 to 8 (default: 5)\n"
    "  --max-drop N      limit: the largest engine-speed drop at an upshift from the shift point, rpm\n"
    "  --teeth           design with whole tooth counts: gears of 13 to 50 teeth, the final drive a\n"
    "                    ring and pinion of 9 to 50\n"
    "  --config N        the configuration --rank, --match, --design and their pictures gear: 1 or 2\n"
    "                    (default: 1)\n"
    "  --target T        what to rank by: t60, eighth, quarter or t50_70 (default: quarter)\n"
    "  --finals F:T:S    final drives from F to T; S is the step of the configuration's own ratios,\n"
    "                    the gear sets step by 0.05 or by S when coarser (default: 2.50:5.00:0.01)\n"
    "  --max-cruise-rpm N    limit: the highest engine speed at the cruise speed in top gear\n"
    "  --min-top-speed N     limit: the lowest top speed, in the units shown\n"
    "  --report FILE     write the report as a PDF of at most 4 pages: the setup's name and date, both\n"
    "                    configurations with their vehicles, engines and peaks, the conditions,\n"
    "                    every graph, and the time slip\n"
    "  --paper PAPER     the report's paper: a4 or letter (default: the locale's, letter in the US)\n"
    "  --strict          exit with 2 when a value of the --ini file is replaced by its default\n"
    "  --version         print the version\n"
    "  --help            this text\n"
    "Each value of the --ini file that cannot be used is named on stderr with the default used in\n"
    "its place. The engines stored in the file (c1engine, c2engine) are used when --engine1 or\n"
    "--engine2 is not given. Exit codes: 0 done, 2 a usage error or a failure.\n";

namespace {

// Accepts only plain digits from 1 to xxMax. Whatever TryStrToInt makes of a text, the digit test
// refuses any character other than 0-9, such as in "+5" or " 5". For example, --config "3" with
// xxMax 2 throws, and "2" returns 2.
int ParsePositive(const std::string& xxText, const std::string& xxWhat, int xxMax) {
  int v = 0;
  if (!vcl::TryStrToInt(xxText, v) || v < 1 || v > xxMax || xxText.find_first_not_of("0123456789") != std::string::npos)
    throw TUsageError(xxWhat + " wants a whole number from 1 to " + std::to_string(xxMax) + ", not " + Quote(xxText));
  return v;
}

// Any decimal that TryParseDecimal reads, from 0 to 1000000. The negated test also refuses a NaN,
// since every comparison with NaN is false. Zero passes here, so a caller that needs more than
// zero, like --finals through Valid, must check that itself; --max-drop 0 is accepted as typed.
double ParseNumber(const std::string& xxText, const std::string& xxWhat) {
  long double v = 0;
  if (!TryParseDecimal(xxText, v) || !(v >= 0 && v <= 1e6))
    throw TUsageError(xxWhat + " wants a number from 0 to 1000000, not " + Quote(xxText));
  return double(v);
}

// A single character compared as a digit: "5" gives 5, while "05", "4.0" or "10" fail on the
// length test before any number is read. The upper bound follows kMaxGears.
int ParseGears(const std::string& xxText) {
  if (xxText.size() == 1 && xxText[0] >= '4' && xxText[0] <= '0' + kMaxGears) return xxText[0] - '0';
  throw TUsageError("--gears wants 4 to 8, not " + Quote(xxText));
}

// Exact, case-sensitive names only; "Quarter" or "t50-70" throw. The t50_70 name selects the
// RollOn target.
TFinderTarget ParseTarget(const std::string& xxText) {
  if (xxText == "t60") return TFinderTarget::T60;
  if (xxText == "eighth") return TFinderTarget::Eighth;
  if (xxText == "quarter") return TFinderTarget::Quarter;
  if (xxText == "t50_70") return TFinderTarget::RollOn;
  throw TUsageError("--target wants t60, eighth, quarter or t50_70, not " + Quote(xxText));
}

// FROM:TO:STEP; the gear sets keep their 0.05 steps unless STEP is coarser.
TFinalRange ParseFinals(const std::string& xxText) {
  // b stays npos when there is no first colon, so one test of b covers both missing colons. For
  // "2.50:5.00:0.01", a is 4 and b is 9, which gives the parts "2.50", "5.00" and "0.01". Any text
  // after the second colon, further colons included, all goes to STEP.
  const size_t a = xxText.find(':'), b = a == std::string::npos ? a : xxText.find(':', a + 1);
  TFinalRange wrk;
  if (b != std::string::npos) {
    wrk.From = ParseNumber(xxText.substr(0, a), "--finals");
    wrk.To = ParseNumber(xxText.substr(a + 1, b - a - 1), "--finals");
    wrk.OwnStep = ParseNumber(xxText.substr(b + 1), "--finals");
    // The gear sets keep the default TFinalRange's SetStep unless OwnStep is coarser. With the
    // usage's 0.05 default, a STEP of 0.01 keeps 0.05, and a STEP of 0.1 raises it to 0.1.
    wrk.SetStep = std::max(wrk.OwnStep, TFinalRange{}.SetStep);
    // Valid judges the range as a whole, covering the order of FROM and TO, the smallest step and
    // the count of finals. A range it refuses falls through to the single message below, as does a
    // text with fewer than two colons. A part that is not a number from 0 to 1000000 throws
    // ParseNumber's own message first.
    if (Valid(wrk)) return wrk;
  }
  throw TUsageError("--finals wants FROM:TO:STEP with 0 < FROM <= TO <= 100, a STEP of 0.01 or more and at most "
                    "10000 finals, not " + Quote(xxText));
}

// name=value pairs joined by commas, each mark once.
TRunSlip ParseSlip(const std::string& xxText) {
  // Pointers to TRunSlip's members let one loop fill whichever mark a name picks. The names are
  // the same as the mark columns of --match's CSV output.
  const std::pair<const char*, std::optional<double> TRunSlip::*> names[] = {
      {"t60ft", &TRunSlip::Feet60},  {"t60", &TRunSlip::ZeroToSixty},        {"t_eighth", &TRunSlip::Eighth},
      {"v_eighth", &TRunSlip::EighthTrap}, {"t_quarter", &TRunSlip::Quarter}, {"v_quarter", &TRunSlip::QuarterTrap}};
  const std::string wanted = "--match wants name=value pairs joined by commas (t60ft, t60, t_eighth, v_eighth, "
                             "t_quarter, v_quarter; s and mph above 0 and below 1000), not ";
  TRunSlip wrk;
  size_t from = 0;
  for (;;) {
    // comma is the next ',' or the end of the text, so the last pair needs no closing comma. An
    // empty text or a trailing comma yields an empty pair, which has no '=' and throws.
    const size_t comma = std::min(xxText.find(',', from), xxText.size());
    const std::string pair = xxText.substr(from, comma - from);
    const size_t eq = pair.find('=');
    // With no '=', substr takes the whole pair as the name; the missing '=' is then caught below
    // before any value is read.
    const std::string name = pair.substr(0, eq);
    const auto* hit = std::find_if(std::begin(names), std::end(names), [&](const auto& n) { return name == n.first; });
    long double v = 0;
    // The tests run in order and stop at the first failure: no '=', an unknown name, a mark
    // already set (so "t60=6,t60=7" fails), a value that is not a number, then a value outside 0 <
    // v < 1000. The negated range test also refuses a NaN.
    if (eq == std::string::npos || hit == std::end(names) || (wrk.*hit->second).has_value() ||
        !TryParseDecimal(pair.substr(eq + 1), v) || !(v > 0 && v < 1000))
      throw TUsageError(wanted + Quote(pair));
    wrk.*hit->second = double(v);
    // Returns only after the pair that reaches the end of the text, so any slip returned holds at
    // least one mark.
    if (comma == xxText.size()) return wrk;
    from = comma + 1;
  }
}

// The option's value, which must not be empty: an empty text from a script is a variable that was
// never set, not a choice.
std::string OptionValue(int argc, char** argv, int& i) {
  // Copied before i moves, so the message names the option and not its value. i is advanced
  // through the reference past the value, so ParseOptions' loop never reads a value as the next
  // option.
  const std::string option = argv[i];
  if (i + 1 >= argc) throw TUsageError(option + " wants a value");
  const std::string wrk = argv[++i];
  if (wrk.empty()) throw TUsageError(option + " wants a value, not an empty text");
  return wrk;
}

// Each option once: a second --out would silently win over the first.
void CheckOnce(std::set<std::string>& xxSeen, const std::string& xxOption) {
  if (!xxSeen.insert(xxOption).second) throw TUsageError(xxOption + " is given more than once");
}

}  // namespace

TOptions ParseOptions(int argc, char** argv) {
  // o starts at TOptions' defaults: speed mode, 976x624, configuration 1, quarter target and 5
  // gears. Each option overwrites only its own field.
  TOptions o;
  std::set<std::string> seen;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // The repeat check runs for every "--" argument before the option is recognised, so a repeated
    // flag is refused too. An argument without "--" is not recorded and falls through to the
    // unknown-option error.
    if (a.starts_with("--")) CheckOnce(seen, a);
    // value() is called only in the branches that take a value, so flags such as --table leave i
    // where it is.
    auto value = [&]() { return OptionValue(argc, argv, i); };
    if (a == "--ini") o.Ini = value();
    else if (a == "--mode") o.Mode = value();
    else if (a == "--out") o.Out = value();
    else if (a == "--engine1") o.Engine1 = value();
    else if (a == "--engine2") o.Engine2 = value();
    else if (a == "--tire1") o.Tire1 = value();
    else if (a == "--tire2") o.Tire2 = value();
    else if (a == "--table") o.Table = true;
    else if (a == "--accel") o.Accel = true;
    else if (a == "--shifts") o.Shifts = true;
    else if (a == "--strict") o.Strict = true;
    else if (a == "--rank") o.Rank = true;
    else if (a == "--curve") o.Curve = true;
    else if (a == "--run") o.Choices.Run = ParsePositive(value(), "--run", 100000);
    else if (a == "--rpm-column") o.Choices.RPMColumn = value();
    else if (a == "--torque-column") o.Choices.TorqueColumn = value();
    else if (a == "--power-column") o.Choices.PowerColumn = value();
    else if (a == "--torque-unit") o.Choices.TorqueUnit = value();
    else if (a == "--match") o.Match = ParseSlip(value());
    else if (a == "--design") o.Design = true;
    else if (a == "--teeth") o.Teeth = true;
    else if (a == "--gears") o.Gears = ParseGears(value());
    else if (a == "--max-drop") o.MaxDrop = ParseNumber(value(), a);
    else if (a == "--config") o.Config = ParsePositive(value(), "--config", 2);
    else if (a == "--target") o.Target = ParseTarget(value());
    else if (a == "--finals") o.Finals = ParseFinals(value());
    else if (a == "--max-cruise-rpm") o.Limits.MaxCruiseRPM = ParseNumber(value(), a);
    else if (a == "--min-top-speed") o.Limits.MinTopSpeed = ParseNumber(value(), a);
    else if (a == "--rpm") o.RPM = ParsePositive(value(), "--rpm", 100000);
    else if (a == "--report") o.Report = value();
    else if (a == "--paper") {
      const std::string p = value();
      // ReadPaper gives none for a name it does not know. That none is refused here, not left to
      // mean the locale's paper as an absent --paper does.
      o.Paper = ReadPaper(p);
      if (!o.Paper) throw TUsageError("--paper wants a4 or letter, not " + Quote(p));
    }
    else if (a == "--units") {
      const std::string u = value();
      if (u == "metric") o.Units = TUnits::Metric;
      else if (u == "imperial") o.Units = TUnits::Imperial;
      else throw TUsageError("--units wants imperial or metric, not " + Quote(u));
    }
    else if (a == "--size") {
      const std::string s = value();
      // The width is the text before the first 'x' and the height is the text after it. "976x624"
      // gives 976 and 624, while "976x624x2" puts "624x2" in the height, which fails the digit
      // test.
      const size_t x = s.find('x');
      if (x == std::string::npos) throw TUsageError("--size wants WIDTHxHEIGHT, not " + Quote(s));
      o.Width = ParsePositive(s.substr(0, x), "--size width", 20000);
      o.Height = ParsePositive(s.substr(x + 1), "--size height", 20000);
      // Each side may be up to 20000, so the product is taken in long long. 8000x5000 equals
      // kMaxPicturePixels exactly and passes; 8001x5000 fails.
      if ((long long)o.Width * o.Height > kMaxPicturePixels)
        throw TUsageError("--size wants a picture of at most " + std::to_string(kMaxPicturePixels / 1000000) +
                          " million pixels (8000x5000, say), not " + Quote(s));
    } else throw TUsageError("unknown option " + Quote(a));
  }
  // The mode is checked after the loop, so the default "speed" passes and --mode may come anywhere
  // on the line. The check applies even when a text output is chosen.
  if (o.Mode != "speed" && o.Mode != "torque" && o.Mode != "wheel" && o.Mode != "accel" && o.Mode != "gap" &&
      o.Mode != "finder" && o.Mode != "design")
    throw TUsageError("--mode wants speed, torque, wheel, accel, gap, finder or design, not " + Quote(o.Mode));
  // Each chosen text output counts as one. Two or more would leave the run to pick between them,
  // so any total above one is refused.
  if (int(o.Table) + int(o.Accel) + int(o.Shifts) + int(o.Rank) + int(o.Curve) + int(o.Match.has_value()) +
          int(o.Design) >
      1)
    throw TUsageError("--table, --accel, --shifts, --rank, --curve, --match and --design go one at a time");
  // --report also refuses --out, so one run writes either the PDF or one other output.
  if (!o.Report.empty() && (o.Table || o.Accel || o.Shifts || o.Rank || o.Curve || o.Match || o.Design || !o.Out.empty()))
    throw TUsageError("--report writes the report alone: not with --out, --table, --accel, --shifts, --rank, --curve, "
                      "--match or --design");
  // An unused --paper is refused rather than ignored.
  if (o.Paper && o.Report.empty()) throw TUsageError("--paper goes with --report FILE");
  // A run with nothing to print or write would have no result. So one output is required, and a
  // --mode without --out is refused.
  if (!o.Table && !o.Accel && !o.Shifts && !o.Rank && !o.Curve && !o.Match && !o.Design && o.Out.empty() &&
      o.Report.empty())
    throw TUsageError("--out FILE is needed (or --report, --table, --accel, --shifts, --rank, --curve, --match or --design)");
  // Per the usage, --curve takes its engine from --engine1 alone, so the option itself is required
  // here.
  if (o.Curve && o.Engine1.empty()) throw TUsageError("--curve wants --engine1 FILE or NAME");
  return o;
}

}  // namespace render
