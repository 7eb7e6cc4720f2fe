// Documents of pages, a PDF file or a printer's, drawn through canvases in 1/96 inch.
#pragma once
#include <functional>
#include <string>

#include "Graphics.h"
#include "model/Report.h"

namespace vcl {

class TPageSurface {
 public:
  virtual ~TPageSurface() = default;
  // The page's size in 1/96 inch.
  virtual TPageSize Size() const = 0;
  // A canvas of xxWidth x xxHeight scaled into xxArea of the current page, its origin at the
  // area's top left; nothing is drawn outside the area. It lasts until the next call.
  virtual TCanvas& Area(const TRect& xxArea, int xxWidth, int xxHeight) = 0;
  // The same at the area's own size.
  TCanvas& Area(const TRect& xxArea) { return Area(xxArea, xxArea.Width(), xxArea.Height()); }
  virtual void NewPage() = 0;
};

using TPagesProc = std::function<void(TPageSurface&)>;

// Writes the pages that xxPaint draws, each of xxPaper, to the PDF file xxPath with xxTitle. Throws
// with a message that names the file; an old file is kept whole on failure.
void SavePdf(const std::string& xxPath, TPaper xxPaper, const std::string& xxTitle, const TPagesProc& xxPaint);

// The paper of the system's locale: Letter where it measures in US units, A4 elsewhere.
TPaper LocalePaper();

}  // namespace vcl
