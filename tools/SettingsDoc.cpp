// Build-time helper: prints docs/SETTINGS.md, the table of the settings file's keys, from the
// table the program reads and writes them by.
// Usage: korvalt-settings-doc > docs/SETTINGS.md
#include <iostream>
#include <string>

#include "model/Numbers.h"
#include "model/Settings.h"

namespace {

// Wraps text in backticks, a Markdown code span.
std::string Code(const std::string& xxText) { return "`" + xxText + "`"; }

std::string KeyCell(const TSettingDecl& xxD) {
  if (!xxD.PerConfiguration) return Code(xxD.Name);
  // A per-configuration key is listed under both names, those for configuration 1 and 2.
  return Code(SettingName(xxD.Key, 1)) + ", " + Code(SettingName(xxD.Key, 2));
}

// An empty value shows as none instead of an empty code span.
std::string ValueCell(const std::string& xxText) { return xxText.empty() ? "none" : Code(xxText); }

// The two configurations' defaults, once where they are the same.
std::string DefaultCell(const TSettingDecl& xxD) {
  // Defaults come from a default-constructed Settings, so the table follows whatever it starts
  // with.
  const std::string one = SettingValueText(Settings{}, xxD.Key, 1);
  if (!xxD.PerConfiguration) return ValueCell(one);
  const std::string two = SettingValueText(Settings{}, xxD.Key, 2);
  // Equal defaults give one cell; different ones give, for example, "c1 `5`, c2 `6`".
  return one == two ? ValueCell(one) : "c1 " + ValueCell(one) + ", c2 " + ValueCell(two);
}

std::string StepCell(const TSettingDecl& xxD) {
  // A step of 0 means no up-down, so the cell is left empty.
  if (xxD.Step == 0) return "";
  // Unit is dereferenced, so it must point to a string; the unit is appended only when that string
  // is not empty.
  return FloatToStr(xxD.Step) + (*xxD.Unit ? " " + std::string(xxD.Unit) : "");
}

std::string FallbackCell(const TSettingDecl& xxD) {
  // Every fallback other than Default gets its own wording; Default leaves the switch and reads
  // "the default".
  switch (xxD.Fallback) {
    case TSettingFallback::Unset: return "unset (the standard air)";
    case TSettingFallback::Imperial: return "imperial";
    case TSettingFallback::NoEngine: return "no engine";
    case TSettingFallback::NotMatched: return "not matched";
    case TSettingFallback::Default: break;
  }
  return "the default";
}

}  // namespace

int main() {
  std::cout << "# The settings file\n\n"
               "<!-- Generated from model/SettingKeys.h by `make settings-doc`; edit the table there, not this file. -->\n\n"
               "Korvalt keeps its settings in `Korvalt.ini`, in the section `["
            << kSettingsSection
            << "]`. Each change is written when it is made; a start writes nothing. A configuration's keys begin "
               "with `c1` or `c2`.\n\n"
               "A value the program cannot use is read as its fallback, and `korvalt-render` says so on stderr "
               "(`--strict` makes it an error). An empty value is the same as a missing key. Values are stored in "
               "the units below whatever units the window shows. Where a value has an up-down, the step is how far "
               "one click moves it; a ratio or diameter picked, found or typed finer keeps three decimals.\n\n"
               "Decimal values are written with a point whatever the locale, and read with a point or with a "
               "decimal comma, as a comma locale once wrote them. A byte order mark before the first line is "
               "skipped.\n\n"
               "| Key | Meaning | Unit | Default | Limits | Step | Fallback |\n"
               "| --- | --- | --- | --- | --- | --- | --- |\n";
  // One row per declaration in SettingDecls' order, with the cells in the header's column order.
  for (const TSettingDecl& d : SettingDecls())
    std::cout << "| " << KeyCell(d) << " | " << d.Meaning << " | " << d.Unit << " | " << DefaultCell(d) << " | "
              << SettingRule(d.Key) << " | " << StepCell(d) << " | " << FallbackCell(d) << " |\n";
  return 0;
}
