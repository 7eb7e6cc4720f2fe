/*
 * Runs the korvalt-render program end to end through the shell and checks its exit code, standard
 * output, standard error and written files. Each test writes any settings file it needs into the
 * fixture's temporary folder first, then calls Run with a command line. It then compares the
 * output with exact text, with another run, or with the library's own model functions
 * (ReadSettings, SimulateAcceleration, FinderCandidates) fed the same settings. Small helpers
 * split output into lines and CSV fields, format optional numbers to two decimals, and turn --rank
 * output into typed rows for checks on order and limits.
 */
#include <sys/stat.h>

#include <charconv>
#include <cstdlib>
#include <set>

#include "EnvScope.h"
#include "Fixture.h"
#include "engines/KorvaltRawData.h"
#include "model/Acceleration.h"
#include "files/IniFiles.h"
#include "canvas/Pictures.h"
#include "support/PictureInspection.h"

namespace {

// Runs korvalt-render in the temporary folder; keeps its exit code, output and errors.
struct TRun {
  // Code is the program's exit status as taken from std::system's wait status; Out and Err are the
  // whole captured files.
  int Code;
  std::string Out, Err;
};

// Each test gets a fresh fixture, so every test has its own TempFolder and files written in one
// test are never seen by another.
class Render : public ::testing::Test {
 protected:
  // Builds a shell command with the program path and the capture files in single quotes, and
  // appends the arguments unquoted, so callers quote paths and engine names themselves. Standard
  // input comes from /dev/null, so the program can never wait on the terminal. out.txt and err.txt
  // are overwritten on each call, so a result must be taken from the returned TRun and not from
  // the files later.
  TRun Run(const std::string& xxArgs) {
    const std::string cmd = std::string("'") + KORVALT_RENDER + "' " + xxArgs + " > '" + Folder.File("out.txt") +
                            "' 2> '" + Folder.File("err.txt") + "' < /dev/null";
    // std::system returns a wait status, not the exit code; WEXITSTATUS takes the code the program
    // passed to exit.
    int status = std::system(cmd.c_str());
    return {WEXITSTATUS(status), Folder.Read("out.txt"), Folder.Read("err.txt")};
  }
  TempFolder Folder;
};

// Engine names as korvalt-render's command line takes them, quoted for the shell.
const char* kB10Arg = "\"B10 Alpina 1997 auto 4222cc 335hp 347ftlb\"";
// This name carries the .dynodata extension and the other two do not; both forms are passed to
// --engine options in the tests below.
const char* kS54Arg = "\"S54B32 euro - BMW M3 2001 3246cc 338hp 269ftlb.dynodata\"";
const char* kZ3Arg = "\"M52B28 - BMW Z3 1998 2793cc 190hp 207ftlb\"";

// Starts with one empty piece, so empty text gives {""} and a trailing separator leaves a trailing
// empty piece: "a\nb\n" gives {"a", "b", ""}. The line counts asserted below therefore include one
// piece after the last newline.
std::vector<std::string> Split(const std::string& xxText, char xxSep) {
  std::vector<std::string> wrk(1);
  for (char c : xxText) {
    if (c == xxSep) wrk.emplace_back();
    else wrk.back() += c;
  }
  return wrk;
}

// An absent value gives "", the empty CSV field the program prints for a figure it has not got.
// Otherwise to_chars writes fixed notation with two decimals, without locale, so 6.084 becomes
// "6.08". to_chars writes no terminating null, so the string is built from buf up to the returned
// pointer.
std::string Fixed2(const std::optional<double>& xxV) {
  if (!xxV) return "";
  char buf[64];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, *xxV, std::chars_format::fixed, 2).ptr);
}

}  // namespace

// Defaults only: configuration 2 is inactive, so each gear row ends with an empty field for it.
// Speeds are in mph with one decimal.
TEST_F(Render, TheTableAtFiveThousandRpm) {
  TRun r = Run("--table --rpm 5000");
  ASSERT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(r.Out, "gear,configuration 1,configuration 2\n1,27.8,\n2,46.7,\n3,70.8,\n4,96.4,\n5,117.6,\n");
}

TEST_F(Render, TheMetricTableAtFiveThousandRpm) {
  TRun r = Run("--table --rpm 5000 --units metric");
  ASSERT_EQ(r.Code, 0) << r.Err;
  // Each figure is the imperial one times 1.609344, converted before rounding: 117.6 mph times
  // 1.609344 is 189.26, yet 189.2 is printed, so the unrounded speed was below 117.6 * 1.609344 /
  // 1.609344 rounded up.
  EXPECT_EQ(r.Out, "gear,configuration 1,configuration 2\n1,44.7,\n2,75.1,\n3,114.0,\n4,155.1,\n5,189.2,\n");
  // Imperial is the default, so naming it changes nothing.
  EXPECT_EQ(Run("--table --rpm 5000 --units imperial").Out, Run("--table --rpm 5000").Out);
  // The settings file's units are the default, and the option overrides them.
  Folder.Write("metric.ini", "[config]\r\nunits=metric\r\n");
  const std::string ini = " --ini '" + Folder.File("metric.ini") + "'";
  // The settings file alone gives the same output as --units metric.
  EXPECT_EQ(Run("--table --rpm 5000" + ini).Out, r.Out);
  // The first 45 characters are the 37-character header plus "1,27.8,\n", which is the imperial
  // first gear, so the option overrides the file.
  EXPECT_EQ(Run("--table --rpm 5000 --units imperial" + ini).Out.substr(0, 45),
            "gear,configuration 1,configuration 2\n1,27.8,\n");
}

TEST_F(Render, MetricPicturesAndAccelerationSpeeds) {
  const std::string svg = Folder.File("wheel.svg");
  TRun w = Run("--mode wheel --units metric --out '" + svg + "' --engine1 " + kB10Arg);
  ASSERT_EQ(w.Code, 0) << w.Err;
  // "\xC2\xB7" is the UTF-8 middle dot of N·m; the metric graph must also carry no ft-lbs text
  // anywhere.
  EXPECT_NE(Folder.Read("wheel.svg").find("Torque at Rear Wheels (N\xC2\xB7m)"), std::string::npos);
  EXPECT_EQ(Folder.Read("wheel.svg").find("ft-lbs"), std::string::npos);
  // i runs in imperial and m in metric, with the same engine and default settings.
  TRun i = Run(std::string("--accel --engine1 ") + kZ3Arg), m = Run(std::string("--accel --units metric --engine1 ") + kZ3Arg);
  ASSERT_EQ(m.Code, 0) << m.Err;
  const std::vector<std::string> li = Split(i.Out, '\n'), lm = Split(m.Out, '\n');
  // Three pieces: the header, the one row of configuration 1 (the only active one by default) and
  // the empty piece after the last newline.
  ASSERT_EQ(lm.size(), 3u) << m.Out;
  EXPECT_EQ(li[0], "config,t30,t60,t100,t_eighth,v_eighth,t_quarter,v_quarter,t50_70,vmax,t60ft,t330ft,t1000ft,below_data");
  // Only the speed milestone columns are renamed: t30/t60/t100 become t50/t100/t160, and t50_70
  // becomes t80_120.
  EXPECT_EQ(lm[0], "config,t50,t100,t160,t_eighth,v_eighth,t_quarter,v_quarter,t80_120,vmax,t60ft,t330ft,t1000ft,below_data");
  const std::vector<std::string> ri = Split(li[1], ','), rm = Split(lm[1], ',');
  ASSERT_EQ(ri.size(), 14u);
  ASSERT_EQ(rm.size(), 14u);
  // Fields 4 and 6 are the eighth- and quarter-mile times, 10 to 12 the times at 60, 330 and 1000
  // ft, and 13 the below_data flag; none depends on units, so the text must match exactly.
  for (size_t k : {4u, 6u, 10u, 11u, 12u, 13u}) EXPECT_EQ(rm[k], ri[k]) << "the distances are timed alike, field " << k;
  // Each is printed to two decimals: the mph's rounding grows by the factor, the km/h's adds.
  for (size_t k : {5u, 7u, 9u})
    EXPECT_NEAR(std::stod(rm[k]), std::stod(ri[k]) * 1.609344, 0.005 * 1.609344 + 0.005) << "km/h, field " << k;
  // The milestones are the model's run at the metric ones: 0-100 km/h after 0-60 mph.
  const Settings s = ReadSettings([](const std::string&) { return std::string(); });
  SimulationOptions o;
  // Replacing the default milestones with the metric ones makes ToSpeed and RollOn the times to
  // 50/100/160 km/h and 80 to 120 km/h.
  o.Milestones = RoadTestMilestones(TUnits::Metric);
  const EngineCurve z3 = ReadEngineCurve(LibraryEngineLines("M52B28 - BMW Z3 1998 2793cc 190hp 207ftlb.dynodata"));
  // Configuration 1 with its vehicle, the Z3 curve from the engine library and the settings'
  // rollout, which are the same inputs the program uses for its first row.
  const AccelerationResult a = *SimulateAcceleration(s.Config(1), s.VehicleOf(1), z3, s.Rollout, o);
  EXPECT_EQ(rm[1], Fixed2(a.ToSpeed[0]));
  EXPECT_EQ(rm[2], Fixed2(a.ToSpeed[1]));
  EXPECT_EQ(rm[3], Fixed2(a.ToSpeed[2]));
  EXPECT_EQ(rm[8], Fixed2(a.RollOn));
  // 100 km/h is about 62.1 mph, so it is reached later than 60 mph.
  EXPECT_GT(std::stod(rm[2]), std::stod(ri[2]));
}

