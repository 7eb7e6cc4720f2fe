/*
 * Carries out the program's canvas calls on a QPainter, which is either supplied by the caller or
 * opened lazily on a paint device and closed by End. Raster output sets exact pixels, with
 * antialiasing off and lines traced point by point. In Vector mode lines are drawn as real lines,
 * and single pixels are batched into one points call per color. Text is placed using a cell height
 * and ascent taken from the font's own tables and cached. Every drawing call ends with Drawn, so
 * OnDraw can react.
 */
#include "QtCanvas.h"

#include "Controls.h"

#include <QFontMetrics>
#include <QRawFont>
#include <QtEndian>
#include <cmath>
#include <map>
#include <tuple>

namespace vcl {

QColor ToQColor(TColor xxC) {
  TColor c = ColorToRGB(xxC);
  // Red is the low byte and blue is bits 16 to 23, so 0x0000FF gives pure red.
  return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QFont ToQFont(const TFont& xxFont) {
  QFont f(QString::fromStdString(xxFont.Name));
  // The height's sign is dropped and the size is at least one pixel, so a height of 0 gives a
  // 1-pixel font.
  f.setPixelSize(std::max(1, std::abs(xxFont.Height)));
  f.setBold(xxFont.Bold);
  f.setItalic(xxFont.Italic);
  f.setUnderline(xxFont.Underline);
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

namespace {

struct TCellMetrics {
  int Height;
  int Ascent;
};

// The Windows cell: OS/2 win ascent and descent scaled to the pixel size, each rounded.
TCellMetrics CellMetrics(const TFont& xxFont) {
  // Keyed only by what changes the metrics; underline, color and orientation are left out. Entries
  // are never removed.
  static std::map<std::tuple<std::string, int, bool, bool>, TCellMetrics> cache;
  auto key = std::make_tuple(xxFont.Name, std::abs(xxFont.Height), xxFont.Bold, xxFont.Italic);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  QFont qf = ToQFont(xxFont);
  QRawFont raw = QRawFont::fromFont(qf);
  QByteArray os2 = raw.fontTable("OS/2");
  QByteArray head = raw.fontTable("head");
  TCellMetrics m;
  // Each field read is two big-endian bytes, so the tables must reach offsets 76+2 and 18+2.
  // Shorter or missing tables fall back to Qt's own metrics.
  if (os2.size() >= 78 && head.size() >= 20) {
    auto u16 = [](const QByteArray& t, int at) { return int(qFromBigEndian<quint16>(t.constData() + at)); };
    int upem = u16(head, 18), asc = u16(os2, 74), desc = u16(os2, 76);
    int px = qf.pixelSize();
    // Example: asc 1900, upem 2048 and 16 pixels give 14.84, rounded to 15.
    m.Ascent = int(std::lround(double(asc) * px / upem));
    m.Height = CellHeight(px, asc, desc, upem);
  } else {
    QFontMetrics fm(qf);
    m.Ascent = fm.ascent();
    m.Height = fm.ascent() + fm.descent();
  }
  cache[key] = m;
  return m;
}

}  // namespace

TQtCanvas::TQtCanvas(QPainter* xxPainter, TRect xxClip) : external_(xxPainter), clip_(xxClip) {}

TQtCanvas::TQtCanvas(QPaintDevice* xxDevice, TRect xxClip) : device_(xxDevice), clip_(xxClip) {}

TQtCanvas::~TQtCanvas() { End(); }

void TQtCanvas::SetDevice(QPaintDevice* xxDevice, TRect xxClip) {
  End();
  device_ = xxDevice;
  clip_ = xxClip;
}

void TQtCanvas::End() {
  FlushDots();
  // Only a painter opened here is ended. penSet_ is cleared because the next painter starts with
  // its default pen.
  if (own_) own_->end();
  own_.reset();
  penSet_ = false;
}

QPainter& TQtCanvas::P() {
  FlushDots();
  if (external_) return *external_;
  // Opened on the first drawing call. Every call passes through here, which first flushes pending
  // dots so they keep their order relative to other drawing.
  if (!own_) {
    own_ = std::make_unique<QPainter>(device_);
    own_->setRenderHint(QPainter::Antialiasing, false);
  }
  return *own_;
}

void TQtCanvas::FlushDots() {
  if (dots_.empty()) return;
  QVector<QPoint> wrk;
  // Swapping empties dots_ before UsePen calls P, so P's own FlushDots returns at once instead of
  // drawing the dots twice.
  wrk.swap(dots_);
  UsePen(dotsColor_).drawPoints(wrk.constData(), int(wrk.size()));
}

// Sets the painter's pen only when it changes: every change is a new group in an SVG.
QPainter& TQtCanvas::UsePen(TColor xxC) {
  QPainter& p = P();
  if (!penSet_ || penColor_ != xxC) {
    p.setPen(QPen(ToQColor(xxC), 1));
    penSet_ = true;
    penColor_ = xxC;
  }
  return p;
}

void TQtCanvas::Drawn() {
  if (OnDraw) OnDraw();
}

void TQtCanvas::LineTo(int x, int y) {
  // Bresenham's line without its end point, as GDI draws it.
  int x0 = PenPos.X, y0 = PenPos.Y;
  PenPos = {x, y};
  if (Vector) {
    QPainter& p = UsePen(Pen.Color);
    p.drawLine(QPointF(x0 + 0.5, y0 + 0.5), QPointF(x + 0.5, y + 0.5));
    return Drawn();
  }
  int dx = std::abs(x - x0), dy = -std::abs(y - y0);
  int sx = x0 < x ? 1 : -1, sy = y0 < y ? 1 : -1, err = dx + dy;
  // Allows one pixel of margin around the clip. A line whose box misses it draws nothing, though
  // PenPos has already moved.
  QRect bounds(clip_.Left - 1, clip_.Top - 1, clip_.Width() + 2, clip_.Height() + 2);
  if (!bounds.intersects(QRect(QPoint(std::min(x0, x), std::min(y0, y)), QPoint(std::max(x0, x), std::max(y0, y)))))
    return;
  QVector<QPoint> pts;
  // Stops on reaching the end point, so that point is never set. Example: (0,0) to (3,1) sets
  // (0,0), (1,0) and (2,1).
  while (x0 != x || y0 != y) {
    if (bounds.contains(x0, y0)) pts.append(QPoint(x0, y0));
    int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
  UsePen(Pen.Color).drawPoints(pts.constData(), int(pts.size()));
  Drawn();
}

void TQtCanvas::SetPixel(int x, int y, TColor xxC) {
  // A vector device gets runs of dots as one call: each call is an element of its own there.
  if (Vector) {
    // Each run has one color; a new color first draws the run before it.
    if (!dots_.empty() && dotsColor_ != xxC) FlushDots();
    dotsColor_ = xxC;
    dots_.append(QPoint(x, y));
    return Drawn();
  }
  UsePen(xxC).drawPoint(x, y);
  Drawn();
}

void TQtCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  QPainter& p = UsePen(Pen.Color);
  p.setBrush(ToQColor(Brush.Color));
  p.drawEllipse(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
  // The brush is cleared again, so later drawing on the same painter is not filled.
  p.setBrush(Qt::NoBrush);
  Drawn();
}

void TQtCanvas::FillRect(const TRect& xxR) {
  P().fillRect(QRect(xxR.Left, xxR.Top, xxR.Width(), xxR.Height()), ToQColor(Brush.Color));
  Drawn();
}

void TQtCanvas::TextOut(int x, int y, const std::string& s) {
  QPainter& p = P();
  TCellMetrics m = CellMetrics(Font);
  int w = TextWidth(s);
  // save and restore undo the translation, rotation, font and pen, so UsePen's record of the pen
  // stays true.
  p.save();
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.translate(x, y);
  // Counter-clockwise tenths of a degree; at 2700 the text runs down with glyph tops to the right.
  if (Font.Orientation != 0) p.rotate(-Font.Orientation / 10.0);
  // The background box is as wide as the text's advance and as high as the cell, filled in the
  // brush color. The text is then drawn with its baseline at the cell's ascent.
  p.fillRect(QRect(0, 0, w, m.Height), ToQColor(Brush.Color));
  p.setFont(ToQFont(Font));
  p.setPen(ToQColor(Font.Color));
  p.drawText(QPoint(0, m.Ascent), QString::fromStdString(s));
  p.restore();
  Drawn();
}

int TQtCanvas::TextWidth(const std::string& s) {
  return MeasureTextWidth(Font, s);
}

// Returns the cell height whatever the text is.
int TQtCanvas::TextHeight(const std::string&) { return CellMetrics(Font).Height; }

int MeasureTextWidth(const TFont& xxFont, const std::string& s) {
  QFontMetrics fm(ToQFont(xxFont));
  return fm.horizontalAdvance(QString::fromStdString(s));
}

int MeasureTextHeight(const TFont& xxFont) { return CellMetrics(xxFont).Height; }

}  // namespace vcl
