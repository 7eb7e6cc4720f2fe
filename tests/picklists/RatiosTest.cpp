/*
 * Drives the gear-set pick list through the main window. Clicking a configuration's ratios label
 * shows the list modally, and the WhenShown callback picks an item or presses keys in it. The
 * tests then check the ratios, final drive, gear count, labels and settings keys that result. An
 * item is read from its text: a description, a slash-separated ratio group, then "diff:" and the
 * final drive. Text that does not fit changes nothing and leaves the list open. Further tests call
 * the list's draw handler on a recording canvas to check the three columns, and the last tests
 * check the window's layout.
 */
#include <cctype>

#include "PickListFixture.h"
#include "model/TypedValues.h"
#include "support/RecordingCanvas.h"

using namespace vcl;

namespace {

// The expected reading of one list item: its text, its gear count, its ratios with 0 for unused
// gears, and its final drive.
struct GearSet {
  const char* Item;
  int Gears;
  long double Ratios[6];
  long double Final;
};

// Rows in list order; GearSetPick's parameter is the index, and elsewhere the item number minus
// one.
const GearSet kGearSets[] = {
    {"Z3 1.9 '96-'98 5sp man  4.23/2.52/1.66/1.22/1.00  diff:  3.45", 5, {4.23L, 2.52L, 1.66L, 1.22L, 1.00L, 0}, 3.45L},
    {"Z3 2.3 '99-'00 5sp man  4.23/2.52/1.66/1.22/1.00  diff:  3.15", 5, {4.23L, 2.52L, 1.66L, 1.22L, 1.00L, 0}, 3.15L},
    {"Z3 2.5i '01-'02 5sp man  4.23/2.52/1.66/1.22/1.00  diff:  3.46", 5, {4.23L, 2.52L, 1.66L, 1.22L, 1.00L, 0}, 3.46L},
    {"Z3 2.8 '97-'00 5sp man  4.21/2.49/1.66/1.24/1.00  diff:  3.15", 5, {4.21L, 2.49L, 1.66L, 1.24L, 1.00L, 0}, 3.15L},
    {"Z3 3.0 '01-'02 5sp man  4.21/2.49/1.66/1.24/1.00  diff:  3.07", 5, {4.21L, 2.49L, 1.66L, 1.24L, 1.00L, 0}, 3.07L},
    {"Z3M 3.2 S52 '98-'00 5sp man  4.21/2.49/1.66/1.24/1.00  diff:  3.23", 5, {4.21L, 2.49L, 1.66L, 1.24L, 1.00L, 0},
     3.23L},
    {"Z3M 3.2 S54 '01-'02 5sp man  4.21/2.49/1.66/1.24/1.00  diff:  3.15", 5, {4.21L, 2.49L, 1.66L, 1.24L, 1.00L, 0},
     3.15L},
    {"Z3 1.9 '96-'98 4sp auto  2.86/1.62/1.00/0.72  diff:  4.44", 4, {2.86L, 1.62L, 1.00L, 0.72L, 0, 0}, 4.44L},
    {"Z3 2.3 '99-'00 4sp auto  2.86/1.62/1.00/0.72  diff:  4.27", 4, {2.86L, 1.62L, 1.00L, 0.72L, 0, 0}, 4.27L},
    {"Z3 2.5i '01-'02 5sp auto  3.45/2.21/1.59/1.00/0.76  diff:  3.64", 5, {3.45L, 2.21L, 1.59L, 1.00L, 0.76L, 0}, 3.64L},
    {"Z3 2.8 '97-'00 4sp auto  2.86/1.62/1.00/0.72  diff:  4.10", 4, {2.86L, 1.62L, 1.00L, 0.72L, 0, 0}, 4.10L},
    {"Z3 3.0 '01-'02 5sp auto  3.45/2.21/1.59/1.00/0.76  diff:  3.46", 5, {3.45L, 2.21L, 1.59L, 1.00L, 0.76L, 0}, 3.46L},
    {"128i 6sp man  4.323/2.456/1.659/1.230/1.000/0.848  diff:  3.23", 6,
     {4.323L, 2.456L, 1.659L, 1.230L, 1.000L, 0.848L}, 3.23L},
    {"128i 6sp auto  4.065/2.371/1.551/1.157/0.853/0.674  diff:  3.73", 6,
     {4.065L, 2.371L, 1.551L, 1.157L, 0.853L, 0.674L}, 3.73L},
    {"135i 6sp man  4.055/2.396/1.582/1.192/1.000/0.872  diff:  3.08", 6,
     {4.055L, 2.396L, 1.582L, 1.192L, 1.000L, 0.872L}, 3.08L},
    {"135i 6sp auto  4.171/2.340/1.521/1.143/0.867/0.691  diff:  3.46", 6,
     {4.171L, 2.340L, 1.521L, 1.143L, 0.867L, 0.691L}, 3.46L},
    {"M3 E46 '01-'05 6sp man 4.23/2.53/1.67/1.23/1.00/0.83 diff:  3.62", 6, {4.23L, 2.53L, 1.67L, 1.23L, 1.00L, 0.83L},
     3.62L},
    {"330i E46 '01-'05 6sp man 4.35/2.50/1.66/1.23/1.00/0.85 diff:  2.93", 6, {4.35L, 2.50L, 1.66L, 1.23L, 1.00L, 0.85L},
     2.93L},
    {"M3 E90 '06-'11 6sp man 4.06/2.40/1.58/1.19/1.00/0.87 diff:  3.85", 6, {4.06L, 2.40L, 1.58L, 1.19L, 1.00L, 0.87L},
     3.85L},
};

// The recording canvas gives each character of an 11-pixel font 6 pixels.
constexpr int kChar = 6;
// 36 × 6 = 216 pixels from the row's left edge.
constexpr int kRatiosX = 36 * kChar;             // "Z3M 3.2 S52 '98-'00 5sp man" and nine spaces
// 216 + 41 × 6 = 462 pixels from the row's left edge.
constexpr int kDiffX = kRatiosX + 41 * kChar;    // the 6-speed 128i ratios and six spaces

class GearSetPick : public PickListFixture, public ::testing::WithParamInterface<int> {};

// The six ratio fields of configuration xxN in gear order, so tests can read them by index.
std::vector<long double*> Gears(TMainForm* m, int xxN) {
  if (xxN == 1) return {&m->C1gear1Ratio, &m->C1gear2Ratio, &m->C1gear3Ratio, &m->C1gear4Ratio, &m->C1gear5Ratio,
                        &m->C1gear6Ratio};
  return {&m->C2gear1Ratio, &m->C2gear2Ratio, &m->C2gear3Ratio, &m->C2gear4Ratio, &m->C2gear5Ratio, &m->C2gear6Ratio};
}

}  // namespace

