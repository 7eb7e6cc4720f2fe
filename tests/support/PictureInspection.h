// What a saved or copied picture holds, as far as the checks of an export need.
#pragma once
#include <string>

namespace vcl {

// What a PNG or SVG file holds, as far as checks of a saved picture need.
struct TPictureInfo {
  bool Valid = false;
  int Width = 0, Height = 0;
  long NonWhite = 0;  // pixels that are not white
};
TPictureInfo InspectPicture(const std::string& xxPath);
// What the clipboard holds as an image.
TPictureInfo InspectClipboardPicture();

}  // namespace vcl
