/*
 * Builds a modal question window on the stack and returns the modal result that the pressed button
 * sets.
 */
#include "app/Ask.h"

#include "controls/Controls.h"

using namespace vcl;

int Ask(const std::string& xxCaption, const std::string& xxWhat, const std::vector<std::pair<std::string, int>>& xxButtons) {
  TForm ask;
  ask.SetCaption(xxCaption);
  ask.SetClientSize(420, 130);
  ask.SetColor(clKorvaltWindow);
  TLabel* what = ask.AddLabel(12, 12, xxWhat, Tahoma(-11, clWindowText));
  what->AutoSize = false;
  what->SetBounds(12, 12, 396, 72);
  what->SetWordWrap(true);
  // Right-aligns the buttons with a 12-pixel margin: two buttons start at 420-12-188+8 = 228, and
  // the second ends at 322+86 = 408.
  int left = 420 - 12 - 94 * int(xxButtons.size()) + 8;
  for (const auto& [caption, result] : xxButtons) {
    TBitBtn* b = ask.Add<TBitBtn>();
    b->SetCaption(caption);
    b->SetBounds(left, 94, 86, 26);
    b->OnClick = [&ask, r = result] { ask.SetModalResult(r); };
    left += 94;
  }
  return ask.ShowModal();
}
