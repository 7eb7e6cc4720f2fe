// The canvas on a QPainter: a paint box's image, an exported picture or a list item.
#pragma once
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <functional>
#include <memory>

#include "Graphics.h"

namespace vcl {

QColor ToQColor(TColor xxC);
QFont ToQFont(const TFont& xxFont);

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

 private:
  QPainter& P();
  QPainter& UsePen(TColor xxC);
  void FlushDots();
  // Beyond this many pixels outside the clip rectangle nothing can show, on any device.
  static constexpr int64_t kFar = 1 << 24;
  bool Far(int x, int y, int64_t xxReach) const;
  QVector<QPointF> dots_;
  TColor dotsColor_ = 0;
  void Drawn();
  bool penSet_ = false;
  TColor penColor_ = 0;
  QPainter* external_ = nullptr;
  QPaintDevice* device_ = nullptr;
  std::unique_ptr<QPainter> own_;
  TRect clip_;
};

}  // namespace vcl
