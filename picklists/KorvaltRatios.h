// The standard gear sets list.
#pragma once
#include "vcl/Controls.h"

class TKorvaltRatiosForm : public vcl::TForm {
 public:
  TKorvaltRatiosForm() {
    SetCaption("Standard Z3 Gearings");
    SetClientSize(442, 328);
    SetColor(16316664);
  }
  int ConfigN = 1;  // the configuration a pick applies to
};

inline TKorvaltRatiosForm* KorvaltRatiosForm = nullptr;
