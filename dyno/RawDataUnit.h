// The library unit "KorvaltRawData.Pas": the source text that holds the engine library as the
// table DataArray, composed from dyno data files.
#pragma once
#include <ctime>
#include <string>
#include <vector>

#include "files/SysUtils.h"

// One dyno data file: its name with extension and its lines.
struct TDynoFile {
  std::string Name;
  std::vector<std::string> Lines;
};

struct TRawDataUnit {
  vcl::TStringList Unit;  // its Text() is the file, CR LF after every line
  // Files left out because their name starts with a space or "*": the library would read it as
  // a line of the engine before it or as its end.
  std::vector<std::string> LeftOut;
};

// The unit for the files in the given order; xxBuilt is the date text of the terminator, which
// is written when at least one file is given.
TRawDataUnit ComposeRawDataUnit(const std::vector<TDynoFile>& xxFiles, const std::string& xxBuilt);

// A DOS end-of-file byte (Ctrl-Z) that ends a file's text is no part of it: drops the Ctrl-Z
// bytes at the end of the last line, and that line when nothing else was on it.
void EndAtDosEof(std::vector<std::string>& xxLines);

// "d mmm yyyy hh:mm" with English month abbreviations, as in "3 Sep 2012 13:15".
std::string FormatBuildDate(const std::tm& xxWhen);
