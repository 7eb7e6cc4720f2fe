/*
 * Tests the tire pick list window: picking a row, Escape, drawing the rows, the window's layout,
 * keys and typing, and typed tire size codes. Each test calls Start for the main form and clicks
 * one of its links, which shows KorvaltTiresForm modally. The callback given to WhenShown then
 * acts in the shown window, and ShownResult holds the modal result it ends with. Picks and codes
 * are checked by their effect on the configuration's diameter, its caption, its up-down and its
 * ini value, and cases that apply nothing are checked by an unchanged Snapshot. Row painting is
 * checked on a TRecordingCanvas, whose fixed text metrics make every x offset exact.
 */
#include <cmath>

#include "PickListFixture.h"
#include "support/RecordingCanvas.h"
#include "support/PictureInspection.h"
#include "canvas/Pictures.h"

using namespace vcl;

namespace {

// The recording canvas gives each character of an 11-pixel font 6 pixels.
constexpr int kChar = 6;
// The equals sign's column starts 17 characters into the cell, 17 × 6 = 102 pixels from its left
// edge; the sample shows a size padded by four spaces on each side.
constexpr int kEqualsX = 17 * kChar;  // "    225/75-15    "

// Colour of the separators, the equals sign, and any part whose value is in neither colour table.
const TColor kOther = 0x404040;

// One text call reduced to what these tests compare: its text, its left x and its font colour.
struct Part {
  std::string Text;
  int X;
  TColor Color;
};

// Keeps the text calls in the order they were drawn, so that index 0 is the width, 4 the rim, 5
// the equals sign and 6 the diameter.
std::vector<Part> Parts(const TRecordingCanvas& c) {
  std::vector<Part> wrk;
  for (const TRecordingCanvas::Call& t : c.Of(TRecordingCanvas::Op::Text)) wrk.push_back({t.Text, t.X1, t.Color});
  return wrk;
}

// Draws row xxIndex unselected in a 122 × 13 cell whose left edge is xxLeft; 13 is the cell height
// of the 11-pixel font.
std::vector<Part> DrawTire(int xxIndex, int xxLeft = 0) {
  TRecordingCanvas c(600, 400);
  KorvaltTiresForm->TireDiamLBDrawItem(c, xxIndex, {xxLeft, 0, xxLeft + 122, 13}, false);
  return Parts(c);
}

}  // namespace

// ---------------------------------------------------------------- picking

TEST_F(PickListFixture, AFirstTireForConfigurationOneSetsItsDiameterSavesAndRedraws) {
  TMainForm* m = Start();
  // Configuration 2's values are kept so that picking for configuration 1 can be shown to leave
  // them alone.
  std::string c2 = IniValue(Ini(), "c2tirediam");
  long double c2Diam = m->C2tireDiam;
  int before = m->graphPB->Invalidations();
  WhenShown([&](TForm&) { KorvaltTiresForm->TireDiamLB->Pick(0); });
  m->C1TireDiamsLbl->Click();
  ASSERT_EQ(ModalShown, std::vector<TForm*>{KorvaltTiresForm});
  EXPECT_EQ(KorvaltTiresForm->TireDiamLB->Items()[0], "205/45-16 23.2");
  EXPECT_EQ(ShownResult, mrOk);
  // The diameter is the number after the space in the row "205/45-16 23.2".
  EXPECT_EQ(m->C1tireDiam, 23.2L);
  EXPECT_EQ(m->C1TireDiamValLbl->Caption(), "23.2");
  EXPECT_EQ(IniValue(Ini(), "c1tirediam"), "23.2");
  EXPECT_GT(m->graphPB->Invalidations(), before);
  EXPECT_EQ(m->C2tireDiam, c2Diam);
  EXPECT_EQ(IniValue(Ini(), "c2tirediam"), c2);
  EXPECT_EQ(KorvaltTiresForm->TireDiamLB->ItemIndex(), 0) << "kept for the next showing";
}

