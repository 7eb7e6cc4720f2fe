/*
 * Reads the compiled-in engine library DataArray. Lines that are neither indented nor start with
 * "*" name engines, and the indented lines after each name, trimmed, are that engine's lines.
 */
#include "KorvaltRawData.h"

namespace {

// Block lines (comments, data, blanks) are indented; file-name lines and the terminator are not.
bool Indented(const std::string& s) { return !s.empty() && s[0] == ' '; }

}  // namespace

bool NamesLibraryItem(const std::string& xxItem, const std::string& xxName) {
  return xxItem == xxName || xxItem == xxName + ".dynodata";
}

std::vector<std::string> LibraryEngineNames() {
  std::vector<std::string> wrk;
  for (int i = 1; i <= DataArrayHigh; ++i) {
    const std::string wrks = DataArray[i];
    if (!wrks.empty() && wrks[0] != ' ' && wrks[0] != '*') wrk.push_back(wrks);
  }
  return wrk;
}

std::vector<std::string> LibraryEngineLines(const std::string& xxfn) {
  std::vector<std::string> wrk;
  int i = 1;
  while (i <= DataArrayHigh && DataArray[i] != xxfn) ++i;
  // The first exact match is used. With none, i ends past DataArrayHigh and nothing is added.
  for (++i; i <= DataArrayHigh && Indented(DataArray[i]); ++i) wrk.push_back(vcl::Trim(DataArray[i]));
  return wrk;
}

void LoadTSLfromRawData(vcl::TStringList& xxTSL, const std::string& xxfn) { xxTSL.Strings = LibraryEngineLines(xxfn); }