TEST_F(Render, EachModeAsPngAndSvg) {
  const std::string engines = std::string(" --engine1 ") + kB10Arg + " --engine2 " + kS54Arg;
  // Turns on configuration 2 with a 3.64 final, so each picture has two configurations to draw.
  Folder.Write("both.ini", "[config]\r\nc2active=1\r\nc2final=3.64\r\n");
  for (const char* mode : {"speed", "torque", "wheel", "accel", "gap"})
    for (const char* ext : {"png", "svg"}) {
      const std::string out = Folder.File(std::string(mode) + "." + ext);
      TRun r = Run(std::string("--ini '") + Folder.File("both.ini") + "' --mode " + mode + " --size 800x500 --out '" +
                   out + "'" + engines);
      ASSERT_EQ(r.Code, 0) << mode << ext << r.Err;
      // NonWhite above 2000 shows that something was drawn, not just a blank canvas of the right
      // size.
      vcl::TPictureInfo p = vcl::InspectPicture(out);
      EXPECT_TRUE(p.Valid) << out;
      EXPECT_EQ(p.Width, 800) << out;
      EXPECT_EQ(p.Height, 500) << out;
      EXPECT_GT(p.NonWhite, 2000) << out;
    }
  // The SVG text holds each graph's title, so the mode chosen is the one drawn.
  EXPECT_NE(Folder.Read("speed.svg").find("Velocity (MPH) as Function of Engine RPM and Gearing"), std::string::npos);
  EXPECT_NE(Folder.Read("wheel.svg").find("Rear Wheel Torque as a Function of Velocity"), std::string::npos);
  EXPECT_NE(Folder.Read("accel.svg").find("Road Speed against Time from a Standing Start"), std::string::npos);
  // The acceleration graph labels the second configuration because both.ini made it active.
  EXPECT_NE(Folder.Read("accel.svg").find("Config #2"), std::string::npos);
  EXPECT_NE(Folder.Read("gap.svg").find("Time between the Cars against Distance"), std::string::npos);
  EXPECT_NE(Folder.Read("gap.svg").find("ahead by"), std::string::npos);
}

// With plugin tracing on, a Gui application names the platform plugins it looks at on stderr;
// the text outputs must start none (and so load no font), a picture must.
TEST_F(Render, OnlyAPictureStartsAGuiApplication) {
  // The variable is set in this process's environment, which the shell started by std::system
  // passes on to the program.
  EnvScope env;
  env.Set("QT_DEBUG_PLUGINS", "1");
  for (const std::string& args : {std::string("--table"), std::string("--accel --engine1 ") + kZ3Arg,
                                 std::string("--shifts --engine1 ") + kZ3Arg}) {
    TRun r = Run(args);
    EXPECT_EQ(r.Code, 0) << args;
    // Empty stderr shows that no plugin trace was printed, so the text modes created no GUI
    // application.
    EXPECT_EQ(r.Err, "") << args;
  }
  TRun p = Run("--out '" + Folder.File("speed.png") + "'");
  EXPECT_EQ(p.Code, 0) << p.Err;
  // A PNG output prints the platform plugin search, so the GUI application is started there.
  EXPECT_NE(p.Err.find("plugins/platforms"), std::string::npos) << p.Err;
}

TEST_F(Render, AccelerationResultsAsCsvOneRowPerConfigurationWithAnEngine) {
  // Configuration 2 gets the S54, all-wheel drive and 2900 lb, and the rollout is set to 0.5 ft
  // for both rows.
  const std::string ini = "[config]\r\nc2active=1\r\nc2final=3.64\r\nc2weight=2900\r\nc2drive=all\r\nrollout=0.5\r\n";
  Folder.Write("both.ini", ini);
  TRun r = Run("--accel --ini '" + Folder.File("both.ini") + "' --engine1 " + kZ3Arg + " --engine2 " + kS54Arg);
  ASSERT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(r.Err, "");
  const std::vector<std::string> lines = Split(r.Out, '\n');
  // Header, one row per configuration, and the empty piece after the final newline.
  ASSERT_EQ(lines.size(), 4u) << r.Out;
  EXPECT_EQ(lines[0], "config,t30,t60,t100,t_eighth,v_eighth,t_quarter,v_quarter,t50_70,vmax,t60ft,t330ft,t1000ft,below_data");
  EXPECT_EQ(lines[3], "");
  // Each row is the model's run of the file's settings, two decimals with a point.
  const vcl::TIniFile file = vcl::TIniFile::OfText(ini);
  // Each key is looked up in the settings section and reads empty when absent, so absent keys take
  // their defaults as in the program.
  const Settings s = ReadSettings([&](const std::string& k) { return file.ReadString(kSettingsSection, k, ""); });
  const char* engines[] = {"M52B28 - BMW Z3 1998 2793cc 190hp 207ftlb.dynodata",
                           "S54B32 euro - BMW M3 2001 3246cc 338hp 269ftlb.dynodata"};
  for (int n : {1, 2}) {
    // The literal 0.5 is the rollout from the file; no options are passed, so the default imperial
    // milestones apply.
    const AccelerationResult a =
        *SimulateAcceleration(s.Config(n), s.VehicleOf(n), ReadEngineCurve(LibraryEngineLines(engines[n - 1])), 0.5);
    // These take one half of an optional time-and-speed and keep absence, so an unreached distance
    // gives two empty fields.
    auto time = [](const std::optional<TTimeAndSpeed>& x) { return x ? std::optional<double>(x->Time) : std::nullopt; };
    auto speed = [](const std::optional<TTimeAndSpeed>& x) { return x ? std::optional<double>(x->Speed) : std::nullopt; };
    std::string row = std::to_string(n);
    // Listed in the CSV's column order, t30 to t1000ft; TopSpeed is not optional and so always
    // prints.
    for (const std::optional<double>& v : {a.ToSpeed[0], a.ToSpeed[1], a.ToSpeed[2], time(a.EighthMile),
                                           speed(a.EighthMile), time(a.QuarterMile), speed(a.QuarterMile), a.RollOn,
                                           std::optional<double>(a.TopSpeed), a.Feet60, a.Feet330, a.Feet1000})
      row += "," + Fixed2(v);
    // The last column is 1 when BelowData is set and 0 otherwise.
    EXPECT_EQ(lines[n], row + (a.BelowData ? ",1" : ",0"));
    // Each field may hold only digits and a point: no sign, exponent, locale comma or spaces.
    for (const std::string& field : Split(lines[n], ',')) EXPECT_EQ(field.find_first_not_of("0123456789."), std::string::npos) << field;
  }
  // The defaults and the Z3: the documented figures.
  TRun z3 = Run(std::string("--accel --engine1 ") + kZ3Arg);
  ASSERT_EQ(z3.Code, 0) << z3.Err;
  // Configuration 1, then t30 of 1.83 s and t60 of 6.08 s.
  EXPECT_EQ(Split(z3.Out, '\n')[1].substr(0, 12), "1,1.83,6.08,") << z3.Out;
  // The eighth-mile time and speed; the next check holds the quarter mile's.
  EXPECT_NE(z3.Out.find(",9.42,73.06"), std::string::npos) << z3.Out;
  EXPECT_NE(z3.Out.find(",14.74,91.59"), std::string::npos) << z3.Out;
}

