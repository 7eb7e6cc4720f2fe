// Where windows go: a remembered place kept while a screen still shows it, and a tool window
// beside the main window. Plain rectangles in screen pixels; the windows layer measures them.
#pragma once
#include <optional>
#include <string>
#include <vector>

struct TBox {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  int Right() const { return Left + Width; }
  int Bottom() const { return Top + Height; }
  bool operator==(const TBox&) const = default;
};

// A window as it was left: its client area when not maximized, and whether it was maximized.
struct TRememberedPlace {
  TBox Bounds;
  bool Maximized = false;
  bool operator==(const TRememberedPlace&) const = default;
};

// "left top width height maximized", as the settings file keeps it.
std::string WindowPlaceText(const TRememberedPlace& xxPlace);
// Nothing for a text that is not five whole numbers with a size of 1 to 100000 pixels a side.
std::optional<TRememberedPlace> ReadWindowPlace(const std::string& xxText);

// The pixels xxA and xxB share.
long long SharedArea(const TBox& xxA, const TBox& xxB);

// Whether one of xxScreens (their work areas) still shows xxWindow: at least three quarters of it,
// with its top edge, where the title bar is grabbed, on that screen.
bool StillShown(const TBox& xxWindow, const std::vector<TBox>& xxScreens);

// Where a window xxWidth by xxHeight (frame and all) opens beside xxMain (its frame) in xxArea,
// the work area of xxMain's screen: right of it, else left of it, level with its top. Where
// neither fits, where it covers the least of xxGraph; a window larger than the area keeps its
// left top corner in it.
TBox BesideWindow(const TBox& xxMain, int xxWidth, int xxHeight, const TBox& xxArea, const TBox& xxGraph);
