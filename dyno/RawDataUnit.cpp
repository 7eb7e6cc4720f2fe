#include "RawDataUnit.h"

#include <algorithm>
#include <cstdio>

namespace {

// The library reads a line that starts with a space as a line of the engine named before it,
// and one that starts with "*" as its end; a file name must start otherwise.
bool ReadsAsLineOrEnd(const std::string& xxName) { return !xxName.empty() && (xxName[0] == ' ' || xxName[0] == '*'); }

// A string of the unit as the Pascal compiler takes it: quoted pieces with apostrophes doubled,
// and each control character (a code below 32) as its code between them: 'abc'#9'def'. Within
// quotes such a character could end the line or read back as another.
std::string Element(const std::string& xxText) {
  std::string wrk;
  bool quoted = false;
  for (char c : xxText) {
    if ((unsigned char)c < 32) {
      if (quoted) wrk += '\'';
      quoted = false;
      wrk += '#' + std::to_string(int((unsigned char)c));
      continue;
    }
    if (!quoted) wrk += '\'';
    quoted = true;
    wrk += c;
    if (c == '\'') wrk += c;
  }
  if (quoted) wrk += '\'';
  if (wrk.empty()) wrk = "''";
  return "    " + wrk + ",";
}

}  // namespace

void EndAtDosEof(std::vector<std::string>& xxLines) {
  if (xxLines.empty() || xxLines.back().empty() || xxLines.back().back() != '\x1A') return;
  std::string& last = xxLines.back();
  last.erase(last.find_last_not_of('\x1A') + 1);
  if (last.empty()) xxLines.pop_back();
}

TRawDataUnit ComposeRawDataUnit(const std::vector<TDynoFile>& xxFiles, const std::string& xxBuilt) {
  TRawDataUnit wrk;
  std::vector<std::string> lclElements;
  for (const TDynoFile& f : xxFiles) {
    if (ReadsAsLineOrEnd(f.Name)) {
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