// A launch below the curve's first rpm is flagged in the last column; the default launch is not.
TEST_F(Render, AnEngineBelowItsDynoDataIsFlagged) {
  // An 800 rpm launch starts below the Z3 curve's first point.
  Folder.Write("low.ini", "[config]\r\nc1launchrpm=800\r\n");
  // Each pair is the --ini part of the command and the expected flag; the empty part means
  // defaults, which must give "0".
  for (const auto& [ini, flag] : {std::pair<std::string, const char*>{"--ini '" + Folder.File("low.ini") + "' ", "1"},
                                  {"", "0"}}) {
    TRun r = Run("--accel " + ini + "--engine1 " + kZ3Arg);
    ASSERT_EQ(r.Code, 0) << r.Err;
    // Field 13 of the first row is below_data.
    const std::vector<std::string> f = Split(Split(r.Out, '\n')[1], ',');
    ASSERT_EQ(f.size(), 14u) << r.Out;
    EXPECT_EQ(f[13], flag) << ini;
  }
}

TEST_F(Render, AMilestoneNotReachedIsAnEmptyField) {
  // A drag coefficient of 5 and a frontal area of 60 hold top speed between 30 and 60 mph.
  Folder.Write("brick.ini", "[config]\r\nc1cd=5\r\nc1area=60\r\n");
  TRun r = Run("--accel --ini '" + Folder.File("brick.ini") + "' --engine1 " + kZ3Arg);
  ASSERT_EQ(r.Code, 0) << r.Err;
  const std::vector<std::string> f = Split(Split(r.Out, '\n')[1], ',');
  ASSERT_EQ(f.size(), 14u) << r.Out;
  EXPECT_EQ(f[0], "1");
  EXPECT_NE(f[1], "") << "30 mph is reached";
  EXPECT_EQ(f[2], "") << "60 mph is not";
  // t100 is empty as well, and field 8, the 50-70 roll-on, is empty because 70 mph is never
  // reached.
  EXPECT_EQ(f[3], "");
  EXPECT_EQ(f[8], "");
  // Field 9, vmax, is printed even when the milestones are not.
  EXPECT_NE(f[9], "");
}

TEST_F(Render, BestShiftPointsAsCsv) {
  TRun r = Run(std::string("--shifts --engine1 ") + kZ3Arg);
  ASSERT_EQ(r.Code, 0) << r.Err;
  // One row per upshift: the default five gears give four rows, each with the best shift rpm.
  EXPECT_EQ(r.Out, "config,gear,rpm\n1,1,6480\n1,2,6447\n1,3,6229\n1,4,5987\n");
  // Configuration 1 is turned off and configuration 2 is on with six gears.
  Folder.Write("six.ini", "[config]\r\nc1active=0\r\nc2active=1\r\nc2ngears=6\r\n");
  r = Run("--shifts --ini '" + Folder.File("six.ini") + "' --engine1 " + kZ3Arg + " --engine2 " + kZ3Arg);
  ASSERT_EQ(r.Code, 0) << r.Err;
  const std::vector<std::string> lines = Split(r.Out, '\n');
  // Header, five upshifts and the empty piece after the last newline.
  ASSERT_EQ(lines.size(), 7u) << r.Out;
  // substr(0, 4) covers "2,g," because g is a single digit here.
  for (int g = 1; g <= 5; ++g) EXPECT_EQ(lines[g].substr(0, 4), "2," + std::to_string(g) + ",") << r.Out;
}

TEST_F(Render, AnActiveConfigurationWithoutAnEngineIsToldOnStandardError) {
  Folder.Write("both.ini", "[config]\r\nc2active=1\r\n");
  const std::string both = " --ini '" + Folder.File("both.ini") + "'";
  for (const char* what : {"--accel", "--shifts"}) {
    // With no engine at all, the active configuration 1 makes the run fail with 2 and print
    // nothing.
    TRun none = Run(what);
    EXPECT_EQ(none.Code, 2) << what;
    EXPECT_EQ(none.Out, "") << what;
    EXPECT_NE(none.Err.find("configuration 1 is active but has no engine (--engine1, or c1engine in --ini)"),
              std::string::npos)
        << none.Err;

    // An engine only for configuration 2 lets the run succeed; configuration 1 is still named on
    // stderr, and configuration 2 is not.
    TRun one = Run(std::string(what) + both + " --engine2 " + kZ3Arg);
    EXPECT_EQ(one.Code, 0) << what << one.Err;
    EXPECT_NE(one.Err.find("configuration 1 is active but has no engine"), std::string::npos) << one.Err;
    EXPECT_EQ(one.Err.find("configuration 2"), std::string::npos) << one.Err;
    const std::vector<std::string> lines = Split(one.Out, '\n');
    ASSERT_GE(lines.size(), 3u) << one.Out;
    // From row 1 up to the piece before the trailing empty one, each row belongs to configuration
    // 2.
    for (size_t i = 1; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i].substr(0, 2), "2,") << one.Out;
  }
  Folder.Write("off.ini", "[config]\r\nc1active=0\r\n");
  // Configuration 1 is off and configuration 2 is inactive by default, so the given engine leaves
  // no row and the exit is 2.
  TRun off = Run("--accel --engine1 " + std::string(kZ3Arg) + " --ini '" + Folder.File("off.ini") + "'");
  EXPECT_EQ(off.Code, 2) << "no active configuration, no row";
  EXPECT_EQ(off.Out, "");
}

TEST_F(Render, TheSettingsFileIsReadAndLeftAsItWas) {
  const std::string ini = "[config]\r\nc1final=3.64\r\nc2active=1\r\nc2ngears=6\r\n";
  Folder.Write("k.ini", ini);
  TRun r = Run("--table --rpm 3000 --ini '" + Folder.File("k.ini") + "'");
  ASSERT_EQ(r.Code, 0) << r.Err;
  // The file is compared byte for byte, CRLFs included, after the run has read it.
  EXPECT_EQ(Folder.Read("k.ini"), ini);
  // 3000 rpm in first gear: 24.9 in tire, 4.23 x 3.64 against 4.23 x 3.15.
  EXPECT_NE(r.Out.find("1,14.4,16.7\n"), std::string::npos) << r.Out;
  // Configuration 1 has five gears, so its sixth-gear field is empty.
  EXPECT_NE(r.Out.find("6,,83.2\n"), std::string::npos) << r.Out << "the 6th gear's 0.848 as it is";
}

