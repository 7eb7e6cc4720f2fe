/*
 * Draws korvalt-render's pictures and its PDF report, each inside a Gui session of its own set up
 * for offscreen drawing. DrawGraph, DrawFinder and DrawDesign first compute what they show and
 * return 2 before any session starts when there is nothing to draw. They then pass a paint
 * callback to SavePictureOf, which writes --out at --size. DrawReport paints the pages of --report
 * instead. InGuiSession sets the platform and a runtime folder before the session is created, and
 * the folder lives only for that one drawing call.
 */
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/RenderOutputs.h"
#include "app/RenderRanking.h"
#include "canvas/GuiSession.h"
#include "canvas/Pages.h"
#include "canvas/Pictures.h"
#include "files/SysUtils.h"
#include "graphs/FinderGraph.h"
#include "graphs/Graphs.h"
#include "graphs/ReportPainter.h"
#include "model/Setup.h"

namespace render {
namespace {

// Qt wants a runtime folder even offscreen: without one it names the missing variable on stderr
// and falls back to a shared folder under /tmp. A private one lives as long as the process.
class TRuntimeFolder {
 public:
  // An existing XDG_RUNTIME_DIR is left as it is, and path_ stays empty, so the destructor removes
  // nothing.
  TRuntimeFolder() {
    if (std::getenv("XDG_RUNTIME_DIR")) return;
    // mkdtemp replaces the six X's in place with a unique name and creates the folder with access
    // for this user only.
    char tmpl[] = "/tmp/korvalt-render-XXXXXX";
    if (!mkdtemp(tmpl))
      throw std::runtime_error(std::string("cannot create a temporary folder: ") + std::strerror(errno));
    path_ = tmpl;
    setenv("XDG_RUNTIME_DIR", tmpl, 1);
  }
  ~TRuntimeFolder() {
    // rmdir removes only an empty folder; if anything was left inside, the call fails and the
    // folder stays.
    if (!path_.empty()) rmdir(path_.c_str());
  }
  // Copying is deleted so two objects never remove the same folder.
  TRuntimeFolder(const TRuntimeFolder&) = delete;
  TRuntimeFolder& operator=(const TRuntimeFolder&) = delete;

