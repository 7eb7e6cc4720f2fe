#include "app/KorvaltMain.h"

void TMainForm::TorqueMultGraph() {}
