#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/RenderOutputs.h"
#include "app/RenderRanking.h"
#include "canvas/GuiSession.h"
#include "canvas/Pictures.h"
#include "graphs/FinderGraph.h"
#include "graphs/Graphs.h"

namespace render {
namespace {

// Qt wants a runtime folder even offscreen: without one it names the missing variable on stderr
// and falls back to a shared folder under /tmp. A private one lives as long as the process.
class TRuntimeFolder {
 public:
  TRuntimeFolder() {
    if (std::getenv("XDG_RUNTIME_DIR")) return;
    char tmpl[] = "/tmp/korvalt-render-XXXXXX";
    if (!mkdtemp(tmpl))
      throw std::runtime_error(std::string("cannot create a temporary folder: ") + std::strerror(errno));
    path_ = tmpl;
    setenv("XDG_RUNTIME_DIR", tmpl, 1);
  }
  ~TRuntimeFolder() {
    if (!path_.empty()) rmdir(path_.c_str());
  }
  TRuntimeFolder(const TRuntimeFolder&) = delete;
  TRuntimeFolder& operator=(const TRuntimeFolder&) = delete;

 private:
  std::string path_;
};

int GraphMode(const std::string& xxMode) {
  if (xxMode == "torque") return GraphModeTorqueMult;
  if (xxMode == "wheel") return GraphModeWheelTorqueEngine;
  if (xxMode == "accel") return GraphModeAcceleration;
  if (xxMode == "gap") return GraphModeTimeGap;
  return GraphModeSpeedRPMgears;
}

// A picture, in a Gui application of its own; Qt wants a platform even offscreen.
void SavePictureOf(const TOptions& o, int& argc, char** argv, const vcl::TPaintProc& xxPaint) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const TRuntimeFolder runtime;
  const vcl::TGuiSession session(argc, argv);
  vcl::SavePicture(o.Out, o.Width, o.Height, xxPaint);
}

}  // namespace

int DrawGraph(const Settings& xxS, const EngineCurve& xxE1, const EngineCurve& xxE2, const TOptions& xxO, int& argc,
              char** argv) {
  const Comparison data{xxS.C1, xxS.C2, ShownMaxGraphRPM(xxS.MaxGraphRPM), xxS.SpeedRPM, xxE1, xxE2, xxS.Vehicle1,
                        xxS.Vehicle2, xxS.Rollout, xxS.Conditions};
  // A picture of nothing but a note is no graph: say why instead.
  if (GraphMode(xxO.Mode) == GraphModeWheelTorqueEngine)
    if (const std::vector<std::string> notes = WheelTorqueNotes(data); !notes.empty()) {
      for (const std::string& n : notes) std::cerr << "korvalt-render: " << n << "\n";
      return 2;
    }
  SavePictureOf(xxO, argc, argv, [&](vcl::TCanvas& c) {
    std::vector<vcl::TRect> readoutCells;
    GraphStyle style = DefaultGraphStyle();
    style.Units = xxS.Units;
    PaintGraph(c, GraphMode(xxO.Mode), data, style, readoutCells);
  });
  return 0;
}

int DrawFinder(const Settings& xxS, const EngineCurve& xxE, const TOptions& xxO, int& argc, char** argv) {
  const std::optional<TRanking> r = RankConfiguration(xxS, xxE, xxO);
  if (!r) return 2;
  SavePictureOf(xxO, argc, argv, [&](vcl::TCanvas& c) {
    GraphStyle style = DefaultGraphStyle();
    style.Units = xxS.Units;
    const std::string matched = MatchedNote(xxS.VehicleOf(xxO.Config));
    PaintFinderGraph(c,
                     TFinderPicture{r->Results, r->Ranked, r->Now, xxO.Target, std::nullopt, true, std::nullopt, "",
                                    matched.empty() ? "" : "Configuration #" + std::to_string(xxO.Config) + " " + matched},
                     style);
  });
  return 0;
}

int DrawDesign(const Settings& xxS, const EngineCurve& xxE, const TOptions& xxO, int& argc, char** argv) {
  const std::optional<TDesigned> d = DesignForConfiguration(xxS, xxE, xxO);
  if (!d) return 2;
  const SimulationOptions options = FullRunOptions(d->Car);
  const TFinderCar& car = d->Car;
  const std::optional<TTractiveForces> design = TractiveForces(WithGears(car.C, d->Design.Gears), car.V, car.E, options);
  if (!design) return 2;
  const std::string caption = DesignCaption(d->Design, xxO.Target, xxS.Units);
  SavePictureOf(xxO, argc, argv, [&](vcl::TCanvas& c) {
    GraphStyle style = DefaultGraphStyle();
    style.Units = xxS.Units;
    PaintDesignGraph(c, TDesignPicture{*design, TractiveForces(car.C, car.V, car.E, options), caption}, style);
  });
  return 0;
}

}  // namespace render
