#include "app/KorvaltMain.h"

void TMainForm::WheelTorquePerEngineGraph() {}