// Each case needs exit 2 and its message somewhere on stderr; only part of the message is matched,
// not the whole line.
TEST_F(Render, BadArgumentsAndFailuresExitWithTwo) {
  struct Case {
    std::string args, message;
  } cases[] = {
      {"--bogus", "unknown option \"--bogus\""},
      {"--mode fast --out x.png", "--mode wants speed, torque, wheel, accel, gap, finder or design"},
      {"--accel --shifts", "--table, --accel, --shifts, --rank, --curve, --match and --design go one at a time"},
      {"--rank --accel", "go one at a time"},
      {"--rank --target fastest", "--target wants t60, eighth, quarter or t50_70, not \"fastest\""},
      {"--rank --config 3", "--config wants a whole number from 1 to 2"},
      {"--rank --config", "--config wants a value"},
      {"--rank --finals 2.5:5", "--finals wants FROM:TO:STEP"},
      {"--rank --finals 5:2.5:0.01", "--finals wants FROM:TO:STEP"},
      {"--rank --finals 2.5:5:0.001", "--finals wants FROM:TO:STEP"},
      {"--rank --finals 0:5:0.01", "--finals wants FROM:TO:STEP"},
      {"--rank --finals a:b:c", "--finals wants a number"},
      {"--rank --max-cruise-rpm -5", "--max-cruise-rpm wants a number from 0"},
      {"--rank --min-top-speed fast", "--min-top-speed wants a number from 0"},
      {"--rank", "configuration 1 has no engine (--engine1, or c1engine in --ini)"},
      {"--rank --config 2 --engine1 " + std::string(kZ3Arg), "configuration 2 has no engine (--engine2, or c2engine in --ini)"},
      {"--mode finder --out x.png", "configuration 1 has no engine"},
      {"--size 10by3 --out x.png", "--size wants WIDTHxHEIGHT"},
      {"--size 0x300 --out x.png", "--size width wants a whole number"},
      {"--mode speed", "--out FILE is needed"},
      {"--rpm", "--rpm wants a value"},
      {"--engine1 nope --out x.png", "unknown engine \"nope\""},
      {"--out " + Folder.File("no/such/folder/x.png"), "Unable to write to " + Folder.File("no/such/folder/x.png")},
      {"--out x.gif", "must end in .png or .svg"},
      {"--ini " + Folder.File("missing.ini") + " --table", Folder.File("missing.ini")},
      {"--table --tire1 banana", "tire \"banana\""},
      {"--table --tire2 '600/45R17'", "tire \"600/45R17\""},
      {"--tire1", "--tire1 wants a value"},
      {"--accel --engine1 '" + Folder.File("gone.csv") + "'", "gone.csv"},
      {"--table --units furlongs", "--units wants imperial or metric, not \"furlongs\""},
      {"--table --units Metric", "--units wants imperial or metric"},
      {"--table --units", "--units wants a value"},
  };
  for (const Case& c : cases) {
    TRun r = Run(c.args);
    EXPECT_EQ(r.Code, 2) << c.args;
    EXPECT_NE(r.Err.find(c.message), std::string::npos) << c.args << ": " << r.Err;
  }
  // --help succeeds and names every option in the list below on stdout.
  TRun help = Run("--help");
  EXPECT_EQ(help.Code, 0);
  for (const char* option :
       {"--ini", "--mode", "--size", "--out", "--engine1", "--engine2", "--tire1", "--tire2", "--table", "--rpm",
        "--accel", "--shifts", "--units", "--rank", "--config", "--target", "--finals", "--max-cruise-rpm",
        "--min-top-speed"})
    EXPECT_NE(help.Out.find(option), std::string::npos) << option;
}

TEST_F(Render, AnIniThatIsNoSettingsFileIsRefusedUnreadWithTwo) {
  ::mkfifo(Folder.File("fifo.ini").c_str(), 0644);
  // The header and CRLF plus kMaxFileBytes filler characters make the file larger than the limit.
  Folder.Write("big.ini", "[config]\r\n" + std::string(vcl::TIniFile::kMaxFileBytes, ';'));
  struct Case {
    std::string path, reason;
  } cases[] = {
      {Folder.File("fifo.ini"), "it is not a regular file"},
      {"/dev/zero", "it is not a regular file"},
      {Folder.File("big.ini"), "it is larger than 1 MiB"},
      {Folder.Path, "it is a directory"},
  };
  for (const Case& c : cases) {
    TRun r = Run("--table --ini '" + c.path + "'");
    EXPECT_EQ(r.Code, 2) << c.path;
    // Each refusal names the path and the reason, and no output follows.
    EXPECT_NE(r.Err.find("settings file \"" + c.path + "\" not read: " + c.reason), std::string::npos) << r.Err;
    EXPECT_EQ(r.Out, "") << c.path;
  }
}

TEST_F(Render, ATireCodeSetsTheDiameterAsTheSettingsFileWould) {
  struct Case {
    std::string tires, keys;
  };
  // 17 + 2 x 225 x 0.45 / 25.4 = 24.97; 31x10.50R15 is 31 in across; 18 + 2 x 275 x 0.4 / 25.4 = 26.66.
  const std::vector<Case> cases = {
      {"--tire1 225/45R17", "c1tirediam=25\r\n"},
      {"--tire1 '31x10.50 R15' --tire2 '275/40ZR18 99Y'", "c1tirediam=31\r\nc2tirediam=26.7\r\n"},
  };
  // Configuration 2 is turned on so both tire diameters show in the table.
  Folder.Write("base.ini", "[config]\r\nc2active=1\r\n");
  // Default diameters, kept to show that the tire codes change the output.
  const TRun plain = Run("--table --rpm 4000 --ini '" + Folder.File("base.ini") + "'");
  for (const Case& c : cases) {
    // The keys hold the worked diameters rounded (24.97 as 25, 26.66 as 26.7), close enough that
    // the one-decimal table prints the same.
    Folder.Write("tires.ini", "[config]\r\nc2active=1\r\n" + c.keys);
    const TRun byCode = Run("--table --rpm 4000 --ini '" + Folder.File("base.ini") + "' " + c.tires);
    const TRun byIni = Run("--table --rpm 4000 --ini '" + Folder.File("tires.ini") + "'");
    ASSERT_EQ(byCode.Code, 0) << byCode.Err;
    ASSERT_EQ(byIni.Code, 0) << byIni.Err;
    EXPECT_EQ(byCode.Out, byIni.Out) << c.tires;
    // The codes change the table, so an equal pair above is not just two runs with default
    // settings.
    EXPECT_NE(byCode.Out, plain.Out) << "the diameters matter";
  }
}

TEST_F(Render, AnEngineFileRunsLikeTheLibraryEngineItHolds) {
  // KORVALT_SOURCE_DIR is a compile-time macro; the path points at the same data the library name
  // stands for.
  const std::string file = std::string(KORVALT_SOURCE_DIR) + "/dyno/data/M52B28 - BMW Z3 1998 2793cc 190hp 207ftlb.dynodata";
  TRun byName = Run(std::string("--shifts --engine1 ") + kZ3Arg);
  TRun byFile = Run("--shifts --engine1 '" + file + "'");
  ASSERT_EQ(byFile.Code, 0) << byFile.Err;
  EXPECT_EQ(byFile.Out, byName.Out);
  // The example CSV in docs gives configuration 1 a row.
  TRun example = Run("--accel --engine1 '" + std::string(KORVALT_SOURCE_DIR) + "/docs/engine-example.csv'");
  ASSERT_EQ(example.Code, 0) << example.Err;
  EXPECT_NE(example.Out.find("\n1,"), std::string::npos) << example.Out;
  Folder.Write("bad.csv", "RPM,Torque (Nm)\n1000,100\n2000,lots\n");
  TRun bad = Run("--accel --engine1 '" + Folder.File("bad.csv") + "'");
  EXPECT_EQ(bad.Code, 2);
  EXPECT_NE(bad.Err.find("bad.csv, line 3"), std::string::npos) << bad.Err;
  // The repeated 2000 rpm row is accepted with a note on stderr and exit 0.
  Folder.Write("thin.csv", "RPM,Torque (Nm)\n1000,100\n2000,120\n2000,120\n3000,130\n");
  TRun thin = Run("--accel --engine1 '" + Folder.File("thin.csv") + "'");
  EXPECT_EQ(thin.Code, 0) << thin.Err;
  EXPECT_NE(thin.Err.find("thin.csv: "), std::string::npos) << "the note on stderr";
}

