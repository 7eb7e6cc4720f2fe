/*
 * Reads and writes what a setup file holds beyond the settings. SetupTexts drops the units key
 * from the settings texts, so SameSetup compares setups without the reader's display choice.
 * CurveLines writes an engine curve as one "rpm hp torque" line per point, kept under keys p1..pN
 * in section engine1 or engine2. KeptCurve reads those keys back in order. SetupName and
 * KeptCurveNote build the texts shown for a setup file.
 */
#include "model/Setup.h"

#include <charconv>

#include "model/Numbers.h"
#include "model/Quote.h"

namespace {

// The shortest text that reads back to the same double.
std::string Exact(double xxV) {
  // Without a format or precision, std::to_chars writes the shortest text that parses back to the
  // same double, and 32 bytes is room for any such text.
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, xxV);
  return std::string(buf, r.ptr);
}

}  // namespace

std::vector<TSettingText> SetupTexts(const Settings& xxS) {
  std::vector<TSettingText> wrk = SettingsTexts(xxS);
  const std::string units = SettingName(TSettingKey::Units);
  // The match is on the key name alone, so the units entry goes whatever its value.
  std::erase_if(wrk, [&units](const TSettingText& t) { return t.Key == units; });
  return wrk;
}

bool SameSetup(const Settings& xxA, const Settings& xxB) { return SetupTexts(xxA) == SetupTexts(xxB); }

// Any xxN other than 1 gives "engine2", just as Settings::Config picks C2 for it.
std::string CurveSection(int xxN) { return "engine" + IntToStr(xxN == 1 ? 1 : 2); }

std::string CurvePointKey(int xxI) { return "p" + IntToStr(xxI); }

std::vector<std::string> CurveLines(const EngineCurve& xxE) {
  std::vector<std::string> wrk;
  for (int i = 1; i <= xxE.N; ++i) {
    const size_t k = size_t(i);
    // Points run 1..N. RPM is written as an integer and HP and torque exactly, so the engine
    // reader gets the same numbers back.
    wrk.push_back(IntToStr(xxE.RPM[k]) + " " + Exact(xxE.HP[k]) + " " + Exact(xxE.Torque[k]));
  }
  return wrk;
}

EngineCurve KeptCurve(const std::function<std::string(const std::string& xxSection, const std::string& xxKey)>& xxLookup,
                      int xxN) {
  std::vector<std::string> lines;
  // The first empty key ends the curve: with p1 and p2 present and p3 absent, two lines are read
  // even if p4 is present. At most maxEngDataPts are read.
  for (int i = 1; i <= maxEngDataPts; ++i) {
    std::string line = xxLookup(CurveSection(xxN), CurvePointKey(i));
    if (line.empty()) break;
    lines.push_back(std::move(line));
  }
  return ReadEngineCurve(lines);
}

std::string KeptCurveNote(int xxN, const std::string& xxPath) {
  return "configuration #" + IntToStr(xxN == 1 ? 1 : 2) + "'s engine file " + Quote(xxPath) +
         " is not here: the curve kept in the setup is used";
}

std::string SetupName(const std::string& xxPath) {
  // With no '/', find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is taken.
  std::string name = xxPath.substr(xxPath.find_last_of('/') + 1);
  const std::string ext = kSetupExtension;
  // The name must be longer than the extension, so a file called just ".korvalt" keeps its name
  // rather than becoming empty; "a/b/run.korvalt" gives "run".
  if (name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
    name.erase(name.size() - ext.size());
  return name;
}
