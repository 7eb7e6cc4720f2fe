// What assistive technology sees of the program's windows: every control it can reach has a
// name and a role, links are links that its press action follows, and the up-downs' arrows and
// the gear-count buttons say what they are.
#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QWidget>

#include "Fixture.h"

using namespace vcl;

namespace {

class Accessibility : public StartedProgram {
 protected:
  std::vector<std::pair<std::string, TForm*>> Windows() const {
    return {{"main", MainForm},       {"vehicle", VehicleForm},         {"finder", FinderForm},
            {"gear sets", KorvaltRatiosForm}, {"tires", KorvaltTiresForm}, {"performance", PerfForm},
            {"dyno data", DynoDataForm}, {"dyno graph", DataGraphForm}, {"import", ImportForm}};
  }
  static QAccessibleInterface* Of(QWidget* xxW) { return QAccessible::queryAccessibleInterface(xxW); }
  static QAccessibleInterface* Of(const TControl* xxC) { return Of(xxC->Handle()); }
};

}  // namespace

// Every widget that Tab reaches, and every button, in every window: a name and a role that says
// what it is; a label that does something on a click is a link that Tab reaches.
TEST_F(Accessibility, EveryControlThatTheKeyboardReachesHasANameAndARole) {
  int walked = 0;
  for (const auto& [window, form] : Windows()) {
    SCOPED_TRACE(window);
    for (QWidget* w : form->Handle()->findChildren<QWidget*>()) {
      if (w->window() != form->Handle()) continue;  // a combo box's list, a window of its own
      const bool reached = (w->focusPolicy() & Qt::TabFocus) != 0 || dynamic_cast<QAbstractButton*>(w);
      QAccessibleInterface* a = Of(w);
      ASSERT_NE(a, nullptr);
      const std::string name = a->text(QAccessible::Name).toStdString();
      SCOPED_TRACE(name);
      if (reached) {
        ++walked;
        EXPECT_FALSE(name.empty()) << "a " << w->metaObject()->className() << " at " << w->x() << "," << w->y();
        EXPECT_NE(a->role(), QAccessible::Client) << "no role";
        EXPECT_NE(a->role(), QAccessible::StaticText) << "a label the keyboard reaches is a link";
      }
      if (a->role() == QAccessible::Link) {
        EXPECT_TRUE(reached) << "a link Tab does not reach";
        ASSERT_NE(a->actionInterface(), nullptr);
        EXPECT_TRUE(a->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
      }
    }
  }
  EXPECT_GT(walked, 60);
}

TEST_F(Accessibility, ControlsSayWhatTheyAreAndWhichConfigurationTheyBelongTo) {
  struct Case {
    const TControl* Control;
    const char* Name;
    const char* Role;
  } cases[] = {
      {m->C1Gear1ud, "1st Gear Ratio, configuration #1", "spin box"},
      {m->C2TireDiamUD, "Tire Diameter, configuration #2", "spin box"},
      {m->C1ShiftPointUD, "Shift point rpm, configuration #1", "spin box"},
      {m->maxRPMud, "Upper rpm of the graph", "spin box"},
      {m->C1color1PB, "Primary trace colour, configuration #1", "button"},
      {m->C2color2PB, "Secondary trace colour, configuration #2", "button"},
      {m->C1RefEngCB, "Reference engine, configuration #1", "combo box"},
      {m->C2FinderLbl, "Find Gearing, configuration #2", "link"},
      {m->Z3C1RatiosLbl, "Standard Z3 Ratios, configuration #1", "link"},
      {m->GraphModeLbl, "Graph Mode", "link"},
      {m->graphPB, "Graph", "picture"},
      {m->C1ActiveCB, "Active, configuration #1", "check box"},
      {VehicleForm->WeightEd, "Weight with driver, lb", "text field"},
      {FinderForm->RankLB, "Gearings, best first", "list"},
      {FinderForm->UseThisBB, "Use for this configuration", "button"},
      {KorvaltTiresForm->TireDiamLB, "Common tire sizes", "list"},
      {KorvaltTiresForm->TireSizeEd, "Tire size", "text field"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.Control->AccessibleName(), c.Name);
    EXPECT_EQ(c.Control->AccessibleRole(), c.Role) << c.Name;
  }
  // The arrows are named after their up-down, and it reads its value from the label beside it.
  const auto arrows = m->C1Gear1ud->Handle()->findChildren<QAbstractButton*>();
  ASSERT_EQ(arrows.size(), 2);
  EXPECT_EQ(Of(arrows[0])->text(QAccessible::Name).toStdString(), "1st Gear Ratio, configuration #1, up");
  EXPECT_EQ(Of(arrows[1])->text(QAccessible::Name).toStdString(), "1st Gear Ratio, configuration #1, down");
  EXPECT_EQ(Of(m->C1Gear1ud)->text(QAccessible::Value).toStdString(), m->C1Gear1valLbl->Caption());
}

// The chosen gear count is in the button's name, not only in its colour.
TEST_F(Accessibility, TheChosenGearCountIsNamed) {
  for (int gears : {4, 6, 5}) {
    SCOPED_TRACE(gears);
    (gears == 4 ? m->C24spBB : gears == 5 ? m->C25spBB : m->C26spBB)->Click();
    const TBitBtn* buttons[] = {m->C24spBB, m->C25spBB, m->C26spBB};
    for (int i = 0; i < 3; ++i) {
      const std::string chosen = 4 + i == gears ? ", chosen" : "";
      EXPECT_EQ(buttons[i]->AccessibleName(), std::to_string(4 + i) + " gears" + chosen + ", configuration #2");
    }
  }
}

// A reader's press follows a link and a swatch as a click does.
TEST_F(Accessibility, APressOnALinkOrSwatchIsAClick) {
  Of(m->C2FinderLbl)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_TRUE(FinderForm->Visible());
  EXPECT_EQ(FinderForm->ConfigN, 2);
  FinderForm->CloseBBClick();
  int asked = 0;
  Dialogs->Color = [&](TColor&) {
    ++asked;
    return false;
  };
  Of(m->C1color2PB)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(asked, 1);
}
