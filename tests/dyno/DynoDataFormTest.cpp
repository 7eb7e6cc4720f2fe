// The dyno data editor: graphing the memo, saving it and starting anew, through the real windows
// in a temporary folder.
#include "Fixture.h"

using namespace vcl;

namespace {

// One graphed point; the defaulted == lets whole lists be compared.
struct TPoint3 {
  int RPM;
  long double HP, Torque;
  bool operator==(const TPoint3&) const = default;
};

// Lets gtest print points in failure messages; long double is shown as double.
std::ostream& operator<<(std::ostream& os, const TPoint3& p) {
  return os << "(" << p.RPM << " " << double(p.HP) << " " << double(p.Torque) << ")";
}

class DynoDataFormTest : public ProgramFixture {
 protected:
  // Runs "Graph Data" over the memo and gives the points the graph window received.
  std::vector<TPoint3> Graph(const std::vector<std::string>& xxMemo) {
    DynoDataForm->DataMemo->SetLines(xxMemo);
    // Label6 is the "Graph Data" action. The points are read back from the graph window's arrays,
    // from 1 to nDataPts.
    DynoDataForm->Label6->Click();
    std::vector<TPoint3> wrk;
    for (int i = 1; i <= DataGraphForm->nDataPts; ++i)
      wrk.push_back({DataGraphForm->RPMdatapts[i], DataGraphForm->HPdatapts[i], DataGraphForm->TorqueDataPts[i]});
    return wrk;
  }
  // The save dialog answers with this path.
  void AnswerSave(const std::string& xxPath) {
    // Replaces the file dialog: records the folder it opened in, answers with the path and
    // accepts.
    Dialogs->File = [this, xxPath](TOpenDialog& xxDialog) {
      DialogFolders.push_back(xxDialog.InitialDir);
      xxDialog.FileName = xxPath;
      return true;
    };
  }
  // InitialDir of each file dialog opened, in order.
  std::vector<std::string> DialogFolders;
};

}  // namespace

TEST_F(DynoDataFormTest, GraphDataReadsEveryDataLineOfTheMemo) {
  Start();
  struct TParseCase {
    const char* What;
    std::vector<std::string> Memo;
    std::vector<TPoint3> Points;
  };
  // Lines starting with "*" are skipped even when numeric. Speeds are truncated toward zero. Lines
  // without three numbers are dropped, and speeds outside the int range are dropped, so 2147483648
  // and 1e20 give nothing.
  const TParseCase zzCases[] = {
      {"a dyno data file",
       {"* B10 alpina 335hp 347ftlb xxxlbs", "* BMW Alpina B10 auto 1997", "1514 67.4 233.7", "2010 93.4 244.1"},
       {{1514, 67.4L, 233.7L}, {2010, 93.4L, 244.1L}}},
      {"fractions cut toward zero", {"2496.9 123.1 259", "-2497.9 1 2"}, {{2496, 123.1L, 259}, {-2497, 1, 2}}},
      {"a comma for the torque, two fields", {"3000 150 ,", "1503 115.2", "3500 1 2"}, {{3500, 1, 2}}},
      {"tabs do not separate, spaces do", {"3000\t150\t200", "  3000   150    200  "}, {{3000, 150, 200}}},
      {"text after the third field", {"3000 150 200 extra 7"}, {{3000, 150, 200}}},
      {"a comment of three numbers", {"* 1000 2 3"}, {}},
      {"engine speeds at the 32-bit edge",
       {"2147483647.9 1 2", "2147483648 1 2", "-2147483648.5 1 2", "1e20 1 2"},
       {{2147483647, 1, 2}, {-2147483648, 1, 2}}},
      {"exponents and signs", {"+3E3 1.5e2 -2"}, {{3000, 150, -2}}},
      {"out of engine speed order, kept", {"5000 1 2", "1000 3 4"}, {{5000, 1, 2}, {1000, 3, 4}}},
      {"an empty memo", {}, {}},
  };
  for (const TParseCase& c : zzCases) {
    EXPECT_EQ(Graph(c.Memo), c.Points) << c.What;
    // Each run ends with the graph window shown modally.
    EXPECT_EQ(ModalShown.back(), DataGraphForm) << c.What;
  }
  EXPECT_TRUE(Messages.empty());
}

TEST_F(DynoDataFormTest, OnlyTheFirstHundredPointsReachTheGraph) {
  Start();
  std::vector<std::string> lclMemo = {"* 150 points"};
  // Speeds 1010 to 2500 in steps of 10; the first hundred end at 2000.
  for (int i = 1; i <= 150; ++i) lclMemo.push_back(std::to_string(1000 + 10 * i) + " 1 2");
  std::vector<TPoint3> lclPoints = Graph(lclMemo);
  ASSERT_EQ(lclPoints.size(), 100u);
  EXPECT_EQ(lclPoints.front().RPM, 1010);
  EXPECT_EQ(lclPoints.back().RPM, 2000);
  EXPECT_TRUE(Messages.empty());
  EXPECT_EQ(DynoDataForm->DataMemo->Lines().size(), 151u) << "the memo keeps every line";
}

