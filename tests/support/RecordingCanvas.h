// A canvas for tests: keeps every drawing call with its arguments and measures text with fixed
// metrics, so that painters can be checked without a screen.
#pragma once
#include <string>
#include <vector>

#include "canvas/Graphics.h"

namespace vcl {

// Each character is (|Height| + 1) div 2 pixels wide, and the cell height is Tahoma's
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
