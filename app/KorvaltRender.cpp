// korvalt-render: draws one of the main window's graphs to a PNG or SVG file, or prints the
// speed read-out, the acceleration results or the best shift points as CSV, from a settings
// file, with no window shown.
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include "app/Version.h"
#include "engines/KorvaltRawData.h"
#include "graphs/FinderGraph.h"
#include "graphs/Graphs.h"
#include "model/Acceleration.h"
#include "model/GearingFinder.h"
#include "model/EngineCurve.h"
#include "model/EngineFile.h"
#include "model/Quote.h"
#include "model/Settings.h"
#include "model/SpeedReadout.h"
#include "model/TireCode.h"
#include "model/Units.h"
#include "canvas/GuiSession.h"
#include "files/IniFiles.h"
#include "canvas/Pictures.h"
#include "files/SysUtils.h"

namespace {

const char* kUsage =
    "usage: korvalt-render [options]\n"
    "  --ini FILE        settings file in Korvalt.ini format (default: the built-in defaults)\n"
    "  --mode MODE       speed, torque, wheel, accel, gap or finder (default: speed); finder draws\n"
    "                    the gearing finder's picture of --config with the --rank options below\n"
    "  --size WxH        picture size in pixels (default: 976x624)\n"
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
    "                    t60ft,t330ft,t1000ft,below_data (s and mph; a milestone not reached is\n"
    "                    empty; v_eighth and v_quarter timed over the last 66 ft; below_data 1 when\n"
    "                    the engine ran below its dyno data); with --units metric in km/h at the\n"
    "                    metric milestones: config,t50,t100,t160,...,t80_120,vmax,...\n"
    "  --shifts          print each active configuration's best shift points as CSV: config,gear,rpm\n"
    "                    (gear: the gear shifted out of)\n"
    "  Both need an engine for each active configuration; with no row to print the exit code is 2.\n"
    "  --rank            print the gearing finder's ranking of one configuration as CSV, best first:\n"
    "                    rank,set,gears,ratios,final,t60,t_quarter,v_quarter,t50_70,cruise_rpm,vmax,\n"
    "                    front,within_limits (s, mph, rpm; front and within_limits 1 or 0); with\n"
    "                    --units metric in km/h, t100 and t80_120 in place of t60 and t50_70, and the\n"
    "                    cruise rpm at 110 km/h instead of 70 mph. It needs the configuration's engine.\n"
    "  --config N        the configuration --rank and --mode finder gear: 1 or 2 (default: 1)\n"
    "  --target T        what to rank by: t60, eighth, quarter or t50_70 (default: quarter)\n"
    "  --finals F:T:S    final drives from F to T; S is the step of the configuration's own ratios,\n"
    "                    the gear sets step by 0.05 or by S when coarser (default: 2.50:5.00:0.01)\n"
    "  --max-cruise-rpm N    limit: the highest engine speed at the cruise speed in top gear\n"
    "  --min-top-speed N     limit: the lowest top speed, in the units shown\n"
    "  --strict          exit with 2 when a value of the --ini file is replaced by its default\n"
    "  --version         print the version\n"
    "  --help            this text\n"
    "Each value of the --ini file that cannot be used is named on stderr with the default used in\n"
    "its place. The engines stored in the file (c1engine, c2engine) are used when --engine1 or\n"
    "--engine2 is not given. Exit codes: 0 done, 2 a usage error or a failure.\n";

struct TOptions {
  std::string Ini, Mode = "speed", Out, Engine1, Engine2, Tire1, Tire2;
  int Width = 976, Height = 624;
  bool Table = false, Accel = false, Shifts = false, Strict = false, Rank = false;
  int Config = 1;
  TFinderTarget Target = TFinderTarget::Quarter;
  TFinalRange Finals;
  TFinderLimits Limits;  // the top speed as typed, in the units shown
  std::optional<int> RPM;
  std::optional<TUnits> Units;  // none: the settings file's
};

struct TUsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

int ParsePositive(const std::string& xxText, const std::string& xxWhat, int xxMax) {
  int v = 0;
  if (!vcl::TryStrToInt(xxText, v) || v < 1 || v > xxMax || xxText.find_first_not_of("0123456789") != std::string::npos)
    throw TUsageError(xxWhat + " wants a whole number from 1 to " + std::to_string(xxMax) + ", not " + Quote(xxText));
  return v;
}

double ParseNumber(const std::string& xxText, const std::string& xxWhat) {
  long double v = 0;
  if (!TryParseDecimal(xxText, v) || !(v >= 0 && v <= 1e6))
    throw TUsageError(xxWhat + " wants a number from 0 to 1000000, not " + Quote(xxText));
  return double(v);
}

TFinderTarget ParseTarget(const std::string& xxText) {
  if (xxText == "t60") return TFinderTarget::T60;
  if (xxText == "eighth") return TFinderTarget::Eighth;
  if (xxText == "quarter") return TFinderTarget::Quarter;
  if (xxText == "t50_70") return TFinderTarget::RollOn;
  throw TUsageError("--target wants t60, eighth, quarter or t50_70, not " + Quote(xxText));
}

// FROM:TO:STEP; the gear sets keep their 0.05 steps unless STEP is coarser.
TFinalRange ParseFinals(const std::string& xxText) {
  const size_t a = xxText.find(':'), b = a == std::string::npos ? a : xxText.find(':', a + 1);
  TFinalRange wrk;
  if (b != std::string::npos) {
    wrk.From = ParseNumber(xxText.substr(0, a), "--finals");
    wrk.To = ParseNumber(xxText.substr(a + 1, b - a - 1), "--finals");
    wrk.OwnStep = ParseNumber(xxText.substr(b + 1), "--finals");
    wrk.SetStep = std::max(wrk.OwnStep, TFinalRange{}.SetStep);
    if (Valid(wrk)) return wrk;
  }
  throw TUsageError("--finals wants FROM:TO:STEP with 0 < FROM <= TO <= 100, a STEP of 0.01 or more and at most "
                    "10000 finals, not " + Quote(xxText));
}

// The option's value, which must not be empty: an empty text from a script is a variable that was
// never set, not a choice.
std::string OptionValue(int argc, char** argv, int& i) {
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

TOptions ParseOptions(int argc, char** argv) {
  TOptions o;
  std::set<std::string> seen;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.starts_with("--")) CheckOnce(seen, a);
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
    else if (a == "--config") o.Config = ParsePositive(value(), "--config", 2);
    else if (a == "--target") o.Target = ParseTarget(value());
    else if (a == "--finals") o.Finals = ParseFinals(value());
    else if (a == "--max-cruise-rpm") o.Limits.MaxCruiseRPM = ParseNumber(value(), a);
    else if (a == "--min-top-speed") o.Limits.MinTopSpeed = ParseNumber(value(), a);
    else if (a == "--rpm") o.RPM = ParsePositive(value(), "--rpm", 100000);
    else if (a == "--units") {
      const std::string u = value();
      if (u == "metric") o.Units = TUnits::Metric;
      else if (u == "imperial") o.Units = TUnits::Imperial;
      else throw TUsageError("--units wants imperial or metric, not " + Quote(u));
    }
    else if (a == "--size") {
      const std::string s = value();
      const size_t x = s.find('x');
      if (x == std::string::npos) throw TUsageError("--size wants WIDTHxHEIGHT, not " + Quote(s));
      o.Width = ParsePositive(s.substr(0, x), "--size width", 20000);
      o.Height = ParsePositive(s.substr(x + 1), "--size height", 20000);
    } else throw TUsageError("unknown option " + Quote(a));
  }
  if (o.Mode != "speed" && o.Mode != "torque" && o.Mode != "wheel" && o.Mode != "accel" && o.Mode != "gap" &&
      o.Mode != "finder")
    throw TUsageError("--mode wants speed, torque, wheel, accel, gap or finder, not " + Quote(o.Mode));
  if (int(o.Table) + int(o.Accel) + int(o.Shifts) + int(o.Rank) > 1)
    throw TUsageError("--table, --accel, --shifts and --rank go one at a time");
  if (!o.Table && !o.Accel && !o.Shifts && !o.Rank && o.Out.empty())
    throw TUsageError("--out FILE is needed (or --table, --accel, --shifts or --rank)");
  return o;
}

