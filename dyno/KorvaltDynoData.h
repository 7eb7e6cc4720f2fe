// The dyno data editor: the lines of one dyno data file as plain text, saved, cleared or
// graphed.
#pragma once
#include <string>

#include "controls/Controls.h"

class TDynoDataForm : public vcl::TForm {
 public:
  TDynoDataForm();

  vcl::TLabel *SaveDataLbl, *Label4, *DataFNlbl, *Label3, *Label6, *CreateNewLbl, *Label2;
  vcl::TMemo* DataMemo;
  vcl::TSaveDialog SaveDialog;

  void SaveDataLblClick();
  void CreateNewLblClick();
  void Label6Click();
  // The memo's points (the first 100) and the file's name into the data graph, without showing it.
  void GraphMemoPoints();

};

inline TDynoDataForm* DynoDataForm = nullptr;
