/*
 * Drives the main form the way a user opens an engine file of their own, through the link beside
 * each configuration's engine list. The file dialog is replaced by a hook that records the filter
 * it was shown and answers with a chosen path. The tests then check what opening did: the points
 * read into that configuration, the data range caption, the items appended to both lists, which
 * list selects them, the messages reported and what the ini file stores. Failing files,
 * cancelling, the links' layout, name clashes between files and a path given on the command line
 * are covered too.
 */
#include "Fixture.h"

using namespace vcl;

namespace {

class OwnEngine : public ProgramFixture {
 protected:
  TMainForm* m = nullptr;
  // One entry per dialog shown, so its size tells how many times the dialog opened.
  std::vector<std::string> filters;
  void SetUp() override {
    ProgramFixture::SetUp();
    m = Start();
    // The open links are visible only in the wheel-torque and acceleration modes (see the
    // visibility test below), so this mode is set before any link is clicked.
    m->WheelTorquegivenBasisEngineinGears1Click();
  }
  // Clicks configuration xxN's link and chooses xxPath in the dialog ("" cancels it).
  void Open(int xxN, const std::string& xxPath) {
    // The hook is replaced on each call and captures the path by value, so it does not depend on
    // the caller's string after Open returns.
    Dialogs->File = [this, xxPath](TOpenDialog& d) {
      filters.push_back(d.Filter);
      d.FileName = xxPath;
      // Returning false is the dialog's cancel: an empty path ends the opening with nothing read.
      return !xxPath.empty();
    };
    (xxN == 1 ? m->C1OpenEngineLbl : m->C2OpenEngineLbl)->Click();
  }
};

}  // namespace

TEST_F(OwnEngine, TheExampleFileBecomesTheEngineOfItsConfigurationOnly) {
  m->Show();
  // Counted before opening so the check below can require exactly one repaint for the new engine.
  const int before = m->graphPB->Invalidations();
  Open(2, kExample);
  ASSERT_EQ(filters, std::vector<std::string>{"Dyno files (*.dynodata *.csv *.txt)|*.dynodata;*.csv;*.txt|All files (*)|*"});
  EXPECT_TRUE(Messages.empty()) << Messages.front();
  // Points are stored from index 1, so for 15 points the first is [1] and the last is [15].
  ASSERT_EQ(m->C2engRawDataPtsN, 15);
  EXPECT_EQ(m->C2engRawRPMvalues[1], 1000);
  EXPECT_EQ(m->C2engRawRPMvalues[15], 8000);
  // The file's torque is in N·m and is stored in ft-lb: 142 N·m × 0.737562 ≈ 104.73 ft-lb.
  EXPECT_NEAR(m->C2engRawTorqueValues[1], 142 * 0.737562149, 0.01) << "N·m read as ft-lb";
  EXPECT_EQ(m->C2datarangeLbl->Caption(), "Data range: 1000 - 8000rpm");
  EXPECT_EQ(m->C2datarangeLbl->Left() + m->C2datarangeLbl->Width(), 346 + 340);
  EXPECT_EQ(m->graphPB->Invalidations(), before + 1);
  for (TComboBox* cb : {m->C1RefEngCB, m->C2RefEngCB}) {
    ASSERT_EQ(cb->Items().size(), kLibraryItems + 1) << "added at the end of both lists";
    EXPECT_EQ(cb->Items().back(), "engine-example");
  }
  // Only the configuration whose link was clicked selects the new item, at index kLibraryItems
  // just after the library's entries; configuration 1 keeps no selection and no points.
  EXPECT_EQ(m->C2RefEngCB->ItemIndex(), int(kLibraryItems));
  EXPECT_EQ(m->C1RefEngCB->ItemIndex(), -1);
  EXPECT_EQ(m->C1engRawDataPtsN, 0);
}

TEST_F(OwnEngine, TheOtherConfigurationChoosesTheFileFromItsListAndOpeningAgainAddsNoItem) {
  Open(1, kExample);
  // Configuration 2 picks the item that configuration 1's opening appended, and reads the same
  // file without a dialog.
  m->C2RefEngCB->Pick(int(kLibraryItems));
  ASSERT_EQ(m->C2engRawDataPtsN, 15);
  EXPECT_EQ(m->C2engRawRPMvalues[15], 8000);
  EXPECT_EQ(m->C2datarangeLbl->Caption(), "Data range: 1000 - 8000rpm");
  PickEngine(m->C1RefEngCB, kB10);
  // Opening a path already in the lists selects its existing item instead of appending another, so
  // the count stays kLibraryItems + 1.
  Open(1, kExample);
  EXPECT_EQ(m->C1RefEngCB->Items().size(), kLibraryItems + 1);
  EXPECT_EQ(m->C1RefEngCB->ItemIndex(), int(kLibraryItems));
  EXPECT_EQ(m->C1engRawRPMvalues[1], 1000);
}

