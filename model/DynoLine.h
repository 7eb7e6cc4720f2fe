// One line of dyno data text ("rpm hp torque") turned into a data point: the one place where
// every reader of the program does it.
#pragma once
#include <string>

// The two readers differ in two steps: the reference engine reader skips "*" comments and
// rounds the engine speed (halves to even); the editor's graph has no comment test and
// truncates the engine speed toward zero.
enum class TDynoReader { drRefEngine, drEditorGraph };

// What a line gave. Fields counts the leading fields read before the line stopped, so a
// reader that stores each field as soon as it parses can do so; the line is a point only when
// all three parsed.
struct TDynoLine {
  int Fields = 0;
  int RPM = 0;
  long double HP = 0;
  long double Torque = 0;
  bool Point() const { return Fields == 3; }
};

// Fields are separated by one or more spaces (a tab is no separator); anything after the
// torque is ignored. An engine speed that does not fit a 32-bit integer is not a number here.
TDynoLine ReadDynoLine(const std::string& xxLine, TDynoReader xxReader);
