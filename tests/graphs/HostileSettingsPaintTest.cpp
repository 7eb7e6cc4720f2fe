// The graphs from settings at the edges of what the file can hold, painted on the canvases that
// set pixels (PNG, SVG, an image in memory): every paint finishes and gives a whole picture,
// blank where the settings give nothing to draw.
#include "engines/KorvaltRawData.h"
#include "files/IniFiles.h"
#include "canvas/Pictures.h"
#include "GraphTestHelpers.h"
#include "support/PictureInspection.h"

using namespace vcl;

TEST(HostileSettingsPaint, EveryModeFinishesOnTheRealCanvases) {
  const char* zzIni[] = {
      "[config]\r\nc1gear1=1e-300\r\nc1final=1e-300\r\nc1tirediam=1e300\r\nc1shiftpt=2147483647\r\n"
      "c2active=1\r\nc2gear1=1e300\r\nc2tirediam=1e-300\r\nc2shiftpt=-2147483648\r\n"
      "speedrpm=2147483647\r\nmaxgraphrpm=2147483647\r\n",
      "[config]\r\nc1gear1=1e-30\r\nc1gear2=1e30\r\nc2active=1\r\nc2final=1e-9\r\nc2shiftpt=1\r\n"
      "speedrpm=-2147483648\r\nmaxgraphrpm=-2147483648\r\n",
      "[config]\r\nc1shiftpt=0\r\nc2active=1\r\nc2shiftpt=2147483647\r\nmaxgraphrpm=1\r\n",
  };
  TempFolder folder;
  const std::vector<std::string> library = LibraryEngineNames();
  const int w = 976, h = 624;  // the graph box's design size
  for (const char* text : zzIni) {
    folder.Write("Korvalt.ini", text);
    const TIniFile ini(folder.File("Korvalt.ini"));
    GraphScene g;
    g.S = ReadSettings([&ini](const std::string& xxKey) { return ini.ReadString(kSettingsSection, xxKey, ""); });
    g.Engine1 = ReadEngineCurve(LibraryEngineLines(library.at(1)));
    g.Engine2 = ReadEngineCurve(LibraryEngineLines(library.at(2)));
    for (TUnits u : {TUnits::Imperial, TUnits::Metric})
    for (int mode = GraphModeSpeedRPMgears; mode <= GraphModeWheelTorqueEngine; ++mode) {
      g.S.Units = u;
      g.S.GraphMode = mode;
      for (const char* name : {"graph.png", "graph.svg"}) {
        SavePicture(folder.File(name), w, h, [&](TCanvas& c) { g.PaintOn(c); });
        const TPictureInfo p = InspectPicture(folder.File(name));
        EXPECT_TRUE(p.Valid) << name << " mode " << mode << " " << UnitsText(u) << "\n" << text;
        EXPECT_EQ(p.Width, w) << name;
        EXPECT_EQ(p.Height, h) << name;
      }
      TBitmap bmp(w, h);
      g.PaintOn(bmp.Canvas());
    }
  }
}
