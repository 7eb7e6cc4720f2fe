// A question in a small modal window of its own, answered by one of its buttons.
#pragma once
#include <string>
#include <utility>
#include <vector>

// Shows xxWhat with a button for each (caption, modal result), right-aligned in that order; the
// result of the button pressed, mrCancel when the window is closed.
int Ask(const std::string& xxCaption, const std::string& xxWhat, const std::vector<std::pair<std::string, int>>& xxButtons);
