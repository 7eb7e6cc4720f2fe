#include "fuzz/FuzzTargets.h"

#include "dyno/KorvaltDynoData.h"
#include "dyno/KorvaltDynoGrf.h"
#include "dyno/KorvaltRawData.h"
#include "dyno/RawDataUnit.h"
#include "graphs/Graphs.h"
#include "model/DynoLine.h"
#include "model/EngineCurve.h"
#include "model/PickItems.h"
#include "model/Settings.h"
#include "vcl/Controls.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"

namespace {

// Messages and modal windows kept off the screen; the globals put back as they were.
struct TGlobalsScope {
  TDataGraphForm* graph = DataGraphForm;
  std::function<void(const std::string&)> hook = vcl::ShowMessageHook;
  std::function<int(vcl::TForm&)> modal = vcl::TForm::ModalTestDriver;
  TGlobalsScope() {
    vcl::ShowMessageHook = [](const std::string&) {};
    vcl::TForm::ModalTestDriver = [](vcl::TForm&) { return int(vcl::mrCancel); };
  }
  ~TGlobalsScope() {
    DataGraphForm = graph;
    vcl::ShowMessageHook = hook;
    vcl::TForm::ModalTestDriver = modal;
  }
};

std::vector<std::string> Lines(const std::string& xxData) {
  vcl::TStringList l;
  l.SetText(xxData);
  return l.Strings;
}

// Every graph of these configurations and engines, on a recording canvas; what the program
// reports as an error is what it would show.
void PaintAll(const Settings& xxS, const EngineCurve& xxE1, const EngineCurve& xxE2) {
  const Comparison data{xxS.C1, xxS.C2, ShownMaxGraphRPM(xxS.MaxGraphRPM), xxS.SpeedRPM, xxE1, xxE2,
                        xxS.Vehicle1, xxS.Vehicle2, xxS.Rollout};
  for (int mode = GraphModeSpeedRPMgears; mode <= GraphModeAcceleration; ++mode) {
    vcl::TRecordingCanvas rec(400, 300);
    std::vector<vcl::TRect> cells;
    vcl::Guard([&] { PaintGraph(rec, mode, data, DefaultGraphStyle(), cells); });
  }
}

}  // namespace

void FuzzSettings(const std::string& xxData) {
  TGlobalsScope scope;
  const vcl::TIniFile ini = vcl::TIniFile::OfText(xxData);
  const Settings s = ReadSettings([&ini](const std::string& xxKey) { return ini.ReadString(kSettingsSection, xxKey, ""); });
  const EngineCurve e = ReadEngineCurve(LibraryEngineLines(LibraryEngineNames().front()));
  PaintAll(s, e, e);
}

void FuzzDynoLine(const std::string& xxData) {
  for (TDynoReader r : {TDynoReader::drRefEngine, TDynoReader::drEditorGraph}) {
    TDynoLine p = ReadDynoLine(xxData, r);
    if (p.Fields < 0 || p.Fields > 3) __builtin_trap();
  }
}

void FuzzLibrary(const std::string& xxData) { ReadEngineCurve(LibraryEngineLines(xxData)); }

void FuzzEngineCurve(const std::string& xxData) {
  TGlobalsScope scope;
  const EngineCurve e = ReadEngineCurve(Lines(xxData));
  if (e.N < 0 || e.N > maxEngDataPts) __builtin_trap();
  Settings s;
  s.C2.Active = true;
  PaintAll(s, e, e);
}

void FuzzPickItems(const std::string& xxData) {
  if (const auto g = ReadGearSetItem(xxData); g && (g->nGears < 4 || g->nGears > 6)) __builtin_trap();
  ReadTireItem(xxData);
}

void FuzzMemo(const std::string& xxData) {
  TGlobalsScope scope;
  TDynoDataForm editor;
  TDataGraphForm graph;
  DataGraphForm = &graph;
  graph.FormCreate();
  editor.DataMemo->SetLines(Lines(xxData));
  editor.DataFNlbl->SetCaption(xxData.substr(0, 80));
  vcl::Guard([&] { editor.Label6Click(); });
  vcl::TRecordingCanvas rec(632, 444);
  graph.GraphPB->PaintTo(rec);
}

void FuzzBuilder(const std::string& xxData) {
  // The first line names the file, the rest are its lines.
  std::vector<std::string> lines = Lines(xxData);
  const std::string name = lines.empty() ? "" : lines.front();
  if (!lines.empty()) lines.erase(lines.begin());
  const TRawDataUnit u = ComposeRawDataUnit({{name, lines}, {"second.dynodata", {"1000 50 100"}}}, "3 Sep 2012 13:15");
  if (u.Unit.Count() == 0) __builtin_trap();
}
