// The dyno interpolation tool window: laid out, without behaviour.
#pragma once
#include "controls/Controls.h"

class TDynoInterpForm : public vcl::TForm {
 public:
  TDynoInterpForm();

  vcl::TPaintBox* InterpPB;
  vcl::TLabel *OpenDynoSheetLbl, *ImageFileLbl, *ImageFNlbl, *SaveDataLbl;
  vcl::TOpenDialog OpenDialog;
};

inline TDynoInterpForm* DynoInterpForm = nullptr;
