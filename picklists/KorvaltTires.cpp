#include "KorvaltTires.h"

#include "model/Numbers.h"
#include "model/PickItems.h"
#include "model/TireCode.h"
#include "files/SysUtils.h"

namespace {

// Size and overall diameter in inches. 215/40-17 is 17 in + 2 x 86 mm = 23.8 in.
const std::vector<std::string> zzTires = {
    "205/45-16 23.2", "205/50-16 24.1", "205/55-16 24.9", "215/40-16 23.0", "215/45-16 23.6", "225/45-16 23.7",
    "225/50-16 24.9", "225/55-16 25.8", "245/45-16 24.7", "245/50-16 25.7", "255/50-16 26.1", "205/45-17 24.3",
    "205/50-17 25.1", "215/40-17 23.8", "215/45-17 24.6", "225/45-17 25.0", "235/40-17 24.4", "235/45-17 25.4",
    "235/50-17 26.6", "245/40-17 24.7", "245/45-17 25.7", "255/40-17 25.0", "265/40-17 25.4", "275/40-17 25.7",
    "285/40-17 26.0", "295/35-17 25.1", "315/35-17 25.7", "335/35-17 26.0", "215/45-18 25.6", "225/40-18 25.1",
    "225/45-18 25.9", "235/40-18 25.4", "235/45-18 26.4", "245/40-18 25.7", "245/35-18 24.8", "245/45-18 26.6",
    "255/35-18 25.0", "255/40-18 26.0", "265/35-18 25.3", "265/40-18 26.3", "275/35-18 25.6", "275/40-18 26.7",
    "285/35-18 25.9", "285/30-18 24.8", "295/30-18 25.0", "295/35-18 26.1", "335/30-18 25.9", "225/35-19 25.2",
    "225/40-19 26.1", "235/35-19 25.5", "245/35-19 25.8", "245/40-19 26.7", "255/35-19 26.0", "255/40-19 27.0",
    "265/35-19 26.3", "275/30-19 25.6", "275/35-19 26.7", "285/35-19 26.9", "305/30-19 26.3", "315/25-19 25.2",
    "315/30-19 25.5", "235/35-20 26.5", "245/30-20 25.8", "245/35-20 26.8", "255/30-20 26.1", "305/25-20 26.0",
    "325/25-20 26.4", "295/25-21 26.8",
};

// By the tens digit of the section width, so 205 and 305 share a colour.
const vcl::TColor zzXsectColors[10] = {12582912, 128, 32768, 8388698, 1351680, 192, 8421376, 8388736, 32896, 12583104};
// By rim diameter, 16 to 21 inches.
const vcl::TColor zzRimDiamColors[6] = {14430760, 3287260, 10490960, 5283860, 2636850, 1331360};
const vcl::TColor zzOtherColor = 4210752;
const vcl::TColor zzAspectColor = 2105408;
const vcl::TColor zzTireDiamColor = 48;
// Every "=" of a column sits at the width of this sample size with its margins.
const char* const zzSizeColumn = "    225/75-15    ";

vcl::TFont ListFont() { return vcl::MakeFont("Arial", -11, 2105376); }

vcl::TFont HintFont() { return vcl::SmallFonts(vcl::clOlive); }

// Splits xxS at the first xxC: returns the text before it and leaves xxS the text after it.
std::string SplitAt(std::string& xxS, char xxC) {
  size_t p = xxS.find(xxC);
  std::string wrk = xxS.substr(0, p);
  xxS = p == std::string::npos ? "" : xxS.substr(p + 1);
  return wrk;
}

// A width or rim that is not in the tables draws in the colour of the separators.
vcl::TColor XsectColor(const std::string& xxWidth) {
  int wrkW;
  if (!vcl::TryStrToInt(xxWidth, wrkW) || wrkW < 0) return zzOtherColor;
  return zzXsectColors[(wrkW / 10) % 10];
}

vcl::TColor RimDiamColor(const std::string& xxRim) {
  int wrkR;
  if (!vcl::TryStrToInt(xxRim, wrkR) || wrkR < 16 || wrkR > 21) return zzOtherColor;
  return zzRimDiamColors[wrkR - 16];
}

}  // namespace

