/*
 * Checks the engine library table DataArray against the checked-in Pascal unit and the shipped
 * engine files. The table holds, from index 1 to DataArrayHigh, each engine's file-name element,
 * then its lines, then one terminator element. zzBlocks fixes where each engine's run of elements
 * starts and how long it is. LoadCBwithFNsFromRawData and LoadTSLfromRawData are driven through a
 * combo box and a string list that already hold a stale item. The lines that come back are parsed
 * with ReadDynoLine to check each curve.
 */
#include "dyno/EngineComboBox.h"
#include "engines/KorvaltRawData.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ShippedData.h"
#include "model/DynoLine.h"

namespace {

const std::string zzAlpina = "B10 Alpina 1997 auto 4222cc 335hp 347ftlb.dynodata";
// First in library order because names sort with letter case ignored, and the digit '5' comes
// before every letter.
const std::string zzFirst = "5.7L Hemi - Chrysler 2005 300C auto 340hp 390ftlb 5654cc.dynodata";
const std::string zzLast = "VQ35DE - Nissan 2006 350Z 3498cc 296hp 268ftlb.dynodata";
// The last element of the table; read back without its quotes, it must never be listed as an
// engine or yield lines.
const std::string zzTerminator = "*end - built 3 Sep 2012 13:15";

// Each engine of the library: the line of its file-name line, its comment and data line counts.
struct TBlock {
  int Line, Comments, Data;
};
// Layout rule: a block's name sits at Line, followed by Comments lines starting with '*', then
// Data lines, so the next block starts at Line + 1 + Comments + Data. For example, {1, 2, 10} ends
// where {14, ...} begins, since 1 + 1 + 2 + 10 = 14. The last block, {1255, 2, 14}, reaches 1272,
// the terminator's index.
const TBlock zzBlocks[76] = {
    {1, 2, 10},    {14, 2, 13},   {30, 2, 10},   {43, 2, 14},   {60, 2, 15},   {78, 2, 19},   {100, 2, 15},
    {118, 2, 16},  {137, 2, 14},  {154, 2, 8},   {165, 2, 15},  {183, 0, 31},  {215, 2, 16},  {234, 2, 12},
    {249, 2, 14},  {266, 2, 12},  {281, 2, 12},  {296, 2, 11},  {310, 2, 9},   {322, 2, 11},  {336, 2, 15},
    {354, 2, 15},  {372, 2, 15},  {390, 2, 12},  {405, 2, 15},  {423, 2, 14},  {440, 2, 14},  {457, 2, 13},
    {473, 2, 15},  {491, 2, 13},  {507, 2, 12},  {522, 2, 14},  {539, 2, 11},  {553, 2, 11},  {567, 2, 13},
    {583, 2, 10},  {596, 2, 10},  {609, 2, 8},   {620, 2, 15},  {638, 2, 11},  {652, 1, 16},  {670, 2, 14},
    {687, 2, 16},  {706, 2, 14},  {723, 2, 15},  {741, 2, 12},  {756, 2, 15},  {774, 2, 15},  {792, 2, 13},
    {808, 2, 16},  {827, 2, 15},  {845, 2, 14},  {862, 2, 11},  {876, 2, 10},  {889, 2, 12},  {904, 2, 12},
    {919, 2, 14},  {936, 2, 15},  {954, 2, 13},  {970, 2, 13},  {986, 2, 16},  {1005, 2, 11}, {1019, 2, 18},
    {1040, 2, 20}, {1063, 2, 12}, {1078, 2, 13}, {1094, 1, 12}, {1108, 2, 15}, {1126, 2, 19}, {1148, 2, 14},
    {1165, 2, 17}, {1185, 2, 18}, {1206, 2, 13}, {1222, 2, 15}, {1240, 2, 12}, {1255, 2, 14}};

// The text of an element line of the unit: between its first and last apostrophe, undoubled.
std::string ElementText(const std::string& xxLine) {
  // b and e are the first and last apostrophes, so a comma or space after the closing quote is
  // dropped; e.g. "    '  it''s'," gives "  it's", with the two leading spaces kept.
  size_t b = xxLine.find('\''), e = xxLine.rfind('\'');
  std::string wrk;
  for (size_t i = b + 1; i < e; ++i) {
    wrk += xxLine[i];
    // Skips the second apostrophe of each doubled pair, so '' is written as one '.
    if (xxLine[i] == '\'') ++i;
  }
  return wrk;
}

// Runs a fill routine on a combo box that already holds a stale item and returns what it then
// lists; the size checks below fail if the routine appends instead of replacing.
std::vector<std::string> Items(void (*xxFill)(vcl::TComboBox&)) {
  vcl::TForm lclForm;
  vcl::TComboBox* cb = lclForm.Add<vcl::TComboBox>();
  cb->AddItem("left from before");
  xxFill(*cb);
  return cb->Items();
}

// Same pattern for one engine's lines: the stale first line shows whether LoadTSLfromRawData
// clears the list, including when the name is not found.
std::vector<std::string> EngineLines(const std::string& xxfn) {
  vcl::TStringList lcl;
  lcl.Add("left from before");
  LoadTSLfromRawData(lcl, xxfn);
  return lcl.Strings;
}

// The points a reader takes from an engine's lines.
std::vector<TDynoLine> Points(const std::vector<std::string>& xxLines, TDynoReader xxReader) {
  std::vector<TDynoLine> wrk;
  for (const std::string& s : xxLines) {
    TDynoLine p = ReadDynoLine(s, xxReader);
    // Comment lines and lines the reader rejects drop out here, so the result counts points, not
    // lines.
    if (p.Point()) wrk.push_back(p);
  }
  return wrk;
}

}  // namespace