TEST_F(Render, TheCurveIsPrintedAsTheProgramUsesIt) {
  // A library engine by name: its lines as they are, in ft-lb and hp.
  TRun b10 = Run(std::string("--curve --engine1 ") + kB10Arg);
  ASSERT_EQ(b10.Code, 0) << b10.Err;
  EXPECT_EQ(b10.Err, "");
  const std::vector<std::string> lines = Split(b10.Out, '\n');
  // The 13 points are the B10's library lines as they stand.
  ASSERT_EQ(lines.size(), 15u) << b10.Out;  // header, 13 points, the last line's end
  EXPECT_EQ(lines[0], "rpm,torque,power");
  // Four decimals for torque and power; the rpm stays a whole number.
  EXPECT_EQ(lines[1], "1514,233.7000,67.4000");
  EXPECT_EQ(lines[13], "6110,250.6000,291.5000");
  TRun metric = Run(std::string("--curve --units metric --engine1 ") + kB10Arg);
  ASSERT_EQ(metric.Code, 0) << metric.Err;
  // Torque times 1.35582 gives N·m (233.7 to 316.8547) and horsepower times 0.745700 gives kW
  // (67.4 to 50.2602).
  EXPECT_EQ(Split(metric.Out, '\n')[1], "1514,316.8547,50.2602") << "233.7 ft-lb, 67.4 hp";

  // A file of two runs: the note on stderr, the run and the unit picked by options.
  Folder.Write("runs.csv", "RPM,Torque\n$Run 1\n1000,100\n2000,110\n$Run 2\n1000,200\n2000,210\n");
  TRun first = Run("--curve --engine1 '" + Folder.File("runs.csv") + "'");
  ASSERT_EQ(first.Code, 0) << first.Err;
  EXPECT_EQ(first.Out, "rpm,torque,power\n1000,100.0000,19.0404\n2000,110.0000,41.8888\n");
  EXPECT_EQ(first.Err, "korvalt-render: runs.csv: run 1 of 2 read, \"Run 1\" (runs: \"Run 1\", \"Run 2\"); no unit in "
                       "\"Torque\": read as ft-lb; power worked out from torque and rpm\n");
  // Run 2 in N·m with metric output: power is torque * rpm * 2π / 60000, so 200 * 1000 * 2π /
  // 60000 = 20.9444 kW.
  TRun second = Run("--curve --engine1 '" + Folder.File("runs.csv") + "' --run 2 --torque-unit Nm --units metric");
  ASSERT_EQ(second.Code, 0) << second.Err;
  EXPECT_EQ(Split(second.Out, '\n')[1], "1000,200.0000,20.9444") << "200 N\xC2\xB7m at 1000 rpm is 20.94 kW";
  // The file has two columns, so a third is refused and the columns found are listed.
  TRun column = Run("--curve --engine1 '" + Folder.File("runs.csv") + "' --torque-column 3");
  EXPECT_EQ(column.Code, 2);
  EXPECT_EQ(column.Err, "korvalt-render: runs.csv: no column \"3\" (found: RPM, Torque)\n");

  // Unusable files and missing engines exit with 2 and the reason.
  Folder.Write("log.csv", "Time,Engine Speed,Vehicle Speed\n0.05,2000,30\n");
  TRun log = Run("--curve --engine1 '" + Folder.File("log.csv") + "'");
  EXPECT_EQ(log.Code, 2);
  EXPECT_EQ(log.Out, "");
  EXPECT_EQ(log.Err,
            "korvalt-render: log.csv: no torque or power column (found: Time, Engine Speed, Vehicle Speed)\n");
  TRun none = Run("--curve");
  EXPECT_EQ(none.Code, 2);
  EXPECT_NE(none.Err.find("--curve wants --engine1 FILE or NAME"), std::string::npos) << none.Err;
  // --curve with --table asks for two outputs at once.
  TRun two = Run(std::string("--curve --table --engine1 ") + kB10Arg);
  EXPECT_EQ(two.Code, 2);
  TRun run0 = Run(std::string("--curve --run 0 --engine1 ") + kB10Arg);
  EXPECT_EQ(run0.Code, 2);
  EXPECT_NE(run0.Err.find("--run wants a whole number from 1"), std::string::npos) << run0.Err;
}

namespace {

// Only the columns the checks use are kept: rank, set, t60 (or t100), t_quarter, cruise_rpm, vmax
// and the two flags.
struct TRankCsvRow {
  int Rank;
  std::string Set;
  double T60, TQuarter, Cruise, VMax;
  bool Front, Within;
};

// The fields of a CSV line, a quoted one unquoted.
std::vector<std::string> CsvFields(const std::string& xxLine) {
  std::vector<std::string> wrk(1);
  bool quoted = false;
  for (size_t i = 0; i < xxLine.size(); ++i) {
    const char c = xxLine[i];
    // ++i skips the second quote of the pair.
    if (c == '"' && quoted && i + 1 < xxLine.size() && xxLine[i + 1] == '"') wrk.back() += xxLine[++i];
    else if (c == '"') quoted = !quoted;
    else if (c == ',' && !quoted) wrk.emplace_back();
    else wrk.back() += c;
  }
  return wrk;
}

// The rows of a --rank CSV; a field that is empty reads as infinity.
std::vector<TRankCsvRow> RankRows(const std::string& xxOut) {
  std::vector<TRankCsvRow> wrk;
  std::vector<std::string> lines = Split(xxOut, '\n');
  auto number = [](const std::string& s) { return s.empty() ? 1e300 : std::stod(s); };
  for (size_t k = 1; k + 1 < lines.size(); ++k) {
    const std::vector<std::string> f = CsvFields(lines[k]);
    EXPECT_EQ(f.size(), 13u) << lines[k];
    // A row of the wrong width is recorded as a failure and skipped, so the fixed indexes below
    // never run past the end.
    if (f.size() != 13) continue;
    // The flags are "1" for set; anything else is unset.
    wrk.push_back({std::stoi(f[0]), f[1], number(f[5]), number(f[6]), number(f[9]), number(f[10]), f[11] == "1",
                   f[12] == "1"});
  }
  return wrk;
}

}  // namespace

