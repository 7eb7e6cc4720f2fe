// The factory gear sets the gear-set pick list offers, as it lists them.
#pragma once
#include <string>
#include <vector>

const std::vector<std::string>& StandardGearSets();

// The gearboxes the finder tries beyond the pick list's, in the same form: those of the library's
// cars with 7 or 8 gears. A final drive of 0 differs by car: such a set runs on the swept finals
// alone.
const std::vector<std::string>& FinderOnlyGearSets();
