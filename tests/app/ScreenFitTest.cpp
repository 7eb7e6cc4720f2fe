// Windows on screens smaller than the window design: placed whole on the work area.
#include "Fixture.h"

using namespace vcl;

// The main window's client area is 992 x 873; its frame 8 pixels a side and a 31-pixel caption.
TEST(PlaceWindow, AWindowThatFitsIsCentredAndOneThatDoesNotGivesUpClientArea) {
  const struct {
    const char* Screen;
    TRect Area;
    int Width, Height;
    TWindowPlace Place;
  } zzCases[] = {
      {"1280x1024: as designed", {0, 0, 1280, 1024}, 992, 873, {144, 75, 992, 873}},
      {"1920x1080", {0, 0, 1920, 1080}, 992, 873, {464, 103, 992, 873}},
      {"1366x768 laptop", {0, 0, 1366, 768}, 992, 873, {179, 0, 992, 729}},
      {"2560x1600 at 200 %", {0, 0, 1280, 800}, 992, 873, {136, 0, 992, 761}},
      {"a panel on top", {0, 27, 1366, 768}, 992, 873, {179, 27, 992, 702}},
      {"800x600", {0, 0, 800, 600}, 992, 873, {0, 0, 784, 561}},
      {"a screen left of the main one", {-1366, 0, 0, 768}, 992, 873, {-1187, 0, 992, 729}},
      {"a small window fits", {0, 0, 1366, 768}, 420, 470, {473, 149, 420, 470}},
      {"no room at all", {0, 0, 10, 10}, 992, 873, {0, 0, 1, 1}},
  };
  for (const auto& c : zzCases) {
    const TWindowPlace p = PlaceWindow(c.Area, c.Width, c.Height, 16, 39);
    EXPECT_EQ(p.Left, c.Place.Left) << c.Screen;
    EXPECT_EQ(p.Top, c.Place.Top) << c.Screen;
    EXPECT_EQ(p.ClientWidth, c.Place.ClientWidth) << c.Screen;
    EXPECT_EQ(p.ClientHeight, c.Place.ClientHeight) << c.Screen;
    if (c.Place.ClientWidth > 1) {
      EXPECT_GE(p.Left, c.Area.Left) << c.Screen;
      EXPECT_LE(p.Left + p.ClientWidth + 16, c.Area.Right) << c.Screen;
      EXPECT_GE(p.Top, c.Area.Top) << c.Screen;
      EXPECT_LE(p.Top + p.ClientHeight + 39, c.Area.Bottom) << c.Screen;
    }
  }
}

// On a laptop screen the graph takes the loss; every control keeps its design position, and
// the ones below the graph follow it up.
TEST_F(ProgramFixture, OnASmallScreenTheGraphShrinksAndTheControlsKeepTheirPlaces) {
  TMainForm* m = Start();
  m->ShowIn({0, 0, 1366, 768});
  // The menu bar takes its height from the client area the screen leaves.
  const int client = 729 - m->MenuHeight();
  EXPECT_EQ(m->ClientWidth(), 992);
  EXPECT_EQ(m->ClientHeight(), client);
  EXPECT_GE(m->Top(), 0);
  EXPECT_LE(m->Top() + m->ClientHeight() + m->MenuHeight() + 39, 768);
  const struct {
    const char* Name;
    TControl* Control;
    int Left, Top;
  } zzCases[] = {
      {"C1ActiveCB", m->C1ActiveCB, 131, 12},   {"C14spBB", m->C14spBB, 203, 12},
      {"C2gear1UD", m->C2gear1UD, 86, 140},     {"C2shiftPointUD", m->C2shiftPointUD, 957, 139},
      {"GraphModeLbl", m->GraphModeLbl, 915, 207}, {"graphPB", m->graphPB, 8, 225},
      {"SpeedRPMud", m->SpeedRPMud, 90, client - 20},   {"maxRPMud", m->maxRPMud, 943, client - 20},
  };
  for (const auto& c : zzCases) {
    EXPECT_EQ(c.Control->Left(), c.Left) << c.Name;
    EXPECT_EQ(c.Control->Top(), c.Top) << c.Name;
  }
  EXPECT_EQ(m->graphPB->Height(), client - 12 - 12 - 225);
  EXPECT_EQ(m->CopyrightLbl->Top(), client - m->CopyrightLbl->Height() - 1);
}

