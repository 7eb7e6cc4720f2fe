/*
 * Tests ComposeRawDataUnit, which turns a list of named engine files into the lines of the Pascal
 * unit plus the names it left out. It also tests the helpers EndAtDosEof and FormatBuildDate, with
 * no window involved. The build date is passed in as text, so every expected line is exact.
 * UnitLines puts the fixed 6-line head and 5-line tail around the expected elements. One test
 * rebuilds the checked-in unit from the shipped files byte for byte.
 */
#include "dyno/RawDataUnit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ShippedData.h"

namespace {

const std::vector<std::string> zzUnitTail = {"  );", " ", "implementation", " ", "end."};

std::vector<std::string> UnitLines(const std::string& xxBounds, const std::vector<std::string>& xxElements) {
  std::vector<std::string> wrk = {"unit KorvaltRawData;", " ", "interface", " ", "CONST",
                                  "  DataArray: array[1.." + xxBounds + "] of string =  ("};
  wrk.insert(wrk.end(), xxElements.begin(), xxElements.end());
  wrk.insert(wrk.end(), zzUnitTail.begin(), zzUnitTail.end());
  return wrk;
}

}  // namespace

TEST(RawDataUnit, ComposesTheCheckedInUnitByteForByte) {
  std::ifstream f(SourceFile("dyno/KorvaltRawData.Pas"), std::ios::binary);
  std::stringstream lclPas;
  lclPas << f.rdbuf();
  TRawDataUnit r = ComposeRawDataUnit(ShippedDynoFiles(), "3 Sep 2012 13:15");
  EXPECT_TRUE(r.LeftOut.empty());
  EXPECT_EQ(r.Unit.Count(), 1283);
  // Compared with the file read in binary, so the line ends must match as well.
  EXPECT_EQ(r.Unit.Text(), lclPas.str());
}

TEST(RawDataUnit, QuotesEveryLineAndEndsWithTheTerminator) {
  // Apostrophes double in both the name and the line, so ''x'' becomes ''''x''''. z has no lines
  // but still gets its name: 2 names + 3 lines + terminator = 6.
  std::vector<TDynoFile> lclFiles = {{"Mazda '98.dynodata", {"* MX5 '98 ''x''", "", "1000 1 2 "}},
                                     {"z.dynodata", {}}};
  TRawDataUnit r = ComposeRawDataUnit(lclFiles, "1 Jan 2000 00:05");
  EXPECT_EQ(r.Unit.Strings, UnitLines("6", {"    'Mazda ''98.dynodata',", "    '  * MX5 ''98 ''''x''''',",
                                            "    '  ',", "    '  1000 1 2 ',", "    'z.dynodata',",
                                            "    '*end - built 1 Jan 2000 00:05' "}));
  EXPECT_TRUE(r.LeftOut.empty());
}

TEST(RawDataUnit, NoFilesGiveElevenLinesWithoutTerminator) {
  // With no files there is no terminator either, giving bounds 0 and 11 lines.
  TRawDataUnit r = ComposeRawDataUnit({}, "1 Jan 2000 00:05");
  EXPECT_EQ(r.Unit.Strings, UnitLines("0", {}));
}

// A control character goes in as its code between quoted pieces, as the Pascal compiler takes
// it: inside quotes it could end the line or read back as another character.
TEST(RawDataUnit, WritesControlCharactersAsCharacterCodes) {
  struct TCodeCase {
    std::string Line, Element;
  };
  const TCodeCase zzCases[] = {
      {"2000\t1 2", "    '  2000'#9'1 2',"},
      {"x\ny", "    '  x'#10'y',"},
      {std::string("1000 1 2\0", 9), "    '  1000 1 2'#0,"},
      {"a\r\n\x1F'b'\x1A", "    '  a'#13#10#31'''b'''#26,"},
      {"caf\xE9 \x7F", "    '  caf\xE9 \x7F',"},
  };
  for (const TCodeCase& c : zzCases) {
    TRawDataUnit r = ComposeRawDataUnit({{"e.dynodata", {c.Line}}}, "1 Jan 2000 00:05");
    EXPECT_TRUE(r.LeftOut.empty());
    EXPECT_EQ(r.Unit.Strings, UnitLines("3", {"    'e.dynodata',", c.Element, "    '*end - built 1 Jan 2000 00:05' "}))
        << c.Line;
  }
  // In a name a code can come first or stand alone.
  TRawDataUnit r = ComposeRawDataUnit({{"\x01x\r.dynodata", {}}, {"\x02", {}}}, "1 Jan 2000 00:05");
  EXPECT_EQ(r.Unit.Strings, UnitLines("3", {"    #1'x'#13'.dynodata',", "    #2,", "    '*end - built 1 Jan 2000 00:05' "}));
}