// ---------------------------------------------------------------- picking

TEST_P(GearSetPick, EachItemFillsConfigurationOneWithItsRatiosFinalDriveAndGearCount) {
  const GearSet& g = kGearSets[GetParam()];
  TMainForm* m = Start();
  // The list text at this index must match the table row, so the expectations below belong to the
  // item that gets picked.
  ASSERT_EQ(KorvaltRatiosForm->RatiosLB->Items()[GetParam()], g.Item);
  // The pick runs while the list is shown; clicking configuration one's label opens the list and
  // applies the pick.
  WhenShown([&](TForm&) { KorvaltRatiosForm->RatiosLB->Pick(GetParam()); });
  m->Z3C1RatiosLbl->Click();
  EXPECT_EQ(ShownResult, mrOk);
  EXPECT_EQ(m->C1nGears, g.Gears);
  std::vector<long double*> gears = Gears(m, 1);
  TLabel* labels[6] = {m->C1Gear1valLbl, m->C1Gear2valLbl, m->C1Gear3valLbl,
                       m->C1Gear4valLbl, m->C1Gear5ValLbl, m->C1Gear6ValLbl};
  // A gear beyond the set's count keeps what it held after Start: 1.0 and 0.848 in gears 5 and 6.
  // Every set has at least four gears, so the zeros are never used.
  const long double kept[6] = {0, 0, 0, 0, 1.0L, 0.848L};  // after a first start
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i + 1);
    // A gear holds the set's ratio as it is, to its three decimals; the label shows two.
    long double want = i < g.Gears ? g.Ratios[i] : kept[i];
    // The held ratio is the set's value kept to three decimals, while the label prints two.
    EXPECT_EQ(*gears[i], KeepDecimals(want, 3));
    EXPECT_EQ(labels[i]->Caption(), FloatToStrF(want, 2));
  }
  EXPECT_EQ(m->C1finalRatio, g.Final);
  EXPECT_EQ(m->C1FinalGearValLbl->Caption(), FloatToStrF(g.Final, 2));
  const std::string final = IniValue(Ini(), "c1final");
  // c1final is written only when it changed, so it reads "<absent>" only for sets whose final
  // drive is 3.15, the value it held after Start.
  EXPECT_TRUE(final == FloatToStr(double(g.Final)) || (final == "<absent>" && g.Final == 3.15L)) << final;
  EXPECT_EQ(IniValue(Ini(), "c1ngears"), std::to_string(g.Gears));
}

