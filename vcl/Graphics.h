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
};

// A canvas for tests: keeps every drawing call with its arguments and measures text with fixed
// metrics: each character is (|Height| + 1) div 2 pixels wide, and the cell height is Tahoma's
// (-11 gives 13, -13 gives 16, -15 gives 18).
class TRecordingCanvas : public TCanvas {
 public:
  enum class Op { Line, Pixel, Ellipse, Fill, Text };
  struct Call {
    Op Kind;
    int X1, Y1, X2, Y2;  // line: from, to; pixel: X1, Y1; text: X1, Y1 and the cell in X2, Y2
    std::string Text;
    TColor Color;  // line and ellipse outline: pen; pixel: its colour; fill: brush; text: font
    TColor BrushColor;
    TFont Font;
  };
  std::vector<Call> Calls;

  TRecordingCanvas(int xxWidth, int xxHeight) : width_(xxWidth), height_(xxHeight) {}
  TRect ClipRect() const override { return {0, 0, width_, height_}; }
  void LineTo(int x, int y) override;
  void SetPixel(int x, int y, TColor xxC) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void FillRect(const TRect& xxR) override;
  void TextOut(int x, int y, const std::string& s) override;
  int TextWidth(const std::string& s) override;
  int TextHeight(const std::string& s) override;

  std::vector<Call> Of(Op xxKind) const;
  std::vector<std::string> Texts() const;
  const Call* FindText(const std::string& s) const;

 private:
  int width_, height_;
};

}  // namespace vcl