TEST_F(Render, RankIsOneRowPerCandidateInRankOrderWithConsistentFrontAndLimits) {
  // The limits lie just past 3000 rpm and 130 mph, so the rounded printed figures that are
  // compared with 3000 and 130 below fall on the same side as the figures the program tested.
  TRun r = Run(std::string("--rank --engine1 ") + kZ3Arg + " --max-cruise-rpm 3000.5 --min-top-speed 129.995");
  ASSERT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(Split(r.Out, '\n')[0],
            "rank,set,gears,ratios,final,t60,t_quarter,v_quarter,t50_70,cruise_rpm,vmax,front,within_limits");
  const std::vector<TRankCsvRow> rows = RankRows(r.Out);
  // One row for each candidate of the default configuration.
  ASSERT_EQ(rows.size(), FinderCandidates(Configuration{}).size());
  EXPECT_NE(r.Out.find("\n1,"), std::string::npos);
  // The configuration's own gearing is a factory set's: one row under both names.
  const size_t own = r.Out.find(",5,4.23/2.52/1.66/1.22/1.00,3.15,");
  ASSERT_NE(own, std::string::npos);
  // Cuts out that whole line, from just after the newline before the match to the newline after
  // it.
  const std::string ownRow = r.Out.substr(r.Out.rfind('\n', own) + 1, r.Out.find('\n', own) - r.Out.rfind('\n', own) - 1);
  EXPECT_NE(ownRow.find(", also: "), std::string::npos) << ownRow;
  EXPECT_NE(ownRow.find("this gearbox"), std::string::npos) << ownRow;
  // A six-speed set with its own final is among the candidates.
  EXPECT_NE(r.Out.find(",128i 6sp man,6,4.323/2.456/1.659/1.23/1.00/0.848,3.23,"), std::string::npos);
  size_t within = 0, front = 0;
  for (size_t k = 0; k < rows.size(); ++k) {
    const TRankCsvRow& x = rows[k];
    EXPECT_EQ(x.Rank, int(k + 1));
    // Within the limits means cruising at 3000 rpm or less and reaching 130 mph or more.
    EXPECT_EQ(x.Within, x.Cruise <= 3000 && x.VMax >= 130) << k;
    if (x.Within) {
      // The count of within rows so far equals the index, so all within rows come first.
      EXPECT_EQ(k, within++) << "a row outside the limits above one within";
    }
    // Inside each group the quarter-mile time never falls as the rank rises.
    if (k > 0 && rows[k - 1].Within == x.Within) {
      EXPECT_LE(rows[k - 1].TQuarter, x.TQuarter) << k;
    }
    // On the front nothing is quicker at a lower rpm; off it, something is as quick at no more rpm.
    bool beaten = false, matched = false;
    for (const TRankCsvRow& y : rows) {
      // beaten: some row is strictly quicker at strictly lower rpm. matched: another row is as
      // quick or quicker at no more rpm.
      beaten |= y.TQuarter < x.TQuarter && y.Cruise < x.Cruise;
      matched |= &y != &x && y.TQuarter <= x.TQuarter && y.Cruise <= x.Cruise;
    }
    EXPECT_FALSE(x.Front && beaten) << k;
    EXPECT_TRUE(x.Front || matched) << k;
    front += x.Front;
  }
  EXPECT_GT(within, 0u);
  EXPECT_LT(within, rows.size());
  // Both groups are non-empty and the front holds at least two rows.
  EXPECT_GE(front, 2u);
  TRun t60 = Run(std::string("--rank --target t60 --engine1 ") + kZ3Arg);
  ASSERT_EQ(t60.Code, 0) << t60.Err;
  const std::vector<TRankCsvRow> by60 = RankRows(t60.Out);
  // --target t60 sorts by the 0-60 time instead of the quarter mile.
  for (size_t k = 1; k < by60.size(); ++k) EXPECT_LE(by60[k - 1].T60, by60[k].T60) << k;
}

TEST_F(Render, RankInMetricWithItsOwnFinalsAndConfiguration) {
  Folder.Write("two.ini", "[config]\r\nc2ngears=4\r\nc2final=3.64\r\n");
  TRun r = Run("--rank --units metric --config 2 --finals 3:3.5:0.1 --ini '" + Folder.File("two.ini") +
               "' --engine2 " + kZ3Arg);
  ASSERT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(Split(r.Out, '\n')[0],
            "rank,set,gears,ratios,final,t100,t_quarter,v_quarter,t80_120,cruise_rpm,vmax,front,within_limits");
  const std::vector<TRankCsvRow> rows = RankRows(r.Out);
  // The same configuration 2 as the settings file gives, built in code for FinderCandidates.
  Configuration c2 = DefaultConfiguration(2);
  c2.nGears = 4;
  c2.FinalRatio = 3.64L;
  EXPECT_EQ(rows.size(), FinderCandidates(c2, {3.0, 3.5, 0.1, 0.1}).size()) << "finals 3.00 to 3.50 by 0.1, the gear sets too";
  EXPECT_LT(rows.size(), 19u + 19u * 6u + 6u + 1u) << "each gearing once";
  const auto own = std::count_if(rows.begin(), rows.end(), [](const TRankCsvRow& x) { return x.Set == "this gearbox"; });
  // The configuration's own gearing appears once for each of the six finals 3.0 to 3.5 and once at
  // its own 3.64.
  EXPECT_EQ(own, 7) << "six finals and its own 3.64";
  EXPECT_NE(r.Out.find(",this gearbox,4,4.23/2.52/1.66/1.22,3.50,"), std::string::npos) << r.Out;
}

// Each gearing once, its names in one field; the row of the configuration's own gearing reads
// what --accel reads, in the air of the settings file.
TEST_F(Render, RankListsEachGearingOnceAndItsOwnRowIsTheAccelerationRun) {
  // Air at 5280 ft and 95°F, a centre-of-gravity ratio and a 3.62 final, all taken by both --rank
  // and --accel.
  Folder.Write("high.ini", "[config]\r\naltitude=5280\r\nairtemp=95\r\nc1cgratio=0.3\r\nc1final=3.62\r\n");
  const std::string ini = " --ini '" + Folder.File("high.ini") + "' --engine1 " + kZ3Arg;
  TRun rank = Run("--rank" + ini), accel = Run("--accel" + ini);
  ASSERT_EQ(rank.Code, 0) << rank.Err;
  ASSERT_EQ(accel.Code, 0) << accel.Err;
  const std::vector<std::string> a = Split(Split(accel.Out, '\n')[1], ',');
  std::set<std::string> gearings;
  const std::vector<std::string> lines = Split(rank.Out, '\n');
  size_t own = 0, shared = 0;
  for (size_t k = 1; k + 1 < lines.size(); ++k) {
    const std::vector<std::string> f = CsvFields(lines[k]);
    ASSERT_EQ(f.size(), 13u) << lines[k];
    // The gear count, ratios and final form the key; insert returns false on a repeat, so a
    // gearing listed twice fails.
    EXPECT_TRUE(gearings.insert(f[2] + " " + f[3] + " " + f[4]).second) << lines[k];
    // Counts rows whose set field names more than one set.
    shared += f[1].find(", also: ") != std::string::npos;
    // The configuration's own gearing is the default ratios with the file's 3.62 final.
    if (f[3] != "4.23/2.52/1.66/1.22/1.00" || f[4] != "3.62") continue;
    ++own;
    EXPECT_NE(f[1].find("this gearbox"), std::string::npos) << lines[k];
    // Rank column 5 (t60) is --accel column 2, 6 and 7 are the quarter mile's time and speed in
    // both, and rank 8 is --accel's 50-70.
    EXPECT_EQ(f[5], a[2]) << "t60, as --accel";
    EXPECT_EQ(f[6], a[6]) << "the quarter mile's time";
    EXPECT_EQ(f[7], a[7]) << "and speed";
    EXPECT_EQ(f[8], a[8]) << "the roll-on";
  }
  EXPECT_EQ(own, 1u);
  EXPECT_GT(shared, 0u) << "gearings that several sets share name them all";
  // The air counts: at sea level the same gearing is quicker.
  Folder.Write("sea.ini", "[config]\r\nc1cgratio=0.3\r\nc1final=3.62\r\n");
  // A one-value range keeps only the 3.62 final.
  TRun sea = Run("--rank --finals 3.62:3.62:0.01 --engine1 " + std::string(kZ3Arg) + " --ini '" + Folder.File("sea.ini") + "'");
  ASSERT_EQ(sea.Code, 0) << sea.Err;
  size_t seen = 0;
  for (const TRankCsvRow& x : RankRows(sea.Out)) {
    if (x.Set.find("this gearbox") == std::string::npos) continue;
    // At sea level the quarter mile is more than 0.3 s quicker than in the high, hot air.
    EXPECT_LT(x.TQuarter, std::stod(a[6]) - 0.3);
    ++seen;
  }
  EXPECT_EQ(seen, 1u);
}

