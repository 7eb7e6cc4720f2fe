// The engine files and the library unit as checked in beside the sources.
#pragma once
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "dyno/RawDataUnit.h"
#include "files/SysUtils.h"

inline std::string SourceFile(const std::string& xxName) { return std::string(KORVALT_SOURCE_DIR) + "/" + xxName; }

// The files of dyno/data in name order, letter case ignored, with their lines.
inline std::vector<TDynoFile> ShippedDynoFiles() {
  std::vector<vcl::TSearchRec> lclFound = vcl::FindFiles(SourceFile("dyno/data"), "*.dynodata");
  std::sort(lclFound.begin(), lclFound.end(), [](const vcl::TSearchRec& a, const vcl::TSearchRec& b) {
    return std::lexicographical_compare(a.Name.begin(), a.Name.end(), b.Name.begin(), b.Name.end(),
                                        [](unsigned char x, unsigned char y) { return std::tolower(x) < std::tolower(y); });
  });
  std::vector<TDynoFile> wrk;
  for (const vcl::TSearchRec& r : lclFound) {
    vcl::TStringList lcl;
    lcl.LoadFromFile(SourceFile("dyno/data/" + r.Name));
    wrk.push_back({r.Name, lcl.Strings});
  }
  return wrk;
}
