// The engine library: the table DataArray, compiled in from dyno/KorvaltRawData.Pas by the build,
// and its readers. Plain C++, so that korvalt-render reads engines without any window code.
#pragma once
#include <string>
#include <vector>

#include "files/SysUtils.h"

// The library lines DataArray[1] .. DataArray[DataArrayHigh]; element 0 is an empty dummy so
// that the indexes run from 1.
extern const char* const DataArray[];
extern const int DataArrayHigh;

// The file-name lines of the library, in library order.
std::vector<std::string> LibraryEngineNames();
// Whether a settings value or an argument names the library item xxItem: its file-name line, with
// or without ".dynodata".
bool NamesLibraryItem(const std::string& xxItem, const std::string& xxName);
// The trimmed lines of the engine whose file-name line is xxfn (exact, letter case included);
// none when there is no such engine.
std::vector<std::string> LibraryEngineLines(const std::string& xxfn);

// Fills the list with the trimmed lines of the engine whose file-name line is xxfn (exact,
// letter case included); leaves it empty when there is none.
void LoadTSLfromRawData(vcl::TStringList& xxTSL, const std::string& xxfn);
