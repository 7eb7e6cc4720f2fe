// The performance configuration window: created at start, never shown.
#pragma once
#include "controls/Controls.h"

class TPerfConfigForm : public vcl::TForm {
 public:
  TPerfConfigForm() {
    SetCaption("PerfConfigForm");
    SetClientSize(535, 341);
    SetColor(vcl::clWindow);
  }
};

inline TPerfConfigForm* PerfConfigForm = nullptr;
