/*
 * Builds the dyno interpolation window's fixed layout: four labels along the top, two of them
 * green links, and a paint box below, with no handler attached to any of them.
 */
#include "KorvaltInterp.h"

using namespace vcl;

namespace {

// Link labels differ from plain ones only in the green colour and the last Tahoma argument.
TLabel* NewLabel(TForm& xxForm, int xxLeft, int xxTop, const std::string& xxCaption, bool xxLink) {
  return xxForm.AddLabel(xxLeft, xxTop, xxCaption, Tahoma(-11, xxLink ? clGreen : clWindowText, xxLink));
}

}  // namespace

TDynoInterpForm::TDynoInterpForm() {
  SetCaption("Dyno Interpolation  Tool");
  PlaceName = "interpolation";
  SetClientSize(859, 622);
  SetColor(clWindow);
  OpenDynoSheetLbl = NewLabel(*this, 8, 3, "Open Dyno Sheet Jpeg", true);
  ImageFileLbl = NewLabel(*this, 136, 3, "ImageFile:", false);
  ImageFNlbl = NewLabel(*this, 192, 3, "--", false);
  SaveDataLbl = NewLabel(*this, 760, 3, "Save Data", true);
  InterpPB = Add<TPaintBox>();
  InterpPB->SetBounds(8, 20, 805, 585);
  InterpPB->SetColor(clWindow);
}
