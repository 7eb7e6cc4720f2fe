// Program entry: creates the nine windows in order and runs the message loop.
#include "app/KorvaltFinder.h"
#include "app/KorvaltMain.h"
#include "dyno/KorvaltDynoData.h"
#include "dyno/KorvaltDynoGrf.h"
#include "dyno/KorvaltInterp.h"
#include "dyno/KorvaltPerf.h"
#include "dyno/KorvaltPerfConfig.h"
#include "picklists/KorvaltRatios.h"
#include "picklists/KorvaltTires.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// With KORVALT_TRACE_FIRST_PAINT set, the end of the graph's first paint prints the monotonic
// clock on stderr: the launch benchmark takes the time from its exec of the program to this line.
void TraceFirstGraphPaint(vcl::TPaintBox& xxGraph) {
  const char* v = std::getenv("KORVALT_TRACE_FIRST_PAINT");
  if (!v || !*v || std::string(v) == "0") return;
  auto paint = std::make_shared<vcl::TNotifyEvent>(xxGraph.OnPaint);
  auto done = std::make_shared<bool>(false);
  xxGraph.OnPaint = [paint, done] {
    if (*paint) (*paint)();
    if (*done) return;
    *done = true;
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    std::fprintf(stderr, "korvalt: first graph paint %lld.%09ld\n", static_cast<long long>(t.tv_sec), t.tv_nsec);
    std::fflush(stderr);
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (std::string problem = vcl::TApplication::DisplayProblem(); !problem.empty()) {
    std::fprintf(stderr, "korvalt: %s\n", problem.c_str());
    return 1;
  }
  vcl::TApplication app(argc, argv);
  app.CreateForm(MainForm);
  TraceFirstGraphPaint(*MainForm->graphPB);
  app.CreateForm(KorvaltTiresForm);
  app.CreateForm(KorvaltRatiosForm);
  app.CreateForm(PerfForm);
  app.CreateForm(DynoInterpForm);
  app.CreateForm(DynoDataForm);
  app.CreateForm(DataGraphForm);
  app.CreateForm(PerfConfigForm);
  app.CreateForm(VehicleForm);
  app.CreateForm(FinderForm);
  return app.Run();
}
