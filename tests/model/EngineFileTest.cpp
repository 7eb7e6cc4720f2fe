// The user's own dyno file as a reference engine: both formats, every unit set, what reading
// skips or thins, and the files it cannot use.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "model/EngineFile.h"
#include "support/ModelEngine.h"

namespace {

// docs/engine-example.csv: a 2.0-litre engine in rpm, N·m and kW.
struct TExampleRow {
  // Engine speed of a row. ExpectSameCurve compares engine speeds exactly, so each value here must
  // come back from either format unchanged.
  int RPM;
  // Torque in N·m and power in kW, as the example CSV gives them. ExampleDynoData turns both into
  // ft-lb and hp with the factors below before it writes library lines.
  double Nm, KW;
};
// Fifteen rows from 1000 to 8000 rpm in 500-rpm steps. Once read, points are numbered from 1, so
// the 7000-rpm row becomes point 13: (7000 - 1000) / 500 + 1.
const TExampleRow zzExample[] = {
    {1000, 142, 14.9},  {1500, 158, 24.8},  {2000, 170, 35.6},  {2500, 179, 46.9},  {3000, 186, 58.4},
    {3500, 191, 70.0},  {4000, 196, 82.1},  {4500, 200, 94.2},  {5000, 203, 106.3}, {5500, 202, 116.3},
    {6000, 198, 124.4}, {6500, 192, 130.7}, {7000, 184, 134.9}, {7500, 172, 135.1}, {8000, 156, 130.7},
};

// The factors as the dyno world states them, not taken from the program.
constexpr double zzFtLbPerNm = 0.737562149, zzHpPerKW = 1.34102209, zzHpPerPS = 0.98632;
// A daN·m is ten N·m, so zzFtLbPerDaNm is exactly ten times zzFtLbPerNm. The kgf·m factor is
// separate and larger than 7 because a kilogram-force metre is about 9.8 N·m.
constexpr double zzFtLbPerKgfM = 7.23301385, zzFtLbPerDaNm = 7.37562149;

// Writes four decimals and then puts xxPoint where %.4f wrote the point, so 1.5 with ',' gives
// "1,5000". This four-decimal rounding is what the tolerances of the curve comparisons below allow
// for.
std::string Fixed(double xxV, char xxPoint = '.') {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4f", xxV);
  std::string wrk = buf;
  // %.4f writes exactly one point and never groups thousands, so swapping in a comma cannot
  // produce a value with two separators.
  std::replace(wrk.begin(), wrk.end(), '.', xxPoint);
  return wrk;
}

// The example as library lines, in hp and ft-lb.
std::string ExampleDynoData() {
  // The file opens with a '*' comment line, which the library format passes over. The curve
  // therefore still holds exactly the fifteen rows.
  std::string wrk = "* 2.0-litre example\n";
  for (const TExampleRow& r : zzExample)
    wrk += std::to_string(r.RPM) + " " + Fixed(r.KW * zzHpPerKW) + " " + Fixed(r.Nm * zzFtLbPerNm) + "\n";
  return wrk;
}

// Reads the file in binary mode, so CR LF line ends, a byte-order mark or stray control bytes
// reach ReadEngineFile as they are on disk. A file that cannot be opened gives an empty string.
std::string FileBytes(const std::filesystem::path& xxPath) {
  std::ifstream f(xxPath, std::ios::binary);
  std::ostringstream wrk;
  wrk << f.rdbuf();
  return wrk.str();
}

// Splits at '\n' only, so a '\r' from a CR LF file stays at the end of each line. A final line end
// adds no empty last element: "a\nb\n" gives two lines.
std::vector<std::string> SplitLines(const std::string& xxText) {
  std::vector<std::string> wrk;
  std::istringstream in(xxText);
  for (std::string line; std::getline(in, line);) wrk.push_back(line);
  return wrk;
}

// Points run from 1 to N. The ASSERT on the counts returns from the helper before the loop, so the
// loop never indexes past the shorter curve. A tolerance of 0 demands identical torque and power.
void ExpectSameCurve(const EngineCurve& xxA, const EngineCurve& xxB, double xxTolerance) {
  ASSERT_EQ(xxA.N, xxB.N);
  for (int i = 1; i <= xxA.N; ++i) {
    EXPECT_EQ(xxA.RPM[i], xxB.RPM[i]) << "point " << i;
    EXPECT_NEAR(xxA.HP[i], xxB.HP[i], xxTolerance) << "point " << i;
    EXPECT_NEAR(xxA.Torque[i], xxB.Torque[i], xxTolerance) << "point " << i;
  }
}

// A file the program reads must give a curve it can use, with no NaN; one it refuses, nothing.
void ExpectUsableOrRefused(const TEngineFile& xxF, const std::string& xxName) {
  // The error must start with the bare file name and then ": " or ", line ". The caller passes the
  // name without folders, so a message that quoted the full path would fail here.
  if (!xxF.Error.empty()) {
    EXPECT_EQ(xxF.Curve.N, 0) << xxF.Error;
    EXPECT_EQ(xxF.Note, "") << xxF.Error;
    EXPECT_TRUE(xxF.Error.starts_with(xxName + ": ") || xxF.Error.starts_with(xxName + ", line ")) << xxF.Error;
    return;
  }
  // A curve from a readable file must pass Usable, stay within maxEngDataPts points and hold only
  // finite values. This is how the fuzz test catches a NaN or an infinity leaking out of a damaged
  // number.
  EXPECT_TRUE(Usable(xxF.Curve));
  EXPECT_LE(xxF.Curve.N, maxEngDataPts);
  for (int i = 1; i <= xxF.Curve.N; ++i) {
    EXPECT_TRUE(std::isfinite(xxF.Curve.HP[i]) && std::isfinite(xxF.Curve.Torque[i])) << "point " << i;
  }
}

}  // namespace

// The same engine in two formats: library lines built in memory and the CSV under docs. Both must
// read without any note to the same fifteen points.
TEST(EngineFile, TheExampleExportReadsAsItsDynoDataText) {
  // The .dynodata name sends the text to the library line reader. The leading '*' line is passed
  // over without a note.
  const TEngineFile dyno = ReadEngineFile("example.dynodata", ExampleDynoData());
  ASSERT_EQ(dyno.Error, "");
  EXPECT_EQ(dyno.Note, "");
  EXPECT_EQ(dyno.Curve.N, 15);

  // The CSV is located through KORVALT_SOURCE_DIR, so the test does not depend on the directory it
  // runs from.
  const std::filesystem::path csvPath = std::filesystem::path(KORVALT_SOURCE_DIR) / "docs" / "engine-example.csv";
  const TEngineFile csv = ReadEngineFile(csvPath.string(), FileBytes(csvPath));
  ASSERT_EQ(csv.Error, "");
  EXPECT_EQ(csv.Note, "");
  // The 1e-4 tolerance covers the four-decimal rounding of Fixed in the library lines. The CSV
  // values are converted by the reader itself.
  ExpectSameCurve(csv.Curve, dyno.Curve, 1e-4);
  // 7000 rpm by hand: 184 N·m = 135.7114 ft-lb, 134.9 kW = 180.9039 hp.
  EXPECT_EQ(csv.Curve.RPM[13], 7000);
  // Comparing against hand-worked values checks the reader's own conversion factors. Agreement
  // between the two inputs alone would pass even if both were converted wrongly.
  EXPECT_NEAR(csv.Curve.Torque[13], 135.7114, 1e-4);
  EXPECT_NEAR(csv.Curve.HP[13], 180.9039, 1e-4);
}