// Qt wants a runtime folder even offscreen: without one it names the missing variable on stderr
// and falls back to a shared folder under /tmp. A private one lives as long as the process.
class TRuntimeFolder {
 public:
  TRuntimeFolder() {
    if (std::getenv("XDG_RUNTIME_DIR")) return;
    char tmpl[] = "/tmp/korvalt-render-XXXXXX";
    if (!mkdtemp(tmpl))
      throw std::runtime_error(std::string("cannot create a temporary folder: ") + std::strerror(errno));
    path_ = tmpl;
    setenv("XDG_RUNTIME_DIR", tmpl, 1);
  }
  ~TRuntimeFolder() {
    if (!path_.empty()) rmdir(path_.c_str());
  }
  TRuntimeFolder(const TRuntimeFolder&) = delete;
  TRuntimeFolder& operator=(const TRuntimeFolder&) = delete;

 private:
  std::string path_;
};

// The engine of the library called xxName, with or without its extension, or else the one of the
// dyno file at xxName; what reading the file dropped or assumed goes to stderr.
EngineCurve NamedEngine(const std::string& xxName) {
  for (const std::string& item : LibraryEngineNames())
    if (item == xxName || item == xxName + ".dynodata") return ReadEngineCurve(LibraryEngineLines(item));
  if (!vcl::FileExists(xxName))
    throw std::runtime_error("unknown engine \"" + Shortened(xxName, 255) +
                             "\" (neither a name of the program's engine list nor a file)");
  const TEngineFile f = ReadEngineFile(xxName, vcl::ReadFileBytes(xxName, kMaxEngineFileBytes + 1));
  if (!f.Error.empty()) throw std::runtime_error(f.Error);
  if (!f.Note.empty()) std::cerr << "korvalt-render: " << vcl::ExtractFileName(xxName) << ": " << f.Note << "\n";
  return f.Curve;
}