 private:
  std::string path_;
};

// Maps --mode to a graph constant. Any name not listed here, the default "speed" included, draws
// GraphModeSpeedRPMgears.
int GraphMode(const std::string& xxMode) {
  if (xxMode == "torque") return GraphModeTorqueMult;
  if (xxMode == "wheel") return GraphModeWheelTorqueEngine;
  if (xxMode == "accel") return GraphModeAcceleration;
  if (xxMode == "gap") return GraphModeTimeGap;
  return GraphModeSpeedRPMgears;
}

// Drawing, in a Gui application of its own; Qt wants a platform even offscreen.
void InGuiSession(int& argc, char** argv, const std::function<void()>& xxDraw) {
  // Set before the session is created, and it overrides any platform the caller's environment
  // names, so a picture is drawn without a display.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The order of these locals matters. The runtime folder is made before the session and, being
  // declared first, is destroyed after it.
  const TRuntimeFolder runtime;
  const vcl::TGuiSession session(argc, argv);
  xxDraw();
}

void SavePictureOf(const TOptions& o, int& argc, char** argv, const vcl::TPaintProc& xxPaint) {
  InGuiSession(argc, argv, [&] { vcl::SavePicture(o.Out, o.Width, o.Height, xxPaint); });
}

GraphStyle StyleIn(TUnits xxUnits) {
  // The default style with only the units changed to the settings'.
  GraphStyle wrk = DefaultGraphStyle();
  wrk.Units = xxUnits;
  return wrk;
}

Comparison GraphData(const Settings& xxS, const EngineCurve& xxE1, const EngineCurve& xxE2) {
  // The two configurations, engines and vehicles together with the shared graph settings.
  // DrawGraph and DrawReport both draw from this.
  return {xxS.C1, xxS.C2, ShownMaxGraphRPM(xxS.MaxGraphRPM), xxS.SpeedRPM, xxE1, xxE2, xxS.Vehicle1,
          xxS.Vehicle2, xxS.Rollout, xxS.Conditions};
}

}  // namespace

int DrawGraph(const Settings& xxS, const EngineCurve& xxE1, const EngineCurve& xxE2, const TOptions& xxO, int& argc,
              char** argv) {
  const Comparison data = GraphData(xxS, xxE1, xxE2);
  // A picture of nothing but a note is no graph: say why instead.
  if (GraphMode(xxO.Mode) == GraphModeWheelTorqueEngine)
    if (const std::vector<std::string> notes = WheelTorqueNotes(data); !notes.empty()) {
      // Each note goes to stderr and no picture is written. Only the wheel-torque graph is checked
      // this way.
      for (const std::string& n : notes) std::cerr << "korvalt-render: " << n << "\n";
      return 2;
    }
  SavePictureOf(xxO, argc, argv, [&](vcl::TCanvas& c) {
    std::vector<vcl::TRect> readoutCells;
    PaintGraph(c, GraphMode(xxO.Mode), data, StyleIn(xxS.Units), readoutCells);
  });
  return 0;
}

int DrawFinder(const Settings& xxS, const EngineCurve& xxE, const TOptions& xxO, int& argc, char** argv) {
  const std::optional<TRanking> r = RankConfiguration(xxS, xxE, xxO);
  // RankConfiguration has already given the reason on stderr, so only the exit code is returned.
  if (!r) return 2;
  SavePictureOf(xxO, argc, argv, [&](vcl::TCanvas& c) {
    // A vehicle matched to a run gets a caption that names its configuration; an empty note leaves
    // the caption empty.
    const std::string matched = MatchedNote(xxS.VehicleOf(xxO.Config));
    PaintFinderGraph(c,
                     TFinderPicture{r->Results, r->Ranked, r->Now, xxO.Target, std::nullopt, true, std::nullopt, "",
                                    matched.empty() ? "" : "Configuration #" + std::to_string(xxO.Config) + " " + matched},
                     StyleIn(xxS.Units));
  });
  return 0;
}

int DrawReport(const Settings& xxS, const EngineCurve& xxE1, const EngineCurve& xxE2, const TOptions& xxO, int& argc,
               char** argv) {
  // The engines named as they were chosen: an option's over the file's.
  Settings s = xxS;
  // s is a copy, so the report's engine names change without touching the caller's settings.
  if (!xxO.Engine1.empty()) s.Engine1 = xxO.Engine1;
  if (!xxO.Engine2.empty()) s.Engine2 = xxO.Engine2;
  // Without --ini the setup is called "Korvalt"; otherwise SetupName gives the name from the --ini
  // path.
  const std::string name = xxO.Ini.empty() ? std::string("Korvalt") : SetupName(xxO.Ini);
  // The date is read once from the current time, before any page is drawn.
  const TReportInput in{name, DateText(std::time(nullptr)), s, xxE1, xxE2};
  InGuiSession(argc, argv, [&] {
    // Without --paper, the locale's paper is used.
    vcl::SavePdf(xxO.Report, xxO.Paper.value_or(vcl::LocalePaper()), name, [&](vcl::TPageSurface& xxPages) {
      PaintReport(xxPages, in, GraphData(s, xxE1, xxE2), StyleIn(s.Units));
    });
  });
  return 0;
}

int DrawDesign(const Settings& xxS, const EngineCurve& xxE, const TOptions& xxO, int& argc, char** argv) {
  const std::optional<TDesigned> d = DesignForConfiguration(xxS, xxE, xxO);
  if (!d) return 2;
  const SimulationOptions options = FullRunOptions(d->Car);
  const TFinderCar& car = d->Car;
  // The designed gears' forces. A failure here returns 2, while the forces of car.C below go into
  // the picture as an optional that may be empty. Both use the same simulation options.
  const std::optional<TTractiveForces> design = TractiveForces(WithGears(car.C, d->Design.Gears), car.V, car.E, options);
  if (!design) return 2;
  const std::string caption = DesignCaption(d->Design, xxO.Target, xxS.Units);
  SavePictureOf(xxO, argc, argv, [&](vcl::TCanvas& c) {
    PaintDesignGraph(c, TDesignPicture{*design, TractiveForces(car.C, car.V, car.E, options), caption},
                     StyleIn(xxS.Units));
  });
  return 0;
}

}  // namespace render
