// The main window's menu bar: above the client area, every control where it was, and every item
// and shortcut doing what its control does.
#include <QWidget>

#include "Fixture.h"
#include "app/Version.h"

namespace {

// Every test in this group starts from a running program and reaches the main window through m.
class MenuBar : public StartedProgram {};

TEST_F(MenuBar, TheWindowGrowsByTheBarAndTheControlsKeepTheirPlaces) {
  // A bar of zero height would let the layout checks below pass without the bar being there.
  ASSERT_GT(m->MenuHeight(), 0);
  EXPECT_EQ(m->ClientWidth(), 992);
  EXPECT_EQ(m->ClientHeight(), 873);
  // The window is the client area plus the bar. For example, a 20-pixel bar gives 873 + 20 = 893.
  EXPECT_EQ(m->Handle()->height(), 873 + m->MenuHeight());
  // Positions of the window design, in the client area.
  EXPECT_EQ(Bounds(m->C1Gear1ud).Top, 34);
  EXPECT_EQ(Bounds(m->Label22).Top, 116);
  EXPECT_EQ(m->graphPB->Top(), 225);
  // On screen, a control's y is its design top plus the bar height. So 34 becomes 34 +
  // MenuHeight().
  EXPECT_EQ(m->C1Gear1ud->Handle()->y(), 34 + m->MenuHeight()) << "below the bar on the screen";
}

TEST_F(MenuBar, EditNamesTheStepsAndTheShortcutsRunThem) {
  // Captions and enabled states are read after Refresh, so it runs before each check of them.
  m->MainMenu1.Refresh();
  EXPECT_EQ(m->MainMenu1.Item("Undo1")->Caption, "&Undo");
  EXPECT_FALSE(m->MainMenu1.Item("Undo1")->Enabled);
  // Choose returns false here because Undo is disabled while the history is empty.
  EXPECT_FALSE(m->MainMenu1.Choose("Undo1")) << "nothing to undo";

  // One step up moves the final drive from 3.15 to 3.16. This becomes undo entry #1, and its
  // caption names both values.
  m->C1FinalGearUD->Step(TUpDownDirection::updUp);
  m->MainMenu1.Refresh();
  EXPECT_EQ(m->MainMenu1.Item("Undo1")->Caption, "&Undo #1 final drive ratio 3.15 \xE2\x86\x92 3.16");
  EXPECT_TRUE(m->MainMenu1.Item("Undo1")->Enabled);

  ASSERT_TRUE(m->MainMenu1.Press("Ctrl+Z"));
  EXPECT_EQ(m->C1FinalGearValLbl->Caption(), "3.15");
  m->MainMenu1.Refresh();
  EXPECT_EQ(m->MainMenu1.Item("Redo1")->Caption, "&Redo #1 final drive ratio 3.15 \xE2\x86\x92 3.16");
  ASSERT_TRUE(m->MainMenu1.Press("Ctrl+Y"));
  EXPECT_EQ(m->C1FinalGearValLbl->Caption(), "3.16");
  ASSERT_TRUE(m->MainMenu1.Press("Ctrl+Z"));
  // Ctrl+Shift+Z redoes as Ctrl+Y does, and the redone value is also written to the ini file.
  ASSERT_TRUE(m->MainMenu1.Press("Ctrl+Shift+Z"));
  EXPECT_EQ(m->C1FinalGearValLbl->Caption(), "3.16");
  EXPECT_EQ(IniValue(Ini(), "c1final"), "3.16");
}

TEST_F(MenuBar, GraphMarksTheModeAndTheUnits) {
  const char* items[] = {"GraphSpeed1", "GraphTorque1", "GraphWheel1", "GraphAccel1", "GraphGap1"};
  // Mode numbers 1 to 5 index the items array through mode - 1.
  for (int mode = 1; mode <= 5; ++mode) {
    SCOPED_TRACE(mode);
    ASSERT_TRUE(m->MainMenu1.Choose(items[mode - 1]));
    EXPECT_EQ(m->GraphMode, mode);
    m->MainMenu1.Refresh();
    // After each choice, only the item for the current mode is checked.
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(m->MainMenu1.Item(items[k - 1])->Checked, k == mode);
  }
  ASSERT_TRUE(m->MainMenu1.Choose("GraphMetric1"));
  EXPECT_EQ(m->Units, TUnits::Metric);
  m->MainMenu1.Refresh();
  EXPECT_TRUE(m->MainMenu1.Item("GraphMetric1")->Checked);
  EXPECT_TRUE(m->GraphModeLbl->Visible()) << "the Graph Mode link stays";
}

TEST_F(MenuBar, ToolsOpenTheWindowsOfEachConfiguration) {
  ASSERT_TRUE(m->MainMenu1.Choose("VehicleC2"));
  ASSERT_EQ(ModalShown.size(), 1u);
  EXPECT_EQ(ModalShown.back(), VehicleForm);
  EXPECT_EQ(VehicleForm->ConfigN, 2);
  // Only the choice's success is checked for this item.
  EXPECT_TRUE(m->MainMenu1.Choose("FindGearingC1"));
}

TEST_F(MenuBar, HelpShowsTheManualTheShortcutsAndTheVersion) {
  // Without a doc folder, ManualText returns a not-installed notice.
  EXPECT_NE(m->ManualText().find("The manual is not installed"), std::string::npos);
  fs::create_directory(Folder.File("doc"));
  ASSERT_TRUE(fs::copy_file(std::string(KORVALT_SOURCE_DIR) + "/docs/USER.md", Folder.File("doc/USER.md")));
  const std::string manual = m->ManualText();
  // rfind with position 0 tests whether the text starts with the heading.
  EXPECT_EQ(manual.rfind("# Korvalt: the user's manual", 0), 0u) << manual.substr(0, 200);
  EXPECT_NE(vcl::ShowDocument("Korvalt Manual", manual).find("Ctrl+Shift+Z"), std::string::npos);
  ASSERT_TRUE(m->MainMenu1.Press("F1"));
  ASSERT_TRUE(m->MainMenu1.Choose("KeyboardShortcuts1"));
  ASSERT_TRUE(m->MainMenu1.Choose("About1"));
  // Only the shortcuts list and About add messages, in that order; F1 adds none.
  ASSERT_EQ(Messages.size(), 2u);
  EXPECT_NE(Messages[0].find("Ctrl+Z"), std::string::npos);
  EXPECT_NE(Messages[1].find(std::string("Korvalt ") + kKorvaltVersion), std::string::npos);
  EXPECT_NE(Messages[1].find("all rights reserved"), std::string::npos);
}

}  // namespace