// A tire code's diameter, to 0.1 in as the tire sizes window applies it.
void SetTire(Configuration& xxC, const std::string& xxCode) {
  if (xxCode.empty()) return;
  const TTireCode t = ReadTireCode(xxCode);
  if (!t.Error.empty()) throw std::runtime_error("tire " + Quote(xxCode) + ": " + t.Error);
  xxC.TireDiam = (long double)Round(t.Diameter * 10) / 10;
}

// The settings as the program reads them, with each value it replaced by a default; the file is
// only read. A missing one must be told, and so must one that is not read at all (a FIFO, a
// device, a huge file).
TSettingsReading ReadSettingsFile(const std::string& xxPath) {
  if (xxPath.empty()) return ReadSettingsChecked([](const std::string&) { return std::string(); });
  const vcl::TIniFile ini(xxPath);
  if (!ini.Refusal().empty()) throw std::runtime_error("settings file \"" + xxPath + "\" not read: " + ini.Refusal());
  if (!vcl::FileExists(xxPath)) throw std::runtime_error("Cannot open file \"" + xxPath + "\"");
  return ReadSettingsChecked([&ini](const std::string& xxKey) { return ini.ReadString(kSettingsSection, xxKey, ""); });
}

// The engine of configuration xxN: the option's, else the one the settings file stores. A stored
// engine that cannot be read is a replaced value like the others: the configuration goes without.
EngineCurve EngineOf(int xxN, const std::string& xxOption, const Settings& xxS,
                     std::vector<TSettingsFallback>& xxFallbacks) {
  if (!xxOption.empty()) return NamedEngine(xxOption);
  const std::string& stored = xxS.EngineOf(xxN);
  if (stored.empty()) return EngineCurve();
  try {
    return NamedEngine(stored);
  } catch (const std::exception& e) {
    xxFallbacks.push_back(
        {SettingName(TSettingKey::Engine, xxN), stored, SettingFallbackText(TSettingKey::Engine, xxN), e.what()});
    return EngineCurve();
  }
}