TEST_F(PickListFixture, The215_40_17TireSetsItsRealDiameter) {
  TMainForm* m = Start();
  // 17 + 2 × 215 × 40 / 100 / 25.4 = 23.77, which the row rounds to 23.8.
  EXPECT_EQ(KorvaltTiresForm->TireDiamLB->Items()[13], "215/40-17 23.8");
  WhenShown([&](TForm&) { KorvaltTiresForm->TireDiamLB->Pick(13); });
  m->C2TireDiamsLbl->Click();
  EXPECT_EQ(ShownResult, mrOk);
  EXPECT_EQ(m->C2tireDiam, 23.8L);
  EXPECT_EQ(IniValue(Ini(), "c2tirediam"), "23.8");
}

TEST_F(PickListFixture, EveryTireDiameterIsNearTheOneItsSizeGives) {
  Start();
  const std::vector<std::string>& items = KorvaltTiresForm->TireDiamLB->Items();
  ASSERT_EQ(items.size(), 68u);
  EXPECT_EQ(items[67], "295/25-21 26.8");
  for (const std::string& item : items) {
    SCOPED_TRACE(item);
    int width = 0, aspect = 0, rim = 0;
    double diameter = 0;
    ASSERT_EQ(std::sscanf(item.c_str(), "%d/%d-%d %lf", &width, &aspect, &rim, &diameter), 4);
    // Sidewall height twice over, converted to inches, plus the rim. For the last row: 21 + 2 ×
    // 295 × 25 / 100 / 25.4 = 21 + 147.5 / 25.4 = 26.81, listed as 26.8.
    double computed = rim + 2 * width * aspect / 100.0 / 25.4;
    EXPECT_LT(std::abs(diameter - computed), 1.0);
  }
}

TEST_F(PickListFixture, ATireThatDoesNotFitTheFormatChangesNothingAndKeepsTheListOpen) {
  TMainForm* m = Start();
  TListBox* lb = KorvaltTiresForm->TireDiamLB;
  std::string before = Snapshot();
  int invalidations = m->graphPB->Invalidations();
  // Rows with no diameter, a comma decimal, a trailing unit, a sign in place of the number, and
  // only blanks. Each is appended and then picked as the last row.
  for (const char* item : {"245/45-17", "245/45-17 25,7", "245/45-17 25.7in", "245/45-17 =", "  "}) {
    SCOPED_TRACE(item);
    lb->AddItem(item);
    WhenShown([&](TForm&) { lb->Pick(lb->Count() - 1); });
    m->C1TireDiamsLbl->Click();
    EXPECT_EQ(ShownResult, mrNone) << "the list stays open";
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(m->graphPB->Invalidations(), invalidations);
  }
  // A bad row is refused silently, with no message box.
  EXPECT_TRUE(Messages.empty());
}

// ---------------------------------------------------------------- Escape, both lists

TEST_F(PickListFixture, EscapeClosesEitherListWithoutAChange) {
  TMainForm* m = Start();
  std::string before = Snapshot();
  int invalidations = m->graphPB->Invalidations();
  // Both ratio links and both tire links; KeyPreview lets the form see each key before the control
  // that has focus.
  for (TLabel* link : {m->Z3C1RatiosLbl, m->Z3C2RatiosLbl, m->C1TireDiamsLbl, m->C2TireDiamsLbl}) {
    WhenShown([](TForm& f) {
      EXPECT_TRUE(f.KeyPreview);
      f.KeyPress('a');
      EXPECT_EQ(f.ModalResult(), mrNone) << "other keys pass on";
      // 27 is Escape.
      f.KeyPress(27);
    });
    link->Click();
    EXPECT_EQ(ShownResult, mrCancel);
  }
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(m->graphPB->Invalidations(), invalidations);
  // Calls FormKeyPress directly: Escape is cleared to 0 so that nothing else sees it, while other
  // keys come back unchanged.
  for (char key : {char(27), 'a'}) {
    char k1 = key, k2 = key;
    KorvaltRatiosForm->FormKeyPress(k1);
    KorvaltTiresForm->FormKeyPress(k2);
    EXPECT_EQ(k1, key == 27 ? 0 : key) << "Escape is consumed";
    EXPECT_EQ(k2, key == 27 ? 0 : key);
  }
}

