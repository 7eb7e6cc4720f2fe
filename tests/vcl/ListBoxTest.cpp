/*
 * Tests TListBox on a TForm. The fixture adds twenty items and records ItemIndex each time OnClick
 * fires, so clicks lists the selection seen by every click. Items and selection set from code must
 * not click, while Pick acts as a user's pick. The layout tests show the form and let queued
 * messages run before they read item rectangles.
 */
#include <gtest/gtest.h>

#include "vcl/Controls.h"

using namespace vcl;

namespace {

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
    lb->OnClick = [this] { clicks.push_back(lb->ItemIndex()); };
  }
  TForm form;
  TListBox* lb = nullptr;
  std::vector<int> clicks;
};

}  // namespace

TEST_F(ListBoxTest, ItemsAndSelectionFromCodeRunNoClick) {
  EXPECT_EQ(lb->Count(), 20);
  EXPECT_EQ(lb->Items()[7], "item 7");
  EXPECT_EQ(lb->ItemHeight(), 13);
  EXPECT_EQ(lb->ItemIndex(), -1);
  lb->SetItemIndex(12);
  EXPECT_EQ(lb->ItemIndex(), 12);
  // An index out of range, here 20 of 20 items, clears the selection to -1 rather than keeping 12.
  lb->SetItemIndex(20);
  EXPECT_EQ(lb->ItemIndex(), -1);
  EXPECT_TRUE(clicks.empty());
  lb->ClearItems();
  EXPECT_EQ(lb->Count(), 0);
}

TEST_F(ListBoxTest, APickSelectsTheItemThenClicksAlsoOnTheSelectedOne) {
  // Pick clicks even on the item already selected, so clicks gets 3 then 19; indexes outside 0..19
  // neither click nor change the selection.
  lb->SetItemIndex(3);
  lb->Pick(3);
  lb->Pick(19);
  EXPECT_EQ(clicks, (std::vector<int>{3, 19}));
  lb->Pick(20);
  lb->Pick(-1);
  EXPECT_EQ(clicks.size(), 2u) << "no item, no click";
  EXPECT_EQ(lb->ItemIndex(), 19);
}

TEST_F(ListBoxTest, ColumnsFillTopToBottomThenLeftToRightAndScrollOnlyWhenTheyOverflow) {
  lb->SetStyle(TListBoxStyle::lbOwnerDrawFixed);
  lb->SetColumns(3);
  lb->SetBounds(4, 4, 300, 130);
  form.SetClientSize(310, 140);
  form.Show();
  std::vector<int> heights;
  for (int count : {24, 45}) {
    SCOPED_TRACE(count);
    while (lb->Count() < count) lb->AddItem("more");
    TApplication::ProcessMessages();  // lays the items out
    TApplication::ProcessMessages();  // shows the scroll bar they need
    // Items run down a column of rows cells before going on to the next; with 9 rows, for example,
    // item 19 lands in column 2, row 1. 13 is the default item height.
    const int rows = lb->ClientHeight() / 13, width = lb->ClientWidth() / 3;
    heights.push_back(lb->ClientHeight());
    for (int i : {0, 1, rows - 1, rows, rows + 1, 2 * rows, count - 1}) {
      SCOPED_TRACE(i);
      int column = i / rows, row = i % rows;
      EXPECT_EQ(lb->ItemRect(i), (TRect{column * width, row * 13, (column + 1) * width, (row + 1) * 13}));
    }
  }
  // With 24 items the columns fit; 45 overflow them, and the scroll bar shortens the client area.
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
  // Each call checks that the canvas carries the list's font and colour, then records index,
  // rectangle and selection for the checks after the form closes.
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
  ASSERT_FALSE(drawn.empty());
  for (const Drawn& d : drawn) {
    SCOPED_TRACE(d.Index);
    EXPECT_EQ(d.Rect, lb->ItemRect(d.Index));
    EXPECT_EQ(d.Rect.Height(), 16);
    // There is one column, so each cell spans the full client width.
    EXPECT_EQ(d.Rect.Width(), lb->ClientWidth());
    EXPECT_EQ(d.Selected, d.Index == 2);
  }
}
