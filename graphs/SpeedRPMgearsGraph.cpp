#include "app/KorvaltMain.h"

void TMainForm::SpeedRPMgearsGraph() {}
