// What a pick list may change in a configuration: the main window's public setters. xxN (or
// xxC) is the configuration, 1 or any other number for 2.
#pragma once
#include <string>

#include "model/Units.h"

class IConfigurationSetters {
 public:
  virtual ~IConfigurationSetters() = default;
  // Ratios of 0 leave the 5th (and with it the 6th) or the 6th gear as they are.
  virtual void SetGearRatios(int xxN, long double xxD1, long double xxD2, long double xxD3, long double xxD4,
                             long double xxD5, long double xxD6) = 0;
  virtual void SetFinalRatio(int xxN, long double xxX) = 0;
  virtual void SetNgears(int xxC, int xxN) = 0;
  virtual void SetTireDiam(int xxN, long double xxX) = 0;
  // Schedules a repaint of the graph.
  virtual void InvalidateGraph() = 0;
  // The units the pick lists show diameters in; what they set stays in inches.
  virtual TUnits ShownUnits() const { return TUnits::Imperial; }
  // What the change being made is called where it sets several values ("#2 gear set"), for undo.
  virtual void NameChange(const std::string&) {}
};
