// Program entry: creates the nine windows in order and runs the message loop.
#include "app/KorvaltMain.h"
#include "dyno/KorvaltDynoData.h"
#include "dyno/KorvaltDynoGrf.h"
#include "dyno/KorvaltInterp.h"
#include "dyno/KorvaltPerf.h"
#include "dyno/KorvaltPerfConfig.h"
#include "picklists/KorvaltRatios.h"
#include "picklists/KorvaltTires.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (std::string problem = vcl::TApplication::DisplayProblem(); !problem.empty()) {
    std::fprintf(stderr, "korvalt: %s\n", problem.c_str());
    return 1;
  }
  vcl::TApplication app(argc, argv);
  app.CreateForm(MainForm);
  app.CreateForm(KorvaltTiresForm);
  app.CreateForm(KorvaltRatiosForm);
  app.CreateForm(PerfForm);
  app.CreateForm(DynoInterpForm);
  app.CreateForm(DynoDataForm);
  app.CreateForm(DataGraphForm);
  app.CreateForm(PerfConfigForm);
  app.CreateForm(VehicleForm);
  return app.Run();
}