// Range(0, 19) covers all nineteen items; the names Item1 to Item19 count from 1.
INSTANTIATE_TEST_SUITE_P(AllNineteen, GearSetPick, ::testing::Range(0, 19),
                         [](const ::testing::TestParamInfo<int>& i) { return "Item" + std::to_string(i.param + 1); });

TEST_F(PickListFixture, Item8ForConfigurationTwoSetsFourGearsThereOnlyAndCloses) {
  TMainForm* m = Start();
  // Configuration one's keys and values, recorded before, to show that the pick leaves them alone.
  std::string c1Keys = IniValue(Ini(), "c1gear1") + IniValue(Ini(), "c1final") + IniValue(Ini(), "c1ngears");
  long double c1[3] = {m->C1gear1Ratio, m->C1finalRatio, m->C1tireDiam};
  int before = m->graphPB->Invalidations();
  WhenShown([&](TForm&) { KorvaltRatiosForm->RatiosLB->Pick(7); });
  m->Z3C2RatiosLbl->Click();

  // Exactly one modal window was shown, the gear-set list, opened for configuration two.
  ASSERT_EQ(ModalShown, std::vector<TForm*>{KorvaltRatiosForm});
  EXPECT_EQ(KorvaltRatiosForm->ConfigN, 2);
  EXPECT_EQ(ShownResult, mrOk);
  EXPECT_EQ(m->C2gear1Ratio, 2.86L);
  EXPECT_EQ(m->C2gear2Ratio, 1.62L);
  EXPECT_EQ(m->C2gear3Ratio, 1.0L);
  EXPECT_EQ(m->C2gear4Ratio, 0.72L);
  // Item 8 has four ratios, so gears 5 and 6 keep 1.0 and 0.848, and the gear count of 4 hides
  // their up-down controls.
  EXPECT_EQ(m->C2gear5Ratio, 1.0L) << "a 0 ratio leaves the gear";
  EXPECT_EQ(m->C2gear6Ratio, 0.848L);
  EXPECT_EQ(m->C2finalRatio, 4.44L);
  EXPECT_EQ(m->C2nGears, 4);
  EXPECT_FALSE(m->C2Gear5UD->Visible());
  EXPECT_FALSE(m->C2Gear6UD->Visible());
  EXPECT_EQ(m->C2Gear4valLbl->Caption(), "0.72");
  EXPECT_EQ(m->C2FinalGearValLbl->Caption(), "4.44");
  EXPECT_EQ(IniValue(Ini(), "c2gear1"), "2.86");
  EXPECT_EQ(IniValue(Ini(), "c2final"), "4.44");
  EXPECT_EQ(IniValue(Ini(), "c2ngears"), "4");
  // Applying the set asks for a graph repaint.
  EXPECT_GT(m->graphPB->Invalidations(), before);

  EXPECT_EQ(m->C1gear1Ratio, c1[0]);
  EXPECT_EQ(m->C1finalRatio, c1[1]);
  EXPECT_EQ(m->C1tireDiam, c1[2]);
  EXPECT_EQ(m->C1nGears, 5);
  // Configuration one's keys in the settings file are unchanged.
  EXPECT_EQ(IniValue(Ini(), "c1gear1") + IniValue(Ini(), "c1final") + IniValue(Ini(), "c1ngears"), c1Keys);
}

