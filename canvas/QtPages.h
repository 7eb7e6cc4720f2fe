// The pages of a document on a Qt paged device: a PDF writer or a printer.
#pragma once
#include <QPagedPaintDevice>

#include "Pages.h"

namespace vcl {

// Draws the pages of xxPaint on xxDevice, whatever its resolution and margins: the canvases'
// units are 1/96 inch from the paper's top left.
void DrawPages(QPagedPaintDevice& xxDevice, const TPagesProc& xxPaint);

}  // namespace vcl
