// The reference engine of each configuration: a pick from the engine library, read into the
// main window's point arrays for the rear wheel torque graph.
#include "app/KorvaltMain.h"
#include "model/DynoLine.h"
#include "dyno/KorvaltRawData.h"

// The second list is filled by copying the first one's items after the first is loaded from the
// library.
void TMainForm::FillRefEngineLists() {
  LoadCBwithFNsFromRawData(*C1RefEngCB);
  C2RefEngCB->AddStrings(C1RefEngCB->Items());
}

// The rectangle is filled first, so an index outside the items still leaves a cleared row.
void TMainForm::RefEngCBDrawItem(TComboBox* xxCB, TCanvas& Canvas, int Index, TRect Rect, bool Selected) {
  Canvas.Brush.Color = xxCB->Color();
  Canvas.FillRect(Rect);
  const std::vector<std::string> items = xxCB->Items();
  if (Index < 0 || Index >= int(items.size())) return;
  std::string text = items[Index];
  // The search ignores letter case and cuts at the first ".DYNO". Example: "Big.dynodata" is found
  // at 3 and shows as "Big".
  size_t ext = UpperCase(text).find(".DYNO");
  if (ext != std::string::npos) text.erase(ext);
  Canvas.Font.Color = Selected ? clRed : clBlack;
  Canvas.TextOut(Rect.Left + 1, Rect.Top + 1, text);
}

void TMainForm::C1RefEngCBDrawItem(TCanvas& Canvas, int Index, TRect Rect, bool Selected) {
  RefEngCBDrawItem(C1RefEngCB, Canvas, Index, Rect, Selected);
}

void TMainForm::C2RefEngCBDrawItem(TCanvas& Canvas, int Index, TRect Rect, bool Selected) {
  RefEngCBDrawItem(C2RefEngCB, Canvas, Index, Rect, Selected);
}

void TMainForm::SelectRefEngine(TComboBox* xxCB, TLabel* xxRangeLbl, std::array<int, maxEngDataPts + 1>& xxRPM,
                                std::array<double, maxEngDataPts + 1>& xxHP,
                                std::array<double, maxEngDataPts + 1>& xxTorque, int& xxN) {
  TStringList lclTSL;
  const int i = xxCB->ItemIndex();
  // With no selection the list stays empty, so xxN ends at 0 and the range caption is cleared.
  if (i >= 0) LoadTSLfromRawData(lclTSL, xxCB->Items()[i]);
  xxN = 0;
  for (const std::string& line : lclTSL.Strings) {
    // The arrays hold 100 points; further lines are ignored.
    if (xxN == maxEngDataPts) break;
    TDynoLine p = ReadDynoLine(line, TDynoReader::drRefEngine);
    // The arrays are 1-based. A line's fields land in slot xxN+1 even when it is not a point; only
    // p.Point() advances xxN, so the next line overwrites them.
    if (p.Fields >= 1) xxRPM[xxN + 1] = p.RPM;
    if (p.Fields >= 2) xxHP[xxN + 1] = double(p.HP);
    if (p.Fields >= 3) xxTorque[xxN + 1] = double(p.Torque);
    if (p.Point()) ++xxN;
  }
  if (xxN > 0) {
    // Example: stored points from 1500 to 6500 give "Data range: 1500 - 6500rpm".
    xxRangeLbl->SetCaption("Data range: " + IntToStr(xxRPM[1]) + " - " + IntToStr(xxRPM[xxN]) + "rpm");
    // Aligns the label's right edge with the combo box's right edge.
    xxRangeLbl->SetLeft(xxCB->Left() + xxCB->Width() - xxRangeLbl->Width());
  } else {
    xxRangeLbl->SetCaption("");
  }
  graphPB->Invalidate();
  maxRPMud->SetFocus();
}

void TMainForm::C1RefEngCBSelect() {
  SelectRefEngine(C1RefEngCB, C1datarangeLbl, C1engRawRPMvalues, C1EngRawHPvalues, C1engRawTorqueValues,
                  C1engRawDataPtsN);
}

void TMainForm::C2RefEngCBSelect() {
  SelectRefEngine(C2RefEngCB, C2datarangeLbl, C2engRawRPMvalues, C2engRawHPvalues, C2engRawTorqueValues,
                  C2engRawDataPtsN);
}