// ---------------------------------------------------------------- drawing

TEST_F(PickListFixture, A245_45_17TireIsDrawnInItsColoursWithTheEqualsSignInItsColumn) {
  Start();
  TRecordingCanvas c(600, 400);
  TRect r{123, 260, 245, 273};
  // Row 20 is drawn with selected set to true; the cell's fill must still be the list's own
  // colour.
  KorvaltTiresForm->TireDiamLBDrawItem(c, 20, r, true);
  ASSERT_FALSE(c.Calls.empty());
  EXPECT_EQ(c.Calls[0].Kind, TRecordingCanvas::Op::Fill);
  EXPECT_EQ((TRect{c.Calls[0].X1, c.Calls[0].Y1, c.Calls[0].X2, c.Calls[0].Y2}), r);
  EXPECT_EQ(c.Calls[0].Color, KorvaltTiresForm->TireDiamLB->Color()) << "no highlight, also when selected";
  // The text starts two characters (12 pixels) in. The parts follow one another with gaps: "245"
  // is 18 wide, then 2 pixels before "/"; 2 pixels before "45"; 2 before "-"; 1 before "17". The
  // diameter sits 4 characters after the equals column, past "=   ".
  const int x = 123 + 2 * kChar;
  std::vector<Part> want = {
      {"245", x, 0x14A000},
      {"/", x + 3 * kChar + 2, kOther},
      {"45", x + 4 * kChar + 4, 0x202040},
      {"-", x + 6 * kChar + 6, kOther},
      {"17", x + 7 * kChar + 7, 0x3228DC},
      {"=   ", 123 + kEqualsX, kOther},
      {"25.7\"", 123 + kEqualsX + 4 * kChar, 0x000030},
  };
  std::vector<Part> got = Parts(c);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(want[i].Text);
    EXPECT_EQ(got[i].Text, want[i].Text);
    EXPECT_EQ(got[i].X, want[i].X);
    EXPECT_EQ(got[i].Color, want[i].Color);
  }
  for (const TRecordingCanvas::Call& t : c.Of(TRecordingCanvas::Op::Text)) {
    // Text is drawn one pixel below the cell's top of 260, in Arial.
    EXPECT_EQ(t.Y1, 261);
    EXPECT_EQ(t.Font.Name, "Arial");
  }
}

// The width's colour depends on its tens digit only, so 205 and 305 share one colour, as do 215
// and 315, 225 and 325, and 235 and 335.
TEST_F(PickListFixture, SectionWidthsAreColouredByTheirTensDigit) {
  Start();
  struct Case {
    int Index;
    const char* Width;
    TColor Color;
  } cases[] = {{0, "205", 0xC00000}, {58, "305", 0xC00000}, {3, "215", 0x000080}, {59, "315", 0x000080},
               {5, "225", 0x008000}, {66, "325", 0x008000}, {16, "235", 0x80005A}, {27, "335", 0x80005A},
               {8, "245", 0x14A000}, {10, "255", 0x0000C0}, {22, "265", 0x808000}, {23, "275", 0x800080},
               {24, "285", 0x008080}, {25, "295", 0xC000C0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Width);
    std::vector<Part> parts = DrawTire(k.Index);
    ASSERT_EQ(parts.size(), 7u);
    EXPECT_EQ(parts[0].Text, k.Width);
    EXPECT_EQ(parts[0].Color, k.Color);
  }
}