TEST(EngineFile, EveryUnitSetAndSeparatorGivesTheSameCurve) {
  // The expected curve is the library text read back. The four-decimal rounding of ExampleDynoData
  // is therefore already part of what every unit set must reproduce.
  const EngineCurve expected = ReadEngineFile("example.dynodata", ExampleDynoData()).Curve;
  ASSERT_EQ(expected.N, 15);
  // Columns by kind: r engine speed, t torque, p power, x another column.
  struct TColumn {
    const char* Header;
    char Kind;
  };
  // TorquePerFtLb and PowerPerHp turn the expected ft-lb and hp into the column's unit: for
  // example 1 / zzFtLbPerNm for N·m and 1000 / zzHpPerKW for watts. Sep separates fields, Point is
  // the decimal mark, and Note is the exact note expected, empty when the reader should say
  // nothing.
  const struct {
    std::vector<TColumn> Columns;
    double TorquePerFtLb, PowerPerHp;
    char Sep, Point;
    const char* Note;
  } cases[] = {
      {{{"RPM", 'r'}, {"Torque (ft-lb)", 't'}, {"Power (hp)", 'p'}}, 1, 1, ',', '.', ""},
      {{{"Engine Speed", 'r'}, {"Torque lb-ft", 't'}, {"BHP", 'p'}}, 1, 1, ',', '.', ""},
      {{{"Time (s)", 'x'}, {"engine rpm", 'r'}, {"whp", 'p'}, {"TORQUE [lbft]", 't'}}, 1, 1, '\t', '.', ""},
      {{{"Engine Speed (rpm)", 'r'}, {"Torque ftlb", 't'}, {"HP", 'p'}}, 1, 1, ';', ',', ""},
      {{{"RPM", 'r'}, {"Torque (Nm)", 't'}, {"Power (kW)", 'p'}}, 1 / zzFtLbPerNm, 1 / zzHpPerKW, ';', ',', ""},
      {{{"RPM", 'r'}, {"Torque (N\xC2\xB7m)", 't'}, {"Power (PS)", 'p'}},
       1 / zzFtLbPerNm,
       1 / zzHpPerPS,
       '\t',
       ',',
       ""},
      {{{"Power [PS]", 'p'}, {"rpm", 'r'}, {"Torque N.m", 't'}}, 1 / zzFtLbPerNm, 1 / zzHpPerPS, ',', '.', ""},
      {{{"RPM", 'r'}, {"Torque, corrected (Nm)", 't'}, {"Power, corrected (kW)", 'p'}, {"AFR", 'x'}},
       1 / zzFtLbPerNm,
       1 / zzHpPerKW,
       ',',
       '.',
       ""},
      // of columns alike the first is read, and the choice is said
      {{{"RPM", 'r'},
        {"Torque (Nm)", 't'},
        {"Power (kW)", 'p'},
        {"Wheel Torque (Nm)", 'x'},
        {"Power SAE (kW)", 'x'},
        {"Engine RPM", 'x'}},
       1 / zzFtLbPerNm,
       1 / zzHpPerKW,
       ',',
       '.',
       "engine speed from \"RPM\" (not \"Engine RPM\"); torque from \"Torque (Nm)\" (not \"Wheel Torque (Nm)\"); "
       "power from \"Power (kW)\" (not \"Power SAE (kW)\")"},
      // the engine's and the corrected column win wherever they stand
      {{{"Roller RPM", 'x'},
        {"Loss Torque (Nm)", 'x'},
        {"Torque uncorrected (Nm)", 'x'},
        {"Engine RPM", 'r'},
        {"Torque corrected (Nm)", 't'},
        {"Power (kW)", 'p'}},
       1 / zzFtLbPerNm,
       1 / zzHpPerKW,
       ';',
       ',',
       "engine speed from \"Engine RPM\" (not \"Roller RPM\"); torque from \"Torque corrected (Nm)\" (not "
       "\"Loss Torque (Nm)\", \"Torque uncorrected (Nm)\")"},
      // German and French names, bracketed and "in" units
      {{{"Drehzahl [U/min]", 'r'}, {"Drehmoment [Nm]", 't'}, {"Leistung [kW]", 'p'}}, 1 / zzFtLbPerNm, 1 / zzHpPerKW, ';', ',', ""},
      {{{"R\xC3\xA9gime (tr/min)", 'r'}, {"Couple (Nm)", 't'}, {"Puissance (ch)", 'p'}}, 1 / zzFtLbPerNm, 1 / zzHpPerPS, ';', ',', ""},
      {{{"n [1/min]", 'r'}, {"Mfull [Nm]", 't'}, {"P [kW]", 'p'}}, 1 / zzFtLbPerNm, 1 / zzHpPerKW, '\t', '.', ""},
      {{{"n in rpm", 'r'}, {"M_max in Nm", 't'}, {"P in kW", 'p'}}, 1 / zzFtLbPerNm, 1 / zzHpPerKW, ',', '.', ""},
      {{{"RPM", 'r'}, {"Torque (ft-lbs)", 't'}, {"Power (cv)", 'p'}}, 1, 1 / zzHpPerPS, ',', '.', ""},
      {{{"RPM", 'r'}, {"Torque (Nm)", 't'}, {"Power (W)", 'p'}}, 1 / zzFtLbPerNm, 1000 / zzHpPerKW, ',', '.', ""},
      {{{"RPM", 'r'}, {"Torque", 't'}, {"Power", 'p'}},
       1,
       1,
       ',',
       '.',
       "no unit in \"Torque\": read as ft-lb; no unit in \"Power\": read as hp"},
      // words that say how it was measured are no unit
      {{{"RPM", 'r'}, {"Torque, corrected (SAE)", 't'}, {"Power (hp)", 'p'}},
       1,
       1,
       ',',
       '.',
       "no unit in \"Torque, corrected (SAE)\": read as ft-lb"},
      // inch-pounds are a twelfth of a foot-pound, never read as foot-pounds
      {{{"RPM", 'r'}, {"Torque (lb-in)", 't'}, {"Power (hp)", 'p'}}, 12, 1, ',', '.', ""},
      {{{"RPM", 'r'}, {"Torque in-lb", 't'}, {"HP", 'p'}}, 12, 1, ';', ',', ""},
      {{{"RPM", 'r'}, {"Torque [lbf\xC2\xB7in]", 't'}, {"HP", 'p'}}, 12, 1, '\t', '.', ""},
      {{{"RPM", 'r'}, {"Torque (kgm)", 't'}, {"Power (PS)", 'p'}}, 1 / zzFtLbPerKgfM, 1 / zzHpPerPS, ';', ',', ""},
      {{{"RPM", 'r'}, {"Torque (kgf\xC2\xB7m)", 't'}, {"Power (PS)", 'p'}}, 1 / zzFtLbPerKgfM, 1 / zzHpPerPS, ',', '.', ""},
      {{{"RPM", 'r'}, {"Torque (kg-m)", 't'}, {"Power (hp)", 'p'}}, 1 / zzFtLbPerKgfM, 1, ',', '.', ""},
      {{{"RPM", 'r'}, {"Torque (daNm)", 't'}, {"Power (kW)", 'p'}}, 1 / zzFtLbPerDaNm, 1 / zzHpPerKW, ';', ',', ""},
      {{{"RPM", 'r'}, {"Torque daN.m", 't'}, {"Power (kW)", 'p'}}, 1 / zzFtLbPerDaNm, 1 / zzHpPerKW, ',', '.', ""},
      {{{"RPM", 'r'}, {"TorqueNm", 't'}, {"Power (kW)", 'p'}}, 1 / zzFtLbPerNm, 1 / zzHpPerKW, ',', '.', ""},
      {{{"RPM", 'r'}, {"Wheel Torque @ flywheel (Nm, SAE J1349)", 't'}, {"kW", 'p'}},
       1 / zzFtLbPerNm,
       1 / zzHpPerKW,
       ',',
       '.',
       ""},
  };
  for (const auto& c : cases) {
    std::string text;
    // Every name is quoted, and the separator goes before every name but the first. A name that
    // contains the separator, such as "Torque, corrected (Nm)", therefore stays one field.
    for (const TColumn& col : c.Columns)
      text += (text.empty() ? "\"" : std::string(1, c.Sep) + "\"") + col.Header + "\"";
    // One row for each expected point. The header has no line end of its own, so each row begins
    // with one and the text ends without a final line end.
    for (int i = 1; i <= expected.N; ++i) {
      text += "\n";
      for (size_t j = 0; j < c.Columns.size(); ++j) {
        const char kind = c.Columns[j].Kind;
        // A column of kind 'x' gets a constant filler that is none of the curve's values. Reading
        // such a column by mistake changes the curve and fails the comparison.
        const double v = kind == 'r'   ? expected.RPM[i]
                         : kind == 't' ? expected.Torque[i] * c.TorquePerFtLb
                         : kind == 'p' ? expected.HP[i] * c.PowerPerHp
                                       : 14.5;
        // The separator goes only between fields, never after the last one, so rows have exactly
        // as many cells as the header.
        if (j > 0) text += c.Sep;
        text += Fixed(v, c.Point);
      }
    }
    // The generated file is printed with any failure, since the cases have no names of their own.
    SCOPED_TRACE(text);
    const TEngineFile f = ReadEngineFile("run.csv", text);
    ASSERT_EQ(f.Error, "");
    // The note must match exactly. Most sets expect none; a note appears only where the reader
    // chose among similar columns or assumed a unit. In the tolerance that follows, kgf·m gives
    // 2e-4 × 7.23 ≈ 1.45e-3 ft-lb; for watts the factor is below 1, so the floor of 1 keeps it at
    // 2e-4.
    EXPECT_EQ(f.Note, c.Note);
    // Four decimals in the file's unit: a coarse unit carries their rounding into ft-lb.
    ExpectSameCurve(f.Curve, expected, 2e-4 * std::max({1.0, 1 / c.TorquePerFtLb, 1 / c.PowerPerHp}));
  }
}

// A header with as many of two separators is split at the tab, then at the semicolon; the other
// one is then part of the column names.
TEST(EngineFile, ASeparatorTieGoesToTheTabThenTheSemicolon) {
  const EngineCurve expected = ReadEngineFile("example.dynodata", ExampleDynoData()).Curve;
  // In every header the separators tie. The first has two semicolons and two tabs and must split
  // at the tab; the second has two commas and two semicolons and must split at the semicolon; the
  // third ties all three at two and still splits at the tab.
  const struct {
    const char* Header;
    char Sep;
  } cases[] = {
      {"RPM;1\tTorque (ft-lb);2\tPower (hp)", '\t'},
      {"RPM,1;Torque (ft-lb),2;Power (hp)", ';'},
      {"RPM;1\tTorque (ft-lb),2\tPower (hp);3,4", '\t'},
  };
  for (const auto& c : cases) {
    std::string text = c.Header;
    // The rows contain only the separator expected to win, so only that choice splits each row
    // into three values. Engine speeds are written with four decimals, for example "1000.0000".
    for (int i = 1; i <= expected.N; ++i)
      text += "\n" + Fixed(expected.RPM[i], '.') + c.Sep + Fixed(expected.Torque[i], '.') + c.Sep +
              Fixed(expected.HP[i], '.');
    SCOPED_TRACE(text);
    const TEngineFile f = ReadEngineFile("run.csv", text);
    ASSERT_EQ(f.Error, "");
    // Header names carry the losing separator as a suffix, such as "RPM;1", yet the comparison
    // needs all three columns found. The trailing characters must therefore not stop the names
    // from identifying their columns.
    ExpectSameCurve(f.Curve, expected, 2e-4);
  }
}

