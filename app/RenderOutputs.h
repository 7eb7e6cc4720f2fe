// korvalt-render's outputs, one function each: the text ones print CSV on stdout, the pictures
// write --out. Each returns the exit code: 2, with the reason on stderr, when there is nothing to
// print or draw.
#pragma once

#include "app/RenderOptions.h"
#include "model/EngineCurve.h"
#include "model/Settings.h"

namespace render {

int PrintSpeedTable(const Settings& xxS, const TOptions& xxO);
int PrintAcceleration(const Settings& xxS, const EngineCurve& xxE1, const EngineCurve& xxE2);
int PrintShiftPoints(const Settings& xxS, const EngineCurve& xxE1, const EngineCurve& xxE2);
int PrintRanking(const Settings& xxS, const EngineCurve& xxE, const TOptions& xxO);
// rpm,torque,power: each point of the curve, in ft-lb and hp or N·m and kW.
int PrintCurve(const EngineCurve& xxE, TUnits xxUnits);
int PrintMatch(const Settings& xxS, const EngineCurve& xxE, const TOptions& xxO);
int PrintDesign(const Settings& xxS, const EngineCurve& xxE, const TOptions& xxO);

// The pictures start a Gui application of their own, with argc and argv.
int DrawGraph(const Settings& xxS, const EngineCurve& xxE1, const EngineCurve& xxE2, const TOptions& xxO, int& argc,
              char** argv);
int DrawFinder(const Settings& xxS, const EngineCurve& xxE, const TOptions& xxO, int& argc, char** argv);
// The report of the settings as a PDF, named after the --ini file.
int DrawReport(const Settings& xxS, const EngineCurve& xxE1, const EngineCurve& xxE2, const TOptions& xxO, int& argc,
               char** argv);
int DrawDesign(const Settings& xxS, const EngineCurve& xxE, const TOptions& xxO, int& argc, char** argv);

}  // namespace render
