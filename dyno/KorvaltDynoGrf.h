// The dyno data graph.
#pragma once
#include "vcl/Controls.h"

class TDataGraphForm : public vcl::TForm {
 public:
  TDataGraphForm() {
    SetCaption("Dyno Data Graph");
    SetClientSize(632, 444);
    SetColor(vcl::clWindow);
  }
};

inline TDataGraphForm* DataGraphForm = nullptr;
