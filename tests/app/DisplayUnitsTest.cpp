// Display units in the main window: the Graph Mode menu's "Metric Units" item, the key it writes,
// the labels and graph it changes, and what the settings file keeps.
#include "picklists/PickListFixture.h"
#include "support/RecordingCanvas.h"

using namespace vcl;

namespace {

// Each test starts the program afresh; StartWith restarts it with a settings file of the test's
// own.
class DisplayUnits : public PickListFixture {
 protected:
  TMainForm* m = nullptr;
  void SetUp() override {
    PickListFixture::SetUp();
    m = Start();
  }
  void StartWith(const std::string& xxIni) {
    // The file is written before the restart so that the program started next reads it.
    Folder.Write("Korvalt.ini", xxIni);
    TearDown();
    PickListFixture::SetUp();
    m = Start();
  }
  // The metric item is the menu's last entry, after the five graphs and a separator.
  const TPopupMenu::TMenuItem& Item() const { return m->GraphModePU.Items.back(); }
  // Paints the graph onto a 976 by 624 recording canvas and accepts any drawn text that contains
  // xxText, so a part such as "km/h" is enough.
  bool GraphShows(const std::string& xxText) {
    TRecordingCanvas rec(976, 624);
    m->graphPB->PaintTo(rec);
    for (const std::string& t : rec.Texts())
      if (t.find(xxText) != std::string::npos) return true;
    return false;
  }
};

}  // namespace

TEST_F(DisplayUnits, TheGraphModeMenuEndsWithACheckableMetricItem) {
  const auto& items = m->GraphModePU.Items;
  ASSERT_EQ(items.size(), 7u);
  EXPECT_EQ(items[5].Caption, "-") << "a separator after the five graphs";
  EXPECT_EQ(Item().Name, "MetricUnits1");
  EXPECT_EQ(Item().Caption, "Metric Units (km/h, N\xC2\xB7m, mm)");
  EXPECT_TRUE(Item().Checkable);
  EXPECT_FALSE(Item().Checked);
  EXPECT_EQ(m->Units, TUnits::Imperial);
  // IniValue gives "<absent>" when the key is not in the file.
  EXPECT_EQ(IniValue(Ini(), "units"), "<absent>") << "the first start writes no units key";
}

TEST_F(DisplayUnits, TheItemTogglesMetricWritesTheKeyAndRepaints) {
  const std::string before = Ini();
  EXPECT_EQ(m->C1TireDiamValLbl->Caption(), "24.9");
  EXPECT_TRUE(GraphShows("Road  Speed  (mph)"));

  // The count is read just before the click so exactly one repaint per toggle is checked.
  int paints = m->graphPB->Invalidations();
  Item().OnClick();
  EXPECT_EQ(m->Units, TUnits::Metric);
  EXPECT_TRUE(Item().Checked);
  EXPECT_EQ(IniValue(Ini(), "units"), "metric");
  EXPECT_EQ(m->graphPB->Invalidations(), paints + 1);
  // 24.9 in times 25.4 is 632.46 mm, shown rounded as 632 mm.
  EXPECT_EQ(m->C1TireDiamValLbl->Caption(), "632 mm") << "24.9 in";
  EXPECT_EQ(m->C2TireDiamValLbl->Caption(), "632 mm");
  EXPECT_TRUE(GraphShows("Road  Speed  (km/h)"));
  EXPECT_TRUE(GraphShows("Speeds at 5000 RPM in km/h"));
  EXPECT_TRUE(GraphShows("44.7"));
  // Only the key is new: every stored value keeps its meaning.
  for (const char* key : {"c1tirediam", "c2tirediam", "c1gear1", "speedrpm", "c1shiftpoint"})
    EXPECT_EQ(IniValue(Ini(), key), IniValue(before, key)) << key;

  paints = m->graphPB->Invalidations();
  Item().OnClick();
  EXPECT_EQ(m->Units, TUnits::Imperial);
  EXPECT_FALSE(Item().Checked);
  EXPECT_EQ(IniValue(Ini(), "units"), "imperial");
  EXPECT_EQ(m->graphPB->Invalidations(), paints + 1);
  EXPECT_EQ(m->C1TireDiamValLbl->Caption(), "24.9");
  EXPECT_TRUE(GraphShows("Road  Speed  (mph)"));
}

// Choosing the units already shown leaves the file byte for byte as it was, both at the imperial
// default and after a switch to metric.
TEST_F(DisplayUnits, ChoosingTheUnitsShownAlreadyWritesNothing) {
  const std::string before = Ini();
  m->ChooseUnits(TUnits::Imperial);
  EXPECT_EQ(Ini(), before);
  m->ChooseUnits(TUnits::Metric);
  const std::string metric = Ini();
  m->ChooseUnits(TUnits::Metric);
  EXPECT_EQ(Ini(), metric);
}

