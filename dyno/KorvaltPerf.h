// The maintainer's performance window: the dyno data files beside the program, the way into the
// dyno data editor and the interpolation tool, and the builder of the engine library unit.
#pragma once
#include <string>

#include "controls/Controls.h"
#include "files/SysUtils.h"

class TPerfForm : public vcl::TForm {
 public:
  TPerfForm();

  vcl::TComboBox* DynoDataCB;
  vcl::TLabel *DataEditorLbl, *InterpToolLbl, *BuildRawDataUnitLbl, *BuildFNlbl;
  // Laid out, without action.
  vcl::TPaintBox* PerfPB;
  vcl::TLabel *SelectedDataLbl, *AdjustmentLbl, *AdjustPctLbl, *MaxValuesLbl, *SaveReferenceLbl, *ClearReferenceLbl;
  vcl::TUpDown* AdjustUD;

  vcl::TStringList CrDynoDataTSL;    // the lines of the chosen file
  std::string CrDynoDataFileFullFN;  // its full path; empty until a file is chosen

  void FormCreate() override;
  void DynoDataCBSelect();
  void DataEditorLblClick();
  void InterpToolLblClick();
  void BuildRawDataUnitLblClick();
  // Adds a saved file's name to DynoDataCB in its sorted place, also when it is there already.
  void AddDynoDataFN(const std::string& xxName);

 private:
};

inline TPerfForm* PerfForm = nullptr;
