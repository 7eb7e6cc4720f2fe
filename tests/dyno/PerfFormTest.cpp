// The performance window: its list of dyno data files, the way into the editor and the library
// builder, driven through the real windows in a temporary folder.
#include <regex>

#include "Fixture.h"
#include "ShippedData.h"

using namespace vcl;

namespace {

// Start of the builder's success message; the unit's line count follows, e.g. 18 for the mixed
// folder.
const char* kBuilt = "KorvaltRawData.Pas built - ";

// The lines of a text file written with CR LF after every line.
std::vector<std::string> LinesOf(const std::string& xxText) {
  TStringList wrk;
  wrk.SetText(xxText);
  return wrk.Strings;
}

// Expected unit: 6 header lines, the elements and 5 closing lines, so an empty build is 11 lines
// and n elements give 11 + n. xxBounds is the element count written as text in the array bounds.
std::vector<std::string> UnitWith(const std::string& xxBounds, const std::vector<std::string>& xxElements) {
  std::vector<std::string> wrk = {"unit KorvaltRawData;", " ", "interface", " ", "CONST",
                                  "  DataArray: array[1.." + xxBounds + "] of string =  ("};
  wrk.insert(wrk.end(), xxElements.begin(), xxElements.end());
  for (const char* s : {"  );", " ", "implementation", " ", "end."}) wrk.push_back(s);
  return wrk;
}

class PerfFormTest : public ProgramFixture {
 protected:
  // A folder with dyno data files in no particular order, a dot-name, a folder and another file.
  void WriteMixedFolder() {
    // b holds apostrophes, an empty line and a trailing space, so quoting, blank lines and
    // trailing blanks are all exercised.
    Folder.Write("b.dynodata", "* it's '98\r\n\r\n1000 100 200 \r\n");
    Folder.Write("A.dynodata", "2000 1 2\r\n");
    // Starts with a dot, so it is neither listed nor built in.
    Folder.Write(".dot.dynodata", "3000 1 2\r\n");
    // Wrong extension, so it is not listed.
    Folder.Write("notes.txt", "4000 1 2\r\n");
    // A folder with the extension is listed but cannot be read or built in.
    fs::create_directory(Folder.File("folder.dynodata"));
  }
  // The unit's terminator is dated: its element with the date replaced.
  static std::string Undated(const std::string& xxLine) {
    // Replaces the day, month, year and time after "built" with DATE and keeps the closing
    // apostrophe, so units built at different times compare equal.
    return std::regex_replace(xxLine, std::regex("built \\d{1,2} [A-Z][a-z]{2} \\d{4} \\d{2}:\\d{2}'"), "built DATE'");
  }
};

}  // namespace

TEST_F(PerfFormTest, ListsTheDynoDataEntriesSortedWithoutDotNames) {
  WriteMixedFolder();
  Start();
  // The listing keeps the folder entry but drops the dot-name and the .txt file.
  EXPECT_EQ(PerfForm->DynoDataCB->Items(),
            (std::vector<std::string>{"A.dynodata", "b.dynodata", "folder.dynodata"}));
  // Nothing is chosen at start: no index, no path and no lines.
  EXPECT_EQ(PerfForm->DynoDataCB->ItemIndex(), -1);
  EXPECT_EQ(PerfForm->CrDynoDataFileFullFN, "");
  EXPECT_EQ(PerfForm->CrDynoDataTSL.Count(), 0);
  EXPECT_EQ(PerfForm->Caption(), "Performance Graph");
}