TEST(EngineFile, ATorqueUnitTheReaderDoesNotKnowIsRefusedNotReadAsFootPounds) {
  // The list of known torque units that every refusal in this test must quote at its end.
  const std::string known =
      "(ft-lb or lb-ft, lb-in or in-lb, N\xC2\xB7m or Nm, kgf\xC2\xB7m or kgm, daN\xC2\xB7m or daNm)";
  const struct {
    const char* Header;
    const char* Unit;
  } cases[] = {
      {"Torque (oz-in)", "oz-in"},
      {"Torque [J]", "J"},
      {"Torque (Nmm)", "Nmm"},
      {"Torque (kNm)", "kNm"},
      {"Torque kg", "kg"},
      {"Torque (ft-lb/s)", "ft-lb/s"},
      {"Torque (Nm/ft-lb)", "Nm/ft-lb"},  // two units in one: which one is not guessed either
      {"Torque @ flywheel (in-oz)", "in-oz"},
  };
  for (const auto& c : cases) {
    const std::string header = std::string("RPM,") + c.Header + ",Power (hp)";
    const TEngineFile f = ReadEngineFile("unit.csv", header + "\n1000,100,19\n2000,110,42\n");
    // The message quotes the unit as found in brackets or after the name, for example "in-oz" out
    // of "Torque @ flywheel (in-oz)", followed by the whole header name.
    EXPECT_EQ(f.Error, std::string("unit.csv, line 1: the torque unit \"") + c.Unit + "\" in \"" + c.Header +
                           "\" is not one the program knows " + known);
    EXPECT_EQ(f.Curve.N, 0) << c.Header;
  }
  // A known unit elsewhere in the header wins over a word the reader does not know.
  const TEngineFile known2 = ReadEngineFile("unit.csv", "RPM,Torque @ flywheel (lb-in)\n5252,1200\n6000,1200\n");
  // "flywheel" is no unit, but "lb-in" is, so the header reads. 1200 lb-in is 100 ft-lb, and the
  // power worked out at 5252 rpm is 100 × 5252 / 5252 = 100 hp.
  ASSERT_EQ(known2.Error, "");
  EXPECT_DOUBLE_EQ(known2.Curve.Torque[1], 100);
  EXPECT_DOUBLE_EQ(known2.Curve.HP[1], 100);
}

TEST(EngineFile, TorqueAndPowerColumnsThatDisagreeAreReadWithOneNoteNamingThem) {
  // hp = ft-lb × rpm / 5252; rows at 5252 rpm make power equal to torque in agreement.
  const struct {
    const char* Header;
    const char* Rows;
    const char* Note;
  } cases[] = {
      {"RPM,Torque (ft-lb),Power (hp)", "5252,100,100\n6000,100,114.24\n", ""},
      {"RPM,Torque (ft-lb),Power (hp)", "5252,100,104.9\n6000,100,108.6\n", ""},  // within 5 %
      // wheel power, 15 % under the crank torque's
      {"RPM,Torque (ft-lb),Wheel Power (hp)", "5252,100,85\n6000,100,97.1\n7000,100,113.3\n",
       "\"Wheel Power (hp)\" is not \"Torque (ft-lb)\" \xC3\x97 rpm / 5252 within 5 % on 3 of 3 rows: "
       "is one measured at the wheels and the other at the engine?"},
      // half the rows is not most of them
      {"RPM,Torque (ft-lb),Power (hp)", "5252,100,100\n6000,100,80\n",
       "\"Power (hp)\" is not \"Torque (ft-lb)\" \xC3\x97 rpm / 5252 within 5 % on 1 of 2 rows: "
       "is one measured at the wheels and the other at the engine?"},
      {"RPM,Torque (ft-lb),Power (hp)", "5252,100,100\n6000,100,114.24\n7000,100,0\n", ""},
  };
  for (const auto& c : cases) {
    const TEngineFile f = ReadEngineFile("run.csv", std::string(c.Header) + "\n" + c.Rows);
    ASSERT_EQ(f.Error, "") << c.Rows;
    EXPECT_EQ(f.Note, c.Note) << c.Rows;
    // In every case here the torque stays as written. The check only adds a note and never
    // rescales one column to make it fit the other.
    EXPECT_DOUBLE_EQ(f.Curve.Torque[1], 100) << "read as written" << c.Rows;
  }
  // The check is made in ft-lb and hp, after each column's unit: N·m and kW that agree.
  const TEngineFile metric = ReadEngineFile("run.csv", "RPM,Torque (Nm),Power (kW)\n1000,142,14.9\n8000,156,130.7\n");
  ASSERT_EQ(metric.Error, "");
  EXPECT_EQ(metric.Note, "");
}

TEST(EngineFile, LinesAboveTheColumnNamesAreSkippedWithANote) {
  // The two rows agree in ft-lb and hp (150 × 2000 / 5252 = 57.1), so no disagreement note mixes
  // with the skipped-lines note checked below.
  const std::string rows = "2000,150,57.1\n3000,160,91.4\n";
  const std::string header = "Engine Speed (RPM),Torque (lb-ft),Power (hp)\n";
  // Above is everything before the header. A quoted title with doubled quotes, an empty line and a
  // text line count as 2 skipped, and nine empty lines with nine letter lines count as 9, so empty
  // lines are not counted. An unclosed quote above a header that is found is only skipped.
  const struct {
    std::string Above;
    const char* Note;
  } cases[] = {
      {"", ""},
      {"Dynojet run 3, 14 June\n", "1 line above the column names skipped"},
      {"\"Run \"\"3\"\"\"\n\n2006 Civic Si; 4th gear\n", "2 lines above the column names skipped"},
      {"\"unclosed title\n", "1 line above the column names skipped"},
      {std::string(9, '\n') + "a\nb\nc\nd\ne\nf\ng\nh\ni\n", "9 lines above the column names skipped"},
  };
  for (const auto& c : cases) {
    const TEngineFile f = ReadEngineFile("run.csv", c.Above + header + rows);
    ASSERT_EQ(f.Error, "") << c.Above;
    EXPECT_EQ(f.Note, c.Note) << c.Above;
    ASSERT_EQ(f.Curve.N, 2);
    EXPECT_EQ(f.Curve.RPM[1], 2000);
    EXPECT_DOUBLE_EQ(f.Curve.Torque[2], 160);
  }
  // The header is found however far down it is.
  const TEngineFile late = ReadEngineFile("run.csv", "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\n" + header + rows);
  // Eleven lines above the header, more than in any case above, are all skipped and counted.
  EXPECT_EQ(late.Error, "");
  EXPECT_EQ(late.Note, "11 lines above the column names skipped");
  EXPECT_EQ(late.Curve.N, 2);
}

TEST(EngineFile, AMissingTorqueOrPowerColumnIsWorkedOutFromTheOther) {
  // hp = torque × rpm / 5252: at 5252 rpm both read the same, at 2626 rpm hp is half the torque.
  const TEngineFile fromTorque = ReadEngineFile("t.csv", "RPM,Torque (ft-lb)\n2626,200\n5252,300\n");
  ASSERT_EQ(fromTorque.Error, "");
  EXPECT_EQ(fromTorque.Note, "power worked out from torque and rpm");
  EXPECT_DOUBLE_EQ(fromTorque.Curve.HP[1], 100);
  EXPECT_DOUBLE_EQ(fromTorque.Curve.HP[2], 300);

  const TEngineFile fromPower = ReadEngineFile("p.csv", "RPM,Power (hp)\n2626,100\n5252,300\n");
  ASSERT_EQ(fromPower.Error, "");
  EXPECT_EQ(fromPower.Note, "torque worked out from power and rpm");
  // Working back uses torque = hp × 5252 / rpm: 100 hp at 2626 rpm gives 200 ft-lb, and 300 hp at
  // 5252 rpm gives 300 ft-lb.
  EXPECT_DOUBLE_EQ(fromPower.Curve.Torque[1], 200);
  EXPECT_DOUBLE_EQ(fromPower.Curve.Torque[2], 300);

  const TEngineFile kw = ReadEngineFile("k.csv", "rpm;kW\n5252;100\n6000;110\n");
  ASSERT_EQ(kw.Error, "");
  // A header of just "kW" is taken as power. 100 kW is 134.102209 hp, and at 5252 rpm the torque
  // in ft-lb equals the hp.
  EXPECT_NEAR(kw.Curve.Torque[1], 134.102209, 1e-6);
}

TEST(EngineFile, ExportsWithAByteOrderMarkQuotesAndDecimalCommasReadAlike) {
  // 200.5 N·m = 147.8812 ft-lb, 42 kW = 56.3229 hp; 210 N·m = 154.8881 ft-lb, 66 kW = 88.5075 hp.
  // More commas than semicolons in the header, but inside quotes.
  const std::string header =
      "\"Time (s, from start)\";\"Engine Speed\";\"Torque \"\"corr\"\" (Nm, SAE, J1349)\";\"Power (kW, SAE)\"";
  // The first row has a decimal-comma time and a quoted engine speed. The second has only empty
  // cells and must vanish without a note. The third pads every cell with blanks and writes "66,0"
  // with a decimal comma.
  const std::vector<std::string> rows = {"0,0;\"2000\";200,5;42", ";;;", " 1,5 ; 3000 ; 210 ; 66,0 "};
  // Each line-end style is tried in turn, and a bare CR alone must separate lines as well.
  for (const std::string eol : {"\r\n", "\n", "\r"}) {
    // The byte-order mark comes before the header and must not become part of the first column
    // name.
    std::string text = "\xEF\xBB\xBF" + header;
    for (const std::string& r : rows) text += eol + r;
    const TEngineFile f = ReadEngineFile("euro.csv", text + eol + "\x1A");  // DOS end-of-file mark
    // int(eol.back()) prints 10 or 13, which tells which line-end style failed.
    ASSERT_EQ(f.Error, "") << "line end " << int(eol.back());
    EXPECT_EQ(f.Note, "");
    // Only two points result, because the all-empty row is dropped.
    ASSERT_EQ(f.Curve.N, 2);
    EXPECT_EQ(f.Curve.RPM[1], 2000);
    EXPECT_NEAR(f.Curve.Torque[1], 147.8812, 1e-4);
    EXPECT_NEAR(f.Curve.HP[1], 56.3229, 1e-4);
    EXPECT_EQ(f.Curve.RPM[2], 3000);
    EXPECT_NEAR(f.Curve.Torque[2], 154.8881, 1e-4);
    EXPECT_NEAR(f.Curve.HP[2], 88.5075, 1e-4);
  }
}