// Each replaced value on stderr, so a script's log shows it; under --strict they are a failure,
// before any output is written.
void TellFallbacks(const std::vector<TSettingsFallback>& xxFallbacks, bool xxStrict) {
  for (const TSettingsFallback& f : xxFallbacks) std::cerr << "korvalt-render: " << FallbackMessage(f) << "\n";
  if (xxStrict && !xxFallbacks.empty())
    throw std::runtime_error("--strict: " + std::to_string(xxFallbacks.size()) +
                             (xxFallbacks.size() == 1 ? " value" : " values") + " of the settings file replaced");
}

// Text that did not reach its file is a failure: a full disk shows only when the buffer is
// written out, and some file systems report it only when the file is closed.
void FinishOutput() {
  std::cout.flush();
  if (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout))
    throw std::runtime_error(std::string("cannot write the output: ") + std::strerror(errno));
  if (close(STDOUT_FILENO) != 0)
    throw std::runtime_error(std::string("cannot close the output: ") + std::strerror(errno));
}

// The read-out's digits, with "." whatever the locale, since "," separates the columns.
std::string CsvNumber(bool xxHas, long double xxV) {
  if (!xxHas) return "";
  std::string wrk = vcl::FloatToStrF(xxV, 1);
  std::replace(wrk.begin(), wrk.end(), vcl::DecimalSeparator(), '.');
  return wrk;
}

// Two decimals with a point, whatever the locale; "" for a milestone not reached.
std::string Csv2(const std::optional<double>& xxV) {
  if (!xxV) return "";
  char buf[64];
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
  if (!xxMPH || xxUnits == TUnits::Imperial) return xxMPH;
  return double(Shown(xxUnits, TQuantity::RoadSpeed, *xxMPH));
}

std::string AccelRow(int xxN, const AccelerationResult& xxR, TUnits xxUnits) {
  std::string wrk = std::to_string(xxN);
  for (const std::optional<double>& v :
       {xxR.ToSpeed[0], xxR.ToSpeed[1], xxR.ToSpeed[2], TimeOf(xxR.EighthMile),
        SpeedIn(xxUnits, SpeedOf(xxR.EighthMile)), TimeOf(xxR.QuarterMile), SpeedIn(xxUnits, SpeedOf(xxR.QuarterMile)),
        xxR.RollOn, SpeedIn(xxUnits, std::optional<double>(xxR.TopSpeed)), xxR.Feet60, xxR.Feet330, xxR.Feet1000})
    wrk += "," + Csv2(v);
  return wrk + (xxR.BelowData ? ",1" : ",0") + "\n";
}

// The columns are named after the milestones in the shown units: t30 ... t50_70, or t50 ... t80_120.
std::string AccelHeader(TUnits xxUnits) {
  const TMilestones m = RoadTestMilestones(xxUnits);
  auto name = [xxUnits](double xxMPH) { return std::to_string(Round(Shown(xxUnits, TQuantity::RoadSpeed, xxMPH))); };
  return "config,t" + name(m.ToSpeed[0]) + ",t" + name(m.ToSpeed[1]) + ",t" + name(m.ToSpeed[2]) +
         ",t_eighth,v_eighth,t_quarter,v_quarter,t" + name(m.RollOnFrom) + "_" + name(m.RollOnTo) +
         ",vmax,t60ft,t330ft,t1000ft,below_data\n";
}

