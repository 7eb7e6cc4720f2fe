/*
 * Checks the renderer's command-line parser, ParseOptions. Each option sets its own field of
 * TOptions and leaves the rest at their defaults, and --match fills only the marks it names. Every
 * unusable command line throws TUsageError with a message that names the option and quotes the
 * refused text. Parse builds an argv the way a C main receives it, and Fields prints every field
 * on one line so that two results can be compared as strings.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "app/RenderOptions.h"

using namespace render;

namespace {

TOptions Parse(std::vector<std::string> xxArgs) {
  // argv[0] is the program name, and a null pointer ends argv. The pointers point into this
  // by-value copy, which lives until ParseOptions returns.
  xxArgs.insert(xxArgs.begin(), "korvalt-render");
  std::vector<char*> argv;
  for (std::string& a : xxArgs) argv.push_back(a.data());
  argv.push_back(nullptr);
  return ParseOptions(int(xxArgs.size()), argv.data());
}

// An absent value prints as -, so it cannot be mistaken for 0.
std::string Text(const std::optional<double>& xxV) { return xxV ? std::to_string(*xxV) : "-"; }

// Every field on one line, so that a failing case shows all that differs.
std::string Fields(const TOptions& xxO) {
  std::ostringstream wrk;
  wrk << "ini=" << xxO.Ini << " mode=" << xxO.Mode << " out=" << xxO.Out << " engines=" << xxO.Engine1 << "|"
      << xxO.Engine2 << " tires=" << xxO.Tire1 << "|" << xxO.Tire2 << " size=" << xxO.Width << "x" << xxO.Height
      << " table=" << xxO.Table << " accel=" << xxO.Accel << " shifts=" << xxO.Shifts << " rank=" << xxO.Rank
      << " strict=" << xxO.Strict << " config=" << xxO.Config << " target=" << int(xxO.Target)
      << " finals=" << xxO.Finals.From << ":" << xxO.Finals.To << ":" << xxO.Finals.OwnStep << "/"
      << xxO.Finals.SetStep << " cruise=" << Text(xxO.Limits.MaxCruiseRPM) << " top=" << Text(xxO.Limits.MinTopSpeed)
      << " rpm=" << (xxO.RPM ? std::to_string(*xxO.RPM) : "-")
      << " units=" << (xxO.Units ? std::to_string(int(*xxO.Units)) : "-") << " design=" << xxO.Design
      << " gears=" << xxO.Gears << " drop=" << Text(xxO.MaxDrop) << " teeth=" << xxO.Teeth;
  return wrk.str();
}

// Each case starts from a default TOptions and applies only the fields its arguments should
// change, so any field set by mistake makes the two lines differ.
TEST(RenderOptions, ACommandLineFillsItsFieldsAndLeavesTheRestAtTheirDefaults) {
  struct Case {
    std::vector<std::string> args;
    std::function<void(TOptions&)> expect;  // the changes to the defaults
  } cases[] = {
      {{"--design", "--gears", "6", "--teeth", "--max-drop", "1800", "--target", "t60"},
       [](TOptions& o) {
         o.Design = o.Teeth = true;
         o.Gears = 6;
         o.MaxDrop = 1800;
         o.Target = TFinderTarget::T60;
       }},
      {{"--design", "--gears", "8"},
       [](TOptions& o) {
         o.Design = true;
         o.Gears = 8;
       }},
      {{"--mode", "design", "--out", "d.png"},
       [](TOptions& o) {
         o.Mode = "design";
         o.Out = "d.png";
       }},
      {{"--out", "a.png"}, [](TOptions& o) { o.Out = "a.png"; }},
      {{"--out", "a.png", "--size", "8000x5000"},
       [](TOptions& o) {
         o.Out = "a.png";
         o.Width = 8000;
         o.Height = 5000;
       }},
      {{"--ini", "k.ini", "--mode", "gap", "--size", "640x480", "--out", "g.svg"},
       [](TOptions& o) {
         o.Ini = "k.ini";
         o.Mode = "gap";
         o.Width = 640;
         o.Height = 480;
         o.Out = "g.svg";
       }},
      {{"--table", "--rpm", "5000", "--units", "metric", "--strict"},
       [](TOptions& o) {
         o.Table = o.Strict = true;
         o.RPM = 5000;
         o.Units = TUnits::Metric;
       }},
      {{"--accel", "--engine1", "B10", "--engine2", "x.dynodata", "--tire1", "225/45R17", "--tire2", "31x10.50R15",
        "--units", "imperial"},
       [](TOptions& o) {
         o.Accel = true;
         o.Engine1 = "B10";
         o.Engine2 = "x.dynodata";
         o.Tire1 = "225/45R17";
         o.Tire2 = "31x10.50R15";
         o.Units = TUnits::Imperial;
       }},
      {{"--shifts"}, [](TOptions& o) { o.Shifts = true; }},
      {{"--rank", "--config", "2", "--target", "t50_70", "--finals", "3:4:0.02", "--max-cruise-rpm", "3000",
        "--min-top-speed", "120.5"},
       [](TOptions& o) {
         // Finals 3:4:0.02 gives OwnStep 0.05 and SetStep 0.02, while 2.5:3:0.1 below gives 0.1 to
         // both: a step under 0.05 is kept only for the gear sets.
         o.Rank = true;
         o.Config = 2;
         o.Target = TFinderTarget::RollOn;
         o.Finals = {3, 4, 0.05, 0.02};  // the gear sets keep their finer step
         o.Limits = {3000, 120.5};
       }},
      {{"--mode", "finder", "--target", "t60", "--finals", "2.5:3:0.1", "--out", "f.png"},
       [](TOptions& o) {
         o.Mode = "finder";
         o.Target = TFinderTarget::T60;
         o.Finals = {2.5, 3, 0.1, 0.1};  // a coarser step serves both
         o.Out = "f.png";
       }},
      {{"--rank", "--target", "eighth", "--size", "20000x1"},
       [](TOptions& o) {
         // 20000x1 sits on the limit for each side, while its area stays far below the 40 million
         // pixel cap.
         o.Rank = true;
         o.Target = TFinderTarget::Eighth;
         o.Width = 20000;
         o.Height = 1;
       }},
  };
  for (const Case& c : cases) {
    TOptions expected;
    c.expect(expected);
    // Both results go through Fields, so a failure shows the whole line that differs, along with
    // the arguments.
    EXPECT_EQ(Fields(Parse(c.args)), Fields(expected)) << testing::PrintToString(c.args);
  }
}

TEST(RenderOptions, ASlipToMatchFillsTheMarksItNames) {
  // t60ft fills Feet60, t_quarter fills Quarter, v_quarter fills QuarterTrap and t60 fills
  // ZeroToSixty. Marks that are not named stay empty, and without --match there is no slip at all.
  const TOptions o = Parse({"--match", "t60ft=2.1,t_quarter=14.2,v_quarter=98", "--config", "2"});
  ASSERT_TRUE(o.Match);
  EXPECT_EQ(o.Match->Feet60, 2.1);
  EXPECT_EQ(o.Match->Quarter, 14.2);
  EXPECT_EQ(o.Match->QuarterTrap, 98);
  EXPECT_FALSE(o.Match->Eighth || o.Match->EighthTrap || o.Match->ZeroToSixty);
  EXPECT_EQ(o.Config, 2);
  EXPECT_EQ(Parse({"--match", "t60=6.3"}).Match->ZeroToSixty, 6.3);
  EXPECT_FALSE(Parse({"--accel"}).Match);
}

TEST(RenderOptions, AnOptionThatCannotBeUsedIsRefusedByName) {
  // Every slip refusal shares this text, followed by the offending pair in quotes.
  const std::string slip = "--match wants name=value pairs joined by commas (t60ft, t60, t_eighth, v_eighth, "
                           "t_quarter, v_quarter; s and mph above 0 and below 1000), not ";
  // Each case is a command line and the exact message its TUsageError must carry.
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{}, "--out FILE is needed (or --report, --table, --accel, --shifts, --rank, --curve, --match or --design)"},
      {{"--table", "--rank"}, "--table, --accel, --shifts, --rank, --curve, --match and --design go one at a time"},
      {{"--accel", "--shifts"}, "--table, --accel, --shifts, --rank, --curve, --match and --design go one at a time"},
      {{"--rank", "--match", "t60=6"}, "--table, --accel, --shifts, --rank, --curve, --match and --design go one at a time"},
      {{"--rank", "--design"}, "--table, --accel, --shifts, --rank, --curve, --match and --design go one at a time"},
      {{"--match", "t_quarter=14.2,t_quarter=14.3"}, slip + "\"t_quarter=14.3\""},
      {{"--match", "t_quarter=14.2,v_quarter=0"}, slip + "\"v_quarter=0\""},
      {{"--match", "t_quarter=14.2,v_quarter=1000"}, slip + "\"v_quarter=1000\""},
      {{"--match", "t_quarter=14.2,"}, slip + "\"\""},
      {{"--match", "et=14.2"}, slip + "\"et=14.2\""},
      {{"--match", "t60ft=2,1"}, slip + "\"1\""},
      {{"--match", "t60=six"}, slip + "\"t60=six\""},
      {{"--design", "--gears", "3"}, "--gears wants 4 to 8, not \"3\""},
      {{"--design", "--gears", "9"}, "--gears wants 4 to 8, not \"9\""},
      {{"--design", "--gears", "5.0"}, "--gears wants 4 to 8, not \"5.0\""},
      {{"--design", "--max-drop", "-5"}, "--max-drop wants a number from 0 to 1000000, not \"-5\""},
      {{"--design", "--teeth", "--teeth"}, "--teeth is given more than once"},
      {{"--table", "--ini"}, "--ini wants a value"},
      {{"--table", "--ini", ""}, "--ini wants a value, not an empty text"},
      {{"--table", "--strict", "--strict"}, "--strict is given more than once"},
      {{"--table", "stray"}, "unknown option \"stray\""},
      {{"--mode", "bogus", "--out", "a.png"}, "--mode wants speed, torque, wheel, accel, gap, finder or design, not \"bogus\""},
      {{"--table", "--units", "Metric"}, "--units wants imperial or metric, not \"Metric\""},
      {{"--out", "a.png", "--size", "640"}, "--size wants WIDTHxHEIGHT, not \"640\""},
      {{"--out", "a.png", "--size", "0x480"}, "--size width wants a whole number from 1 to 20000, not \"0\""},
      {{"--out", "a.png", "--size", "640x20001"}, "--size height wants a whole number from 1 to 20000, not \"20001\""},
      {{"--out", "a.png", "--size", "640x-1"}, "--size height wants a whole number from 1 to 20000, not \"-1\""},
      {{"--out", "a.png", "--size", "20000x20000"},
       "--size wants a picture of at most 40 million pixels (8000x5000, say), not \"20000x20000\""},
      {{"--out", "a.png", "--size", "8000x5001"},
       "--size wants a picture of at most 40 million pixels (8000x5000, say), not \"8000x5001\""},
      {{"--table", "--rpm", "+5"}, "--rpm wants a whole number from 1 to 100000, not \"+5\""},
      {{"--table", "--rpm", "12a"}, "--rpm wants a whole number from 1 to 100000, not \"12a\""},
      {{"--rank", "--config", "3"}, "--config wants a whole number from 1 to 2, not \"3\""},
      {{"--rank", "--target", "t100"}, "--target wants t60, eighth, quarter or t50_70, not \"t100\""},
      {{"--rank", "--max-cruise-rpm", "-1"}, "--max-cruise-rpm wants a number from 0 to 1000000, not \"-1\""},
      {{"--rank", "--min-top-speed", "1e7"}, "--min-top-speed wants a number from 0 to 1000000, not \"1e7\""},
      {{"--rank", "--finals", "5:2:0.01"},
       "--finals wants FROM:TO:STEP with 0 < FROM <= TO <= 100, a STEP of 0.01 or more and at most 10000 finals, "
       "not \"5:2:0.01\""},
      {{"--rank", "--finals", "2:5"},
       "--finals wants FROM:TO:STEP with 0 < FROM <= TO <= 100, a STEP of 0.01 or more and at most 10000 finals, "
       "not \"2:5\""},
      {{"--rank", "--finals", "2:5:x"}, "--finals wants a number from 0 to 1000000, not \"x\""},
  };
  // 8000x5000 is exactly 40 million pixels and passes, while 8000x5001 adds 8000 more and is
  // refused. A trailing comma gives the empty pair "", and t60ft=2,1 splits into t60ft=2 and the
  // pair 1, which has no name. In 2:5:x the STEP fails as a number before the FROM:TO rule is
  // checked.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    // A case that parses without throwing fails as accepted, and one that throws must match the
    // message exactly.
    try {
      Parse(c.args);
      ADD_FAILURE() << "accepted";
    } catch (const TUsageError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

}  // namespace