TEST_F(OwnEngine, AFileThatCannotBeUsedIsReportedAndThePreviousChoiceStays) {
  struct Case {
    std::string name, bytes, inMessage;
  };
  const std::vector<Case> cases = {
      {"binary.csv", std::string("RPM,Torque\n\0\x01\x02\x03\x04\x05", 18), "binary.csv"},
      {"noRpm.csv", "Speed,Torque (Nm)\n1000,100\n2000,120\n", "noRpm.csv"},
      {"badValue.csv", "RPM,Torque (Nm)\n1000,100\n2000,lots\n", "line 3"},
      {"onePoint.txt", "RPM,Torque (Nm)\n1000,100\n", "onePoint.txt"},
      {"empty.csv", "", "empty.csv"},
      {"gone.csv", "", "gone.csv"},
  };
  PickEngine(m->C1RefEngCB, kB10);
  const int chosen = m->C1RefEngCB->ItemIndex();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.name != "gone.csv") Folder.Write(c.name, c.bytes);
    Messages.clear();
    Open(1, Folder.File(c.name));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find(c.inMessage), std::string::npos) << Messages[0];
    // After each refused file, the library engine picked before stays chosen with its 13 points
    // and its range, and no item is appended.
    EXPECT_EQ(m->C1RefEngCB->ItemIndex(), chosen);
    EXPECT_EQ(m->C1engRawDataPtsN, 13);
    EXPECT_EQ(m->C1datarangeLbl->Caption(), "Data range: 1514 - 6110rpm");
    EXPECT_EQ(m->C1RefEngCB->Items().size(), kLibraryItems);
  }
  Messages.clear();
  Open(1, Folder.Path);
  EXPECT_EQ(Messages.size(), 1u) << "a folder";
  EXPECT_EQ(m->C1engRawDataPtsN, 13);
}

TEST_F(OwnEngine, ANoteOfTheReaderIsShownAndTheEngineUsed) {
  // The repeated 2000 row makes the reader add a note about the rise of engine speed, yet the
  // engine is still used, with its 3 distinct points.
  Folder.Write("My Civic.csv", "RPM,Torque (Nm),Power (kW)\n1000,100,10.5\n2000,120,25.1\n2000,120,25.1\n3000,130,40.8\n");
  Open(1, Folder.File("My Civic.csv"));
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0].rfind("My Civic.csv: ", 0), 0u) << Messages[0];
  EXPECT_NE(Messages[0].find("rise"), std::string::npos) << Messages[0];
  EXPECT_EQ(m->C1engRawDataPtsN, 3);
  EXPECT_EQ(m->C1RefEngCB->Items().back(), "My Civic");
}

TEST_F(OwnEngine, CancellingChangesNothing) {
  Open(1, "");
  // One filter entry shows the dialog was opened once; cancelling it leaves the messages, the list
  // and the points untouched.
  EXPECT_EQ(filters.size(), 1u);
  EXPECT_TRUE(Messages.empty());
  EXPECT_EQ(m->C1RefEngCB->Items().size(), kLibraryItems);
  EXPECT_EQ(m->C1engRawDataPtsN, 0);
}

