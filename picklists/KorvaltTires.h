// The tire sizes list.
#pragma once
#include "vcl/Controls.h"

class TKorvaltTiresForm : public vcl::TForm {
 public:
  TKorvaltTiresForm() {
    SetCaption("Common Z3 Tires and Diameters");
    SetClientSize(501, 316);
    SetColor(16316664);
  }
  int ConfigN = 1;  // the configuration a pick applies to
};

inline TKorvaltTiresForm* KorvaltTiresForm = nullptr;
