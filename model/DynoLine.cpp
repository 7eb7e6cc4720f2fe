#include "model/DynoLine.h"

#include <cstdint>

#include "model/Numbers.h"

namespace {

// The engine speed as the reader stores it, or false when it does not fit a 32-bit integer.
bool ToRPM(long double xxV, TDynoReader xxReader, int& xxRPM) {
  if (!(xxV > -1e10L && xxV < 1e10L)) return false;  // keeps the conversion below defined
  long long wrk = xxReader == TDynoReader::drRefEngine ? Round(xxV) : Trunc(xxV);
  if (wrk < INT32_MIN || wrk > INT32_MAX) return false;
  xxRPM = int(wrk);
  return true;
}

}  // namespace

TDynoLine ReadDynoLine(const std::string& xxLine, TDynoReader xxReader) {
  TDynoLine wrk;
  std::string lcl = Trim(xxLine);
  if (lcl.empty()) return wrk;
  if (xxReader == TDynoReader::drRefEngine && lcl[0] == '*') return wrk;

  size_t sp = lcl.find(' ');
  long double crV;
  if (sp == std::string::npos || !TryParseDecimal(lcl.substr(0, sp), crV)) return wrk;
  if (!ToRPM(crV, xxReader, wrk.RPM)) return wrk;
  wrk.Fields = 1;

  lcl = Trim(lcl.substr(sp + 1));
  sp = lcl.find(' ');
  if (sp == std::string::npos || !TryParseDecimal(lcl.substr(0, sp), wrk.HP)) return wrk;
  wrk.Fields = 2;

  lcl = Trim(lcl.substr(sp + 1));
  if (!TryParseDecimal(lcl.substr(0, lcl.find(' ')), wrk.Torque)) return wrk;
  wrk.Fields = 3;
  return wrk;
}
