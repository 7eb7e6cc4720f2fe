/*
 * Remembers where each window was and places it there again. Recall uses the kept place only while
 * one of the current screens still shows it. Otherwise, windows whose place name starts with
 * "vehicle" or "finder" open beside the graph of the visible main window, and the rest get no
 * place. Keep writes the place through the main window's settings. Both calls do nothing without a
 * main window.
 */
#include "app/WindowPlaces.h"

#include <string_view>

#include "app/KorvaltMain.h"
#include "model/Placement.h"

using vcl::TShownPlace;

namespace {

// TBox holds width and height, while TRect holds right and bottom.
TBox BoxOf(const vcl::TRect& xxR) { return {xxR.Left, xxR.Top, xxR.Width(), xxR.Height()}; }
vcl::TRect RectOf(const TBox& xxB) { return {xxB.Left, xxB.Top, xxB.Right(), xxB.Bottom()}; }

std::string PlaceKey(const TForm& xxForm) { return SettingName(TSettingKey::WindowPlace, xxForm.PlaceName); }

// The windows a user opens beside the graph to change what it shows.
bool OpensBeside(const TForm& xxForm) {
  const std::string_view name = xxForm.PlaceName;
  return name.starts_with("vehicle") || name.starts_with("finder");
}

// xxForm beside the main window, its frame taken as the one Windows gives it. A window larger
// than the screen opens as it always has: made to fit.
std::optional<TShownPlace> Beside(const TForm& xxForm) {
  const TMainForm& m = *MainForm;
  const vcl::TPoint graphAt = m.graphPB->ClientToScreen({0, 0});
  const TBox graph{graphAt.X, graphAt.Y, m.graphPB->Width(), m.graphPB->Height()};
  const int outerWidth = xxForm.OuterWidth(), outerHeight = xxForm.OuterHeight();
  const TBox area = BoxOf(m.ScreenArea());
  // A window larger than the work area gets no place.
  if (outerWidth > area.Width || outerHeight > area.Height) return std::nullopt;
  const TBox frame = BesideWindow(BoxOf(m.FrameBounds()), outerWidth, outerHeight, area, graph);
  // Half the difference between the outer and client widths; for example, an outer width of 816
  // and a client width of 800 give 8.
  const int side = (outerWidth - xxForm.ClientWidth()) / 2;
  const int height = xxForm.ClientHeight() + xxForm.MenuHeight();
  // Client and menu rectangle at the bottom of the frame, inset by side on the left, right and
  // bottom.
  return TShownPlace{{frame.Left + side, frame.Bottom() - side - height, frame.Right() - side, frame.Bottom() - side}, false};
}

class TWindowPlaces : public vcl::IWindowPlaces {
 public:
  std::optional<TShownPlace> Recall(const TForm& xxForm) override {
    if (!MainForm) return std::nullopt;
    std::vector<TBox> screens;
    for (const vcl::TRect& r : vcl::ScreenAreas()) screens.push_back(BoxOf(r));
    const std::optional<TRememberedPlace> kept = ReadWindowPlace(MainForm->RememberedSetting(PlaceKey(xxForm)));
    if (kept && StillShown(kept->Bounds, screens)) return TShownPlace{RectOf(kept->Bounds), kept->Maximized};
    if (OpensBeside(xxForm) && MainForm->Visible()) return Beside(xxForm);
    return std::nullopt;
  }
  void Keep(const TForm& xxForm, const TShownPlace& xxPlace) override {
    if (MainForm) MainForm->RememberSetting(PlaceKey(xxForm), WindowPlaceText({BoxOf(xxPlace.Bounds), xxPlace.Maximized}));
  }
};

}  // namespace

vcl::IWindowPlaces& ProgramWindowPlaces() {
  // One instance for the whole program.
  static TWindowPlaces places;
  return places;
}
