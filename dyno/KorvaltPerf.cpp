/*
 * Lists the *.dynodata entries of DynoFolder() in a combo box, sorted without letter case, and
 * loads the chosen file's lines into CrDynoDataTSL for the dyno data editor. It also opens the
 * interpolation tool and builds KorvaltRawData.Pas from every plain dyno data file in the same
 * order. The build reads each file, drops a trailing DOS end-of-file, composes the unit stamped
 * with the local time, reports its line count and left-out names, then writes it. AddDynoDataFN
 * keeps that sorted order and keeps the selection on the same item.
 */
#include "KorvaltPerf.h"

#include <algorithm>
#include <cctype>
#include <ctime>

#include "dyno/KorvaltDynoData.h"
#include "dyno/KorvaltInterp.h"
#include "dyno/RawDataUnit.h"

using namespace vcl;

namespace {

// Serves both as the path written by the build and as the name in its report.
const char* kUnitFN = "KorvaltRawData.Pas";

const TFont LinkFont = Tahoma(-11, clGreen, true);

// Name order with letter case ignored (the order of the shipped library); names equal but for
// case keep a fixed order.
bool FileNameLess(const std::string& a, const std::string& b) {
  auto lower = [](std::string s) {
    for (char& c : s) c = char(std::tolower((unsigned char)c));
    return s;
  };
  const std::string la = lower(a), lb = lower(b);
  // Example: "A.dynodata" sorts before "b.dynodata" because the lowered names compare first;
  // "Readme" and "readme" lower alike, so the byte order puts "Readme" first ('R' < 'r').
  return la != lb ? la < lb : a < b;
}

// The dyno data entries of the folder in name order. A dot-name (a hidden entry here) is never
// one of them; the builder passes over folders too.
std::vector<std::string> DynoDataFNs(const std::string& xxFolder, bool xxPlainOnly) {
  std::vector<std::string> wrk;
  for (const TSearchRec& r : FindFiles(xxFolder, "*.dynodata")) {
    // An empty name is skipped as well.
    if (r.Name.empty() || r.Name[0] == '.') continue;
    // The combo list passes false and so also shows folders named *.dynodata; the builder passes
    // true.
    if (xxPlainOnly && r.Directory) continue;
    wrk.push_back(r.Name);
  }
  std::sort(wrk.begin(), wrk.end(), FileNameLess);
  return wrk;
}

std::string BuiltMessage(const TRawDataUnit& xxUnit) {
  // The count is of the unit's lines, not of the files read.
  std::string wrk = std::string(kUnitFN) + " built - " + IntToStr(xxUnit.Unit.Count()) + " lines written.";
  if (xxUnit.LeftOut.empty()) return wrk;
  wrk += "\nLeft out, a name that starts with a space or \"*\" and would read as a line or the end:";
  for (const std::string& s : xxUnit.LeftOut) wrk += "\n" + s;
  return wrk;
}

}  // namespace

TPerfForm::TPerfForm() {
  SetCaption("Performance Graph");
  PlaceName = "performance";
  SetClientSize(872, 535);
  SetColor(clWindow);

  SelectedDataLbl = AddLabel(8, 11, "Selected Dyno Data :", Tahoma(-13, clGreen, true));
  DynoDataCB = Add<TComboBox>();
  DynoDataCB->SetBounds(146, 8, 471, 21);
  DynoDataCB->SetDropDownCount(20);
  DynoDataCB->SetCursor(TCursor::crHandPoint);
  DynoDataCB->SetAccessibleName("Selected dyno data");
  DataEditorLbl = AddLabel(632, 11, "Dyno Data Editor", LinkFont);
  BuildRawDataUnitLbl = AddLabel(764, 11, "Build Raw Data Unit", LinkFont);
  AdjustmentLbl = AddLabel(146, 36, "Adjustment:", Tahoma(-11, clWindowText, true));
  AdjustPctLbl = AddLabel(212, 36, "-10%", Tahoma(-11, clMaroon));
  AdjustUD = Add<TUpDown>();
  AdjustUD->SetOrientation(TUDOrientation::udHorizontal);
  AdjustUD->SetBounds(240, 35, 33, 15);
  AdjustUD->SetAccessibleName("Adjustment");
  MaxValuesLbl = AddLabel(290, 36, "max hp: xxxx, max torque: xxxx", Tahoma(-11, clWindowText));
  SaveReferenceLbl = AddLabel(470, 36, "Save Current as Reference", LinkFont);
  ClearReferenceLbl = AddLabel(614, 36, "Clear Reference Graph", LinkFont);
  InterpToolLbl = AddLabel(716, 56, "Dyno Graph Interpolation Tool", LinkFont);
  BuildFNlbl = AddLabel(12, 56, "-", Tahoma(-11, clWindowText));
  PerfPB = Add<TPaintBox>();
  PerfPB->SetBounds(8, 78, 853, 449);
  PerfPB->SetColor(clWindow);

  for (TLabel* l : {DataEditorLbl, InterpToolLbl, BuildRawDataUnitLbl, SaveReferenceLbl, ClearReferenceLbl})
    l->SetCursor(TCursor::crHandPoint);
  // The links that do something, reached with Tab as well.
  for (TLabel* l : {DataEditorLbl, InterpToolLbl, BuildRawDataUnitLbl}) l->SetTabStop(true);
  DynoDataCB->OnSelect = [this] { DynoDataCBSelect(); };
  DataEditorLbl->OnClick = [this] { DataEditorLblClick(); };
  InterpToolLbl->OnClick = [this] { InterpToolLblClick(); };
  BuildRawDataUnitLbl->OnClick = [this] { BuildRawDataUnitLblClick(); };
}

