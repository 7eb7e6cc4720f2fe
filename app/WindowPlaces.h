// Windows remember themselves: each window's place is kept in the settings file and restored while
// a screen still shows it; otherwise the Vehicle and Find Gearing windows open beside the main
// window, and the others as they always have.
#pragma once
#include "controls/Controls.h"

// The program's memory of its windows, kept through the main window's settings file.
vcl::IWindowPlaces& ProgramWindowPlaces();