std::string ShiftRows(int xxN, const Configuration& xxC, const TShiftPoints& xxP) {
  std::string wrk;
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
    if (!c.Active) continue;
    const std::string name = "configuration " + std::to_string(n);
    if (!Usable(e)) {
      std::cerr << "korvalt-render: " << name << " is active but has no engine (--engine" << n << ", or c" << n
                << "engine in --ini)\n";
      continue;
    }
    std::string text;
    if (xxShifts) {
      if (const auto p = BestShiftPoints(c, e, xxS.VehicleOf(n), options)) text = ShiftRows(n, c, *p);
    } else if (const auto r = SimulateAcceleration(c, xxS.VehicleOf(n), e, xxS.Rollout, options)) {
      text = AccelRow(n, *r, units);
    }
    if (text.empty()) std::cerr << "korvalt-render: " << name << " cannot run with these settings\n";
    rows += text;
  }
  if (rows.empty()) return 2;
  std::cout << (xxShifts ? "config,gear,rpm\n" : AccelHeader(units)) << rows;
  return 0;
}

// Ratios as the gear-set list writes them: two decimals, a third when it has one.
std::string RatioText(long double xxR) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", double(xxR));
  std::string wrk = buf;
  if (wrk.back() == '0') wrk.pop_back();
  return wrk;
}

