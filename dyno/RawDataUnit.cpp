#include "RawDataUnit.h"

#include <algorithm>
#include <cstdio>

namespace {

// A tab reads back as itself; other control characters could split an element or end a string.
bool HasControlChar(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return (unsigned char)c < 32 && c != '\t'; });
}

// A quoted string of the unit: apostrophes written twice.
std::string Element(const std::string& xxText) {
  std::string wrk = "    '";
  for (char c : xxText) {
    wrk += c;
    if (c == '\'') wrk += c;
  }
  return wrk + "',";
}

}  // namespace

TRawDataUnit ComposeRawDataUnit(const std::vector<TDynoFile>& xxFiles, const std::string& xxBuilt) {
  TRawDataUnit wrk;
  std::vector<std::string> lclElements;
  for (const TDynoFile& f : xxFiles) {
    if (HasControlChar(f.Name) || std::any_of(f.Lines.begin(), f.Lines.end(), HasControlChar)) {
      wrk.LeftOut.push_back(f.Name);
      continue;
    }
    lclElements.push_back(Element(f.Name));
    for (const std::string& s : f.Lines) lclElements.push_back(Element("  " + s));
  }
  if (!xxFiles.empty()) lclElements.push_back("    '*end - built " + xxBuilt + "' ");

  vcl::TStringList& u = wrk.Unit;
  u.Add("unit KorvaltRawData;");
  u.Add(" ");
  u.Add("interface");
  u.Add(" ");
  u.Add("CONST");
  u.Add("  DataArray: array[1.." + std::to_string(lclElements.size()) + "] of string =  (");
  for (const std::string& s : lclElements) u.Add(s);
  u.Add("  );");
  u.Add(" ");
  u.Add("implementation");
  u.Add(" ");
  u.Add("end.");
  return wrk;
}

std::string FormatBuildDate(const std::tm& xxWhen) {
  static const char* const zzMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d %s %04d %02d:%02d", xxWhen.tm_mday, zzMonths[std::clamp(xxWhen.tm_mon, 0, 11)],
                xxWhen.tm_year + 1900, xxWhen.tm_hour, xxWhen.tm_min);
  return buf;
}
