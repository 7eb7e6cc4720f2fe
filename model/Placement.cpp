/*
 * Writes and checks remembered window places, and chooses where a tool window opens. A place goes
 * to the settings text through WindowPlaceText and comes back through ReadWindowPlace. StillShown
 * then tells whether that place may be reused on the screens present now. BesideWindow picks a box
 * for a second window next to the main one. SharedArea measures the overlaps for both StillShown
 * and BesideWindow.
 */
#include "model/Placement.h"

#include <algorithm>
#include <sstream>

namespace {

// The bound on each coordinate and each side that ReadWindowPlace accepts.
constexpr int kLargestSide = 100000;
constexpr int kGap = 4;  // between the main window and the one beside it

// xxAt moved, as little as it takes, to keep xxSize inside xxLow..xxHigh; the low end wins.
int Within(int xxAt, int xxSize, int xxLow, int xxHigh) { return std::max(xxLow, std::min(xxAt, xxHigh - xxSize)); }

// True only when xxBox lies wholly in xxArea; a box touching the area's edge still counts as
// inside.
bool Inside(const TBox& xxBox, const TBox& xxArea) {
  return xxBox.Left >= xxArea.Left && xxBox.Top >= xxArea.Top && xxBox.Right() <= xxArea.Right() &&
         xxBox.Bottom() <= xxArea.Bottom();
}

}  // namespace

std::string WindowPlaceText(const TRememberedPlace& xxPlace) {
  const TBox& b = xxPlace.Bounds;
  return std::to_string(b.Left) + " " + std::to_string(b.Top) + " " + std::to_string(b.Width) + " " +
         std::to_string(b.Height) + " " + (xxPlace.Maximized ? "1" : "0");
}

std::optional<TRememberedPlace> ReadWindowPlace(const std::string& xxText) {
  std::istringstream in(xxText);
  // The values are read as 64-bit, so a number beyond int range is refused by the range checks
  // below instead of being narrowed.
  long long v[5];
  for (long long& x : v)
    if (!(in >> x)) return std::nullopt;
  std::string rest;
  // A sixth token of any kind refuses the text.
  if (in >> rest) return std::nullopt;
  const auto coordinate = [](long long x) { return x >= -kLargestSide && x <= kLargestSide; };
  const auto side = [](long long x) { return x >= 1 && x <= kLargestSide; };
  if (!coordinate(v[0]) || !coordinate(v[1]) || !side(v[2]) || !side(v[3]) || (v[4] != 0 && v[4] != 1))
    return std::nullopt;
  return TRememberedPlace{{int(v[0]), int(v[1]), int(v[2]), int(v[3])}, v[4] == 1};
}

long long SharedArea(const TBox& xxA, const TBox& xxB) {
  const long long w = std::min(xxA.Right(), xxB.Right()) - std::max(xxA.Left, xxB.Left);
  const long long h = std::min(xxA.Bottom(), xxB.Bottom()) - std::max(xxA.Top, xxB.Top);
  // Boxes that only touch, or lie apart, give 0. The product is taken in 64 bits.
  return w > 0 && h > 0 ? w * h : 0;
}

bool StillShown(const TBox& xxWindow, const std::vector<TBox>& xxScreens) {
  const long long area = (long long)xxWindow.Width * xxWindow.Height;
  return area > 0 && std::any_of(xxScreens.begin(), xxScreens.end(), [&](const TBox& s) {
           // Example: an 800 by 600 window has 480000 pixels, so one screen must share at least
           // 360000 of them and hold the window's top edge, the screen's bottom row excluded. An
           // empty screen list gives false.
           const bool topOn = xxWindow.Top >= s.Top && xxWindow.Top < s.Bottom();
           return topOn && 4 * SharedArea(xxWindow, s) >= 3 * area;
         });
}

TBox BesideWindow(const TBox& xxMain, int xxWidth, int xxHeight, const TBox& xxArea, const TBox& xxGraph) {
  // Within(at, size, low, high) is max(low, min(at, high - size)). For example, 1900 with a size
  // of 400 in 0..1920 becomes 1520. So both side places sit level with xxMain unless that would
  // run past the area's bottom.
  const int top = Within(xxMain.Top, xxHeight, xxArea.Top, xxArea.Bottom());
  const TBox right{xxMain.Right() + kGap, top, xxWidth, xxHeight}, left{xxMain.Left - kGap - xxWidth, top, xxWidth, xxHeight};
  // The right side is tried before the left, and only a place wholly inside the area is taken.
  for (const TBox& b : {right, left})
    if (Inside(b, xxArea)) return b;
  // Every place kept in the area: the two beside it pushed in, and the area's corners.
  const int west = xxArea.Left, east = xxArea.Right() - xxWidth, north = xxArea.Top, south = xxArea.Bottom() - xxHeight;
  std::vector<TBox> places;
  const std::initializer_list<std::pair<int, int>> corners = {{right.Left, top}, {left.Left, top}, {east, north},
                                                              {west, north}, {east, south}, {west, south}};
  for (const auto& [x, y] : corners)
    places.push_back({Within(x, xxWidth, xxArea.Left, xxArea.Right()), Within(y, xxHeight, xxArea.Top, xxArea.Bottom()),
                      xxWidth, xxHeight});
  // min_element keeps the first of equal overlaps, so ties follow the list order: right pushed in,
  // left pushed in, then the four corners.
  return *std::min_element(places.begin(), places.end(), [&](const TBox& a, const TBox& b) {
    return SharedArea(a, xxGraph) < SharedArea(b, xxGraph);
  });
}