TEST_F(OwnEngine, TheLinksShowWithTheListsAndOverlapNothing) {
  struct Case {
    std::function<void()> mode;
    bool shown;
  };
  // The links must be visible in exactly the modes that show the engine lists.
  const std::vector<Case> cases = {{[&] { m->SpeedasFunctionofRPMandGearing1Click(); }, false},
                                   {[&] { m->orqueMultiplicationatSpeedinGears1Click(); }, false},
                                   {[&] { m->WheelTorquegivenBasisEngineinGears1Click(); }, true},
                                   {[&] { m->Acceleration1Click(); }, true}};
  for (const Case& c : cases) {
    c.mode();
    for (TLabel* link : {m->C1OpenEngineLbl, m->C2OpenEngineLbl}) {
      EXPECT_EQ(link->Visible(), c.shown);
      EXPECT_EQ(link->Visible(), m->C1RefEngCB->Visible());
    }
  }
  // These clicks, the widest range captions and a resize set the layout that the overlap check
  // below measures.
  m->C16spBB->Click();
  m->C26spBB->Click();
  m->C1datarangeLbl->SetCaption("Data range: 1000 - 6500rpm");
  m->C2datarangeLbl->SetCaption("Data range: 1000 - 6500rpm");
  m->FormResize();
  const std::vector<TControl*> others = {
      m->C1Gear6ValLbl, m->C1Gear6UD, m->FinalGearLbl, m->C1FinalGearValLbl, m->C1FinalGearUD, m->TireDiamLbl,
      m->C1TireDiamValLbl, m->C1TireDiamUD, m->ShiftRPMlbl, m->C1ShiftPointUD, m->C1RefEngCB, m->C1datarangeLbl,
      m->C1VehicleLbl, m->C2Gear6ValLbl, m->C2Gear6UD, m->Label10, m->C2FinalGearValLbl, m->C2FinalGearUD,
      m->Label12, m->C2TireDiamValLbl, m->C2TireDiamUD, m->Label3, m->C2shiftPointUD, m->C2RefEngCB,
      m->C2datarangeLbl, m->C2VehicleLbl, m->PerformanceToolLbl, m->GraphModeLbl, m->graphPB};
  for (TLabel* link : {m->C1OpenEngineLbl, m->C2OpenEngineLbl}) {
    EXPECT_EQ(link->Caption(), "Open engine file\u2026");
    EXPECT_EQ(link->Font().Color, clGreen);
    EXPECT_GT(link->Width(), 0);
    for (TControl* c : others) EXPECT_FALSE(Overlap(Bounds(link), Bounds(c))) << link->Top() << " " << c->Left();
  }
}

namespace {

// The name each list shows on its closed face: its chosen item without ".dynodata".
std::string Face(const TComboBox* xxCB) {
  // No selection (-1) gives an empty face. find returns npos when there is no .dynodata, and
  // substr then keeps the whole text, so "engine-example" stays as it is.
  const int i = xxCB->ItemIndex();
  if (i < 0) return "";
  std::string text = xxCB->Items()[size_t(i)];
  return text.substr(0, text.find(".dynodata"));
}

}  // namespace