TEST_F(DynoDataFormTest, TheGraphTitleIsTheFileNameCutAtDotDyno) {
  Start();
  // The title is cut at ".dyno" in any letter case, even with more text after it; ".dyn" alone is
  // kept, and an empty caption gives an empty title.
  const std::pair<const char*, const char*> zzCases[] = {
      {"B10 Alpina 1997 auto 4222cc 335hp 347ftlb.dynodata", "B10 Alpina 1997 auto 4222cc 335hp 347ftlb"},
      {"Engine.DynoData", "Engine"},
      {"Engine.DYNO", "Engine"},
      {"Engine.dyno.backup", "Engine"},
      {"Engine.dyn", "Engine.dyn"},
      {"No extension", "No extension"},
      {"", ""},
  };
  for (const auto& [caption, title] : zzCases) {
    DynoDataForm->DataFNlbl->SetCaption(caption);
    Graph({"1000 1 2"});
    EXPECT_EQ(DataGraphForm->GraphTitleText, title) << caption;
  }
}

TEST_F(DynoDataFormTest, EachGraphingRepaintsTheGraph) {
  Start();
  const int lclBefore = DataGraphForm->GraphPB->Invalidations();
  Graph({"1000 1 2"});
  Graph({"2000 3 4"});
  // Each graphing invalidates the paint box exactly once.
  EXPECT_EQ(DataGraphForm->GraphPB->Invalidations(), lclBefore + 2);
}

TEST_F(DynoDataFormTest, SavingWritesTheMemoAndListsTheNameEveryTime) {
  Folder.Write("b.dynodata", "");
  Folder.Write("d.dynodata", "");
  Start();
  PerfForm->DynoDataCB->Pick(1);
  // Picking index 1 chooses "d.dynodata" in the sorted list.
  ASSERT_EQ(PerfForm->DynoDataCB->Items()[1], "d.dynodata");
  DynoDataForm->DataFNlbl->SetCaption("d.dynodata");
  DynoDataForm->DataMemo->SetLines({"* new engine", "1000 50 260"});

  // Answering "c" saves as c.dynodata, with the extension added.
  AnswerSave(Folder.File("c"));
  DynoDataForm->SaveDataLbl->Click();
  DynoDataForm->SaveDataLbl->Click();
  // Each dialog opens in the data folder, with a trailing slash.
  EXPECT_EQ(DialogFolders, (std::vector<std::string>{Folder.Path + "/", Folder.Path + "/"}));
  EXPECT_EQ(Folder.Read("c.dynodata"), "* new engine\r\n1000 50 260\r\n");
  // The second save of the same name is listed again, so the list holds it twice and d moves to
  // index 3.
  EXPECT_EQ(PerfForm->DynoDataCB->Items(),
            (std::vector<std::string>{"b.dynodata", "c.dynodata", "c.dynodata", "d.dynodata"}));
  EXPECT_EQ(PerfForm->DynoDataCB->ItemIndex(), 3) << "the chosen file stays chosen";
  // Saving does not change the editor's file name label.
  EXPECT_EQ(DynoDataForm->DataFNlbl->Caption(), "d.dynodata");
  EXPECT_TRUE(Messages.empty());
}

TEST_F(DynoDataFormTest, ACancelledSaveWritesNothing) {
  Start();
  Dialogs->File = [](TOpenDialog&) { return false; };
  DynoDataForm->DataMemo->SetLines({"1000 50 260"});
  DynoDataForm->SaveDataLbl->Click();
  EXPECT_TRUE(PerfForm->DynoDataCB->Items().empty());
  // A cancelled dialog leaves the list and the folder untouched.
  EXPECT_TRUE(FindFiles(Folder.Path, "*.dynodata").empty());
  EXPECT_TRUE(Messages.empty());
}