TEST_F(ProgramFixture, OnTheDesignsScreenNothingChanges) {
  TMainForm* m = Start();
  m->ShowIn({0, 0, 1280, 1024});
  EXPECT_EQ(m->Left(), 144);
  EXPECT_EQ(m->Top(), 75 - m->MenuHeight() / 2) << "centred with its menu bar";
  EXPECT_EQ(m->ClientWidth(), 992);
  EXPECT_EQ(m->ClientHeight(), 873);
  EXPECT_EQ(m->graphPB->Height(), 624);
}

// Eight gears widen the window by two gear columns; on a laptop screen it still fits whole, and
// the graph takes the width.
TEST_F(ProgramFixture, EightGearsStillFitALaptopScreen) {
  Folder.Write("Korvalt.ini", "[config]\r\nc2ngears=8\r\n");
  TMainForm* m = Start();
  m->ShowIn({0, 0, 1366, 768});
  EXPECT_EQ(m->ClientWidth(), 992 + 2 * 107);
  EXPECT_EQ(m->ClientHeight(), 729 - m->MenuHeight()) << "the height of a six-speed window under its menu bar";
  EXPECT_GE(m->Left(), 0);
  EXPECT_LE(m->Left() + m->ClientWidth() + 16, 1366);
  EXPECT_EQ(m->graphPB->Width(), m->ClientWidth() - 16);
  EXPECT_LE(m->C2shiftPointUD->Left() + m->C2shiftPointUD->Width(), m->ClientWidth());
  EXPECT_EQ(m->C14spBB->Left(), 203) << "the controls of the design keep their places";
  EXPECT_EQ(m->C2Gear6UD->Left(), 624);
}

// A second or third window opens down the cascade from the first, never off the area, and never
// up or left of where the first would open.
TEST(PlaceWindow, EachWindowOpenAlreadyMovesTheNextDownTheCascade) {
  const struct {
    const char* Screen;
    TRect Area;
    int Steps;
    int Left, Top;
  } zzCases[] = {
      {"the first window", {0, 0, 1920, 1080}, 0, 464, 103},
      {"the second", {0, 0, 1920, 1080}, 1, 494, 133},
      {"the third", {0, 0, 1920, 1080}, 2, 524, 163},
      {"the sixth, at the bottom", {0, 0, 1920, 1080}, 5, 614, 168},
      {"1366x768: the height is full", {0, 0, 1366, 768}, 1, 209, 0},
      {"800x600: the window fills it", {0, 0, 800, 600}, 3, 0, 0},
      {"a screen left of the main one", {-1920, 0, 0, 1080}, 1, -1426, 133},
  };
  for (const auto& c : zzCases) {
    const TWindowPlace first = PlaceWindow(c.Area, 992, 873, 16, 39);
    const TWindowPlace p = Cascaded(first, c.Area, 16, 39, c.Steps);
    EXPECT_EQ(p.Left, c.Left) << c.Screen;
    EXPECT_EQ(p.Top, c.Top) << c.Screen;
    EXPECT_EQ(p.ClientWidth, first.ClientWidth) << c.Screen;
    EXPECT_EQ(p.ClientHeight, first.ClientHeight) << c.Screen;
    EXPECT_LE(p.Left + p.ClientWidth + 16, c.Area.Right) << c.Screen;
    EXPECT_LE(p.Top + p.ClientHeight + 39, c.Area.Bottom) << c.Screen;
  }
}

// Each window holds its place while it is open; the places are the user's, not one program's.
TEST(PlaceWindow, TwoOpenWindowsTakeTwoPlaces) {
  const int first = TakeWindowPlace(), second = TakeWindowPlace();
  EXPECT_NE(first, second);
  EXPECT_GE(first, 0);
  EXPECT_LE(second, 9);
}
