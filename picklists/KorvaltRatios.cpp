#include "KorvaltRatios.h"

#include "model/PickItems.h"
#include "vcl/SysUtils.h"

namespace {

const std::vector<std::string> zzGearSets = {
    "Z3 1.9 '96-'98 5sp man  4.23/2.52/1.66/1.22/1.00  diff:  3.45",
    "Z3 2.3 '99-'00 5sp man  4.23/2.52/1.66/1.22/1.00  diff:  3.15",
    "Z3 2.5i '01-'02 5sp man  4.23/2.52/1.66/1.22/1.00  diff:  3.46",
    "Z3 2.8 '97-'00 5sp man  4.21/2.49/1.66/1.24/1.00  diff:  3.15",
    "Z3 3.0 '01-'02 5sp man  4.21/2.49/1.66/1.24/1.00  diff:  3.07",
    "Z3M 3.2 S52 '98-'00 5sp man  4.21/2.49/1.66/1.24/1.00  diff:  3.23",
    "Z3M 3.2 S54 '01-'02 5sp man  4.21/2.49/1.66/1.24/1.00  diff:  3.15",
    "Z3 1.9 '96-'98 4sp auto  2.86/1.62/1.00/0.72  diff:  4.44",
    "Z3 2.3 '99-'00 4sp auto  2.86/1.62/1.00/0.72  diff:  4.27",
    "Z3 2.5i '01-'02 5sp auto  3.45/2.21/1.59/1.00/0.76  diff:  3.64",
    "Z3 2.8 '97-'00 4sp auto  2.86/1.62/1.00/0.72  diff:  4.10",
    "Z3 3.0 '01-'02 5sp auto  3.45/2.21/1.59/1.00/0.76  diff:  3.46",
    "128i 6sp man  4.323/2.456/1.659/1.230/1.000/0.848  diff:  3.23",
    "128i 6sp auto  4.065/2.371/1.551/1.157/0.853/0.674  diff:  3.73",
    "135i 6sp man  4.055/2.396/1.582/1.192/1.000/0.872  diff:  3.08",
    "135i 6sp auto  4.171/2.340/1.521/1.143/0.867/0.691  diff:  3.46",
    "M3 E46 '01-'05 6sp man 4.23/2.53/1.67/1.23/1.00/0.83 diff:  3.62",
    "330i E46 '01-'05 6sp man 4.35/2.50/1.66/1.23/1.00/0.85 diff:  2.93",
    "M3 E90 '06-'11 6sp man 4.06/2.40/1.58/1.19/1.00/0.87 diff:  3.85",
};

// The widest description and ratio group, each with the gap after it, set the column edges.
const char* const zzWidestDescription = "Z3M 3.2 S52 '98-'00 5sp man         ";
const char* const zzWidestRatios = "4.323/2.456/1.659/1.230/1.000/0.848      ";

vcl::TFont ListFont() { return vcl::Tahoma(-11, 2105376); }

vcl::TFont HintFont() { return vcl::SmallFonts(vcl::clOlive); }

}  // namespace

TKorvaltRatiosForm::TKorvaltRatiosForm() {
  SetCaption("Standard Z3 Gearings");
  SetClientSize(442, 328);
  SetColor(clKorvaltWindow);
  SetToolWindow();
  KeyPreview = true;

  RatiosLB = Add<vcl::TListBox>();
  RatiosLB->SetBounds(4, 0, 433, 309);
  RatiosLB->SetStyle(vcl::TListBoxStyle::lbOwnerDrawFixed);
  RatiosLB->SetFont(ListFont());
  RatiosLB->AddStrings(zzGearSets);
  clickLbl = Add<vcl::TLabel>();
  clickLbl->AutoSize = false;
  clickLbl->SetFont(HintFont());
  clickLbl->SetCaption("click gear set to use in gears calculations");
  clickLbl->SetBounds(266, 311, 168, 11);

  OnKeyPress = [this](char& Key) { FormKeyPress(Key); };
  RatiosLB->OnDrawItem = [this](vcl::TCanvas& c, int i, vcl::TRect r, bool s) { RatiosLBDrawItem(c, i, r, s); };
  RatiosLB->OnClick = [this] { RatiosLBClick(); };
}

void TKorvaltRatiosForm::FormCreate() { clickLbl->SetLeft(OuterWidth() / 2 - clickLbl->Width() / 2); }

void TKorvaltRatiosForm::FormKeyPress(char& Key) {
  if (Key != 27) return;
  Key = 0;
  SetModalResult(vcl::mrCancel);
}

void TKorvaltRatiosForm::RatiosLBDrawItem(vcl::TCanvas& Canvas, int Index, vcl::TRect Rect, bool) {
  Canvas.Brush.Color = RatiosLB->Color();
  Canvas.FillRect(Rect);
  if (Index < 0 || Index >= RatiosLB->Count()) return;
  Canvas.Font = RatiosLB->Font();
  std::string wrks = vcl::Trim(RatiosLB->Items()[Index]);
  if (wrks.empty()) return;
  size_t p = RatioGroupStart(wrks);
  bool split = p != std::string::npos;
  Canvas.Font.Color = vcl::clGreen;
  Canvas.TextOut(Rect.Left, Rect.Top + 1, "    " + (split ? wrks.substr(0, p) : ""));
  if (split) wrks = vcl::Trim(wrks.substr(p + 1));
  if (wrks.empty()) return;
  size_t q = wrks.find("diff");
  if (q == std::string::npos) q = 0;  // without "diff" all the rest goes to the third column
  int x1 = Canvas.TextWidth(zzWidestDescription);
  Canvas.Font.Color = RatiosLB->Font().Color;
  Canvas.TextOut(Rect.Left + x1, Rect.Top + 1, wrks.substr(0, q));
  int x2 = x1 + Canvas.TextWidth(zzWidestRatios);
  Canvas.TextOut(Rect.Left + x2, Rect.Top + 1, wrks.substr(q));
}

void TKorvaltRatiosForm::RatiosLBClick() {
  const int i = RatiosLB->ItemIndex();
  if (i < 0 || i >= RatiosLB->Count()) return;
  const std::optional<TGearSetItem> g = ReadGearSetItem(RatiosLB->Items()[i]);
  if (!g) return;
  const long double* r = g->Ratios;
  Setters->SetGearRatios(ConfigN, r[1], r[2], r[3], r[4], r[5], r[6]);
  Setters->SetFinalRatio(ConfigN, g->FinalRatio);
  Setters->SetNgears(ConfigN, g->nGears);
  Setters->InvalidateGraph();
  SetModalResult(vcl::mrOk);
}