TEST_F(PickListFixture, Item13KeepsEveryDigitOfTheSetAndWritesWhatChanged) {
  TMainForm* m = Start();
  WhenShown([&](TForm&) { KorvaltRatiosForm->RatiosLB->Pick(12); });
  m->Z3C1RatiosLbl->Click();
  EXPECT_EQ(ShownResult, mrOk);
  // All six ratios keep their three decimals as given.
  EXPECT_EQ(m->C1gear1Ratio, 4.323L);
  EXPECT_EQ(m->C1gear2Ratio, 2.456L);
  EXPECT_EQ(m->C1gear3Ratio, 1.659L);
  EXPECT_EQ(m->C1gear4Ratio, 1.23L);
  EXPECT_EQ(m->C1gear5Ratio, 1.0L);
  EXPECT_EQ(m->C1gear6Ratio, 0.848L);
  std::vector<std::string> labels;
  for (TLabel* l : {m->C1Gear1valLbl, m->C1Gear2valLbl, m->C1Gear3valLbl, m->C1Gear4valLbl, m->C1Gear5ValLbl,
                    m->C1Gear6ValLbl})
    labels.push_back(l->Caption());
  // The labels round to two decimals: 4.323 gives 4.32 and 0.848 gives 0.85.
  EXPECT_EQ(labels, (std::vector<std::string>{"4.32", "2.46", "1.66", "1.23", "1.00", "0.85"}));
  EXPECT_EQ(IniValue(Ini(), "c1gear1"), "4.323");
  EXPECT_EQ(IniValue(Ini(), "c1gear2"), "2.456");
  EXPECT_EQ(IniValue(Ini(), "c1gear3"), "1.659");
  EXPECT_EQ(IniValue(Ini(), "c1gear4"), "1.23");
  // Gears 5 and 6 already held 1.0 and 0.848, so their keys are not written; 1.230 is written as
  // "1.23".
  for (const char* key : {"c1gear5", "c1gear6"}) EXPECT_EQ(IniValue(Ini(), key), "<absent>") << key << " did not change";
  EXPECT_EQ(m->C1nGears, 6);
  EXPECT_TRUE(m->C1Gear6UD->Visible());
  EXPECT_EQ(m->C1finalRatio, 3.23L);
}

// The list opens with its first set shown as current and none selected. A key browses from
// there and applies nothing; Enter applies the set it shows.
TEST_F(PickListFixture, KeysBrowseTheGearSetsAndEnterAppliesTheSetShown) {
  struct Case {
    Qt::Key Key;
    int Item;  // 1-based
    long double Final;
  } cases[] = {{Qt::Key_Home, 1, 3.45L}, {Qt::Key_Up, 1, 3.45L}, {Qt::Key_Down, 2, 3.15L}, {Qt::Key_End, 19, 3.85L}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Item);
    TMainForm* m = Start();
    const std::string before = Snapshot();
    WhenShown([&](TForm& f) {
      // On first use PressKeyIn shows the form and focuses the list, so the key reaches a visible
      // list.
      PressKeyIn(f, KorvaltRatiosForm->RatiosLB, c.Key);
      EXPECT_EQ(KorvaltRatiosForm->RatiosLB->ItemIndex(), c.Item - 1);
      EXPECT_EQ(Snapshot(), before) << "browsing applies nothing";
      EXPECT_TRUE(f.Visible());
      EXPECT_EQ(f.ModalResult(), mrNone);
      // Enter applies the current item and closes the list, which ends the callback with mrOk.
      PressKeyIn(f, KorvaltRatiosForm->RatiosLB, Qt::Key_Return);
    });
    m->Z3C2RatiosLbl->Click();
    EXPECT_EQ(ShownResult, mrOk) << "picked";
    EXPECT_EQ(m->C2finalRatio, c.Final);
    EXPECT_EQ(IniValue(Ini(), "c2final"), FloatToStr(double(c.Final)));
  }
}

TEST_F(PickListFixture, DiffIsFoundInAnyLetterCase) {
  TMainForm* m = Start();
  // The added row becomes index 19, after the nineteen built-in items. Despite "DIFF:" in capitals
  // and leading and trailing spaces, it reads as four ratios.
  KorvaltRatiosForm->RatiosLB->AddItem("  Test box  3.9/2.1/1.3/1.0 DIFF: 3.91 ");
  WhenShown([&](TForm&) { KorvaltRatiosForm->RatiosLB->Pick(19); });
  m->Z3C1RatiosLbl->Click();
  EXPECT_EQ(ShownResult, mrOk);
  EXPECT_EQ(m->C1gear1Ratio, 3.9L);
  EXPECT_EQ(m->C1nGears, 4);
  EXPECT_EQ(m->C1finalRatio, 3.91L);
}

