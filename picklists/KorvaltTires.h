// The tire sizes list: a pick, or a size code typed in, sets the tire diameter of one configuration.
#pragma once
#include <string>

#include "model/ConfigurationSetters.h"
#include "controls/Controls.h"

class TKorvaltTiresForm : public vcl::TForm {
 public:
  TKorvaltTiresForm();
  vcl::TListBox* TireDiamLB;
  vcl::TLabel* clickLbl;
  vcl::TLabel *TireSizeLbl, *TireSizeResultLbl;  // the caption, and the diameter read or why not
  vcl::TEdit* TireSizeEd;
  int ConfigN = 1;  // the configuration a pick applies to
  IConfigurationSetters* Setters = nullptr;  // where a pick goes: the main window

  void FormCreate() override;
  void FormKeyPress(char& Key);
  void TireDiamLBDrawItem(vcl::TCanvas& Canvas, int Index, vcl::TRect Rect, bool Selected);
  void TireDiamLBClick();
  void TireSizeEdExit();

 private:
  void TypeInList(char& Key);
  std::string typed_;  // typed in the list, while it starts the row typedRow_
  int typedRow_ = -1;
  void Apply(long double xxDiam);
  TUnits Units() const;
  static std::string MmText(long double xxInches);
  std::string DiamText(const std::string& xxWritten, const std::string& xxItem) const;
};

inline TKorvaltTiresForm* KorvaltTiresForm = nullptr;
