// The program starts with its main window alone; each other window is made the first time the
// user opens it, and that same window is the one every later opening shows.
#include <functional>

#include "Fixture.h"

namespace {

// Adds nothing to ProgramFixture; each test starts the program itself with StartMainOnly, which
// leaves every other window unmade.
class WindowsOnFirstUse : public ProgramFixture {};

TEST_F(WindowsOnFirstUse, EachLinkMakesItsWindowOnceAndShowsIt) {
  TMainForm* m = StartMainOnly();
  // Right after start, every other window's global pointer must still be null.
  ForEachOtherWindow([](auto* xxGlobal) { EXPECT_EQ(xxGlobal, nullptr) << "made at start"; });
  // Each case opens one window: `open` does the user's click, `window` reads the global pointer
  // afresh because it stays null until the first opening, and `shown` checks that this opening
  // really showed it. The order matters: "dyno data" and "interpolation" click labels on PerfForm,
  // which exists only after "performance", and "dyno graph" clicks a label on DynoDataForm.
  struct Case {
    const char* name;
    std::function<void()> open;
    std::function<vcl::TForm*()> window;
    std::function<bool()> shown;  // what shows that the window opened
  } cases[] = {
      {"gear sets", [&] { m->Z3C2RatiosLbl->Click(); }, [] { return KorvaltRatiosForm; },
       [&] { return ModalShown.back() == KorvaltRatiosForm && KorvaltRatiosForm->ConfigN == 2; }},
      {"tires", [&] { m->C1TireDiamsLbl->Click(); }, [] { return KorvaltTiresForm; },
       [&] { return ModalShown.back() == KorvaltTiresForm && KorvaltTiresForm->ConfigN == 1; }},
      {"vehicle", [&] { m->C1VehicleLbl->Click(); }, [] { return VehicleForm; },
       [&] { return ModalShown.back() == VehicleForm && VehicleForm->ConfigN == 1; }},
      {"finder", [&] { m->C2FinderLbl->Click(); }, [] { return FinderForm; },
       [&] { return FinderForm->Visible() && FinderForm->ConfigN == 2; }},
      {"performance", [&] { m->PerformanceToolLblClick(); }, [] { return PerfForm; },
       [&] { return ModalShown.back() == PerfForm; }},
      {"dyno data", [] { PerfForm->DataEditorLbl->Click(); }, [] { return DynoDataForm; },
       [&] { return ModalShown.back() == DynoDataForm; }},
      {"interpolation", [] { PerfForm->InterpToolLbl->Click(); }, [] { return DynoInterpForm; },
       [&] { return ModalShown.back() == DynoInterpForm; }},
      {"dyno graph", [] { DynoDataForm->Label6->Click(); }, [] { return DataGraphForm; },
       [&] { return ModalShown.back() == DataGraphForm; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.window(), nullptr) << "made before its first opening";
    // A null is pushed so that ModalShown.back() equals the window only if this opening records a
    // new modal showing; a leftover entry from an earlier opening cannot pass.
    ModalShown.push_back(nullptr);
    c.open();
    vcl::TForm* first = c.window();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(c.shown());
    // Whatever the link made, it must not be the main form.
    EXPECT_NE(first, m);
    // Pushed again so the second opening has to record its own showing.
    ModalShown.push_back(nullptr);
    c.open();
    EXPECT_EQ(c.window(), first) << "a second opening makes no second window";
    EXPECT_TRUE(c.shown());
  }
  // The finder is shown without a modal loop, so its case checks Visible() instead of ModalShown;
  // it is closed here.
  FinderForm->CloseBBClick();
  // None of the cases opens PerfConfigForm, so it must still be unmade.
  EXPECT_EQ(PerfConfigForm, nullptr) << "no link opens it";
}

}  // namespace