TEST(EngineFile, MoreThanAHundredPointsAreThinnedEvenlyKeepingTheEnds) {
  // At n = 2 and 100 the rows stay as read. From 101 on they are thinned to 100, with a note
  // giving the count read.
  for (int n : {2, 100, 101, 412, 5000}) {
    SCOPED_TRACE(n);
    // Power as hp = ft-lb × rpm / 5252, so that the columns agree.
    std::string text = "RPM,Torque (ft-lb),Power (hp)\n";
    // Row i holds rpm 1000 + i and torque i, so a kept point's torque shows which row it came
    // from.
    for (int i = 0; i < n; ++i)
      text += std::to_string(1000 + i) + "," + std::to_string(i) + "," + Fixed(i * (1000.0 + i) / 5252) + "\n";
    const TEngineFile f = ReadEngineFile("long.csv", text);
    ASSERT_EQ(f.Error, "");
    EXPECT_EQ(f.Note, n > 100 ? std::to_string(n) + " points thinned to 100" : "");
    const EngineCurve& e = f.Curve;
    ASSERT_EQ(e.N, std::min(n, 100));
    EXPECT_EQ(e.RPM[1], 1000);
    EXPECT_EQ(e.RPM[e.N], 1000 + n - 1);
    // minGap starts at n, larger than any possible gap, and maxGap starts at 0, so the first real
    // gap sets both.
    int minGap = n, maxGap = 0;
    for (int k = 1; k <= e.N; ++k) {
      EXPECT_EQ(e.Torque[k], e.RPM[k] - 1000) << "a point keeps its own row";
      if (k == 1) continue;
      minGap = std::min(minGap, e.RPM[k] - e.RPM[k - 1]);
      maxGap = std::max(maxGap, e.RPM[k] - e.RPM[k - 1]);
    }
    EXPECT_GE(minGap, 1);
    // For n = 412, the 411 rpm between the ends spread over 99 gaps come to about 4.15 each. Only
    // gaps of 4 and 5 pass this check.
    EXPECT_LE(maxGap - minGap, 1) << "evenly spread";
  }
}

TEST(EngineFile, RowsWhoseEngineSpeedDoesNotRiseAreSkippedWithANote) {
  const struct {
    const char* Rows;
    std::vector<int> RPM;
    const char* Note;
  } cases[] = {
      // a repeated row, a dip, and halves that round (to even) onto the last row kept
      {"1000,100\n2000,110\n2000,999\n1500,999\n2000.5,999\n2001.5,115\n3000,120\n",
       {1000, 2000, 2002, 3000},
       "3 rows whose engine speed does not rise skipped (first: line 4)"},
      // a coast-down after the pull, its torque below 0
      {"1000,100\n2000,110\n3000,120\n2500,-18.7\n1500,-20\n",
       {1000, 2000, 3000},
       "the pull ends at line 4: 2 rows after it (the coast-down) left out"},
      {"1000,100\n999,999\n2000,110\n3000,120\n2999,-1\n",
       {1000, 2000, 3000},
       "1 row whose engine speed does not rise skipped (line 3); the pull ends at line 5: 1 row after it (the "
       "coast-down) left out"},
      {"1000,100\n999,999\n2000,110\n", {1000, 2000}, "1 row whose engine speed does not rise skipped (line 3)"},
  };
  for (const auto& c : cases) {
    // With only a torque column, every note begins with the power worked out. The notes on skipped
    // rows follow after "; ".
    const TEngineFile f = ReadEngineFile("run.csv", std::string("RPM,Torque (ft-lb)\n") + c.Rows);
    ASSERT_EQ(f.Error, "") << c.Rows;
    EXPECT_EQ(f.Note, std::string("power worked out from torque and rpm; ") + c.Note);
    ASSERT_EQ(f.Curve.N, int(c.RPM.size())) << c.Rows;
    for (int k = 1; k <= f.Curve.N; ++k) {
      EXPECT_EQ(f.Curve.RPM[k], c.RPM[k - 1]) << c.Rows;
      // A torque of 999 marks a row that must be skipped, so none may appear in the curve.
      EXPECT_NE(f.Curve.Torque[k], 999) << c.Rows;
    }
  }
}

TEST(EngineFile, TheLibraryLineFormatKeepsTheLibraryRules) {
  // Comments and blank lines are passed over, lines that are not a point skipped with a note,
  // a fourth field ignored, engine speeds rounded halves to even.
  const std::string text =
      "* my engine\n\n2496.5 123.1 259.0\n1503 115.2\n3004 158.1 276.4\n3815 200.275.4\n"
      "3251 179.6 290.2 extra\n* end\n";
  // The library's own reading of the eight lines: both comment lines and the blank line are passed
  // over, and the two broken lines are skipped. The points at 2496.5, 3004 and 3251 remain.
  const EngineCurve library = ReadEngineCurve(SplitLines(text));
  ASSERT_EQ(library.N, 3);
  // The same text under four names, one in upper case and one ending in .csv, must give the same
  // curve and note as library lines.
  for (const char* name : {"mine.dynodata", "mine.txt", "mine.csv", "MINE.DYNODATA"}) {
    const TEngineFile f = ReadEngineFile(name, text);
    ASSERT_EQ(f.Error, "") << name;
    EXPECT_EQ(f.Note, "2 lines that are not \"rpm hp torque\" skipped (first: line 4)") << name;
    ExpectSameCurve(f.Curve, library, 0);
  }
  // 2496.5 rounds to even, giving 2496, as the reference reader does in the DynoLine cases.
  EXPECT_EQ(ReadEngineFile("mine.txt", text).Curve.RPM[1], 2496);

  // The name decides before the content: a table named .dynodata is read as library lines.
  EXPECT_EQ(ReadEngineFile("run.dynodata", "RPM,Torque\n1000,100\n2000,110\n").Error,
            "run.dynodata: fewer than 2 points with rising engine speed; "
            "3 lines that are not \"rpm hp torque\" skipped (first: line 1)");
}

TEST(EngineFile, EveryLibraryEngineReadsAsTheLibraryReadsIt) {
  // Counts the library files compared point by point. At least 70 are required, so a missing or
  // emptied data folder fails the test.
  int compared = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(KORVALT_SOURCE_DIR) / "dyno" / "data")) {
    if (entry.path().extension() != ".dynodata") continue;
    const std::string bytes = FileBytes(entry.path());
    const std::string name = entry.path().filename().string();
    const TEngineFile f = ReadEngineFile(entry.path().string(), bytes);
    ExpectUsableOrRefused(f, name);
    const EngineCurve library = ReadEngineCurve(SplitLines(bytes));
    // A file the library cannot use, or one that fills all maxEngDataPts points, is held only to
    // ExpectUsableOrRefused and is not compared point by point.
    if (!Usable(library) || library.N == maxEngDataPts) continue;
    SCOPED_TRACE(name);
    // A file the library reads must not be refused by the reader.
    ASSERT_EQ(f.Error, "");
    ExpectSameCurve(f.Curve, library, 0);
    ++compared;
  }
  EXPECT_GE(compared, 70);
}

