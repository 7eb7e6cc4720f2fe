// Tire size codes as printed on the sidewall, turned into the diameter a configuration holds.
#pragma once
#include <string>

struct TTireCode {
  long double Diameter = 0;  // inches; meaningful only when Error is empty
  std::string Error;         // what could not be read, to show beside the field; "" when read
};

// Two forms, in any case, blanks allowed around "/", "x" and the construction letter:
// - metric: optional P, LT, ST or T; width in mm "/" aspect ratio; R, ZR, a speed letter with R
//   ("VR"), D, B or "-"; rim in inches. Diameter = rim + 2 × width × aspect / 100 / 25.4.
// - flotation: diameter "x" width in inches; R, D, B or "-"; rim. Diameter = the first number.
// Either may end in LT or C, then a load and speed index ("94W", "(96Y)", "121/118S"), XL or RF.
// Refused, with the reason: width outside 100..500 mm, aspect outside 20..100, rim outside
// 10..30 in, a flotation diameter outside 15..60 in or not above its rim.
TTireCode ReadTireCode(const std::string& xxCode);
