// Setups in the main window: saved, opened, sent to another machine, and files it cannot use.
#include <string>

#include "Fixture.h"
#include "model/Setup.h"

namespace {

class Setups : public StartedProgram {
 protected:
  std::vector<TSettingText> Shown() const { return SetupTexts(m->CurrentSettings()); }
};

TEST_F(Setups, ASavedSetupOpensToItsValuesAndSavesToTheSameBytes) {
  const std::string program = m->Caption();
  m->C1FinalGearUD->Step(TUpDownDirection::updUp);
  m->ChangeVehicleValue(2, TSettingKey::Weight, "2750");
  ASSERT_TRUE(m->SaveSetup(Folder.File("mine.korvalt")));
  EXPECT_EQ(m->Caption(), "mine - " + program);
  const std::vector<TSettingText> saved = Shown();

  m->C24spBB->Click();
  m->MetricUnits1Click();
  vcl::TApplication::ProcessMessages();
  EXPECT_EQ(m->Caption(), "mine* - " + program) << "marked while changed";
  ASSERT_TRUE(m->OpenSetup(Folder.File("mine.korvalt")));
  EXPECT_EQ(Shown(), saved);
  EXPECT_EQ(m->Units, TUnits::Metric) << "the units stay the user's";
  EXPECT_EQ(m->Caption(), "mine - " + program);
  EXPECT_EQ(IniValue(Ini(), "c2ngears"), "5") << "Korvalt.ini holds what is shown";

  ASSERT_TRUE(m->SaveSetup(Folder.File("again.korvalt")));
  EXPECT_EQ(Folder.Read("again.korvalt"), Folder.Read("mine.korvalt"));
  // Opening is a step to undo.
  m->Undo1Click();
  EXPECT_EQ(m->C2nGears, 4);
  EXPECT_TRUE(Messages.empty());
}

TEST_F(Setups, AnOwnEngineGoneFromItsPathComesFromTheCurveKept) {
  ASSERT_TRUE(fs::copy_file(kExample, Folder.File("dyno.csv")));
  Dialogs->File = [&](vcl::TOpenDialog& d) {
    d.FileName = Folder.File("dyno.csv");
    return true;
  };
  m->C2OpenEngineLblClick();
  const int points = m->C2engRawDataPtsN;
  ASSERT_GT(points, 0);
  ASSERT_TRUE(m->SaveSetup(Folder.File("sent.korvalt")));
  fs::remove(Folder.File("dyno.csv"));
  // Another machine: a window that never read the file.
  TearDown();
  SetUp();
  ASSERT_TRUE(m->OpenSetup(Folder.File("sent.korvalt")));
  EXPECT_EQ(m->C2engRawDataPtsN, points);
  EXPECT_GE(m->C2RefEngCB->ItemIndex(), 0);
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_NE(Messages[0].find("the curve kept in the setup is used"), std::string::npos) << Messages[0];
  EXPECT_EQ(IniValue(Ini(), "c2engine"), Folder.File("dyno.csv")) << "still named by its path";
}

TEST_F(Setups, KeysOfANewerVersionAreKeptOnSave) {
  Folder.Write("new.korvalt", "[config]\nc1final=3.64\nc1turbo=2\n[future]\nwhat=kept\n");
  ASSERT_TRUE(m->OpenSetup(Folder.File("new.korvalt")));
  EXPECT_EQ(m->C1FinalGearValLbl->Caption(), "3.64");
  m->C1FinalGearUD->Step(TUpDownDirection::updUp);
  m->SaveSetup1Click();
  const std::string saved = Folder.Read("new.korvalt");
  EXPECT_EQ(IniValue(saved, "c1final"), "3.65");
  EXPECT_NE(saved.find("c1turbo=2"), std::string::npos) << saved;
  EXPECT_NE(saved.find("[future]\nwhat=kept"), std::string::npos) << saved;
}

TEST_F(Setups, AFileThatIsNoSetupChangesNothing) {
  fs::create_directory(Folder.File("folder.korvalt"));
  Folder.Write("empty.korvalt", "");
  Folder.Write("binary.korvalt", std::string("\x7f" "ELF\0\x01\xff\xfe=\n[\x80]", 12));
  Folder.Write("other.korvalt", "[somethingelse]\nc1final=2\n");
  Folder.Write("huge.korvalt", "[config]\nc1final=3.64\n" + std::string(2 << 20, '#'));
  m->C1FinalGearUD->Step(TUpDownDirection::updUp);
  vcl::TApplication::ProcessMessages();
  const std::vector<TSettingText> before = Shown();
  const std::string ini = Ini(), title = m->Caption();
  for (const char* name : {"missing.korvalt", "folder.korvalt", "empty.korvalt", "binary.korvalt", "other.korvalt", "huge.korvalt"}) {
    SCOPED_TRACE(name);
    Messages.clear();
    EXPECT_FALSE(m->OpenSetup(Folder.File(name)));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].rfind("Unable to open the setup \"", 0), 0u) << Messages[0];
    EXPECT_EQ(Shown(), before);
    EXPECT_EQ(Ini(), ini);
    EXPECT_EQ(m->Caption(), title);
  }
}

