/*
 * Shows the standard gear sets as an owner-drawn list and applies the clicked one to configuration
 * ConfigN through Setters, closing the window with mrOk. Each row draws in three columns: the
 * description in green, then the ratios, then the text from "diff" on. The column edges come from
 * the drawn widths of two sample strings, so they follow the list font. Escape closes the window
 * with mrCancel.
 */
#include "KorvaltRatios.h"

#include "model/GearSets.h"
#include "model/PickItems.h"
#include "files/SysUtils.h"

namespace {

// The widest description and ratio group, each with the gap after it, set the column edges.
const char* const zzWidestDescription = "Z3M 3.2 S52 '98-'00 5sp man         ";
const char* const zzWidestRatios = "4.323/2.456/1.659/1.230/1.000/0.848      ";

vcl::TFont ListFont() { return vcl::Tahoma(-11, 2105376); }

vcl::TFont HintFont() { return vcl::SmallFonts(vcl::clOlive); }

}  // namespace

TKorvaltRatiosForm::TKorvaltRatiosForm() {
  SetCaption("Standard Z3 Gearings");
  PlaceName = "ratios";
  SetClientSize(442, 328);
  SetColor(clKorvaltWindow);
  SetToolWindow();
  KeyPreview = true;

  RatiosLB = Add<vcl::TListBox>();
  RatiosLB->SetBounds(4, 0, 433, 309);
  RatiosLB->SetStyle(vcl::TListBoxStyle::lbOwnerDrawFixed);
  RatiosLB->SetFont(ListFont());
  RatiosLB->AddStrings(StandardGearSets());
  RatiosLB->KeysBrowse = true;
  RatiosLB->SetAccessibleName("Standard gear sets");
  clickLbl = Add<vcl::TLabel>();
  clickLbl->AutoSize = false;
  clickLbl->SetFont(HintFont());
  clickLbl->SetCaption("click gear set to use in gears calculations");
  clickLbl->SetBounds(266, 311, 168, 11);

  OnKeyPress = [this](char& Key) { FormKeyPress(Key); };
  RatiosLB->OnDrawItem = [this](vcl::TCanvas& c, int i, vcl::TRect r, bool s) { RatiosLBDrawItem(c, i, r, s); };
  RatiosLB->OnClick = [this] { RatiosLBClick(); };
}

// Centres the hint under the list, using the window's outer width.
void TKorvaltRatiosForm::FormCreate() { clickLbl->SetLeft(OuterWidth() / 2 - clickLbl->Width() / 2); }

void TKorvaltRatiosForm::FormKeyPress(char& Key) {
  // 27 is Escape; setting Key to 0 consumes it so the list never sees it.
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
  // Without a group start only the indent draws here, and the whole row goes to the later columns.
  Canvas.TextOut(Rect.Left, Rect.Top + 1, "    " + (split ? wrks.substr(0, p) : ""));
  if (split) wrks = vcl::Trim(wrks.substr(p + 1));
  if (wrks.empty()) return;
  size_t q = wrks.find("diff");
  if (q == std::string::npos) q = 0;  // without "diff" all the rest goes to the third column
  // The second column starts one widest description, gap included, from the left edge; the third
  // starts one widest ratio group after that.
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
  // Setters is dereferenced without a check, so it must be set before the list can be clicked.
  UseGearSet(*Setters, ConfigN, *g);
  SetModalResult(vcl::mrOk);
}