// A car matched to its owner's run says so on stderr wherever its results are printed, and the
// CSV is the same as without the note; a date that is none is named and the car is not matched.
TEST_F(Render, AMatchedCarIsSaidOnStandardErrorAndTheCsvStaysAsItWas) {
  const std::string fitted = "[config]\r\nc1driveloss=7.5\r\nc1grip=0.95\r\nc2active=1\r\n";
  Folder.Write("plain.ini", fitted);
  // The value for configuration 2 is not a calendar day, so it is refused and that configuration
  // is not matched.
  Folder.Write("matched.ini", fitted + "c1matched=2024-06-30\r\nc2matched=2024-02-30\r\n");
  const std::string engines = std::string(" --engine1 ") + kZ3Arg + " --engine2 " + kS54Arg + " --ini '";
  const std::string said = "korvalt-render: configuration 1 is matched to your run of 2024-06-30\n";
  const std::string refused = "korvalt-render: c2matched=2024-02-30 is not usable (a date as yyyy-mm-dd, or empty); "
                              "using none (not matched)\n";
  for (const char* what : {"--accel", "--rank --finals 3.15:3.15:0.01"}) {
    SCOPED_TRACE(what);
    const TRun plain = Run(what + engines + Folder.File("plain.ini") + "'");
    const TRun matched = Run(what + engines + Folder.File("matched.ini") + "'");
    ASSERT_EQ(plain.Code, 0) << plain.Err;
    ASSERT_EQ(matched.Code, 0) << matched.Err;
    EXPECT_EQ(plain.Err, "");
    EXPECT_EQ(matched.Out, plain.Out);
    // The refusal comes before the note on configuration 1, and nothing else is printed on stderr.
    EXPECT_EQ(matched.Err, refused + said);
  }
  const TRun strict = Run("--accel --strict" + engines + Folder.File("matched.ini") + "'");
  // Under --strict the refused value is a replaced value, so the run fails with 2.
  EXPECT_EQ(strict.Code, 2) << "a date that is none is a value replaced";
}

TEST_F(Render, TheFinderPictureIsDrawn) {
  const std::string out = Folder.File("finder.png");
  TRun r = Run("--mode finder --size 800x500 --out '" + out + "' --engine1 " + kZ3Arg + " --max-cruise-rpm 3000");
  ASSERT_EQ(r.Code, 0) << r.Err;
  const vcl::TPictureInfo p = vcl::InspectPicture(out);
  ASSERT_TRUE(p.Valid);
  EXPECT_EQ(p.Width, 800);
  EXPECT_EQ(p.Height, 500);
  EXPECT_GT(p.NonWhite, 5000) << "axes, dots and the front";
}

TEST_F(Render, EachValueOfTheFileReplacedByItsDefaultIsNamedOnStandardError) {
  // 300 characters, so the message shows the first 255 followed by "...".
  const std::string junk(300, '9');
  const struct {
    std::string Lines;
    std::vector<std::string> Told;
  } cases[] = {
      {"c1final=3.64\r\nunits=metric\r\n", {}},
      {"c1weight=0\r\n", {"c1weight=0 is not usable (a weight above 0 lb); using 3100"}},
      {"c1gear1=-4\r\nc2ngears=9\r\nc1active=yes\r\n",
       {"c1active=yes is not usable (a whole number: 0 for off, any other for on); using 1",
        "c1gear1=-4 is not usable (a ratio from 0.01 to 327.67); using 4.23",
        "c2ngears=9 is not usable (4 to 8); using 5"}},
      {"c2drive=sideways\r\nrollout=-1\r\nunits=furlongs\r\ngraphmode=9\r\n",
       {"c2drive=sideways is not usable (rear, front or all); using rear",
        "rollout=-1 is not usable (a rollout of 0 ft or more); using 1",
        "graphmode=9 is not usable (a graph mode from 1 to 5); using 1",
        "units=furlongs is not usable (imperial or metric); using imperial"}},
      {"altitude=99999\r\nairtemp=77\r\nc2cgratio=2\r\n",
       {"c2cgratio=2 is not usable (a centre-of-gravity height of 0 to 1 wheelbase); using 0.2",
        "altitude=99999 is not usable (an altitude from -2000 to 20000 ft); using none"}},
      {"c1tirediam=abc\r\nc1shiftpt=99999\r\n",
       {"c1shiftpt=99999 is not usable (a whole number of rpm from 1000 to 32767); using 6500",
        "c1tirediam=abc is not usable (a diameter in inches from 0.1 to 1000); using 24.9"}},
      // an empty value is no value; a long one is cut
      {"c1weight=\r\nc1color1=" + junk + "\r\nc2color2=12ab\r\n",
       {"c1color1=" + junk.substr(0, 255) + "... is not usable (a colour as a whole number ($BBGGRR)); using 255",
        "c2color2=12ab is not usable (a colour as a whole number ($BBGGRR)); using 8421376"}},
  };
  // Told holds the notes in the order the program prints them, which need not be the file's:
  // c1active comes before c1gear1 though written after it.
  for (const auto& c : cases) {
    Folder.Write("k.ini", "[config]\r\n" + c.Lines);
    const std::string ini = " --ini '" + Folder.File("k.ini") + "'";
    const TRun r = Run("--table" + ini);
    EXPECT_EQ(r.Code, 0) << c.Lines << r.Err;
    std::string told;
    // Each note is one line with the program's prefix.
    for (const std::string& line : c.Told) told += "korvalt-render: " + line + "\n";
    EXPECT_EQ(r.Err, told) << c.Lines;
    EXPECT_NE(r.Out, "") << c.Lines;
    const TRun strict = Run("--table --strict" + ini);
    // Under --strict any replaced value means exit 2 and an empty stdout; a clean file runs as
    // usual.
    EXPECT_EQ(strict.Code, c.Told.empty() ? 0 : 2) << c.Lines;
    EXPECT_EQ(strict.Out.empty(), !c.Told.empty()) << "nothing printed under --strict: " << c.Lines;
    if (!c.Told.empty()) {
      EXPECT_EQ(strict.Err.substr(0, told.size()), told) << c.Lines;
      // After the same notes, --strict names how many values were replaced.
      EXPECT_NE(strict.Err.find("--strict: " + std::to_string(c.Told.size())), std::string::npos) << strict.Err;
    }
  }
}

TEST_F(Render, TheEnginesStoredInTheSettingsFileAreUsedUnlessAnOptionNamesOne) {
  const std::string z3 = "M52B28 - BMW Z3 1998 2793cc 190hp 207ftlb.dynodata";
  const std::string example = std::string(KORVALT_SOURCE_DIR) + "/docs/engine-example.csv";
  // Configuration 1 stores a library name and configuration 2 a file path.
  Folder.Write("e.ini", "[config]\r\nc2active=1\r\nc1engine=" + z3 + "\r\nc2engine=" + example + "\r\n");
  const std::string ini = " --ini '" + Folder.File("e.ini") + "'";
  const TRun stored = Run("--shifts" + ini);
  ASSERT_EQ(stored.Code, 0) << stored.Err;
  EXPECT_EQ(stored.Err, "");
  const TRun named = Run("--shifts --engine1 " + std::string(kZ3Arg) + " --engine2 '" + example + "'" + ini);
  // The stored engines give the same rows as naming them with options.
  EXPECT_EQ(stored.Out, named.Out);
  EXPECT_NE(stored.Out.find("\n2,1,"), std::string::npos) << stored.Out;
  // An option wins over the file.
  const TRun other = Run("--shifts --engine1 " + std::string(kB10Arg) + ini);
  ASSERT_EQ(other.Code, 0) << other.Err;
  // --engine1 with the B10 replaces the stored Z3, so the first rows differ.
  EXPECT_NE(other.Out.substr(0, 40), stored.Out.substr(0, 40));
  // A stored engine that is gone is a replaced value: named, and the configuration goes without.
  Folder.Write("gone.ini", "[config]\r\nc2active=1\r\nc1engine=" + Folder.File("gone.csv") + "\r\nc2engine=" + z3 +
                               "\r\n");
  const std::string goneIni = " --ini '" + Folder.File("gone.ini") + "'";
  const TRun gone = Run("--shifts" + goneIni);
  EXPECT_EQ(gone.Code, 0) << gone.Err;
  // rfind with position 0 equals 0 only when stderr starts with this text.
  EXPECT_EQ(gone.Err.rfind("korvalt-render: c1engine=" + Folder.File("gone.csv") + " is not usable (", 0), 0u) << gone.Err;
  EXPECT_NE(gone.Err.find("); using no engine\n"), std::string::npos) << gone.Err;
  // Configuration 1 goes without an engine, so only configuration 2 gets rows.
  EXPECT_EQ(gone.Out.substr(0, 18), "config,gear,rpm\n2,") << gone.Out;
  EXPECT_EQ(Run("--shifts --strict" + goneIni).Code, 2);
}

