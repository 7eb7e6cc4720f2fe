// Where windows go: a remembered place while a screen shows it, and a tool window beside the
// main window on the screens users have.
#include <gtest/gtest.h>

#include "model/Placement.h"

namespace {

// A place is written as five integers: the box's left, top, width and height, then its flag as 0
// or 1. Negative positions and sizes up to 100000 survive the round trip.
TEST(Placement, APlaceIsKeptAsTextAndReadBack) {
  const TRememberedPlace places[] = {{{120, 80, 900, 700}, false}, {{-1800, -20, 1, 1}, true}, {{0, 0, 100000, 100000}, true}};
  for (const TRememberedPlace& p : places) EXPECT_EQ(ReadWindowPlace(WindowPlaceText(p)), p) << WindowPlaceText(p);
  EXPECT_EQ(WindowPlaceText({{120, 80, 900, 700}, true}), "120 80 900 700 1");
  // Leading and trailing spaces are skipped when reading.
  EXPECT_EQ(ReadWindowPlace("  10 20 300 400 0 "), (TRememberedPlace{{10, 20, 300, 400}, false}));
}

// Any flaw gives an empty result: too few or too many fields, a zero width or negative height, a
// flag other than 0 or 1, non-digits, a comma, an exponent, a size over 100000, or a number beyond
// int.
TEST(Placement, AHandEditedPlaceThatCannotBeUsedIsForgotten) {
  for (const char* text : {"", "10 20 300 400", "10 20 300 400 0 5", "10 20 0 400 0", "10 20 300 -4 0",
                           "10 20 300 400 2", "a b c d e", "10,5 20 300 400 0", "99999999999 0 300 400 0",
                           "0 0 100001 400 0", "1e3 0 300 400 0", "0 0 300 400 0 # note"})
    EXPECT_FALSE(ReadWindowPlace(text)) << text;
}

// Work areas as a desktop leaves them, a panel taking the bottom.
const TBox k1366{0, 0, 1366, 728}, k1280{0, 0, 1280, 984}, k1920{0, 0, 1920, 1040};
// Its work area runs from x -1280 up to 0, meeting the 1920 screen's left edge.
const TBox kLeftOf1920{-1280, 0, 1280, 984};  // a second screen left of the first

// The share is judged one screen at a time. At x -450 each screen holds 450 of the 900 width and
// the window is refused, though together they hold all of it. At x 1000 on the 1366 screen only
// 366 of 900 columns show. Forty rows above the top refuse a window whose rest is shown.
TEST(Placement, ARememberedPlaceIsUsedOnlyWhereAScreenStillShowsIt) {
  const struct {
    const char* What;
    TBox Window;
    std::vector<TBox> Screens;
    bool Shown;
  } cases[] = {
      {"whole on the screen", {100, 100, 900, 600}, {k1366}, true},
      {"filling the work area", {0, 0, 1366, 728}, {k1366}, true},
      {"a little off the right edge", {600, 100, 900, 600}, {k1366}, true},
      {"mostly off the right edge", {1000, 100, 900, 600}, {k1366}, false},
      {"left on a big screen, now on a small one", {1000, 500, 800, 500}, {k1366}, false},
      {"its title bar above the screen", {100, -40, 900, 600}, {k1366}, false},
      {"on the second screen, still there", {-1200, 100, 900, 600}, {k1920, kLeftOf1920}, true},
      {"on the second screen, now gone", {-1200, 100, 900, 600}, {k1920}, false},
      {"across both screens, mostly on one", {-200, 100, 900, 600}, {k1920, kLeftOf1920}, true},
      {"across both screens, half on each", {-450, 100, 900, 600}, {k1920, kLeftOf1920}, false},
      {"no screens at all", {100, 100, 900, 600}, {}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(StillShown(c.Window, c.Screens), c.Shown) << c.What;
}

// Beside means 4 pixels past the main window's edge, level with its top: 100 + 1016 + 4 gives
// 1120, or 880 - 4 - 400 gives 476 on the left. When the bottom would run off, the window moves up
// to end at the area's bottom, 1040 - 500 = 540.
TEST(Placement, AToolWindowOpensBesideTheMainWindowWhereTheScreenHasRoom) {
  const struct {
    const char* What;
    TBox Main;
    int Width, Height;
    TBox Area, Graph, Expected;
  } cases[] = {
      {"1920x1080: right of it", {100, 50, 1016, 760}, 400, 500, k1920, {100, 400, 1016, 400}, {1120, 50, 400, 500}},
      {"1920x1080, main at the right: left of it", {880, 50, 1016, 760}, 400, 500, k1920, {880, 400, 1016, 400},
       {476, 50, 400, 500}},
      {"level with its top, kept on the screen", {100, 700, 1016, 300}, 400, 500, k1920, {100, 800, 1016, 200},
       {1120, 540, 400, 500}},
      {"second screen on the left", {-1200, 0, 800, 600}, 300, 400, kLeftOf1920, {-1200, 300, 800, 300},
       {-396, 0, 300, 400}},
      // No room beside: the place that covers least of the graph, the graph at the bottom.
      {"1366x768: over the controls, not the graph", {0, 0, 1366, 728}, 400, 300, k1366, {0, 330, 1366, 398},
       {966, 0, 400, 300}},
      {"1280x1024: over the controls, not the graph", {0, 0, 1280, 984}, 420, 560, k1280, {0, 500, 1280, 484},
       {860, 0, 420, 560}},
      {"graph at the right: the left corner", {0, 0, 1366, 728}, 400, 300, k1366, {700, 0, 666, 728},
       {0, 0, 400, 300}},
      {"larger than the screen: its corner on it", {0, 0, 1366, 728}, 2000, 900, k1366, {0, 330, 1366, 398},
       {0, 0, 2000, 900}},
  };
  for (const auto& c : cases) EXPECT_EQ(BesideWindow(c.Main, c.Width, c.Height, c.Area, c.Graph), c.Expected) << c.What;
}

// 100000 by 100000 is 10^10, past 32 bits, so SharedArea's result must be 64-bit; boxes whose
// edges only touch share nothing.
TEST(Placement, SharedArea) {
  EXPECT_EQ(SharedArea({0, 0, 10, 10}, {5, 5, 10, 10}), 25);
  EXPECT_EQ(SharedArea({0, 0, 10, 10}, {10, 0, 10, 10}), 0) << "touching";
  EXPECT_EQ(SharedArea({0, 0, 100000, 100000}, {-100000, -100000, 200000, 200000}), 10000000000LL);
}

}  // namespace
