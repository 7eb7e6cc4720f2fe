// The main window's graphs from settings at the edges of what the file can hold, painted on the
// canvases that set pixels (PNG, SVG, an image in memory): every paint finishes and gives a
// whole picture, blank where the settings give nothing to draw.
#include "Fixture.h"
#include "vcl/Pictures.h"
#include "support/PictureInspection.h"

using namespace vcl;

namespace {

class HostileSettingsPaint : public ProgramFixture {};

}  // namespace

TEST_F(HostileSettingsPaint, EveryModeFinishesOnTheRealCanvases) {
  const char* zzIni[] = {
      "[config]\r\nc1gear1=1e-300\r\nc1final=1e-300\r\nc1tirediam=1e300\r\nc1shiftpt=2147483647\r\n"
      "c2active=1\r\nc2gear1=1e300\r\nc2tirediam=1e-300\r\nc2shiftpt=-2147483648\r\n"
      "speedrpm=2147483647\r\nmaxgraphrpm=2147483647\r\n",
      "[config]\r\nc1gear1=1e-30\r\nc1gear2=1e30\r\nc2active=1\r\nc2final=1e-9\r\nc2shiftpt=1\r\n"
      "speedrpm=-2147483648\r\nmaxgraphrpm=-2147483648\r\n",
      "[config]\r\nc1shiftpt=0\r\nc2active=1\r\nc2shiftpt=2147483647\r\nmaxgraphrpm=1\r\n",
  };
  for (const char* ini : zzIni) {
    Folder.Write("Korvalt.ini", ini);
    TMainForm* m = Start();
    m->C1RefEngCB->Pick(1);
    m->C2RefEngCB->Pick(2);
    const int w = m->graphPB->Width(), h = m->graphPB->Height();
    for (TUnits u : {TUnits::Imperial, TUnits::Metric})
    for (int mode = GraphModeSpeedRPMgears; mode <= GraphModeWheelTorqueEngine; ++mode) {
      m->ChooseUnits(u);
      m->GraphMode = mode;
      for (const char* name : {"graph.png", "graph.svg"}) {
        SavePicture(Folder.File(name), w, h, [&](TCanvas& c) { m->graphPB->PaintTo(c); });
        const TPictureInfo p = InspectPicture(Folder.File(name));
        EXPECT_TRUE(p.Valid) << name << " mode " << mode << " " << UnitsText(u) << "\n" << ini;
        EXPECT_EQ(p.Width, w) << name;
        EXPECT_EQ(p.Height, h) << name;
      }
      TBitmap bmp(w, h);
      m->graphPB->PaintTo(bmp.Canvas());
    }
  }
}
