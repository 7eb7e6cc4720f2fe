// Setups in the main window: saved, opened, sent to another machine, and files it cannot use.
#include <QMenu>
#include <QMenuBar>

#include <string>

#include "Fixture.h"
#include "model/Quote.h"
#include "model/RecentSetups.h"
#include "model/Setup.h"

namespace {

// Setup tests run on a window already started by StartedProgram. Shown turns the window's current
// settings into setting texts, so two snapshots can be compared with == around an open, a save or
// a refused file.
class Setups : public StartedProgram {
 protected:
  std::vector<TSettingText> Shown() const { return SetupTexts(m->CurrentSettings()); }
};

// Two changes are saved and two more are made afterwards. The reopened file must bring back
// exactly the saved texts, leave the units as the user set them, write the same bytes when saved
// again, and be undoable like any other step.
TEST_F(Setups, ASavedSetupOpensToItsValuesAndSavesToTheSameBytes) {
  const std::string program = m->Caption();
  m->C1FinalGearUD->Step(TUpDownDirection::updUp);
  m->ChangeVehicleValue(2, TSettingKey::Weight, "2750");
  // A save names the window after the file, without its extension, ahead of the program caption.
  ASSERT_TRUE(m->SaveSetup(Folder.File("mine.korvalt")));
  EXPECT_EQ(m->Caption(), "mine - " + program);
  const std::vector<TSettingText> saved = Shown();

  // Clicking C24spBB leaves config 2 with four gears. Undoing the open later returns to this
  // count.
  m->C24spBB->Click();
  m->MetricUnits1Click();
  // Pending events are run so the changed caption is in place before it is checked.
  vcl::TApplication::ProcessMessages();
  EXPECT_EQ(m->Caption(), "mine* - " + program) << "marked while changed";
  ASSERT_TRUE(m->OpenSetup(Folder.File("mine.korvalt")));
  EXPECT_EQ(Shown(), saved);
  EXPECT_EQ(m->Units, TUnits::Metric) << "the units stay the user's";
  EXPECT_EQ(m->Caption(), "mine - " + program);
  // The setup stored five gears for config 2, and Korvalt.ini is rewritten to match what the open
  // shows.
  EXPECT_EQ(IniValue(Ini(), "c2ngears"), "5") << "Korvalt.ini holds what is shown";

  ASSERT_TRUE(m->SaveSetup(Folder.File("again.korvalt")));
  // Comparing whole files shows that an opened setup saves back byte for byte.
  EXPECT_EQ(Folder.Read("again.korvalt"), Folder.Read("mine.korvalt"));
  // Opening is a step to undo.
  m->Undo1Click();
  // Undo of the open restores the four gears chosen just before it, not the five the setup held.
  EXPECT_EQ(m->C2nGears, 4);
  EXPECT_TRUE(Messages.empty());
}

// The engine curve read from a CSV goes into the setup, so a fresh window can open the setup after
// the CSV is deleted. One message tells that the kept curve is used, and the engine keeps its
// path.
TEST_F(Setups, AnOwnEngineGoneFromItsPathComesFromTheCurveKept) {
  // The example is copied so the test can remove the copy later without touching kExample.
  ASSERT_TRUE(fs::copy_file(kExample, Folder.File("dyno.csv")));
  // The dialog answer is set before the engine label is clicked, so the open reads dyno.csv.
  Dialogs->ChooseFile(Folder.File("dyno.csv"));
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
  // An index of 0 or more means the curve from the setup is selected in the engine box.
  EXPECT_GE(m->C2RefEngCB->ItemIndex(), 0);
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_NE(Messages[0].find("the curve kept in the setup is used"), std::string::npos) << Messages[0];
  EXPECT_EQ(IniValue(Ini(), "c2engine"), Folder.File("dyno.csv")) << "still named by its path";
}

TEST_F(Setups, KeysOfANewerVersionAreKeptOnSave) {
  // c1turbo and the [future] section are not part of the setup as this window shows it. They must
  // still come back out of a save.
  Folder.Write("new.korvalt", "[config]\nc1final=3.64\nc1turbo=2\n[future]\nwhat=kept\n");
  ASSERT_TRUE(m->OpenSetup(Folder.File("new.korvalt")));
  EXPECT_EQ(m->C1FinalGearValLbl->Caption(), "3.64");
  m->C1FinalGearUD->Step(TUpDownDirection::updUp);
  // SaveSetup1Click saves to the opened file: new.korvalt is read back right after.
  m->SaveSetup1Click();
  const std::string saved = Folder.Read("new.korvalt");
  // One up step from 3.64 gives 3.65.
  EXPECT_EQ(IniValue(saved, "c1final"), "3.65");
  EXPECT_NE(saved.find("c1turbo=2"), std::string::npos) << saved;
  EXPECT_NE(saved.find("[future]\nwhat=kept"), std::string::npos) << saved;
}

// Each file is refused with one message starting "Unable to open the setup". The shown values,
// Korvalt.ini and the caption all stay as they were.
TEST_F(Setups, AFileThatIsNoSetupChangesNothing) {
  fs::create_directory(Folder.File("folder.korvalt"));
  Folder.Write("empty.korvalt", "");
  // The length of 12 is given explicitly, so the embedded zero byte stays in the string.
  Folder.Write("binary.korvalt", std::string("\x7f" "ELF\0\x01\xff\xfe=\n[\x80]", 12));
  Folder.Write("other.korvalt", "[somethingelse]\nc1final=2\n");
  // The file starts like a valid setup, but its tail makes it very large.
  Folder.Write("huge.korvalt", "[config]\nc1final=3.64\n" + std::string(2 << 20, '#'));
  // The state is changed first, so any reset to defaults by a refused open would show up as a
  // difference.
  m->C1FinalGearUD->Step(TUpDownDirection::updUp);
  vcl::TApplication::ProcessMessages();
  const std::vector<TSettingText> before = Shown();
  const std::string ini = Ini(), title = m->Caption();
  // missing.korvalt is never written, which covers a path with no file at all.
  for (const char* name : {"missing.korvalt", "folder.korvalt", "empty.korvalt", "binary.korvalt", "other.korvalt", "huge.korvalt"}) {
    SCOPED_TRACE(name);
    Messages.clear();
    EXPECT_FALSE(m->OpenSetup(Folder.File(name)));
    ASSERT_EQ(Messages.size(), 1u);
    // rfind with position 0 is a starts-with test.
    EXPECT_EQ(Messages[0].rfind("Unable to open the setup \"", 0), 0u) << Messages[0];
    EXPECT_EQ(Shown(), before);
    EXPECT_EQ(Ini(), ini);
    EXPECT_EQ(m->Caption(), title);
  }
}

TEST_F(Setups, AFailedSaveSaysWhyAndKeepsTheSetupItHad) {
  ASSERT_TRUE(m->SaveSetup(Folder.File("kept.korvalt")));
  // The folder "gone" does not exist, so the save cannot write.
  EXPECT_FALSE(m->SaveSetup(Folder.File("gone/lost.korvalt")));
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_NE(Messages[0].find("Nothing was written."), std::string::npos) << Messages[0];
  // The setup path stays on the last file that was written.
  EXPECT_EQ(m->SetupPath(), Folder.File("kept.korvalt"));
}

TEST_F(Setups, TheFileMenuAndItsKeysRunTheDialogs) {
  Dialogs->ChooseFile(Folder.File("keys.korvalt"));
  // With no setup open, Ctrl+S behaves as Save As and takes its name from the dialog answer set
  // above.
  ASSERT_TRUE(m->MainMenu1.Press("Ctrl+S")) << "without a setup, Save asks for a name";
  EXPECT_EQ(m->SetupPath(), Folder.File("keys.korvalt"));
  m->C1FinalGearUD->Step(TUpDownDirection::updUp);
  ASSERT_TRUE(m->MainMenu1.Press("Ctrl+O"));
  // The dialog still answers keys.korvalt, so Ctrl+O reopens it. The final ratio goes back from
  // 3.16 to the 3.15 saved there.
  EXPECT_EQ(m->C1FinalGearValLbl->Caption(), "3.15");
  ASSERT_TRUE(m->MainMenu1.Press("Ctrl+Shift+S"));
  EXPECT_TRUE(Messages.empty());
}

TEST_F(Setups, ClosingWithChangesNotInTheFileAsks) {
  // FormCloseQuery returns whether the window may close.
  EXPECT_TRUE(m->FormCloseQuery()) << "without a setup there is nothing to ask";
  ASSERT_TRUE(m->SaveSetup(Folder.File("asked.korvalt")));
  EXPECT_TRUE(m->FormCloseQuery()) << "nothing changed since";
  m->C1FinalGearUD->Step(TUpDownDirection::updUp);
  vcl::TApplication::ProcessMessages();
  const std::string file = Folder.Read("asked.korvalt");
  // Cancel keeps the window open and saves nothing. No closes without saving. Yes saves and then
  // closes.
  const struct {
    int Answer;
    bool Closes, Saved;
  } kAnswers[] = {{vcl::mrCancel, false, false}, {vcl::mrNo, true, false}, {vcl::mrYes, true, true}};
  for (const auto& a : kAnswers) {
    SCOPED_TRACE(a.Answer);
    std::string asked;
    // The modal question is answered by this lambda, which records its caption for the check
    // below.
    Dialogs->Modal = [&](vcl::TForm& f) {
      asked = f.Caption();
      return a.Answer;
    };
    EXPECT_EQ(m->FormCloseQuery(), a.Closes);
    EXPECT_EQ(asked, "Save Setup \"asked\"?");
    // The file differs from its text before the step only when the answer was Yes.
    EXPECT_EQ(Folder.Read("asked.korvalt") != file, a.Saved);
  }
  // After the Yes the file matches the window, so closing asks nothing.
  EXPECT_TRUE(m->FormCloseQuery()) << "saved: nothing left to ask";
}

TEST_F(Setups, RecentSetupsListsTheLastOpenedOrSavedNewestFirst) {
  // The '&' in b's name checks that menu captions escape it.
  const std::string a = Folder.File("a.korvalt"), b = Folder.File("b&c.korvalt");
  EXPECT_TRUE(m->RecentSetups().empty());
  // File1Popup updates the menu items as opening File does.
  m->File1Popup();
  EXPECT_FALSE(m->MainMenu1.Item("RecentSetups1")->Enabled) << "nothing to show yet";
  ASSERT_TRUE(m->SaveSetup(a));
  // The step makes b hold 3.16 while a keeps 3.15.
  m->C1FinalGearUD->Step(TUpDownDirection::updUp);
  ASSERT_TRUE(m->SaveSetup(b));
  EXPECT_EQ(m->RecentSetups(), (std::vector<std::string>{b, a}));
  ASSERT_TRUE(m->OpenSetup(a));
  // Opening a moves it to the front without listing it twice.
  EXPECT_EQ(m->RecentSetups(), (std::vector<std::string>{a, b}));
  EXPECT_EQ(IniValue(Ini(), "recent1"), a) << "kept in the settings file";
  EXPECT_EQ(IniValue(Ini(), "recent2"), b);
  // The list is no value: undo leaves it, and a setup does not carry it.
  m->Undo1Click();
  EXPECT_EQ(m->RecentSetups(), (std::vector<std::string>{a, b}));
  // IniValue gives "<absent>" when a key is missing, so the saved setup has no recent list in it.
  EXPECT_EQ(IniValue(Folder.Read("a.korvalt"), "recent1"), "<absent>");

  // Chosen from the menu, as the keyboard reaches it: File, Recent Setups, 2.
  EXPECT_TRUE(m->MainMenu1.Choose("RecentSetup2"));
  EXPECT_EQ(m->SetupPath(), b);
  EXPECT_EQ(m->C1FinalGearValLbl->Caption(), "3.16");
  m->File1Popup();
  const vcl::TPopupMenu::TMenuItem& recent = *m->MainMenu1.Item("RecentSetups1");
  ASSERT_EQ(recent.Items.size(), 4u) << "two setups, a line and Clear Recent";
  EXPECT_EQ(recent.Items[0].Caption, RecentSetupCaption(1, b));
  // The caption starts with "&1 " as the number key, and the '&' of the name is doubled so it
  // shows as itself.
  EXPECT_EQ(recent.Items[0].Caption.rfind("&1 b&&c ", 0), 0u) << recent.Items[0].Caption;
  EXPECT_TRUE(recent.Enabled);
  EXPECT_TRUE(Messages.empty());

  // A later start reads the list back.
  TearDown();
  SetUp();
  // Choosing b moved it to the front, and the restarted window reads that order from Korvalt.ini.
  EXPECT_EQ(m->RecentSetups(), (std::vector<std::string>{b, a}));
}

// The submenu as Qt shows it: made as it opens, each item running its setup from the keyboard.
TEST_F(Setups, TheRecentSetupsSubmenuOpensASetup) {
  const std::string a = Folder.File("a.korvalt"), b = Folder.File("b.korvalt");
  ASSERT_TRUE(m->SaveSetup(a));
  m->C1FinalGearUD->Step(TUpDownDirection::updUp);
  ASSERT_TRUE(m->SaveSetup(b));
  // The Qt widget of the window holds the menu bar. Its first action is File.
  const auto* bar = m->Handle()->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  QMenu* file = bar->actions().at(0)->menu();
  // Emitting aboutToShow does what Qt does as a menu opens: the items are built then.
  emit file->aboutToShow();
  QMenu* recent = nullptr;
  for (QAction* x : file->actions())
    if (x->text() == "&Recent Setups") recent = x->menu();
  ASSERT_NE(recent, nullptr);
  EXPECT_TRUE(recent->menuAction()->isEnabled());
  emit recent->aboutToShow();
  const QList<QAction*> items = recent->actions();
  ASSERT_EQ(items.size(), 4);
  EXPECT_EQ(items[0]->text().toStdString(), RecentSetupCaption(1, b));
  EXPECT_TRUE(items[2]->isSeparator());
  EXPECT_EQ(items[3]->text().toStdString(), "&Clear Recent");
  // items[1] is a, the older of the two saves.
  items[1]->trigger();
  EXPECT_EQ(m->SetupPath(), a);
  EXPECT_EQ(m->C1FinalGearValLbl->Caption(), "3.15");
  EXPECT_TRUE(Messages.empty());
}

// Ten saves leave eight entries. Saves 1 and 2 drop off, saved[9] is newest, saved[2] is oldest,
// and no recent9 key is written.
TEST_F(Setups, AtMostEightAreKept) {
  std::vector<std::string> saved;
  for (int i = 1; i <= 10; ++i) {
    saved.push_back(Folder.File(std::to_string(i) + ".korvalt"));
    ASSERT_TRUE(m->SaveSetup(saved.back()));
  }
  const std::vector<std::string> list = m->RecentSetups();
  ASSERT_EQ(list.size(), 8u);
  EXPECT_EQ(list.front(), saved[9]);
  EXPECT_EQ(list.back(), saved[2]);
  EXPECT_EQ(IniValue(Ini(), "recent9"), "<absent>");
}

TEST_F(Setups, ARecentSetupThatIsGoneIsSaidAndTakenOff) {
  const std::string kept = Folder.File("kept.korvalt"), gone = Folder.File("gone.korvalt");
  ASSERT_TRUE(m->SaveSetup(kept));
  m->C1FinalGearUD->Step(TUpDownDirection::updUp);
  ASSERT_TRUE(m->SaveSetup(gone));
  fs::remove(gone);
  fs::create_directory(gone);  // a folder where the file was
  // A change is made first, so an open that went through would show up in Shown.
  m->C24spBB->Click();
  vcl::TApplication::ProcessMessages();
  const std::vector<TSettingText> before = Shown();
  // The setup that was gone was saved last, so it is entry 1.
  EXPECT_TRUE(m->MainMenu1.Choose("RecentSetup1"));
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_NE(Messages[0].find(Quote(gone) + " is not there any more: it is not a file. It is taken off Recent Setups."),
            std::string::npos)
      << Messages[0];
  EXPECT_EQ(Shown(), before) << "nothing opened";
  EXPECT_EQ(m->SetupPath(), gone) << "the setup shown is still the one it was";
  EXPECT_EQ(m->RecentSetups(), std::vector<std::string>{kept});
  // The emptied second slot is written as an empty value, not left out.
  EXPECT_EQ(IniValue(Ini(), "recent2"), "");
}

TEST_F(Setups, ClearRecentEmptiesTheList) {
  ASSERT_TRUE(m->SaveSetup(Folder.File("one.korvalt")));
  ASSERT_TRUE(m->SaveSetup(Folder.File("two.korvalt")));
  EXPECT_TRUE(m->MainMenu1.Choose("ClearRecent1"));
  EXPECT_TRUE(m->RecentSetups().empty());
  EXPECT_EQ(IniValue(Ini(), "recent1"), "");
  m->File1Popup();
  EXPECT_FALSE(m->MainMenu1.Item("RecentSetups1")->Enabled);
  // Clearing the list does not close the open setup.
  EXPECT_EQ(m->SetupPath(), Folder.File("two.korvalt")) << "the setup itself stays";
}

// Another window on the same settings file added its setup meanwhile: both stay listed.
TEST_F(Setups, AnotherWindowsRecentSetupIsKept) {
  // The recent list is checked again when saving, so entries that another window wrote are kept.
  ASSERT_TRUE(m->SaveSetup(Folder.File("mine.korvalt")));
  const std::string mine = Folder.File("mine.korvalt"), other = Folder.File("other.korvalt");
  std::string text = Ini();
  // The settings text is edited as another window would leave it: other is newest and mine is
  // second. The lines end in "\r\n".
  for (const auto& [from, to] : {std::pair{"recent1=" + mine, "recent1=" + other}, {"recent2=\r\n", "recent2=" + mine + "\r\n"}}) {
    ASSERT_NE(text.find(from), std::string::npos) << text;
    text.replace(text.find(from), from.size(), to);
  }
  Folder.Write("Korvalt.ini", text);
  // The next save lists third, then the list it read from the file.
  ASSERT_TRUE(m->SaveSetup(Folder.File("third.korvalt")));
  EXPECT_EQ(m->RecentSetups(), (std::vector<std::string>{Folder.File("third.korvalt"), other, mine}));
}

}  // namespace
