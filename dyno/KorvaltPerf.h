// The maintainer's performance window.
#pragma once
#include "vcl/Controls.h"

class TPerfForm : public vcl::TForm {
 public:
  TPerfForm() {
    SetCaption("Performance Graph");
    SetClientSize(872, 535);
    SetColor(vcl::clWindow);
  }
};

inline TPerfForm* PerfForm = nullptr;
