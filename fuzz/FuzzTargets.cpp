#include "fuzz/FuzzTargets.h"

#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "app/KorvaltMain.h"
#include "model/DynoLine.h"
#include "dyno/KorvaltDynoData.h"
#include "dyno/KorvaltDynoGrf.h"
#include "dyno/KorvaltRawData.h"
#include "picklists/KorvaltRatios.h"
#include "picklists/KorvaltTires.h"
#include "vcl/Pictures.h"
#include "vcl/SysUtils.h"

namespace {

// A folder of its own for the settings file, and messages kept off the screen.
std::string Scratch() {
  static const std::string path = [] {
    char tmpl[] = "/tmp/korvalt-fuzz-XXXXXX";
    return std::string(mkdtemp(tmpl));
  }();
  return path;
}

// Puts the program's globals back as they were when it returns.
struct TGlobalsScope {
  TMainForm* main = MainForm;
  TKorvaltRatiosForm* ratios = KorvaltRatiosForm;
  TKorvaltTiresForm* tires = KorvaltTiresForm;
  TDataGraphForm* graph = DataGraphForm;
  std::string exe = vcl::ExeName();
  std::function<void(const std::string&)> hook = vcl::ShowMessageHook;
  std::function<int(vcl::TForm&)> modal = vcl::TForm::ModalTestDriver;
  TGlobalsScope() {
    vcl::SetExeName(Scratch() + "/korvalt");
    vcl::ShowMessageHook = [](const std::string&) {};
    vcl::TForm::ModalTestDriver = [](vcl::TForm&) { return int(vcl::mrCancel); };
  }
  ~TGlobalsScope() {
    MainForm = main;
    KorvaltRatiosForm = ratios;
    KorvaltTiresForm = tires;
    DataGraphForm = graph;
    vcl::SetExeName(exe);
    vcl::ShowMessageHook = hook;
    vcl::TForm::ModalTestDriver = modal;
  }
};

}  // namespace

void FuzzSettings(const std::string& xxData) {
  TGlobalsScope scope;
  vcl::WriteFileSafely(Scratch() + "/Korvalt.ini", xxData);
  TMainForm form;
  MainForm = &form;
  vcl::Guard([&] { form.FormCreate(); });
  for (int mode = GraphModeSpeedRPMgears; mode <= GraphModeWheelTorqueEngine; ++mode) {
    form.GraphMode = mode;
    vcl::TRecordingCanvas rec(400, 300);
    form.graphPB->PaintTo(rec);
  }
}

void FuzzDynoLine(const std::string& xxData) {
  for (TDynoReader r : {TDynoReader::drRefEngine, TDynoReader::drEditorGraph}) {
    TDynoLine p = ReadDynoLine(xxData, r);
    if (p.Fields < 0 || p.Fields > 3) __builtin_trap();
  }
}

void FuzzLibrary(const std::string& xxData) {
  vcl::TStringList l;
  LoadTSLfromRawData(l, xxData);
  for (const std::string& s : l.Strings) ReadDynoLine(s, TDynoReader::drRefEngine);
}

void FuzzPickItems(const std::string& xxData) {
  TGlobalsScope scope;
  TMainForm main;
  MainForm = &main;
  vcl::Guard([&] { main.FormCreate(); });
  TKorvaltRatiosForm ratios;
  TKorvaltTiresForm tires;
  KorvaltRatiosForm = &ratios;
  KorvaltTiresForm = &tires;
  ratios.ConfigN = tires.ConfigN = int(xxData.size() % 2) + 1;
  ratios.RatiosLB->ClearItems();
  ratios.RatiosLB->AddItem(xxData);
  ratios.RatiosLB->Pick(0);
  tires.TireDiamLB->ClearItems();
  tires.TireDiamLB->AddItem(xxData);
  tires.TireDiamLB->Pick(0);
  vcl::TRecordingCanvas rec(300, 20);
  ratios.RatiosLBDrawItem(rec, 0, {0, 0, 300, 14}, false);
  tires.TireDiamLBDrawItem(rec, 0, {0, 0, 120, 14}, false);
  main.graphPB->PaintTo(rec);
}

void FuzzMemo(const std::string& xxData) {
  TGlobalsScope scope;
  TDynoDataForm editor;
  TDataGraphForm graph;
  DataGraphForm = &graph;
  graph.FormCreate();
  vcl::TStringList lines;
  lines.SetText(xxData);
  editor.DataMemo->SetLines(lines.Strings);
  editor.DataFNlbl->SetCaption(xxData.substr(0, 80));
  vcl::Guard([&] { editor.Label6Click(); });
  vcl::TRecordingCanvas rec(632, 444);
  graph.GraphPB->PaintTo(rec);
  vcl::TBitmap bmp(160, 111);
  graph.GraphPB->PaintTo(bmp.Canvas());
}

// Two bytes give the picture's size, then every 17 bytes a drawing call: a byte that chooses it
// and four 32-bit numbers for its arguments.
void FuzzCanvas(const std::string& xxData) {
  if (xxData.size() < 2) return;
  vcl::TBitmap bmp(1 + (unsigned char)xxData[0] % 64, 1 + (unsigned char)xxData[1] % 64);
  vcl::TCanvas& c = bmp.Canvas();
  for (size_t i = 2; i + 17 <= xxData.size(); i += 17) {
    int32_t v[4];
    std::memcpy(v, xxData.data() + i + 1, sizeof v);
    switch ((unsigned char)xxData[i] % 6) {
      case 0: c.MoveTo(v[0], v[1]), c.LineTo(v[2], v[3]); break;
      case 1: c.Ellipse(v[0], v[1], v[2], v[3]); break;
      case 2: c.FillRect({v[0], v[1], v[2], v[3]}); break;
      case 3: c.TextOut(v[0], v[1], "Horsepower"); break;
      case 4: c.SetPixel(v[0], v[1], vcl::TColor(v[2]) & 0xFFFFFF); break;
      default:
        c.Pen.Color = vcl::TColor(v[0]) & 0xFFFFFF;
        c.Brush.Color = vcl::TColor(v[1]) & 0xFFFFFF;
        c.Font.Orientation = v[2] % 3600;
        break;
    }
  }
}
