/*
 * Implements a canvas that paints nothing: each drawing call appends a Call to Calls along with
 * the current pen, brush and font. Text is measured with fixed metrics, so recorded positions are
 * exact and repeatable. Of, Texts and FindText filter Calls while keeping the order the calls were
 * recorded in.
 */
#include "support/RecordingCanvas.h"

namespace vcl {

namespace {
constexpr int kTahomaWinAscent = 2049, kTahomaWinDescent = 423, kTahomaUnitsPerEm = 2048;
// Height may be given negative or positive; both give the same pixel size, so -11 and 11 both mean
// 11.
int PixelSize(const TFont& f) { return f.Height < 0 ? -f.Height : f.Height; }
}  // namespace

void TRecordingCanvas::LineTo(int x, int y) {
  // The line runs from the current PenPos, and the end point becomes the new PenPos, so successive
  // LineTo calls chain into one path.
  Calls.push_back({Op::Line, PenPos.X, PenPos.Y, x, y, "", Pen.Color, Brush.Color, Font});
  PenPos = {x, y};
}

void TRecordingCanvas::SetPixel(int x, int y, TColor xxC) {
  Calls.push_back({Op::Pixel, x, y, x, y, "", xxC, Brush.Color, Font});
}

void TRecordingCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  Calls.push_back({Op::Ellipse, x1, y1, x2, y2, "", Pen.Color, Brush.Color, Font});
}

void TRecordingCanvas::FillRect(const TRect& xxR) {
  Calls.push_back({Op::Fill, xxR.Left, xxR.Top, xxR.Right, xxR.Bottom, "", Brush.Color, Brush.Color, Font});
}

void TRecordingCanvas::TextOut(int x, int y, const std::string& s) {
  // For text, X2 and Y2 hold the measured cell's width and height, not a second corner.
  Calls.push_back({Op::Text, x, y, TextWidth(s), TextHeight(s), s, Font.Color, Brush.Color, Font});
}

int TRecordingCanvas::TextWidth(const std::string& s) {
  // Each character is the same width: for a height of -11, (11 + 1) / 2 = 6 pixels, so "245" is 18
  // wide.
  return int(s.size()) * ((PixelSize(Font) + 1) / 2);
}

int TRecordingCanvas::TextHeight(const std::string&) {
  return CellHeight(PixelSize(Font), kTahomaWinAscent, kTahomaWinDescent, kTahomaUnitsPerEm);
}

std::vector<TRecordingCanvas::Call> TRecordingCanvas::Of(Op xxKind) const {
  std::vector<Call> wrk;
  for (const Call& c : Calls)
    if (c.Kind == xxKind) wrk.push_back(c);
  return wrk;
}

std::vector<std::string> TRecordingCanvas::Texts() const {
  std::vector<std::string> wrk;
  for (const Call& c : Calls)
    if (c.Kind == Op::Text) wrk.push_back(c.Text);
  return wrk;
}

// Returns the first matching text call, or null. The pointer is into Calls and goes stale once
// Calls grows.
const TRecordingCanvas::Call* TRecordingCanvas::FindText(const std::string& s) const {
  for (const Call& c : Calls)
    if (c.Kind == Op::Text && c.Text == s) return &c;
  return nullptr;
}

}  // namespace vcl