TEST_F(DisplayUnits, MetricIsShownAgainAtTheNextStartAndTheValuesStayInInches) {
  Item().OnClick();
  StartWith(Ini());
  EXPECT_EQ(m->Units, TUnits::Metric);
  EXPECT_TRUE(Item().Checked);
  EXPECT_EQ(m->C1TireDiamValLbl->Caption(), "632 mm");
  EXPECT_TRUE(GraphShows("km/h"));
  // A step of the tire up-down is 0.1 in, saved in inches, shown in mm.
  m->C1TireDiamUD->SetPosition(m->C1TireDiamUD->Position() + 1);
  EXPECT_EQ(IniValue(Ini(), "c1tirediam"), "25");
  EXPECT_EQ(m->C1TireDiamValLbl->Caption(), "635 mm");
  EXPECT_EQ(m->C1tireDiam, 25.0L);
}

TEST_F(DisplayUnits, AUnitsValueTheProgramCannotUseStartsImperial) {
  // None of these values is taken as metric: each starts imperial without a message and keeps the
  // key as written, while the last case shows that surrounding spaces and capitals are still
  // accepted.
  for (const std::string v : {"", "Imperial", "kmh", "metric;x", "m\xC3\xA9tric", "\xFF\xFE", "1", "metricmetric"}) {
    StartWith("[config]\r\nunits=" + v + "\r\n");
    EXPECT_EQ(m->Units, TUnits::Imperial) << v;
    EXPECT_FALSE(Item().Checked);
    EXPECT_EQ(m->C1TireDiamValLbl->Caption(), "24.9");
    EXPECT_TRUE(Messages.empty()) << v;
    EXPECT_EQ(IniValue(Ini(), "units"), v) << "left as it was until the user chooses";
  }
  StartWith("[config]\r\nunits= METRIC \r\n");
  EXPECT_EQ(m->Units, TUnits::Metric);
}

TEST_F(DisplayUnits, TheTireListShowsMillimetresAndAppliesInches) {
  Item().OnClick();
  // 225/45R17 is 17 in plus two sidewalls of 101.25 mm, about 24.97 in; kept to a tenth of an inch
  // that is 25.0 in, hence 635 mm.
  WhenShown([&](TForm&) { KorvaltTiresForm->TireSizeEd->Submit("225/45R17"); });
  m->C1TireDiamsLblClick();
  EXPECT_EQ(KorvaltTiresForm->TireSizeResultLbl->Caption(), "= 635 mm");
  EXPECT_EQ(m->C1tireDiam, 25.0L);
  EXPECT_EQ(IniValue(Ini(), "c1tirediam"), "25");
  EXPECT_EQ(m->C1TireDiamValLbl->Caption(), "635 mm");
  // The list's items: "205/45-16 23.2" shows 589 mm instead of 23.2".
  TRecordingCanvas c(600, 400);
  // Draws the list's first item, unselected, into a 122 by 13 rectangle.
  KorvaltTiresForm->TireDiamLBDrawItem(c, 0, {0, 0, 122, 13}, false);
  EXPECT_NE(c.FindText("589 mm"), nullptr);
  EXPECT_EQ(c.FindText("23.2\""), nullptr);
}

// The acceleration block is computed at each paint, so a switch times the other units' milestones.
TEST_F(DisplayUnits, TheAccelerationBlockFollowsTheUnitsSwitch) {
  // Graph mode 4 with a reference engine paints the acceleration block that the checks below read.
  StartWith("[config]\r\ngraphmode=4\r\nc1engine=M52B28 - BMW Z3 1998 2793cc 190hp 207ftlb.dynodata\r\n");
  const std::string dash = "\xE2\x80\x93";
  ASSERT_TRUE(GraphShows("0" + dash + "60 mph"));
  EXPECT_TRUE(GraphShows("6.08 s"));
  Item().OnClick();
  EXPECT_TRUE(GraphShows("0" + dash + "100 km/h"));
  EXPECT_TRUE(GraphShows("80" + dash + "120 km/h in top gear"));
  // 60 mph is about 97 km/h, so this text would mean the imperial milestone was relabelled instead
  // of timed again.
  EXPECT_FALSE(GraphShows("97 km/h"));
  EXPECT_FALSE(GraphShows("6.08 s")) << "the 0-60 mph time is not relabelled";
  Item().OnClick();
  EXPECT_TRUE(GraphShows("0" + dash + "60 mph"));
  EXPECT_TRUE(GraphShows("6.08 s"));
}
