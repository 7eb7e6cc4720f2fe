// A setup: both configurations with their cars, the conditions, both engines and the graph, kept
// in a file of its own (.korvalt) with the settings file's format and keys, so that one reader
// reads both. An own engine is kept by its path and, for another machine, by its curve.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "model/EngineCurve.h"
#include "model/UndoHistory.h"

inline constexpr const char* kSetupExtension = ".korvalt";

// The values a setup holds: every key but the units, which are the reader's own choice.
std::vector<TSettingText> SetupTexts(const Settings& xxS);
bool SameSetup(const Settings& xxA, const Settings& xxB);

// The section that keeps configuration xxN's engine curve, and its keys: "p1".."pN", each a dyno
// line ("rpm hp torque") that the engine reader reads back to the same numbers.
std::string CurveSection(int xxN);
std::string CurvePointKey(int xxI);
std::vector<std::string> CurveLines(const EngineCurve& xxE);
// The curve kept for configuration xxN, its keys looked up in its section; N is 0 for none.
EngineCurve KeptCurve(const std::function<std::string(const std::string& xxSection, const std::string& xxKey)>& xxLookup,
                      int xxN);
// What is said when the kept curve stands in for configuration xxN's engine file xxPath.
std::string KeptCurveNote(int xxN, const std::string& xxPath);

// The setup's name as a title shows it: the file name without its folder and .korvalt.
std::string SetupName(const std::string& xxPath);
