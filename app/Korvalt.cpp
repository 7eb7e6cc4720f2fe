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

int main(int argc, char** argv) {
  if (!vcl::TApplication::CanShowWindows()) {
    std::fputs("korvalt: no display to open the window on (set DISPLAY, or run it under xvfb-run)\n", stderr);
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