TEST(KorvaltRawData, TableHoldsTheUnitsElementTexts) {
  vcl::TStringList lclPas;
  lclPas.LoadFromFile(SourceFile("dyno/KorvaltRawData.Pas"));
  // 6 header lines, 1272 elements and 5 closing lines make 1283, so element i sits at index 5 + i
  // of the file.
  ASSERT_EQ(lclPas.Count(), 1283);
  ASSERT_EQ(DataArrayHigh, 1272);
  // Slot 0 is unused, so the C++ indexes match the Pascal array's 1-based ones.
  EXPECT_EQ(DataArray[0], std::string());
  for (int i = 1; i <= DataArrayHigh; ++i) EXPECT_EQ(DataArray[i], ElementText(lclPas[5 + i])) << "element " << i;
  EXPECT_EQ(DataArray[DataArrayHigh], zzTerminator);
}

TEST(KorvaltRawData, BlocksStandWhereTheLayoutPutsThem) {
  std::vector<std::string> lclNames = Items(LoadCBwithFNsFromRawData);
  ASSERT_EQ(lclNames.size(), 76u);
  for (int k = 0; k < 76; ++k) {
    const TBlock& b = zzBlocks[k];
    EXPECT_EQ(DataArray[b.Line], lclNames[k]) << "block " << k + 1;
    std::vector<std::string> lcl = EngineLines(lclNames[k]);
    // Lines come back trimmed, so a comment line has '*' at index 0.
    int lclComments = int(std::count_if(lcl.begin(), lcl.end(), [](const std::string& s) { return s[0] == '*'; }));
    EXPECT_EQ(lclComments, b.Comments) << lclNames[k];
    EXPECT_EQ(int(lcl.size()) - lclComments, b.Data) << lclNames[k];
    // Each block must end exactly where the next begins, and the last one at the terminator, so no
    // element is skipped or shared.
    EXPECT_EQ(b.Line + 1 + b.Comments + b.Data, k == 75 ? DataArrayHigh : zzBlocks[k + 1].Line);
  }
}

TEST(KorvaltRawData, ListsTheEngineNamesInLibraryOrder) {
  std::vector<std::string> lclNames = Items(LoadCBwithFNsFromRawData);
  ASSERT_EQ(lclNames.size(), 76u);
  EXPECT_EQ(lclNames.front(), zzFirst);
  EXPECT_EQ(lclNames.back(), zzLast);
  std::vector<std::string> lclFiles;
  // Library order must equal the order the shipped files sort in with letter case ignored, since
  // the unit is built from them in that order.
  for (const TDynoFile& f : ShippedDynoFiles()) lclFiles.push_back(f.Name);
  EXPECT_EQ(lclNames, lclFiles);
  // The terminator starts with '*' like a comment and must never be offered as an engine.
  EXPECT_EQ(std::count(lclNames.begin(), lclNames.end(), zzTerminator), 0);
}

TEST(KorvaltRawData, ExtractsTheB10AlpinaSample) {
  std::vector<std::string> lcl = EngineLines(zzAlpina);
  EXPECT_EQ(lcl, (std::vector<std::string>{"* B10 alpina 335hp 347ftlb xxxlbs", "* BMW Alpina B10 auto 1997",
                                           "1514 67.4 233.7", "2010 93.4 244.1", "2494 124.7 262.7",
                                           "3004 149.9 262.1", "3601 193.8 282.6", "3797 213.2 295.0",
                                           "3995 227.9 299.5", "4498 260.5 304.1", "5007 283.9 297.8",
                                           "5506 295.7 282.1", "5704 297.9 274.4", "5904 295.0 262.0",
                                           "6110 291.5 250.6"}));
  std::vector<TDynoLine> p = Points(lcl, TDynoReader::drRefEngine);
  // 15 lines less 2 comments leave 13 points.
  ASSERT_EQ(p.size(), 13u);
  EXPECT_EQ(p.front().RPM, 1514);
  EXPECT_EQ(double(p.front().HP), 67.4);
  EXPECT_EQ(double(p.front().Torque), 233.7);
  EXPECT_EQ(p.back().RPM, 6110);
  EXPECT_EQ(double(p.back().HP), 291.5);
  EXPECT_EQ(double(p.back().Torque), 250.6);
}

