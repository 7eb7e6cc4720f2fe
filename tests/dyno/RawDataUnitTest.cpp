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
  EXPECT_EQ(r.Unit.Text(), lclPas.str());
}

TEST(RawDataUnit, QuotesEveryLineAndEndsWithTheTerminator) {
  std::vector<TDynoFile> lclFiles = {{"Mazda '98.dynodata", {"* MX5 '98 ''x''", "", "1000 1 2 "}},
                                     {"z.dynodata", {}}};
  TRawDataUnit r = ComposeRawDataUnit(lclFiles, "1 Jan 2000 00:05");
  EXPECT_EQ(r.Unit.Strings, UnitLines("6", {"    'Mazda ''98.dynodata',", "    '  * MX5 ''98 ''''x''''',",
                                            "    '  ',", "    '  1000 1 2 ',", "    'z.dynodata',",
                                            "    '*end - built 1 Jan 2000 00:05' "}));
  EXPECT_TRUE(r.LeftOut.empty());
}

TEST(RawDataUnit, NoFilesGiveElevenLinesWithoutTerminator) {
  TRawDataUnit r = ComposeRawDataUnit({}, "1 Jan 2000 00:05");
  EXPECT_EQ(r.Unit.Strings, UnitLines("0", {}));
}

// A name or line with a control character would split an element or change its text when the
// unit is read back, so such a file is left out and named; the files around it still go in. A
// tab reads back as itself and stays.
TEST(RawDataUnit, LeavesOutFilesWithControlCharacters) {
  std::vector<TDynoFile> lclFiles = {{"a.dynodata", {"1000 1 2"}},
                                     {"b\r\nc.dynodata", {"1000 1 2"}},
                                     {"d\x01.dynodata", {}},
                                     {"e.dynodata", {"1000 1 2", "2000\t1 2"}},
                                     {"f.dynodata", {"x\ny"}},
                                     {"g.dynodata", {std::string("1000 1 2\0", 9)}},
                                     {"h.dynodata", {"3000 1 2"}}};
  TRawDataUnit r = ComposeRawDataUnit(lclFiles, "1 Jan 2000 00:05");
  EXPECT_EQ(r.LeftOut,
            (std::vector<std::string>{"b\r\nc.dynodata", "d\x01.dynodata", "f.dynodata", "g.dynodata"}));
  EXPECT_EQ(r.Unit.Strings,
            UnitLines("8", {"    'a.dynodata',", "    '  1000 1 2',", "    'e.dynodata',", "    '  1000 1 2',",
                            "    '  2000\t1 2',", "    'h.dynodata',", "    '  3000 1 2',",
                            "    '*end - built 1 Jan 2000 00:05' "}));

  // Files were found, so the terminator stays even when every one is left out.
  r = ComposeRawDataUnit({{"b\rc.dynodata", {}}}, "1 Jan 2000 00:05");
  EXPECT_EQ(r.Unit.Strings, UnitLines("1", {"    '*end - built 1 Jan 2000 00:05' "}));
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
    std::tm lclWhen{};
    lclWhen.tm_year = c.Year - 1900;
    lclWhen.tm_mon = c.Month - 1;
    lclWhen.tm_mday = c.Day;
    lclWhen.tm_hour = c.Hour;
    lclWhen.tm_min = c.Minute;
    EXPECT_EQ(FormatBuildDate(lclWhen), c.Text);
  }
}