void TPerfForm::FormCreate() {
  // Starts with nothing chosen, so the editor shows an empty memo until a file is selected.
  DynoDataCB->ClearItems();
  DynoDataCB->AddStrings(DynoDataFNs(DynoFolder(), false));
  DynoDataCB->SetItemIndex(-1);
  CrDynoDataTSL.Clear();
  CrDynoDataFileFullFN.clear();
}

// A file that cannot be read leaves it chosen with no lines, after the error report.
void TPerfForm::DynoDataCBSelect() {
  const int i = DynoDataCB->ItemIndex();
  // With no selection, the previously chosen file and its lines stay as they were.
  if (i < 0) return;
  CrDynoDataFileFullFN = DynoFolder() + DynoDataCB->Items()[i];
  CrDynoDataTSL.Clear();
  CrDynoDataTSL.LoadFromFile(CrDynoDataFileFullFN);
}

void TPerfForm::DataEditorLblClick() {
  TDynoDataForm& f = TApplication::Made(DynoDataForm);
  // Before any file is chosen, CrDynoDataFileFullFN is empty, so the caption and memo come out
  // empty.
  f.DataFNlbl->SetCaption(ExtractFileName(CrDynoDataFileFullFN));
  f.DataMemo->SetLines(CrDynoDataTSL.Strings);
  f.ShowModal();
}

void TPerfForm::InterpToolLblClick() { TApplication::Made(DynoInterpForm).ShowModal(); }

// A file that cannot be read ends the build with the error report naming it: no unit is written.
void TPerfForm::BuildRawDataUnitLblClick() {
  std::vector<TDynoFile> lclFiles;
  for (const std::string& crName : DynoDataFNs(DynoFolder(), true)) {
    const std::string crFN = DynoFolder() + crName;
    BuildFNlbl->SetCaption(crFN);
    // Lets the label repaint with the file now being read before the load runs.
    TApplication::ProcessMessages();
    TStringList lcl;
    lcl.LoadFromFile(crFN);
    // A Ctrl-Z at the end of the text would otherwise become part of the engine's last line in the
    // unit.
    EndAtDosEof(lcl.Strings);
    lclFiles.push_back({crName, lcl.Strings});
  }
  const std::time_t crNow = std::time(nullptr);
  // The formatted local time becomes the date text of the unit's terminator line.
  const TRawDataUnit lclUnit = ComposeRawDataUnit(lclFiles, FormatBuildDate(*std::localtime(&crNow)));
  BuildFNlbl->SetCaption("");
  // The report is shown before WriteFileSafely runs.
  ShowMessage(BuiltMessage(lclUnit));
  WriteFileSafely(kUnitFN, lclUnit.Unit.Text());
}

void TPerfForm::AddDynoDataFN(const std::string& xxName) {
  std::vector<std::string> wrk = DynoDataCB->Items();
  // Items are assumed already sorted by FileNameLess. upper_bound puts a duplicate after its
  // equal. Example: items {a, c} with "c" selected (index 1); inserting "b" gives crPos 1, so the
  // selection moves to 2 and stays on "c".
  const auto at = std::upper_bound(wrk.begin(), wrk.end(), xxName, FileNameLess);
  const int crPos = int(at - wrk.begin());
  const int crSel = DynoDataCB->ItemIndex();
  wrk.insert(at, xxName);
  DynoDataCB->ClearItems();
  DynoDataCB->AddStrings(wrk);
  // A selection of -1 stays -1 because it is below any crPos.
  DynoDataCB->SetItemIndex(crSel >= crPos ? crSel + 1 : crSel);
}