// As root a read-only folder takes writes, so the folders here do not exist or are files.
TEST_F(DynoDataFormTest, ASaveThatFailsIsReportedByNameAndKeepsTheMemo) {
  Start();
  Folder.Write("plain.txt", "");
  const std::vector<std::string> lclMemo = {"* keep me", "1000 50 260"};
  // One path lies under a folder that does not exist, the other under a plain file, so neither
  // save can succeed.
  for (const std::string& path : {Folder.File("missing/x.dynodata"), Folder.File("plain.txt/x.dynodata")}) {
    Messages.clear();
    DynoDataForm->DataMemo->SetLines(lclMemo);
    AnswerSave(path);
    DynoDataForm->SaveDataLbl->Click();
    ASSERT_EQ(Messages.size(), 1u) << path;
    // The single message contains the full path that failed.
    EXPECT_NE(Messages[0].find(path), std::string::npos) << Messages[0];
    EXPECT_EQ(DynoDataForm->DataMemo->Lines(), lclMemo);
    EXPECT_TRUE(PerfForm->DynoDataCB->Items().empty());
  }
}

TEST_F(DynoDataFormTest, SavingOverAFileReplacesItWithoutAsking) {
  Start();
  Folder.Write("old.dynodata", "1000 1 2\r\n2000 3 4\r\n");
  DynoDataForm->DataMemo->SetLines({"5000 5 6"});
  AnswerSave(Folder.File("old.dynodata"));
  DynoDataForm->SaveDataLbl->Click();
  // The old contents are replaced in full, not appended to.
  EXPECT_EQ(Folder.Read("old.dynodata"), "5000 5 6\r\n");
}

TEST_F(DynoDataFormTest, CreateNewClearsOnlyTheMemo) {
  Start();
  AnswerSave(Folder.File("x"));
  DynoDataForm->SaveDataLbl->Click();
  // Set after the save, so the check below shows CreateNew leaves it alone.
  DynoDataForm->SaveDialog.InitialDir = "/elsewhere/";
  DynoDataForm->DataFNlbl->SetCaption("x.dynodata");
  DynoDataForm->DataMemo->SetLines({"1000 1 2"});
  DynoDataForm->CreateNewLbl->Click();
  EXPECT_TRUE(DynoDataForm->DataMemo->Lines().empty());
  EXPECT_EQ(DynoDataForm->DataFNlbl->Caption(), "x.dynodata");
  EXPECT_EQ(DynoDataForm->SaveDialog.InitialDir, "/elsewhere/");
}

// A file opened in the editor and saved again keeps its bytes: Latin-1 bytes stay single bytes,
// and the line break that ends the file adds no empty line. Only a missing last line break or
// a lone LF or CR becomes CR LF.
TEST_F(DynoDataFormTest, OpenedAndSavedAFileKeepsItsBytes) {
  struct TBytesCase {
    const char* What;
    std::string File, Saved;
  };
  // Byte cases; the Latin-1 and non-UTF-8 strings must come back unchanged.
  const TBytesCase zzCases[] = {
      {"a comment in Latin-1", "* Citro\xEBn caf\xE9 \xB0" "C\r\n1000 50 260\r\n", "* Citro\xEBn caf\xE9 \xB0" "C\r\n1000 50 260\r\n"},
      {"bytes that are no UTF-8", "* \x80\x9F\xC3\r\n", "* \x80\x9F\xC3\r\n"},
      {"empty lines inside and at the end", "1000 1 2\r\n\r\n2000 3 4\r\n\r\n", "1000 1 2\r\n\r\n2000 3 4\r\n\r\n"},
      {"one empty line", "\r\n", "\r\n"},
      {"no line break at the end", "1000 1 2", "1000 1 2\r\n"},
      {"LF line ends", "1000 1 2\n2000 3 4\n", "1000 1 2\r\n2000 3 4\r\n"},
  };
  for (const TBytesCase& c : zzCases) {
    Folder.Write("engine.dynodata", c.File);
    // Each case starts the program again, so the list reflects the newly written file.
    Start();
    PerfForm->DynoDataCB->Pick(0);
    // Picking the only file and opening the editor loads it into the memo.
    PerfForm->DataEditorLbl->Click();
    AnswerSave(Folder.File("saved.dynodata"));
    DynoDataForm->SaveDataLbl->Click();
    EXPECT_EQ(Folder.Read("saved.dynodata"), c.Saved) << c.What;
  }
  EXPECT_TRUE(Messages.empty());
}

// Text typed into the editor: Enter after the last line gives no empty line in the file.
TEST_F(DynoDataFormTest, TypedTextEndingWithALineBreakSavesWithoutAnEmptyLine) {
  Start();
  DynoDataForm->Show();
  DynoDataForm->DataMemo->SetFocus();
  // Each '\r' is typed as Enter; the final one must not leave an empty last line in the saved
  // file.
  for (char c : std::string("* typed \xE9\r1000 50 260\r")) DynoDataForm->TypeKey(c);
  AnswerSave(Folder.File("typed.dynodata"));
  DynoDataForm->SaveDataLbl->Click();
  EXPECT_EQ(Folder.Read("typed.dynodata"), "* typed \xE9\r\n1000 50 260\r\n");
}