TEST(EngineFile, FilesThatCannotBeUsedSayWhyWithTheFileAndLine) {
  // Each case names a path, its bytes and the exact error. The error names only the last part of
  // the path, whether the folders are split by / or \.
  const struct {
    std::string Path;
    // Bytes is a std::string so cases can hold NUL bytes. The length 21 given to one of them keeps
    // its NUL and the line end after it.
    std::string Bytes;
    std::string Error;
  } cases[] = {
      {"engine.csv", "", "engine.csv: the file is empty"},
      {"engine.csv", " \r\n\t\n", "engine.csv: the file is empty"},
      {"engine.csv", "\xEF\xBB\xBF\r\n", "engine.csv: the file is empty"},
      {"/home/me/runs/engine.csv", "RPM,Torque\n1000,100\n2000,abc\n", "engine.csv, line 3: \"abc\" is not a number"},
      {"engine.csv", "RPM,Torque\r\n1000,100\r\n\r\n2000,abc\r\n", "engine.csv, line 4: \"abc\" is not a number"},
      {"C:\\runs\\engine.csv", "RPM,Torque\n1000,100\n", "engine.csv: fewer than 2 points with rising engine speed"},
      {"engine.csv", "Speed (km/h),Torque\n50,100\n", "engine.csv: no engine speed column (found: Speed (km/h), Torque)"},
      {"engine.csv", "2000,100,150\n3000,110,160\n", "engine.csv: no header line naming the columns"},
      {"engine.csv", "RPM;AFR\n1000;14,7\n", "engine.csv: no torque or power column (found: RPM, AFR)"},
      {"engine.csv", "Time,Engine Speed,Vehicle Speed\n0.05,2000,30\n",
       "engine.csv: no torque or power column (found: Time, Engine Speed, Vehicle Speed)"},
      {"engine.csv", "Engine Speed (km/h),Torque\n50,100\n",
       "engine.csv, line 1: the engine speed unit \"km/h\" in \"Engine Speed (km/h)\" is not one the program knows "
       "(rpm, 1/min, U/min, rpm x1000, rad/s)"},
      {"engine.csv", "RPM,Torque,Power\n", "engine.csv: fewer than 2 points with rising engine speed"},
      // rows without a value are skipped and counted
      {"engine.csv", "RPM,Torque,Power\n1000,100\n",
       "engine.csv: fewer than 2 points with rising engine speed; 1 row with an empty cell in a column read skipped "
       "(line 2)"},
      {"engine.csv", "RPM,Torque,Power\n1000,,150\n2000,,160\n",
       "engine.csv: fewer than 2 points with rising engine speed; 2 rows with an empty cell in a column read skipped "
       "(first: line 2)"},
      {"engine.csv", "RPM,Torque\n3000,100\n2000,100\n1000,100\n",
       "engine.csv: fewer than 2 points with rising engine speed; "
       "the pull ends at line 2: 2 rows after it (the coast-down) left out"},
      {"engine.csv", "RPM,Torque\n1000,\"1,5\"\n", "engine.csv, line 2: \"1,5\" is not a number"},
      {"engine.csv", "RPM;Torque\n1000;1.23,5\n", "engine.csv, line 2: \"1.23,5\" is not a number"},
      {"engine.csv", "RPM;Torque\n1.000;200,5\n1.50;210,5\n", "engine.csv, line 3: \"1.50\" is not a number"},
      {"engine.csv", "RPM,Torque\n1000,1e5000\n", "engine.csv, line 2: \"1e5000\" is not a number"},
      {"engine.csv", "RPM,Torque\n1000,nan\n", "engine.csv, line 2: \"nan\" is not a number"},
      {"engine.csv", "RPM,Torque (Nm)\n1000,100\n2000,-20\n", "engine.csv, line 3: torque -20 N\xC2\xB7m is outside 0..100000"},
      {"engine.csv", "RPM,Torque (lb-in)\n1000,100001\n", "engine.csv, line 2: torque 100001 lb-in is outside 0..100000"},
      {"engine.csv", "RPM,Power (PS)\n1000,-1\n", "engine.csv, line 2: power -1 PS is outside 0..100000"},
      {"mine.dynodata", "1000 -3 200\n", "mine.dynodata, line 1: power -3 hp is outside 0..100000"},
      // an open quote is named with its line, in the header or in a row
      {"engine.csv", "\"RPM,Torque (Nm)\n1000,100\n", "engine.csv, line 1: a quote (\") opens a field that is not closed on this line"},
      {"engine.csv", "RPM,\"Torque (Nm)\n1000,100\n", "engine.csv, line 1: a quote (\") opens a field that is not closed on this line"},
      {"engine.csv", "RPM,Torque (Nm)\n1000,100\n2000,\"110\n3000,120\n",
       "engine.csv, line 3: a quote (\") opens a field that is not closed on this line"},
      {"engine.csv", "\r\n\r\n\"Dyno run\r\n\r\nSpeed,Torque\r\n1000,100\r\n",
       "engine.csv, line 3: a quote (\") opens a field that is not closed on this line"},
      // a curve without torque anywhere
      {"engine.csv", "RPM,Torque (Nm)\n1000,0\n2000,0.0\n", "engine.csv: the torque is 0 at every point"},
      {"engine.csv", "RPM,Power (kW)\n1000,0\n2000,0\n", "engine.csv: the torque is 0 at every point"},
      {"engine.csv", "RPM,Torque,Power\n1000,0,0\n2000,0,0\n", "engine.csv: the torque is 0 at every point"},
      {"mine.dynodata", "1000 10 0\n2000 20 0\n3000 30 0\n", "mine.dynodata: the torque is 0 at every point"},
      // a title with no columns under it
      {"engine.csv", "Dyno run 3\n1000,100\n2000,110\n", "engine.csv: no header line naming the columns"},
      {"engine.csv", "Engine RPM\n1000,100\n2000,110\n", "engine.csv: no torque or power column (found: Engine RPM)"},
      {"engine.csv", "RPM,Torque\n1000,-5\n", "engine.csv, line 2: torque -5 ft-lb is outside 0..100000"},
      {"engine.csv", "RPM,Power (kW)\n1000,100001\n", "engine.csv, line 2: power 100001 kW is outside 0..100000"},
      {"engine.csv", "RPM,Torque\n1000,1e300\n", "engine.csv, line 2: torque 1E300 ft-lb is outside 0..100000"},
      {"engine.csv", "RPM,Torque\n0,100\n", "engine.csv, line 2: engine speed 0 rpm is outside 1..100000"},
      {"engine.csv", "RPM,Torque\n-2000,100\n", "engine.csv, line 2: engine speed -2000 rpm is outside 1..100000"},
      {"engine.csv", "RPM,Torque\n100000.6,100\n", "engine.csv, line 2: engine speed 100000.6 rpm is outside 1..100000"},
      {"mine.dynodata", "1000 100 200\n-5 1 1\n", "mine.dynodata, line 2: engine speed -5 rpm is outside 1..100000"},
      {"mine.dynodata", "1000 100 -200\n", "mine.dynodata, line 1: torque -200 ft-lb is outside 0..100000"},
      {"mine.dynodata", "* nothing but comments\n", "mine.dynodata: fewer than 2 points with rising engine speed"},
      {"tabs.dynodata", "1000\t100\t200\n2000\t150\t220\n",
       "tabs.dynodata: fewer than 2 points with rising engine speed; "
       "2 lines that are not \"rpm hp torque\" skipped (first: line 1)"},
      {"engine.csv", std::string("RPM,Torque\n1000,100\0\n", 21), "engine.csv: not a text file"},
      {"engine.csv", std::string(200, '\x01') + "RPM,Torque\n", "engine.csv: not a text file"},
      {"engine.csv", "RPM,Torque\n1000,100\n2000,110\n\x1B\x1B\x1B\x1B\x1B", "engine.csv: not a text file"},
      {"engine.csv", "\xFF\xFER\0P\0M\0", "engine.csv: UTF-16 text; save it as UTF-8 or plain text"},
      {"engine.csv", std::string(kMaxEngineFileBytes + 1, '1'), "engine.csv: too large for a dyno file (over 8 MB)"},
  };
  // Every refusal must also leave no curve and no note. Only the first 60 bytes of a case are
  // printed with a failure.
  for (const auto& c : cases) {
    const TEngineFile f = ReadEngineFile(c.Path, c.Bytes);
    EXPECT_EQ(f.Error, c.Error) << c.Bytes.substr(0, 60);
    EXPECT_EQ(f.Curve.N, 0) << c.Error;
    EXPECT_EQ(f.Note, "") << c.Error;
  }
}

TEST(EngineFile, ArbitraryBytesGiveAMessageOrAUsableCurve) {
  const std::string example = FileBytes(std::filesystem::path(KORVALT_SOURCE_DIR) / "docs" / "engine-example.csv");
  // The length passed keeps the NUL byte in the alphabet, which a plain C string would end at.
  const std::string alphabet = std::string("0123456789.,;\t\n\r -e\"*RPMTorque(Nm)kWhp\0\xFF\xC2\xB7", 41);
  // A fixed seed makes all 3000 rounds the same on every run, so any failure repeats.
  std::mt19937 random(20240611);
  // random() % xxN gives a value from 0 to xxN - 1.
  auto pick = [&](size_t xxN) { return size_t(random() % xxN); };
  int usable = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string text = example;
    // Each round makes 1 to 4 edits. Each edit has an even chance to delete a byte, insert one
    // from the alphabet, or replace one.
    for (int k = 0, edits = 1 + int(pick(4)); k < edits; ++k) {
      const size_t at = pick(text.size());
      const char c = alphabet[pick(alphabet.size())];
      if (pick(3) == 0)
        text.erase(at, 1);
      else if (pick(2) == 0)
        text.insert(at, 1, c);
      else
        text[at] = c;
    }
    // Odd rounds are read as a table named .csv, and even rounds under a .dynodata name as library
    // lines. Both readers therefore meet the damaged bytes.
    const TEngineFile f = ReadEngineFile(round % 2 ? "fuzz.csv" : "fuzz.dynodata", text);
    ExpectUsableOrRefused(f, round % 2 ? "fuzz.csv" : "fuzz.dynodata");
    usable += f.Error.empty();
  }
  // More than 100 of the 3000 rounds must read. This way the checks on usable curves are
  // exercised, not only the refusals.
  EXPECT_GT(usable, 100) << "the edits should leave many files readable";
}

