// The program's readers of outside text, each driven with arbitrary bytes. The fuzzers call
// these, and the test suite runs the inputs that once failed through the same code.
#pragma once
#include <string>

// A settings file of these bytes read into the values it means.
void FuzzSettings(const std::string& xxData);
// A dyno data line through both readers.
void FuzzDynoLine(const std::string& xxData);
// An engine name asked of the library, and the points read from what it gives.
void FuzzLibrary(const std::string& xxData);
// A dyno data file of these bytes read as a reference engine.
void FuzzEngineCurve(const std::string& xxData);
// The bytes as a settings file and as an engine's dyno data: what the graphs compute, then every
// graph painted, recorded and on a real canvas.
void FuzzPaint(const std::string& xxData);
// A user's dyno file of these bytes, read as a CSV export and as library lines.
void FuzzEngineFile(const std::string& xxData);
// A tire size code as typed into the tire sizes window.
void FuzzTireCode(const std::string& xxData);
// Picture rows (a row length and a pixel size, then the bytes) deflated, and inflated back by zlib.
void FuzzDeflate(const std::string& xxData);
// A gear-set item and a tire item read as the lists read a pick.
void FuzzPickItems(const std::string& xxData);
// The dyno data editor's text graphed, and the graph painted, recorded and on a real canvas.
void FuzzMemo(const std::string& xxData);
// The dyno data editor's memo given text, and what it shows given back.
void FuzzMemoText(const std::string& xxData);
// An engine file (its name on the first line) written into the library unit by the builder.
void FuzzBuilder(const std::string& xxData);
// Lines, ellipses, fills, text and dots anywhere in the int range, drawn on a real canvas.
void FuzzCanvas(const std::string& xxData);