TEST_F(PerfFormTest, TheChosenFileGoesToTheEditorAndIsReadAgainWhenChosenAgain) {
  WriteMixedFolder();
  Start();
  // Stale memo text that opening the editor must clear when no file has been chosen.
  DynoDataForm->DataMemo->SetLines({"left from before"});
  PerfForm->DataEditorLbl->Click();
  // ASSERT stops here if the editor did not open modally, since the later checks read its fields.
  ASSERT_EQ(ModalShown, std::vector<TForm*>{DynoDataForm});
  EXPECT_EQ(DynoDataForm->DataFNlbl->Caption(), "") << "no file chosen yet";
  EXPECT_TRUE(DynoDataForm->DataMemo->Lines().empty());

  // Index 1 is b.dynodata in the sorted listing.
  PerfForm->DynoDataCB->Pick(1);
  EXPECT_EQ(PerfForm->CrDynoDataFileFullFN, Folder.File("b.dynodata"));
  // The blank line and the trailing space survive the read; only the CR LF ends are removed.
  const std::vector<std::string> lclLines = {"* it's '98", "", "1000 100 200 "};
  EXPECT_EQ(PerfForm->CrDynoDataTSL.Strings, lclLines);
  PerfForm->DataEditorLbl->Click();
  EXPECT_EQ(DynoDataForm->DataFNlbl->Caption(), "b.dynodata");
  EXPECT_EQ(DynoDataForm->DataMemo->Lines(), lclLines);

  // The memo is edited and the file on disk is rewritten: the edit never reaches the window's
  // copy, and the new file is seen only once it is chosen again.
  DynoDataForm->DataMemo->SetLines({"edited"});
  Folder.Write("b.dynodata", "5000 1 2\r\n");
  EXPECT_EQ(PerfForm->CrDynoDataTSL.Strings, lclLines) << "edits do not flow back";
  // Picking the same index again rereads the file rather than keeping the lines already held.
  PerfForm->DynoDataCB->Pick(1);
  EXPECT_EQ(PerfForm->CrDynoDataTSL.Strings, std::vector<std::string>{"5000 1 2"});
  EXPECT_TRUE(Messages.empty());
}

TEST_F(PerfFormTest, AFileThatCannotBeReadIsReportedByName) {
  WriteMixedFolder();
  Start();
  // Reads A first, so the failing pick below has earlier lines to clear.
  PerfForm->DynoDataCB->Pick(0);
  ASSERT_EQ(PerfForm->CrDynoDataTSL.Count(), 1);
  PerfForm->DynoDataCB->Pick(2);  // a folder
  ASSERT_EQ(Messages.size(), 1u);
  // The message carries the full path of the entry that failed.
  EXPECT_NE(Messages[0].find(Folder.File("folder.dynodata")), std::string::npos) << Messages[0];
  // The chosen path is kept even though reading failed, while the lines are emptied.
  EXPECT_EQ(PerfForm->CrDynoDataFileFullFN, Folder.File("folder.dynodata"));
  EXPECT_EQ(PerfForm->CrDynoDataTSL.Count(), 0) << "no lines of the file chosen before";
}

TEST_F(PerfFormTest, TheInterpolationToolOpensModallyAndTheConfigurationWindowIsNeverShown) {
  Start();
  PerfForm->InterpToolLbl->Click();
  // The interpolation tool is the one modal window shown, and the configuration window keeps its
  // default caption and stays hidden.
  EXPECT_EQ(ModalShown, std::vector<TForm*>{DynoInterpForm});
  EXPECT_EQ(DynoInterpForm->Caption(), "Dyno Interpolation  Tool");
  EXPECT_EQ(DynoInterpForm->InterpPB->Width(), 805);
  EXPECT_EQ(PerfConfigForm->Caption(), "PerfConfigForm");
  EXPECT_FALSE(PerfConfigForm->Visible());
}

// Plain files only, in name order with letter case ignored, each line quoted with its
// apostrophes doubled; the unit goes to the working folder, not the program's.
TEST_F(PerfFormTest, TheBuilderWritesTheUnitOfTheFolderToTheWorkingFolder) {
  WriteMixedFolder();
  Start();
  fs::create_directory(Folder.File("work"));
  // The unit is written to the current working folder, so moving that elsewhere shows it does not
  // go into the scanned folder.
  fs::current_path(Folder.File("work"));
  PerfForm->BuildRawDataUnitLbl->Click();
  // Two engines give 2 names + 4 lines + terminator = 7 elements, and 6 + 7 + 5 = 18 lines.
  EXPECT_EQ(Messages, std::vector<std::string>{std::string(kBuilt) + "18 lines written."});
  // After a successful build the file label is left empty.
  EXPECT_EQ(PerfForm->BuildFNlbl->Caption(), "");
  EXPECT_FALSE(fs::exists(Folder.File("KorvaltRawData.Pas")));
  std::vector<std::string> lclUnit = LinesOf(Folder.Read("work/KorvaltRawData.Pas"));
  ASSERT_EQ(lclUnit.size(), 18u);
  // Index 12 is the terminator: the header fills indices 0–5 and the elements fill 6–12.
  lclUnit[12] = Undated(lclUnit[12]);
  EXPECT_EQ(lclUnit, UnitWith("7", {"    'A.dynodata',", "    '  2000 1 2',", "    'b.dynodata',",
                                    "    '  * it''s ''98',", "    '  ',", "    '  1000 100 200 ',",
                                    "    '*end - built DATE' "}));
  const std::string lclText = Folder.Read("work/KorvaltRawData.Pas");
  // The last line also ends with CR LF, which LinesOf does not show.
  EXPECT_EQ(lclText.substr(lclText.size() - 6), "end.\r\n");
}

