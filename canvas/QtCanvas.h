// The canvas on a QPainter: a paint box's image, an exported picture or a list item.
#pragma once
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Graphics.h"

namespace vcl {

QColor ToQColor(TColor xxC);
QFont ToQFont(const TFont& xxFont);
// An RGB32 image of rows 4 * xxWidth bytes apart; its pixels are not set. A large one lives in
// memory the system may hand out in 2 MiB pages: here every fresh 4 KiB page costs a fault,
// and a 1080p picture is two thousand of them.
QImage NewRasterImage(int xxWidth, int xxHeight);
// The caption of a control (label, check box) in its font, the top of its Windows cell at
// (x, y): glyphs as the canvas draws them, each on the next whole-pixel advance that the control
// was measured with, the baseline on the Windows ascent.
void DrawControlText(QPainter& xxP, const TFont& xxFont, int x, int y, const QString& s);

class TQtCanvas : public TCanvas {
 public:
  // Draws on a painter that the caller owns, within xxClip.
  TQtCanvas(QPainter* xxPainter, TRect xxClip);
  // Draws on a paint device (image, picture, SVG); a painter is opened on first use.
  TQtCanvas(QPaintDevice* xxDevice, TRect xxClip);
  ~TQtCanvas() override;
  void SetDevice(QPaintDevice* xxDevice, TRect xxClip);
  // Ends drawing, so the device can be shown or saved.
  void End();
  // The device is filled with xxC before the first drawing, unless that drawing is a FillRect
  // over the whole clip rectangle: a picture that clears itself is cleared once, not twice.
  void FillFirst(TColor xxC);
  // Runs after every drawing call (the paint box refreshes its widget).
  std::function<void()> OnDraw;
  // On a vector device lines are drawn as lines, not as the pixels a raster would set.
  bool Vector = false;

  TRect ClipRect() const override { return clip_; }
  void LineTo(int x, int y) override;
  void SetPixel(int x, int y, TColor xxC) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void FillRect(const TRect& xxR) override;
  void TextOut(int x, int y, const std::string& s) override;
  int TextWidth(const std::string& s) override;
  int TextHeight(const std::string& s) override;
  TRect TextBounds(int x, int y, const std::string& s) override;

 private:
  // A face as the painter and the metrics see it, built once per canvas: a paint measures and
  // writes the same few fonts hundreds of times.
  struct TFace {
    QFont Font;
    QFontMetrics Metrics;
    int CellHeight;
    int CellAscent;
    std::unordered_map<std::string, int> Widths;
  };
  TFace& Face(const TFont& xxFont);
  int Width(TFace& xxFace, const std::string& s);
  // Draws pending dots, then hands out the painter.
  QPainter& P();
  // The painter, opened and cleared as set up, without drawing the pending dots.
  QPainter& Open();
  QPainter& PenOn(QPainter& xxP, TColor xxC);
  QPainter& UsePen(TColor xxC) { return PenOn(P(), xxC); }
  void FlushDots();
  // Beyond this many pixels outside the clip rectangle nothing can show, on any device.
  static constexpr int64_t kFar = 1 << 24;
  bool Far(int x, int y, int64_t xxReach) const;
  // Dots of one colour wait here and go to the painter in one call when anything else is drawn,
  // the colour changes or drawing ends; so every drawing keeps its place in the order.
  QVector<QPoint> dots_;
  TColor dotsColor_ = 0;
  QVector<QPoint> line_;
  // On an RGB32 image of its own the canvas sets pixels in the image's memory, as the painter
  // would set them, without the painter's per-point work; anything else goes through the painter.
  uint32_t* pixels_ = nullptr;
  qsizetype pixelsPerRow_ = 0;
  int pixelsWide_ = 0, pixelsHigh_ = 0;
  bool Direct();
  void Plot(int64_t x, int64_t y, uint32_t xxRgb) {
    if (uint64_t(x) < uint64_t(pixelsWide_) && uint64_t(y) < uint64_t(pixelsHigh_)) pixels_[y * pixelsPerRow_ + x] = xxRgb;
  }
  bool fillPending_ = false;
  TColor fillColor_ = 0;
  std::vector<std::pair<TFont, std::unique_ptr<TFace>>> faces_;
  TFace* lastFace_ = nullptr;
  TFont lastFont_;
  void Drawn();
  bool penSet_ = false;
  TColor penColor_ = 0;
  QPainter* external_ = nullptr;
  QPaintDevice* device_ = nullptr;
  std::unique_ptr<QPainter> own_;
  TRect clip_;
};

}  // namespace vcl
