// The dyno interpolation tool window.
#pragma once
#include "vcl/Controls.h"

class TDynoInterpForm : public vcl::TForm {
 public:
  TDynoInterpForm() {
    SetCaption("Dyno Interpolation  Tool");
    SetClientSize(859, 622);
    SetColor(vcl::clWindow);
  }
};

inline TDynoInterpForm* DynoInterpForm = nullptr;
