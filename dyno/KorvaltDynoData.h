// The dyno data editor.
#pragma once
#include "vcl/Controls.h"

class TDynoDataForm : public vcl::TForm {
 public:
  TDynoDataForm() {
    SetCaption("DynoDataForm");
    SetClientSize(364, 686);
    SetColor(vcl::clWindow);
  }
};

inline TDynoDataForm* DynoDataForm = nullptr;