// Each rim size from 16 to 21 has a colour of its own.
TEST_F(PickListFixture, RimsAreColouredByTheirDiameter) {
  Start();
  struct Case {
    int Index;
    const char* Rim;
    TColor Color;
  } cases[] = {{0, "16", 0xDC3228}, {11, "17", 0x3228DC}, {28, "18", 0xA01450},
               {47, "19", 0x50A014}, {61, "20", 0x283C32}, {67, "21", 0x1450A0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Rim);
    std::vector<Part> parts = DrawTire(k.Index);
    ASSERT_EQ(parts.size(), 7u);
    EXPECT_EQ(parts[4].Text, k.Rim);
    EXPECT_EQ(parts[4].Color, k.Color);
  }
}

TEST_F(PickListFixture, EveryEqualsSignSitsAtTheSameOffsetInItsColumn) {
  Start();
  for (int i = 0; i < 68; ++i) {
    SCOPED_TRACE(i);
    // Drawn at left 369, so the equals sign must land at 369 + 102 in every one of the 68 rows.
    // The diameter text is the row from character 10 on (after the nine-character size and its
    // space), with an inch mark added.
    std::vector<Part> parts = DrawTire(i, 369);
    ASSERT_EQ(parts.size(), 7u);
    EXPECT_EQ(parts[5].Text, "=   ");
    EXPECT_EQ(parts[5].X, 369 + kEqualsX);
    EXPECT_EQ(parts[6].Text, KorvaltTiresForm->TireDiamLB->Items()[i].substr(10) + "\"");
  }
  // An index before the first row or past the last one draws no text at all.
  EXPECT_TRUE(DrawTire(-1).empty());
  EXPECT_TRUE(DrawTire(68).empty());
}

TEST_F(PickListFixture, ATireNotInTheTablesIsDrawnWithoutFailing) {
  Start();
  // Its width "x" and rim "15" are in no colour table, its aspect is empty, and it has no
  // diameter. Seven parts are still drawn, and the last is the inch mark alone.
  KorvaltTiresForm->TireDiamLB->AddItem("x/-15");
  std::vector<Part> parts = DrawTire(68);
  ASSERT_EQ(parts.size(), 7u);
  EXPECT_EQ(parts[0].Color, kOther);
  EXPECT_EQ(parts[4].Text, "15");
  EXPECT_EQ(parts[4].Color, kOther);
  EXPECT_EQ(parts[6].Text, "\"");
}

// ---------------------------------------------------------------- window

TEST_F(PickListFixture, TiresWindowFitsItsListAndStartsAt245_45_17) {
  Start();
  TKorvaltTiresForm* f = KorvaltTiresForm;
  TListBox* lb = f->TireDiamLB;
  EXPECT_EQ(f->Caption(), "Common Z3 Tires and Diameters");
  EXPECT_TRUE(f->KeyPreview);
  EXPECT_EQ((std::vector<int>{lb->Left(), lb->Top(), lb->Width(), lb->Height()}), (std::vector<int>{4, 4, 492, 297}));
  EXPECT_EQ(lb->Columns(), 4);
  EXPECT_EQ(lb->ItemHeight(), 16);
  EXPECT_EQ(lb->ItemIndex(), 20);
  EXPECT_EQ(lb->Items()[20], "245/45-17 25.7");
  EXPECT_EQ(f->clickLbl->Top(), 303);
  // (501 + 6) / 2 − 167 / 2 = 253 − 83 = 170 in integer division.
  EXPECT_EQ(f->clickLbl->Left(), (501 + 2 * 3) / 2 - 167 / 2) << "centred on the width with the 3-pixel frame";
}

