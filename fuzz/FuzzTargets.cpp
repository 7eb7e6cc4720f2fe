#include "fuzz/FuzzTargets.h"

#include <cstdint>
#include <cstring>

#include <zlib.h>

#include "dyno/KorvaltDynoData.h"
#include "dyno/KorvaltDynoGrf.h"
#include "engines/KorvaltRawData.h"
#include "dyno/RawDataUnit.h"
#include "graphs/Graphs.h"
#include "model/DynoLine.h"
#include "model/EngineCurve.h"
#include "model/EngineFile.h"
#include "model/PickItems.h"
#include "model/Settings.h"
#include "model/SpeedReadout.h"
#include "model/TireCode.h"
#include "model/TorqueStats.h"
#include "model/WheelTorque.h"
#include "controls/Controls.h"
#include "canvas/Deflate.h"
#include "files/IniFiles.h"
#include "canvas/Pictures.h"
#include "files/SysUtils.h"
#include "support/RecordingCanvas.h"
#include "support/ScriptedDialogs.h"

namespace {

// Messages and modal windows kept off the screen; the editor's graph window put back.
struct TGlobalsScope {
  TDataGraphForm* graph = DataGraphForm;
  std::vector<std::string> messages;
  TScriptedDialogs dialogs{messages};
  ~TGlobalsScope() { DataGraphForm = graph; }
};

std::vector<std::string> Lines(const std::string& xxData) {
  vcl::TStringList l;
  l.SetText(xxData);
  return l.Strings;
}

// What the graphs compute from these configurations and engines, without drawing; an error is
// what the program would report.
void Compute(const Settings& xxS, const EngineCurve& xxE) {
  vcl::Guard([&] {
    SpeedAtRPMrows(xxS.C1, xxS.C2, xxS.SpeedRPM);
    SpeedRange(xxS.C1, xxS.C2, 1000, ShownMaxGraphRPM(xxS.MaxGraphRPM));
    TorqueAxes(xxS.C1, xxS.C2, ShownMaxGraphRPM(xxS.MaxGraphRPM));
    LeadingShares(TorqueSteps(xxS.C1, ShownShiftPoint(xxS.C1.ShiftPoint)),
                  TorqueSteps(xxS.C2, ShownShiftPoint(xxS.C2.ShiftPoint)));
    if (!Usable(xxE)) return;
    TWheelCurve curve;
    TExtents e;
    SweepCurve(xxS.C1, xxE, false, curve, e);
    SweepCurve(xxS.C2, xxE, true, curve, e);
  });
}

Settings ReadSettingsText(const std::string& xxData) {
  const vcl::TIniFile ini = vcl::TIniFile::OfText(xxData);
  return ReadSettings([&ini](const std::string& xxKey) { return ini.ReadString(kSettingsSection, xxKey, ""); });
}

}  // namespace

void FuzzSettings(const std::string& xxData) {
  const Settings s = ReadSettingsText(xxData);
  if (s.C1.nGears < 4 || s.C1.nGears > 6 || !(s.C1.FinalRatio > 0) || !(s.C2.TireDiam > 0)) __builtin_trap();
}

void FuzzDynoLine(const std::string& xxData) {
  for (TDynoReader r : {TDynoReader::drRefEngine, TDynoReader::drEditorGraph}) {
    TDynoLine p = ReadDynoLine(xxData, r);
    if (p.Fields < 0 || p.Fields > 3) __builtin_trap();
  }
}

void FuzzLibrary(const std::string& xxData) { ReadEngineCurve(LibraryEngineLines(xxData)); }

void FuzzEngineCurve(const std::string& xxData) {
  const EngineCurve e = ReadEngineCurve(Lines(xxData));
  if (e.N < 0 || e.N > maxEngDataPts) __builtin_trap();
  Usable(e);
}

