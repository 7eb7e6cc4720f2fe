// The items of the two pick lists read as values: a factory gear set, a tire size's diameter.
#pragma once
#include <optional>
#include <string>

#include "model/ConfigurationSetters.h"

struct TGearSetItem {
  long double Ratios[7] = {};  // 1st .. 6th; 0 beyond the gear count
  long double FinalRatio = 0;
  int nGears = 4;
};

// "description  r1/r2/r3/r4[/r5[/r6]]  diff:  final"; none when the item does not read so.
std::optional<TGearSetItem> ReadGearSetItem(const std::string& xxItem);

// Sets configuration xxN to the gear set as a pick from the gear-set list does: the ratios, the
// final drive and the gear count, then a repaint; the change is called "#N " and xxStep.
void UseGearSet(IConfigurationSetters& xxS, int xxN, const TGearSetItem& xxG, const std::string& xxStep = "gear set");

// The space before the ratio group: the first "/" walked back to a space; npos when none.
size_t RatioGroupStart(const std::string& s);

// "size  diameter"; none when the item does not read so.
std::optional<long double> ReadTireItem(const std::string& xxItem);