TEST_F(PickListFixture, TiresFillFourColumnsTopToBottom) {
  Start();
  TListBox* lb = KorvaltTiresForm->TireDiamLB;
  KorvaltTiresForm->Show();
  TApplication::ProcessMessages();
  // A client height of 288 to 303 gives 18 rows of 16 pixels. Rows fill a column top to bottom
  // before moving to the next one.
  const int rows = lb->ClientHeight() / 16, width = lb->ClientWidth() / 4;
  EXPECT_EQ(rows, 18) << "the list's height less its border holds 18 rows";
  EXPECT_EQ(lb->ItemRect(17), (TRect{0, 17 * 16, width, 18 * 16}));
  EXPECT_EQ(lb->ItemRect(18), (TRect{width, 0, 2 * width, 16}));
  // Row 67 = 3 × 18 + 13: the fourth column, row 13, which leaves 14 rows in that column.
  EXPECT_EQ(lb->ItemRect(67), (TRect{3 * width, 13 * 16, 4 * width, 14 * 16}));
  std::vector<int> perColumn(4);
  for (int i = 0; i < lb->Count(); ++i) ++perColumn[lb->ItemRect(i).Left / width];
  EXPECT_EQ(perColumn, (std::vector<int>{18, 18, 18, 14}));
  KorvaltTiresForm->Close();
}

// The list opens at "245/45-17 25.7"; a key browses from there, Right a column on, and applies
// nothing; Enter applies the tire it shows.
TEST_F(PickListFixture, KeysBrowseTheTiresAndEnterAppliesTheTireShown) {
  struct Case {
    Qt::Key Key;
    std::string Item;
    long double Diam;
  } cases[] = {
      {Qt::Key_Down, "255/40-17 25.0", 25.0L},
      {Qt::Key_Up, "245/40-17 24.7", 24.7L},
      {Qt::Key_Right, "265/35-18 25.3", 25.3L},
      {Qt::Key_Home, "205/45-16 23.2", 23.2L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Item);
    TMainForm* m = Start();
    const std::string before = Snapshot();
    const TListBox* lb = KorvaltTiresForm->TireDiamLB;
    WhenShown([&](TForm& f) {
      PressKeyIn(f, KorvaltTiresForm->TireDiamLB, c.Key);
      ASSERT_GE(lb->ItemIndex(), 0);
      EXPECT_EQ(lb->Items()[lb->ItemIndex()], c.Item);
      EXPECT_EQ(Snapshot(), before) << "browsing applies nothing";
      EXPECT_EQ(f.ModalResult(), mrNone);
      PressKeyIn(f, KorvaltTiresForm->TireDiamLB, Qt::Key_Enter);
    });
    m->C1TireDiamsLbl->Click();
    EXPECT_EQ(ShownResult, mrOk) << "picked";
    EXPECT_EQ(m->C1tireDiam, c.Diam);
  }
}

// Typed in the list, a text that starts a row browses to it; once it starts none, it goes on in
// "Tire size:", and Enter applies whichever has it.
TEST_F(PickListFixture, TypingInTheTiresListGoesToTheTireSizeFieldUnlessItStartsARow) {
  struct Case {
    std::string Typed;
    std::string Row;    // the row browsed to; "" when the field took the text
    long double Diam;  // after Enter
  } cases[] = {
      {"225/45R17", "", 25.0L},
      {"31x10.50R15", "", 31.0L},
      {"265/35", "265/35-18 25.3", 25.3L},
      {"x", "", -1},  // no size: the field says why and nothing is applied
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed);
    TMainForm* m = Start();
    const long double before = m->C1tireDiam;
    TKorvaltTiresForm* t = KorvaltTiresForm;
    WhenShown([&](TForm& f) {
      f.Show();
      t->TireDiamLB->SetFocus();
      TApplication::ProcessMessages();
      for (char k : c.Typed) f.TypeKey(k);
      EXPECT_EQ(m->C1tireDiam, before) << "typing applies nothing";
      if (c.Row.empty()) {
        EXPECT_TRUE(t->TireSizeEd->Focused());
        EXPECT_EQ(t->TireSizeEd->Text(), c.Typed);
      } else {
        EXPECT_TRUE(t->TireDiamLB->Focused());
        EXPECT_EQ(t->TireSizeEd->Text(), "");
        ASSERT_GE(t->TireDiamLB->ItemIndex(), 0);
        EXPECT_EQ(t->TireDiamLB->Items()[t->TireDiamLB->ItemIndex()], c.Row);
      }
      f.TypeKey('\r');
      // In the case where nothing is applied the window stays up after Enter, so it is closed here
      // to end the modal showing.
      if (f.Visible()) f.Close();
    });
    m->C1TireDiamsLbl->Click();
    EXPECT_EQ(m->C1tireDiam, c.Diam < 0 ? before : c.Diam);
    EXPECT_EQ(ShownResult == mrOk, c.Diam >= 0);
  }
}

