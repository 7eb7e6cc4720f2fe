// The engine library in the windows' combo boxes.
#pragma once
#include "controls/Controls.h"

// Fills the items with the file-name lines of the library, in library order.
void LoadCBwithFNsFromRawData(vcl::TComboBox& xxCB);