TEST_F(PickListFixture, AGearSetThatDoesNotFitTheFormatChangesNothingAndKeepsTheListOpen) {
  const char* items[] = {
      "Z3 box  4.23/2.52/1.66/1.22/1.00  3.45",                // no "diff:"
      "Z3 box  4.23/2.52/1.66/1.22/1.00  diff:3.45",           // nothing after "diff:" but the number
      "Z3 box  4.23/2.52/1.66/1.22/1.00  diff:  3,45",         // a final drive that is no number
      "Z3 box  4.23 2.52 1.66 1.22  diff:  3.45",              // no ratio group
      "4.23/2.52/1.66/1.22/1.00  diff:  3.45",                 // no description
      "Z3 box  4.23/2.52  diff:  3.45",                        // two ratios
      "Z3 box  4.23/x/1.66/1.22  diff:  3.45",                 // a second ratio that is no number
      "Z3 box  4.23/2.52/1.66/  diff:  3.45",                  // an empty fourth ratio
      "Z3 box  4.23/2.52/1.66/1.22/1.0o  diff:  3.45",         // a fifth ratio that is no number
      "Z3 box  4.2/2.5/1.7/1.2/1.0/0.9/0.8/0.7/0.6  diff:  3.45",  // nine ratios
      "   ",
  };
  TMainForm* m = Start();
  TListBox* lb = KorvaltRatiosForm->RatiosLB;
  std::string before = Snapshot();
  int invalidations = m->graphPB->Invalidations();
  // Each bad row is appended and picked in turn: the list must stay open, the snapshot stay the
  // same and no repaint be asked for.
  for (const char* item : items) {
    SCOPED_TRACE(item);
    lb->AddItem(item);
    // The last index is the row just added.
    WhenShown([&](TForm&) { lb->Pick(lb->Count() - 1); });
    m->Z3C1RatiosLbl->Click();
    EXPECT_EQ(ShownResult, mrNone) << "the list stays open";
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(m->graphPB->Invalidations(), invalidations);
  }
  // With no selection the click handler applies nothing.
  lb->SetItemIndex(-1);
  KorvaltRatiosForm->RatiosLBClick();
  EXPECT_EQ(KorvaltRatiosForm->ModalResult(), mrNone) << "no selection";
  EXPECT_EQ(Snapshot(), before);
  // None of these refusals shows a message.
  EXPECT_TRUE(Messages.empty());
}

// ---------------------------------------------------------------- drawing

TEST_F(PickListFixture, EachGearSetIsDrawnInThreeAlignedColumns) {
  Start();
  TKorvaltRatiosForm* f = KorvaltRatiosForm;
  for (int i = 0; i < 19; ++i) {
    SCOPED_TRACE(i + 1);
    TRecordingCanvas c(600, 400);
    // Rows are 13 pixels high and start at x 7; row 4 is drawn as the selected one.
    TRect r{7, 13 * i, 440, 13 * i + 13};
    f->RatiosLBDrawItem(c, i, r, i == 4);
    // One fill of the row rectangle, then one text for each of the three columns.
    ASSERT_EQ(c.Calls.size(), 4u);
    EXPECT_EQ(c.Calls[0].Kind, TRecordingCanvas::Op::Fill);
    EXPECT_EQ((TRect{c.Calls[0].X1, c.Calls[0].Y1, c.Calls[0].X2, c.Calls[0].Y2}), r);
    EXPECT_EQ(c.Calls[0].Color, f->RatiosLB->Color()) << "no highlight, also for the selected row";
    // Column starts: the row's left edge, then 216 and 462 pixels further on.
    const int xs[3] = {7, 7 + kRatiosX, 7 + kDiffX};
    const TColor colors[3] = {clGreen, 2105376, 2105376};
    for (int k = 0; k < 3; ++k) {
      const TRecordingCanvas::Call& t = c.Calls[k + 1];
      EXPECT_EQ(t.Kind, TRecordingCanvas::Op::Text);
      EXPECT_EQ(t.X1, xs[k]);
      EXPECT_EQ(t.Y1, 13 * i + 1);
      EXPECT_EQ(t.Color, colors[k]);
      EXPECT_EQ(t.Font.Name, "Tahoma");
    }
    std::string item = kGearSets[i].Item;
    // Four spaces, the description, the ratio group and the final drive give back the item.
    EXPECT_EQ(c.Calls[1].Text.substr(0, 4), "    ");
    // The description loses one of the spaces that separated it from the ratios, so adding one
    // space rebuilds the item.
    EXPECT_EQ(c.Calls[1].Text.substr(4) + " " + c.Calls[2].Text + c.Calls[3].Text, item);
    EXPECT_TRUE(std::isdigit((unsigned char)c.Calls[2].Text[0])) << "the ratio group begins its column";
    EXPECT_EQ(c.Calls[3].Text.substr(0, 5), "diff:");
  }
}