TEST_F(PerfFormTest, AnEmptyFolderGivesElevenLines) {
  Start();
  PerfForm->BuildRawDataUnitLbl->Click();
  EXPECT_EQ(Messages, std::vector<std::string>{std::string(kBuilt) + "11 lines written."});
  // No files: bounds 0, no elements and no terminator.
  EXPECT_EQ(LinesOf(Folder.Read("KorvaltRawData.Pas")), UnitWith("0", {}));
}

TEST_F(PerfFormTest, AFileThatCannotBeReadStopsTheBuildAndNoUnitIsWritten) {
  Folder.Write("a.dynodata", "1000 1 2\r\n");
  // A link to a missing target: it is listed as an entry, but opening it fails.
  fs::create_symlink(Folder.File("nowhere"), Folder.File("b.dynodata"));
  Folder.Write("c.dynodata", "3000 1 2\r\n");
  Folder.Write("KorvaltRawData.Pas", "the unit built before\r\n");
  Start();
  PerfForm->BuildRawDataUnitLbl->Click();
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_NE(Messages[0].find(Folder.File("b.dynodata")), std::string::npos) << Messages[0];
  EXPECT_EQ(PerfForm->BuildFNlbl->Caption(), Folder.File("b.dynodata")) << "the label shows the file being read";
  // The failure comes before any write, so the unit built before is left byte for byte.
  EXPECT_EQ(Folder.Read("KorvaltRawData.Pas"), "the unit built before\r\n");
}

TEST_F(PerfFormTest, AUnitThatCannotBeWrittenIsReportedByName) {
  Folder.Write("a.dynodata", "1000 1 2\r\n");
  // A folder in the unit's place makes the write fail after the unit has been composed.
  fs::create_directory(Folder.File("KorvaltRawData.Pas"));
  Start();
  PerfForm->BuildRawDataUnitLbl->Click();
  ASSERT_EQ(Messages.size(), 2u);
  // The count is reported before the write fails: 1 name + 1 line + terminator = 3 elements, and 6
  // + 3 + 5 = 14.
  EXPECT_EQ(Messages[0], std::string(kBuilt) + "14 lines written.");
  EXPECT_NE(Messages[1].find("KorvaltRawData.Pas"), std::string::npos) << Messages[1];
  // The folder is neither replaced nor removed.
  EXPECT_TRUE(fs::is_directory(Folder.File("KorvaltRawData.Pas")));
}

TEST_F(PerfFormTest, FilesLeftOutOfTheUnitAreNamedInTheMessage) {
  Folder.Write("a.dynodata", "1000 1 2\r\n");
  Folder.Write(" spaced.dynodata", "2000 1 2\r\n");
  Folder.Write("*starred.dynodata", "3000 1 2\r\n");
  Start();
  PerfForm->BuildRawDataUnitLbl->Click();
  ASSERT_EQ(Messages.size(), 1u);
  // Only a.dynodata goes in, hence 14; the two left-out names follow one per line, the space-led
  // one first.
  EXPECT_EQ(Messages[0], std::string(kBuilt) + "14 lines written.\nLeft out, a name that starts with a space or \"*\" and "
                                               "would read as a line or the end:\n spaced.dynodata\n*starred.dynodata");
  const std::string lclUnit = Folder.Read("KorvaltRawData.Pas");
  EXPECT_EQ(lclUnit.find("spaced"), std::string::npos);
  EXPECT_EQ(lclUnit.find("starred"), std::string::npos);
}