TKorvaltTiresForm::TKorvaltTiresForm() {
  SetCaption("Common Z3 Tires and Diameters");
  PlaceName = "tires";
  SetClientSize(501, 342);
  SetColor(clKorvaltWindow);
  SetToolWindow();
  KeyPreview = true;

  TireDiamLB = Add<vcl::TListBox>();
  TireDiamLB->SetBounds(4, 4, 492, 297);
  TireDiamLB->SetStyle(vcl::TListBoxStyle::lbOwnerDrawFixed);
  TireDiamLB->SetColumns(4);
  TireDiamLB->SetFont(ListFont());
  TireDiamLB->AddStrings(zzTires);
  TireDiamLB->KeysBrowse = true;
  TireDiamLB->SetAccessibleName("Common tire sizes");
  clickLbl = Add<vcl::TLabel>();
  clickLbl->AutoSize = false;
  clickLbl->SetFont(HintFont());
  clickLbl->SetCaption("click tire type to use in gears calculations");
  clickLbl->SetBounds(0, 0, 167, 11);
  TireSizeLbl = Add<vcl::TLabel>();
  TireSizeLbl->SetCaption("Tire size:");
  TireSizeEd = Add<vcl::TEdit>();
  TireSizeEd->SetBounds(0, 0, 130, 20);
  TireSizeEd->SetHint("A size as on the sidewall, such as 225/45R17 or 31x10.50R15; Enter uses it");
  TireSizeEd->SelectOnEntry = true;  // a new code replaces the old one
  TireSizeEd->SetAccessibleName("Tire size");
  TireSizeResultLbl = Add<vcl::TLabel>();
  TireSizeResultLbl->SetFont(vcl::Tahoma(-11, vcl::clNavy));
  TireSizeResultLbl->SetCaption("");

  OnKeyPress = [this](char& Key) { FormKeyPress(Key); };
  TireDiamLB->OnDrawItem = [this](vcl::TCanvas& c, int i, vcl::TRect r, bool s) { TireDiamLBDrawItem(c, i, r, s); };
  TireDiamLB->OnClick = [this] { TireDiamLBClick(); };
  TireSizeEd->OnExit = [this] { TireSizeEdExit(); };
}

void TKorvaltTiresForm::FormCreate() {
  TireDiamLB->SetWidth(ClientWidth() - 2 * TireDiamLB->Left() - 1);
  TireDiamLB->SetHeight(ClientHeight() - TireDiamLB->Top() - clickLbl->Height() - TireSizeEd->Height() - 10);
  // No row shows the selection: it only sets where keyboard movement starts.
  TireDiamLB->SetItemIndex(20);
  clickLbl->SetTop(TireDiamLB->Top() + TireDiamLB->Height() + 2);
  clickLbl->SetLeft(OuterWidth() / 2 - clickLbl->Width() / 2);
  const int entryTop = clickLbl->Top() + clickLbl->Height() + 3;
  TireSizeLbl->SetLeft(TireDiamLB->Left() + 4);
  TireSizeLbl->SetTop(entryTop + (TireSizeEd->Height() - TireSizeLbl->Height()) / 2);
  TireSizeEd->SetLeft(TireSizeLbl->Left() + TireSizeLbl->Width() + 6);
  TireSizeEd->SetTop(entryTop);
  TireSizeResultLbl->SetLeft(TireSizeEd->Left() + TireSizeEd->Width() + 8);
  TireSizeResultLbl->SetTop(TireSizeLbl->Top());
}

void TKorvaltTiresForm::FormKeyPress(char& Key) {
  if (Key == 27) {
    Key = 0;
    SetModalResult(vcl::mrCancel);
  } else if (Key >= ' ' && Key < 127 && TireDiamLB->Focused()) {
    TypeInList(Key);
  }
}

