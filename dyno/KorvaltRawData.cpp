#include "KorvaltRawData.h"

namespace {

// Block lines (comments, data, blanks) are indented; file-name lines and the terminator are not.
bool Indented(const std::string& s) { return !s.empty() && s[0] == ' '; }

}  // namespace

void LoadCBwithFNsFromRawData(vcl::TComboBox& xxCB) {
  xxCB.ClearItems();
  for (int i = 1; i <= DataArrayHigh; ++i) {
    std::string wrks = DataArray[i];
    if (!wrks.empty() && wrks[0] != ' ' && wrks[0] != '*') xxCB.AddItem(wrks);
  }
}

void LoadTSLfromRawData(vcl::TStringList& xxTSL, const std::string& xxfn) {
  xxTSL.Clear();
  int i = 1;
  while (i <= DataArrayHigh && DataArray[i] != xxfn) ++i;
  for (++i; i <= DataArrayHigh && Indented(DataArray[i]); ++i) xxTSL.Add(vcl::Trim(DataArray[i]));
}