// Control characters go in as character codes, and a DOS end-of-file byte ends a file: every
// engine is built in.
TEST_F(PerfFormTest, EveryEngineIsBuiltInWhateverBytesItHolds) {
  // Tab and byte 1 inside lines, a Ctrl-Z after the last line end, a Ctrl-Z ending a last line
  // that has no line end, and a control byte in a name.
  Folder.Write("a.dynodata", "* tab\there\r\n1000 1\x01 2\r\n");
  Folder.Write("b.dynodata", "2000 3 4\r\n\x1A");
  Folder.Write("c.dynodata", "3000 5 6\x1A");
  Folder.Write("d\x1F.dynodata", "4000 7 8\r\n");
  Start();
  PerfForm->BuildRawDataUnitLbl->Click();
  // 4 names + 5 lines + terminator = 10 elements, and 6 + 10 + 5 = 21 lines; the terminator sits
  // at index 6 + 9 = 15.
  EXPECT_EQ(Messages, std::vector<std::string>{std::string(kBuilt) + "21 lines written."});
  std::vector<std::string> lclUnit = LinesOf(Folder.Read("KorvaltRawData.Pas"));
  ASSERT_EQ(lclUnit.size(), 21u);
  lclUnit[15] = Undated(lclUnit[15]);
  // b and c keep one line each: the Ctrl-Z is gone, along with any line it formed on its own.
  EXPECT_EQ(lclUnit, UnitWith("10", {"    'a.dynodata',", "    '  * tab'#9'here',", "    '  1000 1'#1' 2',",
                                     "    'b.dynodata',", "    '  2000 3 4',", "    'c.dynodata',", "    '  3000 5 6',",
                                     "    'd'#31'.dynodata',", "    '  4000 7 8',", "    '*end - built DATE' "}));
}

TEST_F(PerfFormTest, TheShippedFilesGiveTheCheckedInUnitApartFromTheDate) {
  // Copies the 76 shipped files under their own names, so the listing and the build see exactly
  // the library's input.
  for (const TDynoFile& f : ShippedDynoFiles()) fs::copy_file(SourceFile("dyno/data/" + f.Name), Folder.File(f.Name));
  Start();
  EXPECT_EQ(PerfForm->DynoDataCB->Items().size(), 76u);
  PerfForm->BuildRawDataUnitLbl->Click();
  // 1283 matches the line count of the checked-in unit.
  EXPECT_EQ(Messages, std::vector<std::string>{std::string(kBuilt) + "1283 lines written."});
  std::ifstream f(SourceFile("dyno/KorvaltRawData.Pas"), std::ios::binary);
  std::stringstream lclPas;
  lclPas << f.rdbuf();
  std::vector<std::string> lclBuilt = LinesOf(Folder.Read("KorvaltRawData.Pas"));
  std::vector<std::string> lclShipped = LinesOf(lclPas.str());
  ASSERT_EQ(lclBuilt.size(), lclShipped.size());
  // Index 1277 is the terminator: 6 header lines come first, and it is the 1272nd element, so 5 +
  // 1272.
  lclBuilt[1277] = Undated(lclBuilt[1277]);
  lclShipped[1277] = Undated(lclShipped[1277]);
  // Confirms the pattern matched the shipped terminator, so the compare that follows ignores only
  // the date.
  EXPECT_EQ(lclShipped[1277], "    '*end - built DATE' ");
  EXPECT_EQ(lclBuilt, lclShipped);
}

// A dyno data file is one whatever the letter case of its extension: listed, and built in.
TEST_F(PerfFormTest, FilesWithTheExtensionInAnyCaseAreListedAndBuilt) {
  Folder.Write("b.dynodata", "1000 1 2\r\n");
  Folder.Write("Upper.DYNODATA", "2000 3 4\r\n");
  Folder.Write("c.DynoData", "3000 5 6\r\n");
  Start();
  // Sorting ignores case: c.DynoData comes before Upper.DYNODATA, although 'U' comes before 'c' in
  // byte order.
  EXPECT_EQ(PerfForm->DynoDataCB->Items(), (std::vector<std::string>{"b.dynodata", "c.DynoData", "Upper.DYNODATA"}));
  PerfForm->BuildRawDataUnitLbl->Click();
  EXPECT_EQ(Messages, std::vector<std::string>{std::string(kBuilt) + "18 lines written."});
  std::vector<std::string> lclUnit = LinesOf(Folder.Read("KorvaltRawData.Pas"));
  ASSERT_EQ(lclUnit.size(), 18u);
  lclUnit[12] = Undated(lclUnit[12]);
  // The unit follows the listing order, with each name followed by its own file's line.
  EXPECT_EQ(lclUnit, UnitWith("7", {"    'b.dynodata',", "    '  1000 1 2',", "    'c.DynoData',", "    '  3000 5 6',",
                                    "    'Upper.DYNODATA',", "    '  2000 3 4',", "    '*end - built DATE' "}));
}