TEST_F(OwnEngine, EachListKeepsShowingItsOwnEngineWhateverTheOtherOpensOrPicks) {
  Folder.Write("other.csv", "RPM,Torque (Nm)\n2000,200\n5000,250\n");
  struct Step {
    std::string what;
    std::function<void()> act;
    std::string face1, face2, range1, range2;
  };
  const std::string b10 = "B10 Alpina 1997 auto 4222cc 335hp 347ftlb", z3 = "M52B28 - BMW Z3 1998 2793cc 190hp 207ftlb";
  // Each step acts on one configuration and then gives both faces and both captions, so any change
  // that leaks into the other list shows.
  const std::vector<Step> steps = {
      {"1 picks a library engine", [&] { PickEngine(m->C1RefEngCB, kB10); }, b10, "", "Data range: 1514 - 6110rpm", ""},
      {"2 opens a file", [&] { Open(2, kExample); }, b10, "engine-example", "Data range: 1514 - 6110rpm",
       "Data range: 1000 - 8000rpm"},
      {"1 opens another file", [&] { Open(1, Folder.File("other.csv")); }, "other", "engine-example",
       "Data range: 2000 - 5000rpm", "Data range: 1000 - 8000rpm"},
      {"2 picks a library engine", [&] { PickEngine(m->C2RefEngCB, kZ3); }, "other", z3, "Data range: 2000 - 5000rpm",
       "Data range: 1500 - 6480rpm"},
      {"1 opens the file 2 had", [&] { Open(1, kExample); }, "engine-example", z3, "Data range: 1000 - 8000rpm",
       "Data range: 1500 - 6480rpm"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    EXPECT_EQ(Face(m->C1RefEngCB), s.face1);
    EXPECT_EQ(Face(m->C2RefEngCB), s.face2);
    EXPECT_EQ(m->C1datarangeLbl->Caption(), s.range1);
    EXPECT_EQ(m->C2datarangeLbl->Caption(), s.range2);
  }
  // engine-example and other.csv are appended once each; the last step reopens engine-example,
  // whose item exists, so the count ends at kLibraryItems + 2.
  EXPECT_EQ(m->C1RefEngCB->Items().size(), kLibraryItems + 2);
}

TEST_F(OwnEngine, ALibraryEnginesOwnFileIsItsLibraryItemAndACopyThatDiffersIsToldApart) {
  const std::string shipped = std::string(KORVALT_SOURCE_DIR) + "/dyno/data/" + kB10;
  // The shipped library file matches its library item, so nothing is appended, and the ini stores
  // the library name instead of the path.
  Open(1, shipped);
  EXPECT_TRUE(Messages.empty()) << Messages.front();
  EXPECT_EQ(m->C1RefEngCB->Items().size(), kLibraryItems) << "no second item of the same engine";
  EXPECT_EQ(Face(m->C1RefEngCB), "B10 Alpina 1997 auto 4222cc 335hp 347ftlb");
  EXPECT_EQ(m->C1engRawDataPtsN, 13);
  EXPECT_EQ(IniValue(Ini(), "c1engine"), kB10) << "remembered as the library's";

  // A maintainer's copy with one point changed is another engine, shown with its folder's name.
  std::ifstream in(shipped, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Both texts are 16 characters, so one point is swapped in place; its rpm of 6300 then shows in
  // the range caption.
  text.replace(text.find("6110 291.5 250.6"), 16, "6300 291.5 240.0");
  Folder.Write(kB10, text);
  Open(2, Folder.File(kB10));
  const std::string folder = fs::path(Folder.Path).filename().string();
  ASSERT_EQ(m->C2RefEngCB->Items().size(), kLibraryItems + 1);
  EXPECT_EQ(Face(m->C2RefEngCB), "B10 Alpina 1997 auto 4222cc 335hp 347ftlb (" + folder + ")");
  EXPECT_EQ(m->C2datarangeLbl->Caption(), "Data range: 1514 - 6300rpm");
  EXPECT_EQ(Face(m->C1RefEngCB), "B10 Alpina 1997 auto 4222cc 335hp 347ftlb");

  // Another file of the same name in another folder: its folder's name tells them apart too, and
  // with the folder's name taken as well, the path does.
  fs::create_directory(Folder.File("runs"));
  fs::copy_file(kExample, Folder.File("runs/engine-example.csv"));
  Open(1, kExample);
  Open(2, Folder.File("runs/engine-example.csv"));
  EXPECT_EQ(Face(m->C1RefEngCB), "engine-example");
  EXPECT_EQ(Face(m->C2RefEngCB), "engine-example (runs)");
  fs::create_directory(Folder.File("more"));
  fs::create_directory(Folder.File("more/runs"));
  fs::copy_file(kExample, Folder.File("more/runs/engine-example.csv"));
  Open(2, Folder.File("more/runs/engine-example.csv"));
  // With the file name and the folder name runs both taken, the full path is the face. The four
  // appended items are the changed B10 copy and the three engine-example files.
  EXPECT_EQ(Face(m->C2RefEngCB), Folder.File("more/runs/engine-example.csv"));
  EXPECT_EQ(m->C2RefEngCB->Items().size(), kLibraryItems + 4);
}

TEST_F(OwnEngine, AFileFromTheCommandLineIsReadAsTheDialogReadsItAndShownInTheWheelTorqueGraph) {
  Folder.Write("bad.csv", "RPM,Torque (Nm)\n1000,100\n2000,lots\n");
  Folder.Write("noted.csv", "RPM,Torque (Nm)\n1000,100\n2000,120\n2000,120\n3000,130\n");
  // What the dialog gives for each file, for configuration 1 in the speed graph.
  struct Case {
    std::string file;
    bool usable;
  };
  const std::vector<Case> cases = {{"bad.csv", false}, {"gone.csv", false}, {"noted.csv", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Messages.clear();
    Open(1, Folder.File(c.file));
    // The dialog's messages for this file are kept, so the command-line opening of it must report
    // exactly the same.
    const std::vector<std::string> fromDialog = Messages;
    // Speed mode with the library B10 is the state that a usable argument changes and a refused
    // one keeps.
    m->SpeedasFunctionofRPMandGearing1Click();
    PickEngine(m->C1RefEngCB, kB10);
    Messages.clear();
    m->OpenEngineArgument(c.file);  // relative to the working folder
    EXPECT_EQ(Messages, fromDialog);
    // A usable file switches to wheel torque with 3 points (the repeated row dropped), and the ini
    // stores its full path. A refused one keeps speed mode, B10's 13 points and kB10.
    EXPECT_EQ(m->GraphMode, c.usable ? GraphModeWheelTorqueEngine : GraphModeSpeedRPMgears);
    EXPECT_EQ(m->C1engRawDataPtsN, c.usable ? 3 : 13);
    EXPECT_EQ(IniValue(Ini(), "c1engine"), c.usable ? Folder.File(c.file) : kB10);
  }
  m->Acceleration1Click();
  m->OpenEngineArgument(kExample);
  // Acceleration mode shows engines too, so the argument loads the 15-point example and the mode
  // stays.
  EXPECT_EQ(m->GraphMode, GraphModeAcceleration) << "a graph that shows engines stays";
  EXPECT_EQ(m->C1engRawDataPtsN, 15);
}
