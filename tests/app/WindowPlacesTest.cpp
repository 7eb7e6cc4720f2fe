// Windows remember themselves: a window's place is kept in the settings file as it closes and
// restored while a screen still shows it; the Vehicle window opens beside the main window.
#include "Fixture.h"
#include "app/WindowPlaces.h"
#include "model/Placement.h"

namespace {

class WindowPlaces : public StartedProgram {
 protected:
  void SetUp() override {
    StartedProgram::SetUp();
    vcl::SetWindowPlaces(&ProgramWindowPlaces());
  }
  void TearDown() override {
    vcl::SetWindowPlaces(nullptr);
    StartedProgram::TearDown();
  }
  // The text a place is kept as: the window's own size, so no minimum size changes it.
  static std::string PlaceOf(vcl::TForm* xxF, int xxLeft, int xxTop, bool xxMaximized = false) {
    return WindowPlaceText({{xxLeft, xxTop, xxF->ClientWidth(), xxF->ClientHeight() + xxF->MenuHeight()}, xxMaximized});
  }
  static std::string Shown(vcl::TForm* xxF) {
    const vcl::TShownPlace p = xxF->Place();
    return WindowPlaceText({{p.Bounds.Left, p.Bounds.Top, p.Bounds.Width(), p.Bounds.Height()}, p.Maximized});
  }
  void Remember(const std::string& xxKey, const std::string& xxText) {
    m->RememberSetting(xxKey, xxText);
    ASSERT_EQ(IniValue(Ini(), xxKey), xxText);
  }
};

TEST_F(WindowPlaces, AWindowOpensWhereItWasLeftAndKeepsWhereItIsLeft) {
  vcl::TForm* f = KorvaltTiresForm;
  const std::string kept = PlaceOf(f, 40, 50);
  Remember("placetires", kept);
  f->Show();
  EXPECT_EQ(Shown(f), kept);
  f->SetLeft(60);
  f->SetTop(70);
  const std::string moved = Shown(f);
  ASSERT_NE(moved, kept);
  f->Close();
  EXPECT_EQ(IniValue(Ini(), "placetires"), moved) << "kept as it closes";
  f->Show();
  EXPECT_EQ(Shown(f), moved);
  f->Close();
  EXPECT_EQ(IniValue(Ini(), "placemain"), "<absent>") << "a window never shown keeps nothing";
  EXPECT_TRUE(Messages.empty());
}

TEST_F(WindowPlaces, APlaceNoScreenShowsOpensAsToday) {
  vcl::TForm* f = KorvaltTiresForm;
  vcl::SetWindowPlaces(nullptr);
  f->Show();
  const std::string today = Shown(f);
  f->Close();
  vcl::SetWindowPlaces(&ProgramWindowPlaces());
  const vcl::TRect screen = vcl::ScreenAreas().at(0);
  for (const std::string& place : {PlaceOf(f, screen.Right + 500, 50), PlaceOf(f, -3000, 40), PlaceOf(f, 40, -100),
                                   std::string("40 50 x 300 0"), std::string("40 50 0 0 0")}) {
    SCOPED_TRACE(place);
    Remember("placetires", place);
    f->Show();
    EXPECT_EQ(Shown(f), today);
    f->Close();
  }
  EXPECT_EQ(IniValue(Ini(), "placetires"), today) << "the place it opened at is kept instead";
}

TEST_F(WindowPlaces, AMaximizedWindowOpensMaximized) {
  vcl::TForm* f = KorvaltTiresForm;
  Remember("placetires", PlaceOf(f, 40, 50, true));
  f->Show();
  vcl::TApplication::ProcessMessages();
  EXPECT_TRUE(f->Place().Maximized);
  f->Close();
  const std::string kept = IniValue(Ini(), "placetires");
  EXPECT_EQ(kept.substr(kept.size() - 2), " 1") << kept;
}

// With nothing remembered, the Vehicle window keeps off the graph as far as the screen allows:
// here the main window fills the screen, so it goes over the controls above the graph.
TEST_F(WindowPlaces, TheVehicleWindowOpensBesideTheMainWindow) {
  VehicleForm->SetClientSize(420, 200);
  m->Show();
  vcl::TApplication::ProcessMessages();
  const vcl::TPoint at = m->graphPB->ClientToScreen({0, 0});
  const TBox graph{at.X, at.Y, m->graphPB->Width(), m->graphPB->Height()};
  const auto covered = [&](vcl::TForm* xxF) {
    const vcl::TRect r = xxF->FrameBounds();
    return SharedArea({r.Left, r.Top, r.Width(), r.Height()}, graph);
  };
  vcl::SetWindowPlaces(nullptr);
  VehicleForm->Show();
  const long long today = covered(VehicleForm);
  VehicleForm->Close();
  vcl::SetWindowPlaces(&ProgramWindowPlaces());
  VehicleForm->PlaceName = "vehicle1";
  VehicleForm->Show();
  EXPECT_LT(covered(VehicleForm), today);
  const vcl::TRect area = m->ScreenArea(), shown = VehicleForm->FrameBounds();
  EXPECT_GE(shown.Left, area.Left);
  EXPECT_GE(shown.Top, area.Top);
  VehicleForm->Close();
  EXPECT_NE(IniValue(Ini(), "placevehicle1"), "<absent>");
  EXPECT_EQ(IniValue(Ini(), "placevehicle2"), "<absent>");
  m->Close();
  EXPECT_NE(IniValue(Ini(), "placemain"), "<absent>");
}

}  // namespace

namespace {

// Wider than the screen (as at a scale of 2), it opens as it always has: made to fit.
TEST_F(WindowPlaces, AToolWindowLargerThanTheScreenOpensMadeToFit) {
  m->Show();
  const vcl::TRect area = m->ScreenArea();
  vcl::TForm big;
  big.PlaceName = "vehicle2";
  vcl::SetWindowPlaces(nullptr);
  big.SetClientSize(area.Width() + 200, 300);
  big.Show();
  const std::string today = Shown(&big);
  big.Close();
  vcl::SetWindowPlaces(&ProgramWindowPlaces());
  big.SetClientSize(area.Width() + 200, 300);
  big.Show();
  EXPECT_EQ(Shown(&big), today);
  EXPECT_LE(big.FrameBounds().Right, area.Right);
}

// What cannot be saved is kept while the program runs, and nothing waits on the file.
TEST_F(WindowPlaces, AReadOnlySettingsFileFreezesNothing) {
  Folder.Write("Korvalt.ini", "[config]\r\nc1final=3.5\r\n");
  fs::permissions(Folder.File("Korvalt.ini"), fs::perms(0444));
  const std::string saved = Ini();
  vcl::TForm* f = KorvaltTiresForm;
  f->Show();
  f->SetLeft(60);
  f->SetTop(70);
  const std::string moved = Shown(f);
  f->Close();
  EXPECT_TRUE(Messages.empty()) << "no box as a window closes";
  EXPECT_NE(m->TypedValueMsgLbl->Caption().find("read-only"), std::string::npos) << m->TypedValueMsgLbl->Caption();
  f->Show();
  EXPECT_EQ(Shown(f), moved) << "remembered while the program runs";
  f->Close();
  ASSERT_TRUE(m->SaveSetup(Folder.File("kept.korvalt")));
  EXPECT_EQ(m->RecentSetups(), std::vector<std::string>{Folder.File("kept.korvalt")});
  EXPECT_EQ(Ini(), saved);
  EXPECT_TRUE(Messages.empty());
}

}  // namespace
