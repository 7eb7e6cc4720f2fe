/*
 * Replaces a combo box's items with the names LibraryEngineNames returns.
 */
#include "EngineComboBox.h"

#include "engines/KorvaltRawData.h"

void LoadCBwithFNsFromRawData(vcl::TComboBox& xxCB) {
  xxCB.ClearItems();
  xxCB.AddStrings(LibraryEngineNames());
}
