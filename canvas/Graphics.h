// Colours, fonts and the canvas that every window and painter draws through.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "model/Color.h"

namespace vcl {

// $00BBGGRR; values with the top byte $FF are system colours.
using TColor = ::TRGB;
using ::clBlack;
using ::clMaroon;
using ::clRed;
using ::clGreen;
using ::clOlive;
using ::clNavy;
using ::clTeal;
using ::clGray;
using ::clSilver;
using ::clBlue;
using ::clWhite;
constexpr TColor clWindow = 0xFF000005;
constexpr TColor clWindowText = 0xFF000008;
constexpr TColor clBtnFace = 0xFF00000F;

// The colour a system colour stands for here.
TColor ColorToRGB(TColor xxC);

struct TFont {
  std::string Name = "Tahoma";
  int Height = -11;  // negative: character height in pixels
  TColor Color = clWindowText;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  int Orientation = 0;  // tenths of a degree, counter-clockwise
  bool operator==(const TFont&) const = default;
};

TFont MakeFont(const std::string& xxName, int xxHeight, TColor xxColor, bool xxUnderline = false);
// The design's two faces.
TFont Tahoma(int xxHeight, TColor xxColor = clWindowText, bool xxUnderline = false);
TFont SmallFonts(TColor xxColor);

// The Windows text cell height of a font: win ascent and win descent, each scaled and rounded.
int CellHeight(int xxPixelSize, int xxWinAscent, int xxWinDescent, int xxUnitsPerEm);

// Measures a control's caption as Windows does: whole-pixel hinted advances, the Windows cell.
int MeasureTextWidth(const TFont& xxFont, const std::string& s);
int MeasureTextHeight(const TFont& xxFont);

struct TPoint {
  int X = 0;
  int Y = 0;
};

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool operator==(const TRect&) const = default;
};

struct TPen {
  TColor Color = clBlack;
};

struct TBrush {
  TColor Color = clWhite;
};

// Drawing surface with the GDI semantics the painters rely on: LineTo leaves out its end point,
// Ellipse fills x1..x2-1, TextOut fills its text cell with the brush colour.
class TCanvas {
 public:
  TPen Pen;
  TBrush Brush;
  TFont Font;
  TPoint PenPos;

  virtual ~TCanvas() = default;
  virtual TRect ClipRect() const = 0;
  void MoveTo(int x, int y) { PenPos = {x, y}; }
  virtual void LineTo(int x, int y) = 0;
  virtual void SetPixel(int x, int y, TColor xxC) = 0;
  virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
  virtual void FillRect(const TRect& xxR) = 0;
  virtual void TextOut(int x, int y, const std::string& s) = 0;
  virtual int TextWidth(const std::string& s) = 0;
  virtual int TextHeight(const std::string& s) = 0;
  // What TextOut(x, y, s) may set: its cell, and where a glyph reaches past it.
  virtual TRect TextBounds(int x, int y, const std::string& s) { return {x, y, x + TextWidth(s), y + TextHeight(s)}; }
};

}  // namespace vcl
