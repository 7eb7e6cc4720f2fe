/*
 * Edits one dyno data file as memo lines. Saving writes the lines to the chosen file and lists its
 * bare name on the performance form. Graphing parses each line into the data graph form's arrays
 * from position 1, titles the graph from the data file label without its extension, and shows the
 * graph modally.
 */
#include "KorvaltDynoData.h"

#include "model/DynoLine.h"
#include "dyno/KorvaltDynoGrf.h"
#include "dyno/KorvaltPerf.h"
#include "files/SysUtils.h"

using namespace vcl;

namespace {

const TFont LinkFont = Tahoma(-11, clGreen, true);

}  // namespace

TDynoDataForm::TDynoDataForm() {
  SetCaption("DynoDataForm");
  PlaceName = "dynodata";
  SetClientSize(364, 686);
  SetColor(clWindow);

  SaveDataLbl = AddLabel(301, 4, "Save Data", LinkFont);
  Label4 = AddLabel(8, 8, "Data File", Tahoma(-11, clWindowText, true));
  DataFNlbl = AddLabel(24, 27, "----", Tahoma(-11, clMaroon));
  Label3 = AddLabel(8, 58, "Delete Selected File", LinkFont);
  Label6 = AddLabel(168, 58, "Graph Data", LinkFont);
  CreateNewLbl = AddLabel(294, 58, "Create New", LinkFont);
  DataMemo = Add<TMemo>();
  DataMemo->SetBounds(8, 73, 345, 569);
  DataMemo->SetAccessibleName("Dyno data lines");
  Label2 = Add<TLabel>();
  Label2->SetFont(Tahoma(-11, clGray));
  Label2->SetWordWrap(true);
  Label2->SetBounds(8, 648, 339, 26);
  Label2->SetCaption(
      "Data line format is: \"rpm hp torque\" . If the torque is not known but hp is, then enter \",\" and  the tool "
      "will compute it.");

  SaveDialog.DefaultExt = "dynodata";
  SaveDialog.Filter = "Dyno Data (*.dynodata)|*.dynodata";

  // Only these three labels act on a click; each gets the hand cursor and a tab stop.
  for (TLabel* l : {SaveDataLbl, Label6, CreateNewLbl}) {
    l->SetCursor(TCursor::crHandPoint);
    l->SetTabStop(true);
  }
  SaveDataLbl->OnClick = [this] { SaveDataLblClick(); };
  CreateNewLbl->OnClick = [this] { CreateNewLblClick(); };
  Label6->OnClick = [this] { Label6Click(); };
}

// A file that cannot be written gives the error report naming it; the memo stays as it was, no
// name is listed, and an earlier file of that name stays whole.
void TDynoDataForm::SaveDataLblClick() {
  // Only an empty InitialDir is pointed at the dyno folder; a folder set earlier is kept.
  if (SaveDialog.InitialDir.empty()) SaveDialog.InitialDir = DynoFolder();
  if (!SaveDialog.Execute()) return;
  TStringList lcl;
  lcl.Strings = DataMemo->Lines();
  WriteFileSafely(SaveDialog.FileName, lcl.Text());
  TApplication::Made(PerfForm).AddDynoDataFN(ExtractFileName(SaveDialog.FileName));
}

void TDynoDataForm::CreateNewLblClick() { DataMemo->Clear(); }

// The graph holds the first maxDataPtsNdx points; later data lines are ignored.
void TDynoDataForm::GraphMemoPoints() {
  TDataGraphForm& g = TApplication::Made(DataGraphForm);
  g.nDataPts = 0;
  for (const std::string& s : DataMemo->Lines()) {
    // Stops at 100 points; positions 1 to 100 are filled and index 0 is never used.
    if (g.nDataPts == maxDataPtsNdx) break;
    const TDynoLine crLine = ReadDynoLine(s, TDynoReader::drEditorGraph);
    // A line that is not a point is skipped without taking a position.
    if (!crLine.Point()) continue;
    ++g.nDataPts;
    g.RPMdatapts[g.nDataPts] = crLine.RPM;
    g.HPdatapts[g.nDataPts] = crLine.HP;
    g.TorqueDataPts[g.nDataPts] = crLine.Torque;
  }
  const std::string crCaption = DataFNlbl->Caption();
  // Cut at the first .DYNO in any letter case, so Mine.DynoData gives Mine; a caption without it
  // is kept whole.
  g.GraphTitleText = crCaption.substr(0, UpperCase(crCaption).find(".DYNO"));
  g.GraphPB->Invalidate();
}

void TDynoDataForm::Label6Click() {
  GraphMemoPoints();
  // The points are loaded first so the modal graph shows the memo as it is now.
  TApplication::Made(DataGraphForm).ShowModal();
}