// While the text typed in the list starts a row, the list browses to that row; the first key
// that makes it no row's start takes the text to "Tire size:", where the typing goes on.
void TKorvaltTiresForm::TypeInList(char& Key) {
  if (TireDiamLB->ItemIndex() != typedRow_) typed_.clear();  // the arrows moved: a new word
  const std::string text = typed_ + Key;
  Key = 0;
  const std::vector<std::string>& items = TireDiamLB->Items();
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].rfind(text, 0) == 0) {
      typed_ = text;
      typedRow_ = int(i);
      TireDiamLB->SetItemIndex(typedRow_);
      return;
    }
  typed_.clear();
  TireSizeEd->SetFocus();
  TireSizeEd->SetText(text);
}

TUnits TKorvaltTiresForm::Units() const { return Setters ? Setters->ShownUnits() : TUnits::Imperial; }

std::string TKorvaltTiresForm::MmText(long double xxInches) {
  return vcl::IntToStr(Round(Shown(TUnits::Metric, TQuantity::Length, xxInches))) + " mm";
}

// The item's diameter as written (24.9"), or in whole millimetres when metric is shown.
std::string TKorvaltTiresForm::DiamText(const std::string& xxWritten, const std::string& xxItem) const {
  if (Units() == TUnits::Metric)
    if (const std::optional<long double> d = ReadTireItem(xxItem)) return MmText(*d);
  return xxWritten + "\"";
}

void TKorvaltTiresForm::TireDiamLBDrawItem(vcl::TCanvas& Canvas, int Index, vcl::TRect Rect, bool) {
  Canvas.Brush.Color = TireDiamLB->Color();
  Canvas.FillRect(Rect);
  if (Index < 0 || Index >= TireDiamLB->Count()) return;
  std::string wrks = vcl::Trim(TireDiamLB->Items()[Index]);
  if (wrks.empty()) return;
  Canvas.Font = TireDiamLB->Font();
  const int y = Rect.Top + 1;
  int x = Rect.Left + Canvas.TextWidth("  ");
  std::string wrkSize = SplitAt(wrks, ' ');
  std::string wrkDiam = vcl::Trim(wrks);
  std::string wrkWidth = SplitAt(wrkSize, '/');
  std::string wrkAspect = SplitAt(wrkSize, '-');
  // Each part in its colour at x, then x moves past it and the gap after it.
  auto part = [&](const std::string& xxText, vcl::TColor xxColor, int xxGap) {
    Canvas.Font.Color = xxColor;
    Canvas.TextOut(x, y, xxText);
    x += Canvas.TextWidth(xxText) + xxGap;
  };
  part(wrkWidth, XsectColor(wrkWidth), 2);
  part("/", zzOtherColor, 2);
  part(wrkAspect, zzAspectColor, 2);
  part("-", zzOtherColor, 1);
  part(wrkSize, RimDiamColor(wrkSize), 0);
  x = Rect.Left + Canvas.TextWidth(zzSizeColumn);
  // Millimetres are wider than inches: with one space after the "=" they end inside the column.
  part(Units() == TUnits::Metric ? "= " : "=   ", zzOtherColor, 0);
  part(DiamText(wrkDiam, TireDiamLB->Items()[Index]), zzTireDiamColor, 0);
}

void TKorvaltTiresForm::TireDiamLBClick() {
  const int i = TireDiamLB->ItemIndex();
  if (i < 0 || i >= TireDiamLB->Count()) return;
  const std::optional<long double> lclDiam = ReadTireItem(TireDiamLB->Items()[i]);
  if (!lclDiam) return;
  Apply(*lclDiam);
}

// The diameter is used as shown, to 0.1 in; a code the reader refuses applies nothing.
void TKorvaltTiresForm::TireSizeEdExit() {
  const TTireCode lclCode = ReadTireCode(TireSizeEd->Text());
  if (!lclCode.Error.empty()) return TireSizeResultLbl->SetCaption(lclCode.Error);
  const long double lclDiam = (long double)Round(lclCode.Diameter * 10) / 10;
  TireSizeResultLbl->SetCaption("= " + (Units() == TUnits::Metric ? MmText(lclDiam) : vcl::FloatToStrF(lclDiam, 1) + " in"));
  Apply(lclDiam);
}

void TKorvaltTiresForm::Apply(long double xxDiam) {
  Setters->SetTireDiam(ConfigN, xxDiam);
  Setters->InvalidateGraph();
  SetModalResult(vcl::mrOk);
}
