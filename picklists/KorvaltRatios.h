// The standard gear sets list: a pick copies a factory gear set into one configuration.
#pragma once
#include "model/ConfigurationSetters.h"
#include "controls/Controls.h"

class TKorvaltRatiosForm : public vcl::TForm {
 public:
  TKorvaltRatiosForm();
  vcl::TListBox* RatiosLB;
  vcl::TLabel* clickLbl;
  int ConfigN = 1;  // the configuration a pick applies to
  IConfigurationSetters* Setters = nullptr;  // where a pick goes: the main window

  void FormCreate() override;
  void FormKeyPress(char& Key);
  void RatiosLBDrawItem(vcl::TCanvas& Canvas, int Index, vcl::TRect Rect, bool Selected);
  void RatiosLBClick();
};

inline TKorvaltRatiosForm* KorvaltRatiosForm = nullptr;
