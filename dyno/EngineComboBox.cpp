#include "EngineComboBox.h"

#include "dyno/KorvaltRawData.h"

void LoadCBwithFNsFromRawData(vcl::TComboBox& xxCB) {
  xxCB.ClearItems();
  xxCB.AddStrings(LibraryEngineNames());
}