// A name that starts with a space or "*" would read back as a line of the engine before it or
// as the end of the library, so that file is left out and named; the files around it still go
// in, and the terminator stays as long as files were found.
TEST(RawDataUnit, LeavesOutNamesThatReadAsALineOrTheEnd) {
  std::vector<TDynoFile> lclFiles = {{"a.dynodata", {"1000 1 2"}},
                                     {" spaced.dynodata", {"1000 1 2"}},
                                     {"*starred.dynodata", {}},
                                     {"b *.dynodata", {"2000 1 2"}},
                                     {"\t#.dynodata", {}}};
  TRawDataUnit r = ComposeRawDataUnit(lclFiles, "1 Jan 2000 00:05");
  // Only a leading space or '*' excludes a name: a '*' later in the name, or a leading tab, is
  // kept.
  EXPECT_EQ(r.LeftOut, (std::vector<std::string>{" spaced.dynodata", "*starred.dynodata"}));
  // 3 names kept + 2 lines + terminator = 6, and the leading tab is written as #9.
  EXPECT_EQ(r.Unit.Strings, UnitLines("6", {"    'a.dynodata',", "    '  1000 1 2',", "    'b *.dynodata',",
                                            "    '  2000 1 2',", "    #9'#.dynodata',",
                                            "    '*end - built 1 Jan 2000 00:05' "}));

  r = ComposeRawDataUnit({{"*.dynodata", {}}}, "1 Jan 2000 00:05");
  EXPECT_EQ(r.LeftOut, std::vector<std::string>{"*.dynodata"});
  // A file was found, so the terminator is written even though nothing went in, giving bounds 1,
  // unlike the empty input above.
  EXPECT_EQ(r.Unit.Strings, UnitLines("1", {"    '*end - built 1 Jan 2000 00:05' "}));
}

TEST(RawDataUnit, ACtrlZThatEndsTheTextIsNoPartOfIt) {
  struct TEofCase {
    std::vector<std::string> Lines, Kept;
  };
  // A run of Ctrl-Z that ends the text is cut off, and a last line left holding nothing else is
  // dropped. A Ctrl-Z inside the text, a plain trailing empty line and an empty list are left
  // alone.
  const TEofCase zzCases[] = {
      {{"1000 1 2", "\x1A"}, {"1000 1 2"}},
      {{"1000 1 2\x1A"}, {"1000 1 2"}},
      {{"1000 1 2", "", "\x1A\x1A\x1A"}, {"1000 1 2", ""}},
      {{"\x1A"}, {}},
      {{"1000 \x1A 2", "x"}, {"1000 \x1A 2", "x"}},
      {{"1000 1 2", ""}, {"1000 1 2", ""}},
      {{}, {}},
  };
  for (const TEofCase& c : zzCases) {
    std::vector<std::string> lines = c.Lines;
    EndAtDosEof(lines);
    // The trace names the last input line, guarded so that the empty case does not read past the
    // vector.
    EXPECT_EQ(lines, c.Kept) << (c.Lines.empty() ? "" : c.Lines.back());
  }
}

TEST(RawDataUnit, FormatsTheBuildDate) {
  struct TDateCase {
    int Year, Month, Day, Hour, Minute;
    const char* Text;
  };
  const TDateCase zzCases[] = {{2012, 9, 3, 13, 15, "3 Sep 2012 13:15"},
                               {1999, 1, 31, 0, 5, "31 Jan 1999 00:05"},
                               {2024, 12, 1, 23, 59, "1 Dec 2024 23:59"},
                               {2007, 5, 10, 9, 0, "10 May 2007 09:00"}};
  for (const TDateCase& c : zzCases) {
    // The tm fields follow the C convention: the year counts from 1900 and the month from 0.
    std::tm lclWhen{};
    lclWhen.tm_year = c.Year - 1900;
    lclWhen.tm_mon = c.Month - 1;
    lclWhen.tm_mday = c.Day;
    lclWhen.tm_hour = c.Hour;
    lclWhen.tm_min = c.Minute;
    // Day without a leading zero, a three-letter month, and hour and minute padded to two digits.
    EXPECT_EQ(FormatBuildDate(lclWhen), c.Text);
  }
}