TEST_F(PickListFixture, GearSetColumnsKeepTheirSpacing) {
  Start();
  struct Case {
    int Index;
    const char* Description;
    const char* Ratios;
    const char* Diff;
  } cases[] = {
      {0, "    Z3 1.9 '96-'98 5sp man ", "4.23/2.52/1.66/1.22/1.00  ", "diff:  3.45"},
      {16, "    M3 E46 '01-'05 6sp man", "4.23/2.53/1.67/1.23/1.00/0.83 ", "diff:  3.62"},
  };
  // Row 0 has two spaces before its ratios, and the description keeps one of them; row 16 has one,
  // which it drops. The ratio text keeps its trailing spaces up to "diff:".
  for (const Case& k : cases) {
    TRecordingCanvas c(600, 40);
    KorvaltRatiosForm->RatiosLBDrawItem(c, k.Index, {0, 0, 433, 13}, false);
    EXPECT_EQ(c.Texts(), (std::vector<std::string>{k.Description, k.Ratios, k.Diff}));
  }
  // Indexes outside 0..18 draw only the fill.
  for (int index : {-1, 19}) {
    TRecordingCanvas c(600, 40);
    KorvaltRatiosForm->RatiosLBDrawItem(c, index, {0, 0, 433, 13}, false);
    EXPECT_EQ(c.Calls.size(), 1u) << "only the fill";
  }
}

// ---------------------------------------------------------------- window

TEST_F(PickListFixture, GearSetsWindowAsDesigned) {
  Start();
  TKorvaltRatiosForm* f = KorvaltRatiosForm;
  EXPECT_EQ(f->Caption(), "Standard Z3 Gearings");
  EXPECT_EQ(f->ClientWidth(), 442);
  EXPECT_EQ(f->ClientHeight(), 328);
  EXPECT_TRUE(f->KeyPreview);
  EXPECT_EQ(f->RatiosLB->Count(), 19);
  EXPECT_EQ(f->RatiosLB->ItemHeight(), 16);
  EXPECT_EQ(f->RatiosLB->Columns(), 0);
  EXPECT_EQ((std::vector<int>{f->RatiosLB->Left(), f->RatiosLB->Top(), f->RatiosLB->Width(), f->RatiosLB->Height()}),
            (std::vector<int>{4, 0, 433, 309}));
  EXPECT_EQ(f->clickLbl->Caption(), "click gear set to use in gears calculations");
  // (442 + 6) / 2 − 84 = 140.
  EXPECT_EQ(f->clickLbl->Left(), (442 + 2 * 3) / 2 - 168 / 2) << "centred on the width with the 3-pixel frame";
  EXPECT_EQ(f->clickLbl->Top(), 311);
}

TEST_F(PickListFixture, TheNineteenGearSetsFillTheList) {
  Start();
  TListBox* lb = KorvaltRatiosForm->RatiosLB;
  KorvaltRatiosForm->Show();
  TApplication::ProcessMessages();
  // Rows are 16 pixels, so the last one spans 288 to 304.
  EXPECT_EQ(lb->ItemRect(18), (TRect{0, 18 * 16, lb->ClientWidth(), 19 * 16}));
  EXPECT_LE(lb->ItemRect(18).Bottom, lb->ClientHeight()) << "the last set is whole";
  // The list's client height fits exactly nineteen whole rows with less than a row left over.
  EXPECT_LT(lb->ClientHeight() - lb->ItemRect(18).Bottom, 16) << "no room left for another row";
  KorvaltRatiosForm->Close();
}