std::string RatiosText(const TGearSetItem& xxG) {
  std::string wrk;
  for (int g = 1; g <= xxG.nGears; ++g) {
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
  const std::optional<double> top = xxR.Ran ? std::optional<double>(xxR.TopSpeed) : std::nullopt;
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

// The finder's sweep of one configuration, ranked; the limit on the top speed as typed, in xxUnits.
struct TRanking {
  std::vector<TCandidate> Candidates;
  std::vector<TFinderResult> Results;
  std::vector<TRankRow> Ranked;
  TFinderResult Now;
};

std::optional<TRanking> RankConfiguration(const Settings& xxS, const EngineCurve& xxE, const TOptions& xxO) {
  const std::string name = "configuration " + std::to_string(xxO.Config);
  if (!Usable(xxE)) {
    std::cerr << "korvalt-render: " << name << " has no engine (--engine" << xxO.Config << ", or c" << xxO.Config
              << "engine in --ini)\n";
    return std::nullopt;
  }
  const TFinderCar car = FinderCar(xxS, xxO.Config, xxE);
  TRanking wrk;
  wrk.Candidates = FinderCandidates(car.C, xxO.Finals);
  wrk.Results = SweepCandidates(car, wrk.Candidates).value_or(std::vector<TFinderResult>{});
  if (std::none_of(wrk.Results.begin(), wrk.Results.end(), [](const TFinderResult& r) { return r.Ran; })) {
    std::cerr << "korvalt-render: " << name << " cannot run with these settings\n";
    return std::nullopt;
  }
  TFinderLimits limits = xxO.Limits;
  if (limits.MinTopSpeed) limits.MinTopSpeed = double(Stored(xxS.Units, TQuantity::RoadSpeed, *limits.MinTopSpeed));
  wrk.Ranked = RankCandidates(wrk.Results, xxO.Target, limits);
  wrk.Now = OwnRun(car);
  return wrk;
}

int PrintRanking(const Settings& xxS, const EngineCurve& xxE, const TOptions& xxO) {
  const std::optional<TRanking> r = RankConfiguration(xxS, xxE, xxO);
  if (!r) return 2;
  std::string text = RankHeader(xxS.Units);
  for (size_t k = 0; k < r->Ranked.size(); ++k) {
    const TRankRow& row = r->Ranked[k];
    text += RankRow(k + 1, r->Candidates[row.Index], r->Results[row.Index], row, xxS.Units);
  }
  std::cout << text;
  return 0;
}

int GraphMode(const std::string& xxMode) {
  if (xxMode == "torque") return GraphModeTorqueMult;
  if (xxMode == "wheel") return GraphModeWheelTorqueEngine;
  if (xxMode == "accel") return GraphModeAcceleration;
  if (xxMode == "gap") return GraphModeTimeGap;
  return GraphModeSpeedRPMgears;
}

// A picture, in a Gui application of its own; Qt wants a platform even offscreen.
void SavePictureOf(const TOptions& o, int& argc, char** argv, const vcl::TPaintProc& xxPaint) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const TRuntimeFolder runtime;
  const vcl::TGuiSession session(argc, argv);
  vcl::SavePicture(o.Out, o.Width, o.Height, xxPaint);
}

void SavePicture(const TOptions& o, const Settings& s, const Comparison& xxData, int& argc, char** argv) {
  SavePictureOf(o, argc, argv, [&](vcl::TCanvas& c) {
    std::vector<vcl::TRect> readoutCells;
    GraphStyle style = DefaultGraphStyle();
    style.Units = s.Units;
    PaintGraph(c, GraphMode(o.Mode), xxData, style, readoutCells);
  });
}

int DrawFinder(const Settings& xxS, const EngineCurve& xxE, const TOptions& xxO, int& argc, char** argv) {
  const std::optional<TRanking> r = RankConfiguration(xxS, xxE, xxO);
  if (!r) return 2;
  SavePictureOf(xxO, argc, argv, [&](vcl::TCanvas& c) {
    GraphStyle style = DefaultGraphStyle();
    style.Units = xxS.Units;
    PaintFinderGraph(c, TFinderPicture{r->Results, r->Ranked, r->Now, xxO.Target, std::nullopt}, style);
  });
  return 0;
}

// The text outputs start no Gui application and load no font.
int Run(const TOptions& o, int& argc, char** argv) {
  vcl::UseSystemDecimalSeparator();
  TSettingsReading r = ReadSettingsFile(o.Ini);
  Settings& s = r.Values;
  SetTire(s.C1, o.Tire1);
  SetTire(s.C2, o.Tire2);
  if (o.Units) s.Units = *o.Units;
  const EngineCurve e1 = EngineOf(1, o.Engine1, s, r.Fallbacks);
  const EngineCurve e2 = EngineOf(2, o.Engine2, s, r.Fallbacks);
  TellFallbacks(r.Fallbacks, o.Strict);
  if (o.Table) {
    std::cout << "gear,configuration 1,configuration 2\n";
    for (const TSpeedRow& r : SpeedAtRPMrows(s.C1, s.C2, o.RPM.value_or(s.SpeedRPM)))
      std::cout << r.Gear << "," << CsvNumber(r.Has1, Shown(s.Units, TQuantity::RoadSpeed, r.Speed1)) << ","
                << CsvNumber(r.Has2, Shown(s.Units, TQuantity::RoadSpeed, r.Speed2)) << "\n";
    return 0;
  }
  if (o.Accel || o.Shifts) return PrintRuns(s, e1, e2, o.Shifts);
  if (o.Rank) return PrintRanking(s, o.Config == 1 ? e1 : e2, o);
  if (o.Mode == "finder") return DrawFinder(s, o.Config == 1 ? e1 : e2, o, argc, argv);
  const Comparison data{s.C1, s.C2, ShownMaxGraphRPM(s.MaxGraphRPM), s.SpeedRPM, e1, e2, s.Vehicle1, s.Vehicle2,
                        s.Rollout, s.Conditions};
  // A picture of nothing but a note is no graph: say why instead.
  if (GraphMode(o.Mode) == GraphModeWheelTorqueEngine)
    if (const std::vector<std::string> notes = WheelTorqueNotes(data); !notes.empty()) {
      for (const std::string& n : notes) std::cerr << "korvalt-render: " << n << "\n";
      return 2;
    }
  SavePicture(o, s, data, argc, argv);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--help") {
      std::cout << kUsage;
      return 0;
    } else if (std::string(argv[i]) == "--version") {
      std::cout << "korvalt-render " << kKorvaltVersion << "\n";
      return 0;
    }
  TOptions o;
  try {
    o = ParseOptions(argc, argv);
  } catch (const TUsageError& e) {
    std::cerr << "korvalt-render: " << e.what() << "\nsee korvalt-render --help\n";
    return 2;
  }
  try {
    const int code = Run(o, argc, argv);
    if (o.Table || o.Accel || o.Shifts || o.Rank) FinishOutput();
    return code;
  } catch (const std::exception& e) {
    std::cerr << "korvalt-render: " << e.what() << "\n";
    return 2;
  }
}