TEST_F(Render, OutputThatCannotBeWrittenExitsWithTwo) {
  for (const std::string& args : {std::string("--table"), "--shifts --engine1 " + std::string(kZ3Arg),
                                   "--rank --finals 3:3.2:0.1 --engine1 " + std::string(kZ3Arg)}) {
    // Writes to /dev/full fail with "No space left on device", which each text mode must report
    // with exit 2.
    const std::string cmd = std::string("'") + KORVALT_RENDER + "' " + args + " > /dev/full 2> '" +
                            Folder.File("err.txt") + "' < /dev/null";
    const int status = std::system(cmd.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2) << args;
    EXPECT_NE(Folder.Read("err.txt").find("korvalt-render: cannot write the output: No space left on device"),
              std::string::npos)
        << Folder.Read("err.txt");
  }
}

TEST_F(Render, AUsageErrorIsOneLineAndAPointerToTheHelp) {
  const std::string longCode(60, '7');
  struct Case {
    std::string args, line;
  } cases[] = {
      {"--bogus", "unknown option \"--bogus\""},
      {"--out a.png --out b.png", "--out is given more than once"},
      {"--table --table", "--table is given more than once"},
      {"--table --tire1 ''", "--tire1 wants a value, not an empty text"},
      {"--table --engine2 ''", "--engine2 wants a value, not an empty text"},
      {"--table --units " + longCode, "--units wants imperial or metric, not \"" + longCode.substr(0, 40) + "...\""},
      {"--table --rpm 0", "--rpm wants a whole number from 1 to 100000, not \"0\""},
  };
  for (const Case& c : cases) {
    const TRun r = Run(c.args);
    EXPECT_EQ(r.Code, 2) << c.args;
    // Exactly two lines on stderr: the error and the pointer to --help.
    EXPECT_EQ(r.Err, "korvalt-render: " + c.line + "\nsee korvalt-render --help\n") << c.args;
    EXPECT_EQ(r.Out, "") << c.args;
  }
  // A tire code that is no tire is echoed cut to 40 characters.
  const TRun tire = Run("--table --tire1 " + longCode);
  EXPECT_EQ(tire.Code, 2);
  EXPECT_EQ(tire.Err.rfind("korvalt-render: tire \"" + longCode.substr(0, 40) + "...\": ", 0), 0u) << tire.Err;
}
TEST_F(Render, TheWheelTorqueGraphWithoutAnEngineWritesNoPictureAndSaysWhich) {
  Folder.Write("both.ini", "[config]\r\nc2active=1\r\n");
  const std::string both = "--ini '" + Folder.File("both.ini") + "'";
  struct Case {
    std::string args;
    int code;
    std::vector<std::string> needing;  // the configurations the errors name
  };
  const std::vector<Case> cases = {
      {"", 2, {"#1"}},
      {both, 2, {"#1", "#2"}},
      {both + " --engine1 " + kB10Arg, 0, {}},  // one curve is a graph
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const std::string out = Folder.File("wheel.png");
    // Removed first so the existence check below shows what this run wrote.
    fs::remove(out);
    TRun r = Run("--mode wheel --out '" + out + "' " + c.args);
    EXPECT_EQ(r.Code, c.code) << r.Err;
    // A failing run leaves no picture file.
    EXPECT_EQ(fs::exists(out), c.code == 0);
    for (const std::string& n : c.needing)
      EXPECT_NE(r.Err.find("korvalt-render: Configuration " + n + " needs a reference engine"), std::string::npos) << r.Err;
    if (c.code == 0) {
      EXPECT_EQ(r.Err, "");
    }
  }
}

// The design's row: its ratios as --accel takes them from a settings file give its own figures,
// and its teeth are the fractions of its ratios.
TEST_F(Render, DesignPrintsOneRowThatAccelGivesAgainFromItsRatios) {
  // A six-speed design with teeth counts, tuned for 0-60, within a 3000 rpm cruise and a limit on
  // rpm drop between gears.
  TRun r = Run(std::string("--design --gears 6 --teeth --target t60 --max-cruise-rpm 3000 --max-drop 1800 --engine1 ") +
               kZ3Arg);
  ASSERT_EQ(r.Code, 0) << r.Err;
  const std::vector<std::string> lines = Split(r.Out, '\n');
  // Header, one design row and the empty piece after the last newline.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "gears,ratios,teeth,final,final_teeth,t60,t_quarter,v_quarter,t50_70,cruise_rpm,vmax,ideal,share");
  const std::vector<std::string> f = Split(lines[1], ',');
  ASSERT_EQ(f.size(), 13u);
  EXPECT_EQ(f[0], "6");
  // Ratios are separated by "/"; teeth are space-separated "driving/driven" pairs.
  const std::vector<std::string> ratios = Split(f[1], '/'), teeth = Split(f[2], ' ');
  ASSERT_EQ(ratios.size(), 6u);
  ASSERT_EQ(teeth.size(), 6u);
  // A settings file carrying the design's final and ratios, so --accel can run the same gearing.
  std::string ini = "[config]\r\nc1active=1\r\nc2active=0\r\nc1ngears=6\r\nc1final=" + f[3] + "\r\n";
  for (size_t g = 0; g < 6; ++g) {
    const std::vector<std::string> pair = Split(teeth[g], '/');
    ASSERT_EQ(pair.size(), 2u);
    // The teeth quotient matches the printed ratio to within 0.0005.
    EXPECT_NEAR(std::stod(pair[0]) / std::stod(pair[1]), std::stod(ratios[g]), 0.0005) << g;
    if (g > 0) {
      // Each gear's ratio is lower than the one before.
      EXPECT_LT(std::stod(ratios[g]), std::stod(ratios[g - 1])) << g;
    }
    ini += "c1gear" + std::to_string(g + 1) + "=" + ratios[g] + "\r\n";
  }
  EXPECT_LE(std::stod(f[9]), 3000);
  EXPECT_GT(std::stod(f[12]), 50);
  EXPECT_LT(std::stod(f[12]), 100);
  // f[11] is the ideal figure and f[5] the design's t60; the ideal is quicker.
  EXPECT_LT(std::stod(f[11]), std::stod(f[5])) << "the ideal is quicker";
  Folder.Write("design.ini", ini);
  TRun accel = Run("--accel --strict --ini '" + Folder.File("design.ini") + "' --engine1 " + kZ3Arg);
  ASSERT_EQ(accel.Code, 0) << accel.Err;
  const std::vector<std::string> a = Split(Split(accel.Out, '\n')[1], ',');
  // The ratios are printed rounded, so --accel's figures match the design's to within 0.01 s.
  EXPECT_NEAR(std::stod(a[2]), std::stod(f[5]), 0.01);  // 0-60
  EXPECT_NEAR(std::stod(a[6]), std::stod(f[6]), 0.01);  // quarter
  EXPECT_NEAR(std::stod(a[8]), std::stod(f[8]), 0.01);  // 50-70

  // Limits no gearing can meet: exit 2, nothing on stdout, and the default gear count named on
  // stderr.
  TRun none = Run(std::string("--design --max-drop 5 --max-cruise-rpm 500 --min-top-speed 120 --engine1 ") + kZ3Arg);
  EXPECT_EQ(none.Code, 2);
  EXPECT_EQ(none.Out, "");
  EXPECT_NE(none.Err.find("no 5-speed gearing of configuration 1 runs within these limits"), std::string::npos);
  TRun picture = Run(std::string("--mode design --out '") + Folder.File("d.png") + "' --engine1 " + kZ3Arg);
  ASSERT_EQ(picture.Code, 0) << picture.Err;
  // A PNG file starts with a byte and then "PNG", so bytes 1 to 3 show the format.
  EXPECT_EQ(Folder.Read("d.png").substr(1, 3), "PNG");
}