// Every engine comes back as its file, trimmed; the last one stops at the terminator.
TEST(KorvaltRawData, ExtractsEveryEngineAsItsFile) {
  for (const TDynoFile& f : ShippedDynoFiles()) {
    std::vector<std::string> lclTrimmed;
    // Extraction trims each stored line, dropping the two leading spaces the unit adds and any
    // trailing ones the file had, so the file's lines are trimmed to match.
    for (const std::string& s : f.Lines) lclTrimmed.push_back(vcl::Trim(s));
    EXPECT_EQ(EngineLines(f.Name), lclTrimmed) << f.Name;
  }
  std::vector<std::string> lcl = EngineLines(zzLast);
  // The last block has 2 comments plus 14 data lines, 16 in all, stopping before the terminator
  // element.
  ASSERT_EQ(lcl.size(), 16u);
  EXPECT_EQ(lcl.back(), "7010 237.2 177.7");
}

TEST(KorvaltRawData, NamesNotInTheLibraryGiveNothing) {
  // Lookup is by exact, case-sensitive name: a changed case, a missing extension, a trailing
  // space, the empty string or the terminator match no engine.
  const std::string zzNames[] = {"b10 alpina 1997 auto 4222cc 335hp 347ftlb.dynodata",
                                 "B10 Alpina 1997 auto 4222cc 335hp 347ftlb.DYNODATA",
                                 "B10 Alpina 1997 auto 4222cc 335hp 347ftlb",
                                 zzAlpina + " ",
                                 "",
                                 zzTerminator};
  // Empty here also means the stale line that EngineLines puts in first was cleared.
  for (const std::string& s : zzNames) EXPECT_TRUE(EngineLines(s).empty()) << "\"" << s << "\"";
}

// The data of every engine: each line but the two broken ones is a point, engine speeds rise,
// and power is torque x rpm / 5252 to one decimal. The B10 Alpina 1997 file is a measured sample,
// two of whose points are off the formula by up to 0.48, so the power check passes it over.
TEST(KorvaltRawData, EveryDataLineIsAPointOfARisingCurve) {
  std::vector<std::string> lclBroken;
  for (const std::string& lclName : Items(LoadCBwithFNsFromRawData)) {
    SCOPED_TRACE(lclName);
    std::vector<std::string> lcl = EngineLines(lclName);
    for (const std::string& s : lcl) {
      // Non-comment lines the reference reader rejects are gathered across all engines and
      // compared once at the end.
      if (s[0] != '*' && !ReadDynoLine(s, TDynoReader::drRefEngine).Point()) lclBroken.push_back(lclName + ": " + s);
    }
    std::vector<TDynoLine> p = Points(lcl, TDynoReader::drRefEngine);
    // The editor's reader must accept exactly as many lines as the reference reader.
    EXPECT_EQ(Points(lcl, TDynoReader::drEditorGraph).size(), p.size());
    // Strictly rising: a repeated speed fails as well as a falling one.
    for (size_t i = 1; i < p.size(); ++i) EXPECT_GT(p[i].RPM, p[i - 1].RPM) << "point " << i + 1;
    if (lclName == zzAlpina) continue;
    for (size_t i = 0; i < p.size(); ++i) {
      // The added 1e-9 keeps a gap of exactly 0.1, which doubles may compute as slightly more,
      // from failing.
      EXPECT_NEAR(double(p[i].HP), double(p[i].Torque) * p[i].RPM / 5252, 0.1 + 1e-9) << "point " << i + 1;
    }
  }
  // Pins exactly these two lines as the ones the reader takes for no point; the first holds only a
  // speed and a power. Any other unreadable line fails here, and so does either of these if it
  // starts reading as a point.
  EXPECT_EQ(lclBroken, (std::vector<std::string>{
                           "N46B20 - BMW 320i euro 1995cc 148hp 148ftlb.dynodata: 1503 115.2",
                           "Subaru Impreza WRX STi 2008 296hp 300ftlb 2457cc.dynodata: 3815 200.275.4"}));
}
