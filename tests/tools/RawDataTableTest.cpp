/*
 * Tests the build tool that turns a Pascal unit holding one DataArray string constant into a C++
 * table. Each case writes unit.Pas into a fresh TempFolder, runs the tool through the shell and
 * checks table.cpp or the error text. Units come either from ComposeRawDataUnit, which builds one
 * from engine files and a build time, or are written by hand to reach the parser's other forms and
 * faults.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "Fixture.h"
#include "dyno/RawDataUnit.h"

namespace {

// Runs the table tool on unit.Pas in the folder; gives its exit status, stderr in "err.txt".
int RunTool(const TempFolder& xxFolder) {
  // The tool takes the unit and the output path as its two arguments; only stderr is kept, in
  // err.txt, so a failing assertion can print it.
  std::string lclCommand = std::string("'") + KORVALT_RAW_DATA_TABLE_TOOL + "' '" + xxFolder.File("unit.Pas") + "' '" +
                           xxFolder.File("table.cpp") + "' 2>'" + xxFolder.File("err.txt") + "'";
  return std::system(lclCommand.c_str());
}

}  // namespace

// Apostrophes doubled in the unit come back single; quotes, backslashes and bytes above 126
// are escaped in the C++ source.
TEST(RawDataTable, TurnsTheUnitIntoStringLiterals) {
  TempFolder lclFolder;
  TRawDataUnit u = ComposeRawDataUnit({{"Mazda '98.dynodata", {"* say \"hi\" \\ ''x''", "", "caf\xe9"}}},
                                      "1 Jan 2000 00:05");
  lclFolder.Write("unit.Pas", u.Unit.Text());
  ASSERT_EQ(RunTool(lclFolder), 0) << lclFolder.Read("err.txt");
  std::string lclTable = lclFolder.Read("table.cpp");
  // The unit's five elements (the name, three lines and the end marker) sit at indexes 1 to 5
  // behind an empty entry at 0, so the highest index is 5.
  EXPECT_NE(lclTable.find("const int DataArrayHigh = 5;\n"), std::string::npos);
  // Lines of a file come out behind two spaces and the name without them; the byte \xe9 is written
  // as the octal escape \351.
  EXPECT_NE(lclTable.find("const char* const DataArray[] = {\n"
                          "    \"\",\n"
                          "    \"Mazda '98.dynodata\",\n"
                          "    \"  * say \\\"hi\\\" \\\\ ''x''\",\n"
                          "    \"  \",\n"
                          "    \"  caf\\351\",\n"
                          "    \"*end - built 1 Jan 2000 00:05\",\n"
                          "};\n"),
            std::string::npos)
      << lclTable;
}

// Control characters written as character codes come back as the bytes they stand for.
TEST(RawDataTable, ReadsCharacterCodesBackAsTheirBytes) {
  TempFolder lclFolder;
  TRawDataUnit u = ComposeRawDataUnit({{"\x01x\r.dynodata", {"a\tb", "1000 1 2\x1A", "\x1F''\x1F"}}, {"\x02", {}}},
                                      "1 Jan 2000 00:05");
  lclFolder.Write("unit.Pas", u.Unit.Text());
  ASSERT_EQ(RunTool(lclFolder), 0) << lclFolder.Read("err.txt");
  // Control bytes also become three-digit octal escapes: \x1A is 26, written \032, and \r is 13,
  // written \015.
  EXPECT_NE(lclFolder.Read("table.cpp").find("    \"\\001x\\015.dynodata\",\n"
                                             "    \"  a\\011b\",\n"
                                             "    \"  1000 1 2\\032\",\n"
                                             "    \"  \\037''\\037\",\n"
                                             "    \"\\002\",\n"),
            std::string::npos)
      << lclFolder.Read("table.cpp");

  // As a Pascal compiler reads them: codes in hexadecimal too, and pieces in any order.
  const std::string zzHead = "unit KorvaltRawData;\r\n \r\ninterface\r\n \r\nCONST\r\n";
  // #$1a is hexadecimal for 26 and #65 is decimal, so the first element reads back as \032 then A;
  // a space before an element's comma is accepted too.
  lclFolder.Write("unit.Pas", zzHead + "  DataArray: array[1..3] of string =  (\r\n    #$1a#65'b''c'#255,\r\n"
                                       "    '',\r\n    ''#10'' ,\r\n  );\r\n");
  ASSERT_EQ(RunTool(lclFolder), 0) << lclFolder.Read("err.txt");
  EXPECT_NE(lclFolder.Read("table.cpp").find("    \"\\032Ab'c\\377\",\n    \"\",\n    \"\\012\",\n};"), std::string::npos)
      << lclFolder.Read("table.cpp");
}

TEST(RawDataTable, RefusesABrokenUnitNamingTheLine) {
  const std::string zzHead = "unit KorvaltRawData;\r\n \r\ninterface\r\n \r\nCONST\r\n";
  struct TBadCase {
    std::string Text;
    std::string Message;
  };
  // Each broken unit must give a non-zero status, exactly the unit's path plus the message on
  // stderr, and no table.cpp; the number after the path is the line, 0 when no line can be blamed.
  const TBadCase zzCases[] = {
      {"unit KorvaltRawData;\r\n", ":0: no line begins with \"  DataArray: array[1..\""},
      {zzHead + "  DataArray: array[1..3] of string =  (\r\n    'a',\r\n    'b' \r\n  );\r\n",
       ":10: \"  );\" expected after 3 element lines"},
      {zzHead + "  DataArray: array[1..1] of string =  (\r\n    'it's' \r\n  );\r\n", ":7: a lone apostrophe"},
      {zzHead + "  DataArray: array[1..1] of string =  (\r\n    it,\r\n  );\r\n",
       ":7: an element line needs a quoted string"},
      {zzHead + "  DataArray: array[1..1] of string =  (\r\n    'open,\r\n  );\r\n",
       ":7: a string without its closing apostrophe"},
      {zzHead + "  DataArray: array[1..1] of string =  (\r\n    'a'#,\r\n  );\r\n",
       ":7: a character code needs a number from 0 to 255"},
      {zzHead + "  DataArray: array[1..1] of string =  (\r\n    'a'#256,\r\n  );\r\n",
       ":7: a character code needs a number from 0 to 255"},
      {zzHead + "  DataArray: array[1..1] of string =  (\r\n    #9x,\r\n  );\r\n",
       ":7: text after a character code"},
  };
  for (const TBadCase& c : zzCases) {
    TempFolder lclFolder;
    lclFolder.Write("unit.Pas", c.Text);
    EXPECT_NE(RunTool(lclFolder), 0) << c.Message;
    EXPECT_EQ(lclFolder.Read("err.txt"), lclFolder.File("unit.Pas") + c.Message + "\n");
    EXPECT_FALSE(vcl::FileExists(lclFolder.File("table.cpp")));
  }
  TempFolder lclFolder;
  EXPECT_NE(RunTool(lclFolder), 0);
  EXPECT_EQ(lclFolder.Read("err.txt"), lclFolder.File("unit.Pas") + ":0: cannot open the file\n");
}