// ---------------------------------------------------------------- tire size codes

TEST_F(PickListFixture, ATireSizeCodeSetsItsDiameterToATenthLikeAPick) {
  struct Case {
    int config;
    std::string code;
    long double diam;  // worked by hand from the code
    std::string shown, saved;
    int position;  // of the up-down, whose range takes in a diameter beyond it
  };
  // "shown" is the caption, with one decimal. "saved" is the ini text, where a trailing ".0" is
  // dropped. "position" is the diameter in tenths.
  const std::vector<Case> cases = {
      // 17 + 2 × 225 × 0.45 / 25.4 = 24.97
      {1, "225/45R17", 25.0L, "25.0", "25", 250},
      // 17 + 2 × 215 × 0.40 / 25.4 = 23.77: below the up-down's range, kept
      {2, "P215/40ZR17 94W", 23.8L, "23.8", "23.8", 238},
      // 18 + 2 × 275 × 0.40 / 25.4 = 26.66
      {1, "275/40 r 18", 26.7L, "26.7", "26.7", 267},
      // flotation: the first number
      {2, "31x10.50R15LT", 31.0L, "31.0", "31", 310},
  };
  TMainForm* m = Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Cleared so that the check below sees only this case's showing.
    ModalShown.clear();
    WhenShown([&](TForm&) { KorvaltTiresForm->TireSizeEd->Submit(c.code); });
    (c.config == 1 ? m->C1TireDiamsLbl : m->C2TireDiamsLbl)->Click();
    ASSERT_EQ(ModalShown, std::vector<TForm*>{KorvaltTiresForm});
    EXPECT_EQ(ShownResult, mrOk) << "closed like a pick";
    EXPECT_EQ(KorvaltTiresForm->TireSizeResultLbl->Caption(), "= " + c.shown + " in");
    // Compared within a tolerance, since 25.0 as a long double need not match a value computed
    // from the code exactly.
    EXPECT_NEAR(double(c.config == 1 ? m->C1tireDiam : m->C2tireDiam), double(c.diam), 1e-9);
    EXPECT_EQ((c.config == 1 ? m->C1TireDiamValLbl : m->C2TireDiamValLbl)->Caption(), c.shown);
    EXPECT_EQ((c.config == 1 ? m->C1TireDiamUD : m->C2TireDiamUD)->Position(), c.position);
    EXPECT_EQ(IniValue(Ini(), c.config == 1 ? "c1tirediam" : "c2tirediam"), c.saved);
  }
}

TEST_F(PickListFixture, ACodeThatCannotBeReadSaysSoAndAppliesNothing) {
  TMainForm* m = Start();
  const std::string before = Snapshot();
  // Each code must leave a reason in the result label and change nothing: an empty code, one
  // without numbers, one without a rim, sizes with out-of-range parts, and raw bytes.
  for (const char* code : {"", "banana", "225/45", "600/45R17", "225/10R17", "225/45R40", "10x12R15", "\x01\xff"}) {
    SCOPED_TRACE(code);
    WhenShown([&](TForm&) { KorvaltTiresForm->TireSizeEd->Submit(code); });
    m->C1TireDiamsLbl->Click();
    EXPECT_NE(ShownResult, mrOk) << "the window stays";
    EXPECT_FALSE(KorvaltTiresForm->TireSizeResultLbl->Caption().empty());
    // rfind at position 0 tests for the prefix: no reason may read like a result.
    EXPECT_EQ(KorvaltTiresForm->TireSizeResultLbl->Caption().rfind("= ", 0), std::string::npos);
    EXPECT_EQ(Snapshot(), before);
  }
  // Submitting a code never adds a row to the list.
  EXPECT_EQ(KorvaltTiresForm->TireDiamLB->Count(), 68);
}

