/*
 * Tests a list box on a form: items and selection set from code, picking, column layout, owner
 * drawing and keyboard moves. The fixture fills the list with twenty items, "item 0" to "item 19".
 * Its OnClick records ItemIndex at the moment of each click, so each test compares that sequence
 * with the selections it expects. Layout and drawing tests show the form and pump messages before
 * they read any geometry, then close it. Key tests build a fresh form for each case and send Qt
 * key presses straight to the list's handle.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "controls/Controls.h"

using namespace vcl;

namespace {

// One OnDrawItem call as the test saw it: the index, the rectangle passed in, and whether the item
// was drawn as selected.
struct Drawn {
  int Index;
  TRect Rect;
  bool Selected;
};

class ListBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lb = form.Add<TListBox>();
    for (int i = 0; i < 20; ++i) lb->AddItem("item " + std::to_string(i));
    // The handler reads ItemIndex when it runs, so each entry is the selection after that click.
    lb->OnClick = [this] { clicks.push_back(lb->ItemIndex()); };
  }
  TForm form;
  TListBox* lb = nullptr;
  // Indices recorded by OnClick, in the order the clicks ran.
  std::vector<int> clicks;
};

}  // namespace

TEST_F(ListBoxTest, ItemsAndSelectionFromCodeRunNoClick) {
  EXPECT_EQ(lb->Count(), 20);
  EXPECT_EQ(lb->Items()[7], "item 7");
  EXPECT_EQ(lb->ItemHeight(), 16) << "the platform's default";
  EXPECT_EQ(lb->ItemIndex(), -1);
  lb->SetItemIndex(12);
  EXPECT_EQ(lb->ItemIndex(), 12);
  // Valid indices are 0 to 19, so 20 is out of range: it clears the selection instead of leaving
  // 12.
  lb->SetItemIndex(20);
  EXPECT_EQ(lb->ItemIndex(), -1);
  // Selecting from code never runs OnClick.
  EXPECT_TRUE(clicks.empty());
  lb->ClearItems();
  EXPECT_EQ(lb->Count(), 0);
}

TEST_F(ListBoxTest, APickSelectsTheItemThenClicksAlsoOnTheSelectedOne) {
  lb->SetItemIndex(3);
  // Picking the item that is already selected still clicks.
  lb->Pick(3);
  lb->Pick(19);
  EXPECT_EQ(clicks, (std::vector<int>{3, 19}));
  // Neither 20 nor -1 is an item: no click, and the selection stays at 19.
  lb->Pick(20);
  lb->Pick(-1);
  EXPECT_EQ(clicks.size(), 2u) << "no item, no click";
  EXPECT_EQ(lb->ItemIndex(), 19);
}

TEST_F(ListBoxTest, ColumnsFillTopToBottomThenLeftToRightAndScrollOnlyWhenTheyOverflow) {
  lb->SetStyle(TListBoxStyle::lbOwnerDrawFixed);
  lb->SetColumns(3);
  lb->SetBounds(4, 4, 300, 134);
  form.SetClientSize(310, 144);
  form.Show();
  std::vector<int> heights;
  // 24 items should fit three columns without scrolling; 45 need more columns, so a horizontal
  // scroll bar appears and the client height shrinks.
  for (int count : {24, 45}) {
    SCOPED_TRACE(count);
    while (lb->Count() < count) lb->AddItem("more");
    TApplication::ProcessMessages();  // lays the items out
    // Without this second pass the scroll bar is not shown yet, and ClientHeight would still
    // include its space.
    TApplication::ProcessMessages();  // shows the scroll bar they need
    // Rows per column come from the whole item cells that fit the client height; each column takes
    // a third of the client width, truncated.
    const int h = lb->ItemHeight(), rows = lb->ClientHeight() / h, width = lb->ClientWidth() / 3;
    heights.push_back(lb->ClientHeight());
    // Checks the first items, both ends of the first column, the start of the second and third
    // columns, and the last item. For instance, index rows + 1 lands in column 1, row 1.
    for (int i : {0, 1, rows - 1, rows, rows + 1, 2 * rows, count - 1}) {
      SCOPED_TRACE(i);
      int column = i / rows, row = i % rows;
      EXPECT_EQ(lb->ItemRect(i), (TRect{column * width, row * h, (column + 1) * width, (row + 1) * h}));
    }
  }
  // Only the second pass needs a fourth column, so only it loses height to the scroll bar.
  EXPECT_GT(heights[0], heights[1]) << "a scroll bar only for the fourth column";
  form.Close();
}

TEST_F(ListBoxTest, OwnerDrawGetsEachCellWithTheListsFontAndColour) {
  std::vector<Drawn> drawn;
  TFont font;
  font.Name = "Arial";
  font.Color = 2105376;
  lb->SetFont(font);
  lb->SetColor(16316664);
  lb->SetStyle(TListBoxStyle::lbOwnerDrawFixed);
  lb->SetItemHeight(16);
  // Checks that the canvas carries the list's font and colour when each cell is drawn, then
  // records the call.
  lb->OnDrawItem = [&](TCanvas& c, int i, TRect r, bool s) {
    EXPECT_EQ(c.Font, font);
    EXPECT_EQ(c.Brush.Color, 16316664u);
    drawn.push_back({i, r, s});
  };
  lb->SetBounds(0, 0, 200, 100);
  lb->SetItemIndex(2);
  form.SetClientSize(200, 100);
  form.Show();
  TApplication::ProcessMessages();
  form.Close();
  // Fails early if showing the form painted nothing, since the loop below would pass vacuously.
  ASSERT_FALSE(drawn.empty());
  for (const Drawn& d : drawn) {
    SCOPED_TRACE(d.Index);
    EXPECT_EQ(d.Rect, lb->ItemRect(d.Index));
    EXPECT_EQ(d.Rect.Height(), 16);
    // A single-column list gives each cell the full client width.
    EXPECT_EQ(d.Rect.Width(), lb->ClientWidth());
    EXPECT_EQ(d.Selected, d.Index == 2);
  }
}

// A window opens with the list's first item shown as current and none selected. A key moves the
// selection from the item shown as current, also onto that item, and is a click each time.
TEST(ListBoxKeys, AKeyMovesTheSelectionFromTheItemShownAsCurrentAndClicks) {
  struct Case {
    // The list is created fresh per case; -1 skips SetItemIndex, so the list opens with none
    // selected.
    int Selected;  // before the key; -1: a freshly opened list
    // 0 is passed to SetColumns like any other value; the 0 cases move one item per Up or Down.
    int Columns;
    Qt::Key Key;
    int Want;
  } cases[] = {
      {-1, 0, Qt::Key_Home, 0}, {-1, 0, Qt::Key_Up, 0},   {-1, 0, Qt::Key_Left, 0}, {-1, 0, Qt::Key_Down, 1},
      {-1, 0, Qt::Key_End, 19}, {5, 0, Qt::Key_Up, 4},     {5, 0, Qt::Key_Down, 6},  {5, 0, Qt::Key_Right, 6},
      {0, 0, Qt::Key_Up, 0},    {19, 0, Qt::Key_Down, 19}, {2, 3, Qt::Key_Right, 9}, {9, 3, Qt::Key_Left, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Selected << " columns " << c.Columns << " key " << c.Key);
    TForm form;
    TListBox* lb = form.Add<TListBox>();
    lb->SetStyle(TListBoxStyle::lbOwnerDrawFixed);
    lb->SetColumns(c.Columns);
    // 7 * 16 + 6 = 118 pixels, so with three columns item 2 sits in column 0, row 2. Right adds
    // one column of seven rows and gives 9; Left from 9 gives 2.
    lb->SetBounds(0, 0, 300, 7 * 16 + 6);  // seven rows a column, with a little to spare
    for (int i = 0; i < 20; ++i) lb->AddItem("item " + std::to_string(i));
    if (c.Selected >= 0) lb->SetItemIndex(c.Selected);
    std::vector<int> clicks;
    lb->OnClick = [&] { clicks.push_back(lb->ItemIndex()); };
    form.SetClientSize(300, 130);
    form.Show();
    lb->SetFocus();
    TApplication::ProcessMessages();
    ASSERT_TRUE(lb->Focused());
    // After focusing, the list still reports the selection it had before.
    EXPECT_EQ(lb->ItemIndex(), c.Selected) << "shown as current is not selected";
    QKeyEvent press(QEvent::KeyPress, c.Key, Qt::NoModifier);
    // sendEvent delivers the key at once, so the click is already recorded on the next line.
    QApplication::sendEvent(lb->Handle(), &press);
    // Exactly one click per key press, even when the selection does not change, such as Up at 0 or
    // Down at 19.
    EXPECT_EQ(clicks, std::vector<int>{c.Want});
    EXPECT_EQ(lb->ItemIndex(), c.Want);
    form.Close();
  }
}

// A list whose keys browse: a move runs no click; Enter runs one on the item moved to, as a
// click on it does.
TEST(ListBoxKeys, KeysThatBrowseMoveWithoutAClickAndEnterClicksTheItemShown) {
  TForm form;
  TListBox* lb = form.Add<TListBox>();
  // With KeysBrowse set, moving keys change the selection without clicking.
  lb->KeysBrowse = true;
  lb->SetBounds(0, 0, 200, 100);
  for (int i = 0; i < 20; ++i) lb->AddItem("item " + std::to_string(i));
  std::vector<int> clicks;
  lb->OnClick = [&] { clicks.push_back(lb->ItemIndex()); };
  form.SetClientSize(200, 100);
  form.Show();
  lb->SetFocus();
  TApplication::ProcessMessages();
  auto press = [&](Qt::Key xxKey) {
    QKeyEvent e(QEvent::KeyPress, xxKey, Qt::NoModifier);
    QApplication::sendEvent(lb->Handle(), &e);
  };
  // Down and Down give 1, End gives 19, Up gives 18.
  for (Qt::Key k : {Qt::Key_Down, Qt::Key_Down, Qt::Key_End, Qt::Key_Up}) press(k);
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(lb->ItemIndex(), 18);
  press(Qt::Key_Return);
  // Both the main Return key and the keypad Enter key click the current item.
  press(Qt::Key_Enter);
  EXPECT_EQ(clicks, (std::vector<int>{18, 18}));
  // Pick still clicks in browse mode.
  lb->Pick(3);
  EXPECT_EQ(clicks, (std::vector<int>{18, 18, 3}));
  form.Close();
}