TEST_F(Setups, AFailedSaveSaysWhyAndKeepsTheSetupItHad) {
  ASSERT_TRUE(m->SaveSetup(Folder.File("kept.korvalt")));
  EXPECT_FALSE(m->SaveSetup(Folder.File("gone/lost.korvalt")));
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_NE(Messages[0].find("Nothing was written."), std::string::npos) << Messages[0];
  EXPECT_EQ(m->SetupPath(), Folder.File("kept.korvalt"));
}

TEST_F(Setups, TheFileMenuAndItsKeysRunTheDialogs) {
  Dialogs->File = [&](vcl::TOpenDialog& d) {
    d.FileName = Folder.File("keys.korvalt");
    return true;
  };
  ASSERT_TRUE(m->MainMenu1.Press("Ctrl+S")) << "without a setup, Save asks for a name";
  EXPECT_EQ(m->SetupPath(), Folder.File("keys.korvalt"));
  m->C1FinalGearUD->Step(TUpDownDirection::updUp);
  ASSERT_TRUE(m->MainMenu1.Press("Ctrl+O"));
  EXPECT_EQ(m->C1FinalGearValLbl->Caption(), "3.15");
  ASSERT_TRUE(m->MainMenu1.Press("Ctrl+Shift+S"));
  EXPECT_TRUE(Messages.empty());
}

TEST_F(Setups, ClosingWithChangesNotInTheFileAsks) {
  EXPECT_TRUE(m->FormCloseQuery()) << "without a setup there is nothing to ask";
  ASSERT_TRUE(m->SaveSetup(Folder.File("asked.korvalt")));
  EXPECT_TRUE(m->FormCloseQuery()) << "nothing changed since";
  m->C1FinalGearUD->Step(TUpDownDirection::updUp);
  vcl::TApplication::ProcessMessages();
  const std::string file = Folder.Read("asked.korvalt");
  const struct {
    int Answer;
    bool Closes, Saved;
  } kAnswers[] = {{vcl::mrCancel, false, false}, {vcl::mrNo, true, false}, {vcl::mrYes, true, true}};
  for (const auto& a : kAnswers) {
    SCOPED_TRACE(a.Answer);
    std::string asked;
    Dialogs->Modal = [&](vcl::TForm& f) {
      asked = f.Caption();
      return a.Answer;
    };
    EXPECT_EQ(m->FormCloseQuery(), a.Closes);
    EXPECT_EQ(asked, "Save Setup \"asked\"?");
    EXPECT_EQ(Folder.Read("asked.korvalt") != file, a.Saved);
  }
  EXPECT_TRUE(m->FormCloseQuery()) << "saved: nothing left to ask";
}

}  // namespace
