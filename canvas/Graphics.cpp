/*
 * Maps system colours to plain RGB, builds the design's two fonts, and computes a Windows text
 * cell height from a font's table values.
 */
#include "Graphics.h"

#include <cmath>

namespace vcl {

TColor ColorToRGB(TColor xxC) {
  switch (xxC) {
    case clWindow: return clWhite;
    case clWindowText: return clBlack;
    case clBtnFace: return 0xF0F0F0;
    default: return xxC & 0xFFFFFF;
  }
}

TFont MakeFont(const std::string& xxName, int xxHeight, TColor xxColor, bool xxUnderline) {
  TFont f;
  f.Name = xxName;
  f.Height = xxHeight;
  f.Color = xxColor;
  f.Underline = xxUnderline;
  return f;
}

TFont Tahoma(int xxHeight, TColor xxColor, bool xxUnderline) { return MakeFont("Tahoma", xxHeight, xxColor, xxUnderline); }

TFont SmallFonts(TColor xxColor) { return MakeFont("Small Fonts", -9, xxColor); }

// Ascent and descent are rounded separately: at 11 px and 2048 units per em, an ascent of 2049
// gives 11 and a descent of 423 gives 2, a cell of 13.
int CellHeight(int xxPixelSize, int xxWinAscent, int xxWinDescent, int xxUnitsPerEm) {
  const double scale = double(xxPixelSize) / xxUnitsPerEm;
  return int(std::lround(xxWinAscent * scale) + std::lround(xxWinDescent * scale));
}

}  // namespace vcl