void FuzzPaint(const std::string& xxData) {
  TGlobalsScope scope;
  const Settings s = ReadSettingsText(xxData);
  const EngineCurve e = ReadEngineCurve(Lines(xxData));
  Compute(s, e);
  const Comparison data{s.C1, s.C2, ShownMaxGraphRPM(s.MaxGraphRPM), s.SpeedRPM, e, e,
                        s.Vehicle1, s.Vehicle2, s.Rollout};
  // The units as the settings give them, so a seed with "units=metric" paints metric.
  GraphStyle style = DefaultGraphStyle();
  style.Units = s.Units;
  for (int mode = GraphModeSpeedRPMgears; mode <= GraphModeTimeGap; ++mode) {
    vcl::TRecordingCanvas rec(400, 300);
    vcl::TBitmap bmp(160, 111);
    std::vector<vcl::TRect> cells;
    vcl::Guard([&] { PaintGraph(rec, mode, data, style, cells); });
    vcl::Guard([&] { PaintGraph(bmp.Canvas(), mode, data, style, cells); });
  }
}

void FuzzEngineFile(const std::string& xxData) {
  // The user's choices too, as the import window gives them: the second run, a column by number
  // and by name, a unit of each kind, a separator and a header line.
  TEngineChoices choices[3];
  TEngineChoices &picked = choices[1], &layout = choices[2];
  picked.Run = 2;
  picked.TorqueColumn = "2";
  picked.PowerColumn = "none";
  picked.TorqueUnit = "Nm";
  layout.Separator = ' ';
  layout.HeaderLine = 2;
  layout.RPMUnit = "rpm \xC3\x97 1000";
  layout.PowerUnit = "kW";
  for (const TEngineChoices& c : choices)
    for (const char* name : {"engine.csv", "engine.dynodata"}) {
      const TEngineFile f = ReadEngineFile(name, xxData, c);
      if (f.Error.empty() != Usable(f.Curve) || f.Curve.N > maxEngDataPts) __builtin_trap();
      const TEngineTable& t = f.Table;
      for (int column : {t.RPMColumn, t.TorqueColumn, t.PowerColumn})
        if (column >= int(t.Columns.size())) __builtin_trap();
      if (t.Run < 0 || t.Run > int(t.Runs.size())) __builtin_trap();
    }
}

void FuzzTireCode(const std::string& xxData) {
  const TTireCode t = ReadTireCode(xxData);
  if (t.Error.empty() && !(t.Diameter > 0 && t.Diameter < 100)) __builtin_trap();
}

void FuzzDeflate(const std::string& xxData) {
  if (xxData.size() < 2) return;
  const size_t row = uint8_t(xxData[0]) * 300u, pixel = uint8_t(xxData[1]) % 8;  // rows up to past the window
  const std::string rows = xxData.substr(2);
  const std::string packed = vcl::DeflatePictureRows(reinterpret_cast<const uint8_t*>(rows.data()), rows.size(), row, pixel);
  std::string back(rows.size() + 1, '\0');
  uLongf got = uLongf(back.size());
  if (uncompress(reinterpret_cast<Bytef*>(back.data()), &got, reinterpret_cast<const Bytef*>(packed.data()),
                 uLong(packed.size())) != Z_OK ||
      back.substr(0, got) != rows)
    __builtin_trap();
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
  vcl::TBitmap bmp(160, 111);
  graph.GraphPB->PaintTo(bmp.Canvas());
}

void FuzzMemoText(const std::string& xxData) {
  TGlobalsScope scope;
  TDynoDataForm editor;
  editor.DataMemo->SetLines(Lines(xxData));
  const std::vector<std::string> shown = editor.DataMemo->Lines();
  // What the memo shows, given back to it, comes back unchanged: a Save Data, then an open of
  // the same file, changes nothing.
  editor.DataMemo->SetLines(shown);
  if (editor.DataMemo->Lines() != shown) __builtin_trap();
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

void FuzzBuilder(const std::string& xxData) {
  // The first line names the file, the rest are its lines.
  std::vector<std::string> lines = Lines(xxData);
  const std::string name = lines.empty() ? "" : lines.front();
  if (!lines.empty()) lines.erase(lines.begin());
  const TRawDataUnit u = ComposeRawDataUnit({{name, lines}, {"second.dynodata", {"1000 50 100"}}}, "3 Sep 2012 13:15");
  if (u.Unit.Count() == 0) __builtin_trap();
}