TEST(EngineFile, TheDisplayNameIsTheFileNameWithoutFoldersOrExtension) {
  const struct {
    const char* Path;
    const char* Name;
  } cases[] = {
      {"runs/My Civic.csv", "My Civic"},
      {"/home/me/dyno/run 3.CSV", "run 3"},
      {"C:\\dyno\\run 4.txt", "run 4"},
      {"B10 Alpina 1997 auto 4222cc 335hp 347ftlb.dynodata", "B10 Alpina 1997 auto 4222cc 335hp 347ftlb"},
      {"a.b.csv", "a.b"},
      {"5.7L Hemi", "5.7L Hemi"},
      {"Civic 1.6", "Civic 1.6"},
      {"engine", "engine"},
      {".csv", ".csv"},
      {"engine.", "engine."},
      {"runs/", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(EngineDisplayName(c.Path), c.Name) << c.Path;
}

// ---- Exports as real programs write them ----

namespace {

using korvalt_test::ModelPower;
using korvalt_test::ModelTorque;
using korvalt_test::Num;

// The highest power of the model at the engine speeds from xxFrom to xxTo by xxStep.
std::pair<double, int> PowerPeak(int xxFrom, int xxTo, int xxStep) {
  std::pair<double, int> wrk{0, 0};
  for (int r = xxFrom; r <= xxTo; r += xxStep)
    if (ModelPower(r) > wrk.first) wrk = {ModelPower(r), r};
  return wrk;
}

// The peaks of a curve read, to compare with the model's.
void ExpectPeaks(const EngineCurve& xxE, double xxTorque, int xxTorqueRPM, double xxPower, int xxPowerRPM,
                 double xxTolerance, int xxRPMTolerance) {
  // EnginePeaks finds the torque and power peaks of the curve read. The peak speeds have their own
  // tolerance, where 0 demands the exact sampled speed.
  const TEnginePeaks p = EnginePeaks(xxE);
  EXPECT_NEAR(p.Torque, xxTorque, xxTolerance);
  EXPECT_NEAR(p.TorqueRPM, xxTorqueRPM, xxRPMTolerance);
  EXPECT_NEAR(p.Power, xxPower, xxTolerance);
  EXPECT_NEAR(p.PowerRPM, xxPowerRPM, xxRPMTolerance);
}

}  // namespace

TEST(EngineFile, ATimeBasedDynoExportReadsFromItsPullAlone) {
  // One row every 0.05 s: no values before the run starts, engine speed in thousands, five
  // torque columns, and a coast-down of negative torque after the pull.
  std::string text =
      "Time (s),(ABCD CPU) Engine RPM,(ABCD CPU) Torque Drum 1,(ABCD CPU) Torque (uncorrected),(ABCD CPU) Torque,"
      "(ABCD CPU) Power,(ABCD CPU) Speed,AFR\n";
  double t = 0;
  // row() puts the running time with two decimals before the cells and then adds 0.05 s. Each call
  // is one line of the file.
  auto row = [&](const std::string& xxCells) { text += Num(t, 2) + "," + xxCells + "\n", t += 0.05; };
  for (int i = 0; i < 4; ++i) row(",,,,,,14.7");
  for (int r = 2000; r <= 7000; r += 100)
    row(Num(r / 1000.0) + "," + Num(0.8 * ModelTorque(r)) + "," + Num(0.95 * ModelTorque(r)) + "," +
        Num(ModelTorque(r)) + "," + Num(ModelPower(r)) + "," + Num(r / 80.0) + ",12.5");
  for (int r = 6900; r >= 3000; r -= 300) row(Num(r / 1000.0) + ",-15,-17.8,-18.7,-10,40,16");
  const TEngineFile f = ReadEngineFile("abcd.csv", text);
  ASSERT_EQ(f.Error, "");
  // Chose is true when the reader made decisions on its own, here the torque column and the speed
  // scale. The later tests show it false when the user gave the choices.
  EXPECT_TRUE(f.Chose);
  EXPECT_EQ(f.Note,
            "torque from \"(ABCD CPU) Torque\" (not \"(ABCD CPU) Torque Drum 1\", \"(ABCD CPU) Torque "
            "(uncorrected)\"); the engine speed in \"(ABCD CPU) Engine RPM\" read as thousands of rpm, as power and "
            "torque fit so; no unit in \"(ABCD CPU) Torque\": read as ft-lb; no unit in \"(ABCD CPU) Power\": read as "
            "hp; 4 rows with an empty cell in a column read skipped (first: line 2); the pull ends at line 56: 14 "
            "rows after it (the coast-down) left out");
  ASSERT_EQ(f.Curve.N, 51);
  EXPECT_EQ(f.Curve.RPM[1], 2000);
  EXPECT_EQ(f.Curve.RPM[51], 7000);
  const auto [power, powerRPM] = PowerPeak(2000, 7000, 100);
  // The model's torque peak of 250 ft-lb at 4500 rpm must come through at a sampled speed.
  // PeaksText rounds to whole units and groups thousands with commas.
  ExpectPeaks(f.Curve, 250, 4500, power, powerRPM, 0.01, 0);
  EXPECT_EQ(PeaksText(f.Curve, TUnits::Imperial), "250 ft-lb at 4,500 \xC2\xB7 241 hp at 5,500 rpm");
  EXPECT_EQ(PeaksText(f.Curve, TUnits::Metric), "339 N\xC2\xB7m at 4,500 \xC2\xB7 180 kW at 5,500 rpm");
}

TEST(EngineFile, AFixedWidthFileOfTwoRunsOffersEachRun) {
  // A title above the header, bracketed units, runs of blanks, each run under its "$" line.
  std::string text = "Engine bench export 2024-03-01, engine 4711\n\n  n [U/min]    Mfull [Nm]    P [kW]\n";
  for (int run = 1; run <= 2; ++run) {
    // Each run starts with a "$" line, and the text after the "$" becomes the run's name in the
    // note and the table.
    text += "$Run " + std::to_string(run) + "\n";
    for (int r = 1000; r <= 6000; r += 500) {
      // The second run's torque is 1.1 times the first's, so reading run 2 shows up as a 10 %
      // higher peak. The power column is written in kW from the N·m and rpm.
      const double nm = ModelTorque(r) / zzFtLbPerNm * (run == 2 ? 1.1 : 1);
      text += "  " + std::to_string(r) + "      " + Num(nm, 1) + "      " + Num(nm * r / 9549.3, 2) + "\n";
    }
  }
  const TEngineFile first = ReadEngineFile("bench.txt", text);
  ASSERT_EQ(first.Error, "");
  // With no choices the reader takes run 1 and counts that as its own choice.
  EXPECT_TRUE(first.Chose);
  EXPECT_EQ(first.Note,
            "1 line above the column names skipped; run 1 of 2 read, \"Run 1\" (runs: \"Run 1\", \"Run 2\")");
  ASSERT_EQ(first.Curve.N, 11);
  const auto [power, powerRPM] = PowerPeak(1000, 6000, 500);
  ExpectPeaks(first.Curve, 250, 4500, power, powerRPM, 0.2, 0);

  // Run picks a run by its 1-based number.
  TEngineChoices second;
  second.Run = 2;
  const TEngineFile f2 = ReadEngineFile("bench.txt", text, second);
  ASSERT_EQ(f2.Error, "");
  EXPECT_FALSE(f2.Chose) << "the user chose";
  EXPECT_EQ(f2.Note,
            "1 line above the column names skipped; run 2 of 2 read, \"Run 2\" (runs: \"Run 1\", \"Run 2\")");
  ExpectPeaks(f2.Curve, 275, 4500, 1.1 * power, powerRPM, 0.2, 0);

  // A run number beyond the file's count is refused, and the message gives how many runs there
  // are.
  second.Run = 3;
  EXPECT_EQ(ReadEngineFile("bench.txt", text, second).Error, "bench.txt: no run 3 (the file holds 2 runs)");
  // The header written again starts the next run too.
  const TEngineFile again = ReadEngineFile("again.csv", "RPM,Torque\n1000,100\n2000,110\nRPM,Torque\n1000,120\n2000,130\n");
  // Repeating the header inside the rows also starts a new run. The runs are named "Run 1" and
  // "Run 2" in the note.
  ASSERT_EQ(again.Error, "");
  EXPECT_EQ(again.Note, "run 1 of 2 read, \"Run 1\" (runs: \"Run 1\", \"Run 2\"); no unit in \"Torque\": read as ft-lb; "
                        "power worked out from torque and rpm");
}

TEST(EngineFile, AUnitsLineUnderTheHeaderGivesTheUnits) {
  const struct {
    const char* Text;
    const char* Note;
  } cases[] = {
      {"Drehzahl;Drehmoment;Leistung\n1/min;Nm;kW\n2000;203,37;42,59\n4500;339,0;159,74\n", ""},
      {"n\tM\tP\n/min\tNm\tkW\n2000\t203.37\t42.59\n4500\t339.0\t159.74\n", ""},
      {"rpm  torque  power\n[min-1]  [N.m]  [kW]\n2000  203.37  42.59\n4500  339.0  159.74\n", ""},
      {"Engine Speed,Torque,Power\nrpm,Nm,\n2000,203.37,57.11\n4500,339.0,214.22\n",
       "no unit in \"Power\": read as hp"},
  };
  // Each file gives its units on a second line, using three separators and several spellings, and
  // 339.0 N·m must read as ft-lb in all of them. The last file leaves the power unit cell empty,
  // so power falls back to hp with a note: 150 ft-lb × 2000 / 5252 = 57.1.
  for (const auto& c : cases) {
    const TEngineFile f = ReadEngineFile("units.csv", c.Text);
    ASSERT_EQ(f.Error, "") << c.Text;
    EXPECT_EQ(f.Note, c.Note) << c.Text;
    ASSERT_EQ(f.Curve.N, 2) << c.Text;
    EXPECT_EQ(f.Curve.RPM[1], 2000);
    EXPECT_NEAR(f.Curve.Torque[2], 339.0 * zzFtLbPerNm, 1e-3) << c.Text;
  }
}

TEST(EngineFile, ALogOfManySweepsBecomesAFullLoadCurveInBands) {
  // 12,000 rows: eight sweeps up at full load and down on the overrun, with noise on the engine
  // speed and the torque. Only the first rise would give 1 of 8 sweeps and a low, noisy peak.
  std::mt19937 random(33);
  // Uniform noise from -1 to 1, scaled per use: ±20 rpm on the speed and ±3 % on the torque.
  std::uniform_real_distribution<double> noise(-1, 1);
  std::string text = "Time;Engine Speed;Torque (ft-lb);Throttle\n";
  // perSweep is 1500 rows. In each sweep the first 750 rise linearly from 1500 to 6500 rpm at full
  // throttle, and the next 750 fall back with torque -20.
  const int rows = 12000, perSweep = rows / 8;
  for (int i = 0; i < rows; ++i) {
    const int k = i % perSweep;
    const bool up = k < perSweep / 2;
    const double phase = up ? double(k) / (perSweep / 2) : 1 - double(k - perSweep / 2) / (perSweep / 2);
    const double rpm = 1500 + 5000 * phase + 20 * noise(random);
    const double torque = up ? ModelTorque(rpm) * (1 + 0.03 * noise(random)) : -20;
    // The speed is written rounded to whole rpm and the time to two decimals, with ';' between
    // fields.
    text += Num(i * 0.05, 2) + ";" + Num(rpm, 0) + ";" + Num(torque, 1) + ";" + (up ? "100" : "0") + "\n";
  }
  const TEngineFile f = ReadEngineFile("log.csv", text);
  ASSERT_EQ(f.Error, "");
  EXPECT_TRUE(f.Chose);
  EXPECT_EQ(f.Note,
            "power worked out from torque and rpm; 12,000 rows in 8 sweeps made into a full-load curve: the 90th "
            "percentile of each 100-rpm band (bands of fewer than 3 rows left out)");
  // Bands of 100 rpm between about 1500 and 6500 give up to 51 points. The lower bound leaves room
  // for edge bands that hold fewer than 3 rows.
  EXPECT_GE(f.Curve.N, 45);
  EXPECT_LE(f.Curve.N, 51);
  EXPECT_NEAR(f.Curve.RPM[1], 1500, 60);
  EXPECT_NEAR(f.Curve.RPM[f.Curve.N], 6500, 60);
  const TEnginePeaks p = EnginePeaks(f.Curve);
  // The 90th percentile of a uniform ±3 % spread lies at +2.4 %, so the torque peak should be
  // about 256 ft-lb.
  EXPECT_NEAR(p.Torque, 250 * 1.024, 250 * 0.01) << "the 90th percentile of ±3 % noise";
  EXPECT_NEAR(p.TorqueRPM, 4500, 300);
  // Every band must stay within 10 ft-lb of the model at the band's speed, which is 4 % of the 250
  // ft-lb peak.
  for (int i = 1; i <= f.Curve.N; ++i)
    EXPECT_NEAR(f.Curve.Torque[i], ModelTorque(f.Curve.RPM[i]), 0.04 * 250) << f.Curve.RPM[i];
}

TEST(EngineFile, ThousandsSeparatorsAreToldByTheColumnsShape) {
  const struct {
    const char* Text;
    const char* Note;
    int RPM2;
    double Torque2;
  } cases[] = {
      // a decimal comma in the file makes the point a thousands separator
      {"Drehzahl;Drehmoment (Nm)\n1.000;203,37\n1.500;210,5\n", "\".\" read as a thousands separator in \"Drehzahl\"",
       1500, 210.5 * zzFtLbPerNm},
      {"RPM;Torque (Nm)\n1.000;1.203,37\n1.500;1.210,5\n",
       "\".\" read as a thousands separator in \"RPM\"; \".\" read as a thousands separator in \"Torque (Nm)\"", 1500,
       1210.5 * zzFtLbPerNm},
      // in a comma-separated file a quoted comma groups thousands
      {"RPM,Torque (ft-lb)\n\"1,000\",200.5\n\"1,500\",210.25\n", "\",\" read as a thousands separator in \"RPM\"",
       1500, 210.25},
      // two points in one number group thousands
      {"RPM;Torque (ft-lb)\n1.000.000;200\n1.500.000;210\n", "", 0, 0},
      // without a decimal comma the point is the decimal point
      {"RPM;Torque (ft-lb)\n1000.5;200.25\n1500;210.5\n", "", 1500, 210.5},
  };
  // In the first case "203,37" shows a decimal comma, so "1.500" reads as 1500 rpm. The fourth
  // case has two points in one number, which group thousands, and "1.000.000" is refused as
  // 1000000 rpm.
  for (const auto& c : cases) {
    const TEngineFile f = ReadEngineFile("sep.csv", c.Text);
    if (c.RPM2 == 0) {
      EXPECT_EQ(f.Error, "sep.csv, line 2: engine speed 1000000 rpm is outside 1..100000") << c.Text;
      continue;
    }
    ASSERT_EQ(f.Error, "") << c.Text;
    // The thousands note comes first, then the power note. They are joined by "; " only when there
    // is a thousands note.
    EXPECT_EQ(f.Note, std::string(c.Note) + (*c.Note ? "; " : "") + "power worked out from torque and rpm") << c.Text;
    ASSERT_EQ(f.Curve.N, 2);
    EXPECT_EQ(f.Curve.RPM[2], c.RPM2) << c.Text;
    EXPECT_NEAR(f.Curve.Torque[2], c.Torque2, 1e-6) << c.Text;
  }
}

TEST(EngineFile, AnEngineSpeedUnitIsConvertedOrRefusedNeverReadAsRpm) {
  const struct {
    const char* Text;
    const char* Note;
  } cases[] = {
      {"RPM (x1000),Torque (ft-lb)\n2.5,200\n4.5,250\n",
       "the engine speed in \"RPM (x1000)\" converted from rpm \xC3\x97 1000 to rpm"},
      {"Engine Speed (krpm),Torque (ft-lb)\n2.5,200\n4.5,250\n",
       "the engine speed in \"Engine Speed (krpm)\" converted from rpm \xC3\x97 1000 to rpm"},
      {"Engine Speed (rad/s),Torque (ft-lb)\n261.799,200\n471.239,250\n",
       "the engine speed in \"Engine Speed (rad/s)\" converted from rad/s to rpm"},
      // the magnitude alone: no engine tops out under 30 rpm
      {"RPM,Torque (ft-lb)\n2.5,200\n4.5,250\n",
       "the engine speed in \"RPM\" read as thousands of rpm (4.5 rpm is no engine's top speed)"},
  };
  // Every case must come out at 2500 and 4500 rpm. For example, 261.799 rad/s × 60 / 2π = 2500
  // rpm, and a bare 4.5 is read as thousands.
  for (const auto& c : cases) {
    const TEngineFile f = ReadEngineFile("speed.csv", c.Text);
    ASSERT_EQ(f.Error, "") << c.Text;
    EXPECT_EQ(f.Note, std::string(c.Note) + "; power worked out from torque and rpm");
    ASSERT_EQ(f.Curve.N, 2);
    EXPECT_EQ(f.Curve.RPM[1], 2500) << c.Text;
    EXPECT_EQ(f.Curve.RPM[2], 4500) << c.Text;
  }
  // rev/s is refused rather than read as rpm, and the message lists the known speed units.
  EXPECT_EQ(ReadEngineFile("speed.csv", "Engine Speed (rev/s),Torque\n40,200\n").Error,
            "speed.csv, line 1: the engine speed unit \"rev/s\" in \"Engine Speed (rev/s)\" is not one the program "
            "knows (rpm, 1/min, U/min, rpm x1000, rad/s)");
}

TEST(EngineFile, PowerAndTorqueAreCheckedAgainstEachOtherInEveryFormat) {
  // The example in hp and ft-lb, then swapped, then with its torque in N·m.
  std::string swapped, nm;
  // swapped puts ft-lb where hp belongs and hp where ft-lb belongs. nm keeps hp but writes torque
  // in N·m. The reader must tell which mistake it is from which reading makes the columns fit.
  for (const TExampleRow& r : zzExample) {
    const double hp = r.KW * zzHpPerKW, ftlb = r.Nm * zzFtLbPerNm;
    swapped += std::to_string(r.RPM) + " " + Fixed(ftlb) + " " + Fixed(hp) + "\n";
    nm += std::to_string(r.RPM) + " " + Fixed(hp) + " " + Fixed(r.Nm) + "\n";
  }
  EXPECT_EQ(ReadEngineFile("mine.dynodata", swapped).Error,
            "mine.dynodata: the hp column and the ft-lb column look swapped: only swapped do they fit hp = ft-lb "
            "\xC3\x97 rpm / 5252 (15 of 15 lines)");
  EXPECT_EQ(ReadEngineFile("mine.dynodata", nm).Error,
            "mine.dynodata: the hp column looks like N\xC2\xB7m, not ft-lb: only as N\xC2\xB7m does it fit the power "
            "(15 of 15 lines)");
  // A table with its units stated is held to them.
  EXPECT_EQ(ReadEngineFile("t.csv", "RPM,Torque (ft-lb),Power (hp)\n2000,57.1,150\n3000,91.4,160\n").Error,
            "t.csv: \"Torque (ft-lb)\" and \"Power (hp)\" look swapped: only swapped do they fit hp = ft-lb \xC3\x97 "
            "rpm / 5252 (2 of 2 rows)");
  // A unit not stated is the one under which they fit, and the reader says so.
  const TEngineFile metric = ReadEngineFile("m.csv", "RPM,Torque,Power\n1000,142,14.9\n8000,156,130.7\n");
  ASSERT_EQ(metric.Error, "");
  EXPECT_EQ(metric.Note, "no unit in \"Torque\": read as N\xC2\xB7m, as it fits the power so; no unit in \"Power\": "
                         "read as kW, as it fits the torque so");
  // Torque with no stated unit, read as N·m, is converted: 142 × 0.737562149 = 104.73 ft-lb.
  EXPECT_NEAR(metric.Curve.Torque[1], 142 * zzFtLbPerNm, 1e-4);
  // A wheel power beside a crank torque is neither: read, with the note it always had.
  const TEngineFile wheel = ReadEngineFile("w.dynodata", "5252 85 100\n6000 97.1 100\n7000 113.3 100\n");
  // 85 hp at 5252 rpm beside 100 ft-lb is 15 % under on every line. That fits neither the swapped
  // nor the N·m reading, so the file reads.
  ASSERT_EQ(wheel.Error, "");
  EXPECT_EQ(wheel.Curve.N, 3);
}

TEST(EngineFile, TheUserPicksTheColumnsTheRunAndTheTorqueUnit) {
  // Two rpm columns, two torque columns, and a power that fits "Torque" in ft-lb: 200 × 2000 /
  // 5252 = 76.2 and 250 × 4000 / 5252 = 190.4.
  const std::string text = "RPM,Roller RPM,Torque,Torque 2,Power\n2000,500,200,150,76.2\n4000,1000,250,180,190.4\n";
  TEngineChoices c;
  c.RPMColumn = "RPM";
  // Names match regardless of case, so "torque 2" selects "Torque 2".
  c.TorqueColumn = "torque 2";
  // "none" leaves power out, so it is worked out from the chosen torque and rpm.
  c.PowerColumn = "none";
  c.TorqueUnit = "Nm";
  const TEngineFile f = ReadEngineFile("pick.csv", text, c);
  ASSERT_EQ(f.Error, "");
  EXPECT_FALSE(f.Chose);
  EXPECT_NEAR(f.Curve.Torque[2], 180 * zzFtLbPerNm, 1e-6);
  EXPECT_EQ(f.Note, "power worked out from torque and rpm");

  // Resets every choice before the next pick.
  c = {};
  // A number picks a column by its 1-based position: 2 is "Roller RPM" and 3 is "Torque".
  c.RPMColumn = "2";
  c.TorqueColumn = "3";
  const TEngineFile roller = ReadEngineFile("pick.csv", text, c);
  ASSERT_EQ(roller.Error, "");
  EXPECT_EQ(roller.Curve.RPM[1], 500);

  // The braces fill Run first, then the rpm, torque and power columns, then the torque unit. A "6"
  // refers past the five columns, and "none" for both torque and power leaves nothing to read.
  const struct {
    TEngineChoices Choices;
    const char* Error;
  } refused[] = {
      {{0, "Crank RPM", "", "", ""},
       "pick.csv: no column \"Crank RPM\" (found: RPM, Roller RPM, Torque, Torque 2, Power)"},
      {{0, "", "6", "", ""}, "pick.csv: no column \"6\" (found: RPM, Roller RPM, Torque, Torque 2, Power)"},
      {{0, "", "none", "none", ""}, "pick.csv: no torque or power column (found: RPM, Roller RPM, Torque, Torque 2, Power)"},
      {{0, "", "", "", "oz-in"},
       "pick.csv: the torque unit \"oz-in\" is not one the program knows (ft-lb or lb-ft, lb-in or in-lb, "
       "N\xC2\xB7m or Nm, kgf\xC2\xB7m or kgm, daN\xC2\xB7m or daNm)"},
      {{2, "", "", "", ""}, "pick.csv: no run 2 (the file holds 1 run)"},
  };
  for (const auto& r : refused) EXPECT_EQ(ReadEngineFile("pick.csv", text, r.Choices).Error, r.Error);
}

// What a window shows of a table: the reader's separator, header, columns, units and runs, and
// the file's first rows under the header.
TEST(EngineFile, TheTableTellsHowTheFileWasRead) {
  std::string text = "Engine bench export\n\n  n [U/min]    Mfull [Nm]    P [kW]\n";
  for (int run = 1; run <= 2; ++run) {
    text += "$Run " + std::to_string(run) + "\n";
    for (int r = 1000; r <= 6000; r += 500) {
      const double nm = ModelTorque(r) / zzFtLbPerNm * (run == 2 ? 1.1 : 1);
      text += "  " + std::to_string(r) + "      " + Num(nm, 1) + "      " + Num(nm * r / 9549.3, 2) + "\n";
    }
  }
  TEngineChoices second;
  second.Run = 2;
  // With no choices and with run 2 alike, the table shows the same header, columns and units. Only
  // Run and the first row's cells follow the run read.
  for (const TEngineChoices& c : {TEngineChoices{}, second}) {
    const TEngineTable t = ReadEngineFile("bench.txt", text, c).Table;
    EXPECT_EQ(t.Separator, ' ');
    EXPECT_EQ(t.HeaderLine, 3);
    EXPECT_EQ(t.Lines[0], "Engine bench export");
    // Three lines above the rows plus 2 runs × (1 "$" line + 11 rows) make 27 lines. The empty one
    // after the final line end makes 28.
    EXPECT_EQ(t.Lines.size(), 28u) << "every line of a short file, the empty one after the last line end too";
    EXPECT_EQ(t.Columns, (std::vector<std::string>{"n [U/min]", "Mfull [Nm]", "P [kW]"}));
    // Column indexes are 0-based, unlike HeaderLine and Run.
    EXPECT_EQ(t.RPMColumn, 0);
    EXPECT_EQ(t.TorqueColumn, 1);
    EXPECT_EQ(t.PowerColumn, 2);
    EXPECT_EQ(t.RPMUnit, "rpm");
    EXPECT_EQ(t.TorqueUnit, "N\xC2\xB7m");
    EXPECT_EQ(t.PowerUnit, "kW");
    EXPECT_EQ(t.Runs, (std::vector<std::string>{"Run 1", "Run 2"}));
    // The default Run of 0 is shown as run 1.
    EXPECT_EQ(t.Run, std::max(c.Run, 1));
    // Rows holds the 11 rows of the run read as text cells, without its "$" line.
    ASSERT_EQ(t.Rows.size(), 11u);
    const double nm = ModelTorque(1000) / zzFtLbPerNm * (c.Run == 2 ? 1.1 : 1);
    EXPECT_EQ(t.Rows[0], (std::vector<std::string>{"1000", Num(nm, 1), Num(nm * 1000 / 9549.3, 2)}));
  }
  // A library file gives no table, which shows as HeaderLine 0.
  EXPECT_EQ(ReadEngineFile("engine.dynodata", ExampleDynoData()).Table.HeaderLine, 0) << "not a table";
}

// A file that cannot be used keeps what was found, so the user can choose what the reader could not.
TEST(EngineFile, AnErrorKeepsTheTableAsFarAsItWasRead) {
  // The oz-in unit is refused, yet the separator, header, columns and rows found so far stay in
  // the table.
  const std::string text = "RPM;Torque [oz-in];Power\n2000;100;40\n4000;120;90\n";
  const TEngineFile f = ReadEngineFile("oz.csv", text);
  EXPECT_NE(f.Error, "");
  EXPECT_TRUE(f.Chose) << "a unit chosen can mend it";
  EXPECT_EQ(f.Table.HeaderLine, 1);
  EXPECT_EQ(f.Table.Separator, ';');
  EXPECT_EQ(f.Table.Columns.size(), 3u);
  EXPECT_EQ(f.Table.Rows.size(), 2u);
  TEngineChoices c;
  // Choosing ft-lb overrides the unit the reader refused, and the table reports the unit taken.
  c.TorqueUnit = "ft-lb";
  const TEngineFile fixed = ReadEngineFile("oz.csv", text, c);
  EXPECT_EQ(fixed.Error, "");
  EXPECT_EQ(fixed.Table.TorqueUnit, "ft-lb");
  // A file with no header, or with a cell that is not a number, cannot be mended by a choice, so
  // Chose stays false.
  for (const char* unmendable : {"just words\nand more\n", "RPM,Torque\n1000,100\n2000,lots\n"}) {
    const TEngineFile bad = ReadEngineFile("bad.csv", unmendable);
    EXPECT_NE(bad.Error, "");
    EXPECT_FALSE(bad.Chose) << unmendable;
  }
  // When no header is found, HeaderLine stays 0.
  EXPECT_EQ(ReadEngineFile("none.csv", "just words\nand more\n").Table.HeaderLine, 0);
}

// The separator, the header line and every unit can be given, and each is then taken as given.
TEST(EngineFile, TheUserPicksTheSeparatorTheHeaderLineAndEachUnit) {
  // Decimal commas, the engine speed in thousands, a line above the header.
  const std::string text = "Car: Z3; 2.8\nrpm;torque;power (kW)\n2,000;150,5;31,8\n4,000;200,0;84,6\n";
  const TEngineFile read = ReadEngineFile("z3.csv", text);
  ASSERT_EQ(read.Error, "");
  EXPECT_EQ(read.Table.HeaderLine, 2);

  // Each case sets one or two choices by name. "the file has 5 lines" counts the empty line after
  // the final line end. With RPMUnit "rpm", "4,000" stays 4 rpm, and with PowerUnit "hp", 84.6 is
  // taken as it stands.
  const struct {
    TEngineChoices Choices;
    const char* Error;  // "" when the curve reads
    int RPM2;
    double HP2;
  } cases[] = {
      {{.Separator = ',', .HeaderLine = 0}, "z3.csv: no engine speed column (found: Car: Z3; 2.8 [rpm;torque;power (kW)])", 0, 0},
      {{.HeaderLine = 1}, "z3.csv, line 1: names no engine speed column and no torque or power column", 0, 0},
      {{.HeaderLine = 9}, "z3.csv: no line 9 (the file has 5 lines)", 0, 0},
      {{.HeaderLine = 2}, "", 4000, 84.6 * zzHpPerKW},
      {{.PowerUnit = "hp"}, "", 4000, 84.6},
      {{.RPMUnit = "rpm"}, "", 4, 84.6 * zzHpPerKW},
      {{.RPMUnit = "rpm x1000"}, "", 4000, 84.6 * zzHpPerKW},
      {{.RPMUnit = "furlongs"}, "z3.csv: the engine speed unit \"furlongs\" is not one the program knows (rpm, 1/min, "
                                "U/min, rpm x1000, rad/s)", 0, 0},
  };
  for (const auto& c : cases) {
    const TEngineFile f = ReadEngineFile("z3.csv", text, c.Choices);
    EXPECT_EQ(f.Error, c.Error);
    // A refused case checks only its message.
    if (*c.Error) continue;
    ASSERT_EQ(f.Curve.N, 2);
    EXPECT_EQ(f.Curve.RPM[2], c.RPM2);
    EXPECT_NEAR(f.Curve.HP[2], c.HP2, 1e-3);
  }
  // The table shows the chosen unit in the reader's own spelling, not as the user typed it.
  TEngineChoices scaled;
  scaled.RPMUnit = "rpm x1000";
  EXPECT_EQ(ReadEngineFile("z3.csv", text, scaled).Table.RPMUnit, "rpm \xC3\x97 1000");
}
