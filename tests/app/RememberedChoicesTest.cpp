#include "Fixture.h"

using namespace vcl;

namespace {

class RememberedChoices : public ProgramFixture {
 protected:
  TMainForm* m = nullptr;
  void SetUp() override {
    ProgramFixture::SetUp();
    m = Start();
  }
  void Restart() {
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
  ASSERT_EQ(m->C1RefEngCB->ItemIndex(), 1);
  EXPECT_EQ(m->C1RefEngCB->Items()[1], kB10);
  EXPECT_EQ(m->C1engRawDataPtsN, 13);
  EXPECT_EQ(m->C1datarangeLbl->Caption(), "Data range: 1514 - 6110rpm");
  EXPECT_EQ(m->C2RefEngCB->ItemIndex(), -1);
  EXPECT_EQ(m->C2engRawDataPtsN, 0);
  EXPECT_TRUE(Messages.empty());
}

TEST_F(RememberedChoices, AnOpenedFileIsRememberedByPathAndReadAgain) {
  Dialogs->File = [](TOpenDialog& d) {
    d.FileName = kExample;
    return true;
  };
  m->C2OpenEngineLbl->Click();
  EXPECT_EQ(IniValue(Ini(), "c2engine"), kExample);
  Restart();
  for (TComboBox* cb : {m->C1RefEngCB, m->C2RefEngCB}) ASSERT_EQ(cb->Items().size(), kLibraryItems + 1);
  EXPECT_EQ(m->C2RefEngCB->ItemIndex(), int(kLibraryItems));
  EXPECT_EQ(m->C2engRawDataPtsN, 15);
  EXPECT_EQ(m->C2datarangeLbl->Caption(), "Data range: 1000 - 8000rpm");
  EXPECT_EQ(m->C1engRawDataPtsN, 0);
}

TEST_F(RememberedChoices, ARememberedFileThatIsGoneOrUnusableLeavesNoEngineQuietly) {
  Folder.Write("binary.csv", std::string("\0\0\0\x01\x02", 5));
  Folder.Write("oneRow.csv", "RPM,Torque (Nm)\n1000,100\n");
  for (const std::string& path : {Folder.File("gone.csv"), Folder.File("binary.csv"), Folder.File("oneRow.csv"),
                                  Folder.Path, std::string("Not In The Library.dynodata")}) {
    SCOPED_TRACE(path);
    StartWith("[config]\r\ngraphmode=3\r\nc1engine=" + path + "\r\nc2engine=" + kB10 + "\r\n");
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(m->C1RefEngCB->ItemIndex(), -1);
    EXPECT_EQ(m->C1RefEngCB->Items().size(), kLibraryItems);
    EXPECT_EQ(m->C1engRawDataPtsN, 0);
    EXPECT_EQ(m->C1datarangeLbl->Caption(), "file not found");
    EXPECT_TRUE(m->C1datarangeLbl->Visible());
    EXPECT_EQ(m->C2engRawDataPtsN, 13) << "the other configuration's engine is read";
    EXPECT_EQ(IniValue(Ini(), "c1engine"), path) << "kept for when the file is back";
  }
}