TEST_F(PickListFixture, TheTireSizeFieldSitsBelowTheListAndOverlapsNothing) {
  Start();
  TKorvaltTiresForm* f = KorvaltTiresForm;
  // Sets a long reason first, so that the result label is checked at a realistic width.
  f->TireSizeResultLbl->SetCaption("rim 40 in is outside 10..30 in");
  EXPECT_EQ(f->TireSizeLbl->Caption(), "Tire size:");
  const std::vector<TControl*> all = {f->TireDiamLB, f->clickLbl, f->TireSizeLbl, f->TireSizeEd, f->TireSizeResultLbl};
  auto bounds = [](const TControl* c) { return TRect{c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height()}; };
  for (size_t i = 0; i < all.size(); ++i) {
    const TRect a = bounds(all[i]);
    EXPECT_GE(a.Left, 0);
    EXPECT_GE(a.Top, 0);
    EXPECT_LE(a.Right, f->ClientWidth()) << i;
    EXPECT_LE(a.Bottom, f->ClientHeight()) << i;
    for (size_t j = i + 1; j < all.size(); ++j) {
      const TRect b = bounds(all[j]);
      // Two half-open rectangles overlap only if they overlap on both axes; controls that merely
      // touch pass.
      EXPECT_FALSE(a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom) << i << " " << j;
    }
  }
  EXPECT_LT(f->TireSizeLbl->Left() + f->TireSizeLbl->Width(), f->TireSizeEd->Left());
  EXPECT_LT(f->TireSizeEd->Left() + f->TireSizeEd->Width(), f->TireSizeResultLbl->Left());
}

// Nothing of an item is drawn past its cell as the list lays the columns out, in inches or in
// millimetres: the list would cut it off ("589 mi").
TEST_F(PickListFixture, EveryDiameterFitsItsColumnInEitherUnits) {
  TMainForm* m = Start();
  TListBox* lb = KorvaltTiresForm->TireDiamLB;
  KorvaltTiresForm->Setters = m;
  KorvaltTiresForm->Show();
  TApplication::ProcessMessages();
  // The cell's width is read while the window is shown, since the columns are laid out only then.
  const int cell = lb->ItemRect(0).Width();
  KorvaltTiresForm->Close();
  ASSERT_GT(cell, 100);
  const std::string png = Folder.File("item.png");
  // Item i drawn in its cell on a wider white picture; with xxCoverCell the cell is then
  // painted white, so that only what reaches past it is left.
  auto draw = [&](int xxItem, bool xxCoverCell) {
    // The picture is 40 pixels wider than the cell, so that any text running past the cell lands
    // on white that is counted.
    SavePicture(png, cell + 40, 16, [&](TCanvas& c) {
      c.Brush.Color = clWhite;
      c.FillRect({0, 0, cell + 40, 16});
      KorvaltTiresForm->TireDiamLBDrawItem(c, xxItem, {0, 0, cell, 16}, false);
      c.Brush.Color = clWhite;
      if (xxCoverCell) c.FillRect({0, 0, cell, 16});
    });
    return InspectPicture(png).NonWhite;
  };
  for (TUnits units : {TUnits::Imperial, TUnits::Metric}) {
    // The row drawing is checked in each unit system.
    m->ChooseUnits(units);
    // Without the cover, item 0 leaves pixels. This proves that a zero count below means nothing
    // reached past the cell, not that nothing was drawn.
    ASSERT_GT(draw(0, false), 0) << "the item is drawn";
    for (int i = 0; i < lb->Count(); ++i)
      EXPECT_EQ(draw(i, true), 0) << lb->Items()[size_t(i)] << (units == TUnits::Metric ? " in mm" : " in inches");
  }
}
