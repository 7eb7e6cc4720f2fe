/*
 * Restarts the program within a test to check what it writes to Korvalt.ini and what it shows from
 * that file at the next start. That covers the graph mode and, for each configuration, a library
 * engine stored by name or an opened file stored by path. StartWith writes an ini of the test's
 * own before restarting, so a start from any stored state can be checked, including values out of
 * range and files that are gone or unusable.
 */
#include "Fixture.h"

using namespace vcl;

namespace {

class RememberedChoices : public StartedProgram {
 protected:
  void Restart() {
    // TearDown ends the running program, then the base fixture's SetUp and Start bring up a new
    // one that reads the ini already in the folder.
    TearDown();
    ProgramFixture::SetUp();
    m = Start();
  }
  void StartWith(const std::string& xxIni) {
    Folder.Write("Korvalt.ini", xxIni);
    Restart();
  }
};

}  // namespace

TEST_F(RememberedChoices, NothingIsWrittenUntilTheUserChooses) {
  // Each key reads as <absent> until a choice is made, and choosing the mode already shown still
  // writes nothing.
  for (const char* key : {"graphmode", "c1engine", "c2engine"}) EXPECT_EQ(IniValue(Ini(), key), "<absent>") << key;
  m->SpeedasFunctionofRPMandGearing1Click();
  EXPECT_EQ(IniValue(Ini(), "graphmode"), "<absent>") << "the mode shown already";
}

