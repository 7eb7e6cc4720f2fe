// Pictures of what a painter draws: saved as PNG or SVG, or put on the clipboard.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Graphics.h"

namespace vcl {

using TPaintProc = std::function<void(TCanvas&)>;

// Draws a xxWidth x xxHeight picture with xxPaint and writes it to xxPath, PNG or SVG by the
// extension. Throws with a message that names the file; an old file is kept whole on failure.
void SavePicture(const std::string& xxPath, int xxWidth, int xxHeight, const TPaintProc& xxPaint);
// An image in memory with a canvas on it, for drawing that is not shown.
class TBitmap {
 public:
  TBitmap(int xxWidth, int xxHeight);
  ~TBitmap();
  TCanvas& Canvas();

 private:
  struct TImpl;
  std::unique_ptr<TImpl> impl_;
};

// The same picture as an image on the clipboard.
void CopyPictureToClipboard(int xxWidth, int xxHeight, const TPaintProc& xxPaint);

}  // namespace vcl
