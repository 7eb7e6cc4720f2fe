// The factory gear sets the gear-set pick list offers, as it lists them.
#pragma once
#include <string>
#include <vector>

const std::vector<std::string>& StandardGearSets();