TEST_F(RememberedChoices, TheGraphModeIsWrittenAndShownAgainAtTheNextStart) {
  struct Case {
    std::function<void()> choose;
    int mode;
    bool listsShown;
  };
  // Modes are stored as 1 to 5; the engine lists and open links show only in modes 3, 4 and 5.
  const std::vector<Case> cases = {{[&] { m->WheelTorquegivenBasisEngineinGears1Click(); }, 3, true},
                                   {[&] { m->orqueMultiplicationatSpeedinGears1Click(); }, 2, false},
                                   {[&] { m->Acceleration1Click(); }, 4, true},
                                   {[&] { m->TimeGap1Click(); }, 5, true},
                                   {[&] { m->SpeedasFunctionofRPMandGearing1Click(); }, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    c.choose();
    EXPECT_EQ(IniValue(Ini(), "graphmode"), std::to_string(c.mode));
    Restart();
    EXPECT_EQ(m->GraphMode, c.mode);
    EXPECT_EQ(m->C1RefEngCB->Visible(), c.listsShown);
    EXPECT_EQ(m->C2OpenEngineLbl->Visible(), c.listsShown);
  }
}

TEST_F(RememberedChoices, AGraphModeOutOfRangeStartsWithTheSpeedGraph) {
  // 0 and 6 fall outside 1..5 and x is no number; each one starts in the speed graph with the
  // lists hidden.
  for (const char* text : {"0", "6", "x"}) {
    StartWith(std::string("[config]\r\ngraphmode=") + text + "\r\n");
    EXPECT_EQ(m->GraphMode, GraphModeSpeedRPMgears) << text;
    EXPECT_FALSE(m->C1RefEngCB->Visible());
  }
}

TEST_F(RememberedChoices, ALibraryEngineIsRememberedByName) {
  m->WheelTorquegivenBasisEngineinGears1Click();
  PickEngine(m->C1RefEngCB, kB10);
  EXPECT_EQ(IniValue(Ini(), "c1engine"), kB10);
  EXPECT_EQ(IniValue(Ini(), "c2engine"), "<absent>");
  Restart();
  // kB10 is library item 1, and the restart reads its 13 points again without any message.
  ASSERT_EQ(m->C1RefEngCB->ItemIndex(), 1);
  EXPECT_EQ(m->C1RefEngCB->Items()[1], kB10);
  EXPECT_EQ(m->C1engRawDataPtsN, 13);
  EXPECT_EQ(m->C1datarangeLbl->Caption(), "Data range: 1514 - 6110rpm");
  EXPECT_EQ(m->C2RefEngCB->ItemIndex(), -1);
  EXPECT_EQ(m->C2engRawDataPtsN, 0);
  EXPECT_TRUE(Messages.empty());
}

TEST_F(RememberedChoices, AnOpenedFileIsRememberedByPathAndReadAgain) {
  // ChooseFile sets the dialog's answer; the link click opens that file for configuration 2, and
  // the ini stores the full path.
  Dialogs->ChooseFile(kExample);
  m->C2OpenEngineLbl->Click();
  EXPECT_EQ(IniValue(Ini(), "c2engine"), kExample);
  Restart();
  for (TComboBox* cb : {m->C1RefEngCB, m->C2RefEngCB}) ASSERT_EQ(cb->Items().size(), kLibraryItems + 1);
  EXPECT_EQ(m->C2RefEngCB->ItemIndex(), int(kLibraryItems));
  EXPECT_EQ(m->C2engRawDataPtsN, 15);
  EXPECT_EQ(m->C2datarangeLbl->Caption(), "Data range: 1000 - 8000rpm");
  EXPECT_EQ(m->C1engRawDataPtsN, 0);
}

TEST_F(RememberedChoices, ARememberedFileThatIsGoneOrUnusableLeavesNoEngineQuietlyAndSaysWhy) {
  Folder.Write("binary.csv", std::string("\0\0\0\x01\x02", 5));
  Folder.Write("oneRow.csv", "RPM,Torque (Nm)\n1000,100\n");
  Folder.Write("inchPounds.csv", "RPM,Torque (lb-in)\n1000,-20\n");
  // Each case is a stored c1engine that cannot be read, paired with the reason the range caption
  // must show in place of a message box.
  const struct {
    std::string Path, Label;
  } cases[] = {
      {Folder.File("gone.csv"), "file not found"},
      {Folder.Path, "Cannot open file \"" + Folder.Path + "\": it is a folder"},
      {"Not In The Library.dynodata", "file not found"},
      // a file that is there but cannot be used: the reader's message, not "file not found"
      {Folder.File("binary.csv"), "binary.csv: not a text file"},
      {Folder.File("oneRow.csv"), "oneRow.csv: fewer than 2 points with rising engine speed"},
      {Folder.File("inchPounds.csv"), "inchPounds.csv, line 2: torque -20 lb-in is outside 0..100000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Path);
    StartWith("[config]\r\ngraphmode=3\r\nc1engine=" + c.Path + "\r\nc2engine=" + kB10 + "\r\n");
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(m->C1RefEngCB->ItemIndex(), -1);
    EXPECT_EQ(m->C1RefEngCB->Items().size(), kLibraryItems);
    EXPECT_EQ(m->C1engRawDataPtsN, 0);
    EXPECT_EQ(m->C1datarangeLbl->Caption(), c.Label);
    EXPECT_TRUE(m->C1datarangeLbl->Visible());
    EXPECT_EQ(m->C1datarangeLbl->Left() + m->C1datarangeLbl->Width(), m->C1RefEngCB->Left() + m->C1RefEngCB->Width());
    EXPECT_EQ(m->C2engRawDataPtsN, 13) << "the other configuration's engine is read";
    // The stored value stays in the ini, so the engine comes back on a later start once the file
    // can be read.
    EXPECT_EQ(IniValue(Ini(), "c1engine"), c.Path) << "kept for when the file is back";
  }
}

TEST_F(RememberedChoices, BothListsShowTheirRememberedEngineAfterARestart) {
  Folder.Write("other.csv", "RPM,Torque (Nm)\n2000,200\n5000,250\n");
  struct Case {
    std::string engine1, engine2;
    int item1, item2;  // what each list shows; -1 none
  };
  const int own = int(kLibraryItems);
  // An opened file sits at kLibraryItems and a second distinct file one after it, while the same
  // file stored for both configurations shares one item.
  const std::vector<Case> cases = {
      {kExample, "", own, -1},
      {"", kExample, -1, own},
      {kExample, kB10, own, 1},
      {kB10, kExample, 1, own},
      {kExample, Folder.File("other.csv"), own, own + 1},
      {kExample, kExample, own, own},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.engine1 + " | " + c.engine2);
    StartWith("[config]\r\ngraphmode=3\r\nc1engine=" + c.engine1 + "\r\nc2engine=" + c.engine2 + "\r\n");
    EXPECT_EQ(m->C1RefEngCB->ItemIndex(), c.item1);
    EXPECT_EQ(m->C2RefEngCB->ItemIndex(), c.item2);
    // A list with a selection must have points read, and a list without one must have none.
    EXPECT_EQ(m->C1engRawDataPtsN > 0, c.item1 >= 0);
    EXPECT_EQ(m->C2engRawDataPtsN > 0, c.item2 >= 0);
    EXPECT_TRUE(Messages.empty());
  }
}
