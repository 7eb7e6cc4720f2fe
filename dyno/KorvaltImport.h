// The import window: a table the reader had to choose for, shown with its choices as controls.
// Each change reads the file again and redraws the curve; OK writes the curve as a .dynodata file
// in the user's engine folder, which the owner then uses as the configuration's engine.
#pragma once
#include <string>

#include "model/EngineFile.h"
#include "model/Units.h"
#include "controls/Controls.h"

// Whether Open engine file… shows the window for what the reader made of a file: it chose, or a
// choice could mend the table it refused.
bool ImportNeeded(const TEngineFile& xxF);

class TImportForm : public vcl::TForm {
 public:
  TImportForm();

  vcl::TLabel *FileLbl, *PeaksLbl, *NoteLbl;
  vcl::TListBox* RowsLB;  // the column names, then the first rows of the run
  vcl::TComboBox *SeparatorCB, *HeaderCB, *RPMColumnCB, *RPMUnitCB, *TorqueColumnCB, *TorqueUnitCB, *PowerColumnCB,
      *PowerUnitCB, *RunCB;
  vcl::TPaintBox* CurvePB;
  vcl::TBitBtn *OkBB, *CancelBB;

  // Shows the file at xxPath modally with the reader's choices, peaks in xxUnits; mrOk once the
  // curve is written to SavedPath.
  int ShowFor(const std::string& xxPath, TUnits xxUnits);
  std::string SavedPath;
  const TEngineFile& Reading() const { return reading_; }

  void SeparatorCBSelect();
  void HeaderCBSelect();
  void RPMColumnCBSelect();
  void RPMUnitCBSelect();
  void TorqueColumnCBSelect();
  void TorqueUnitCBSelect();
  void PowerColumnCBSelect();
  void PowerUnitCBSelect();
  void RunCBSelect();
  void RowsLBDrawItem(vcl::TCanvas& Canvas, int Index, vcl::TRect Rect, bool Selected);
  void CurvePBPaint();
  void OkBBClick();
  void CancelBBClick();
  void FormKeyPress(char& Key);

 private:
  void CreateControls();
  void Reread();
  void ShowChoices();
  void ShowRows();
  // The .dynodata text of the curve, its first lines naming the source and the choices.
  std::string DynoDataText() const;
  std::string ChoicesText() const;
  std::string path_, bytes_;
  TUnits units_ = TUnits::Imperial;
  TEngineChoices choices_;
  TEngineFile reading_;
  std::vector<std::vector<std::string>> shownRows_;  // the list's items as cells
  std::vector<int> cellWidths_;
};

inline TImportForm* ImportForm = nullptr;
