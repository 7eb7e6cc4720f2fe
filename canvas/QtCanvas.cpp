#include "QtCanvas.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QRawFont>
#include <QTransform>
#include <QtEndian>
#include <sys/mman.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <tuple>

namespace vcl {

QColor ToQColor(TColor xxC) {
  TColor c = ColorToRGB(xxC);
  return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

namespace {

struct TCellMetrics {
  int Height;
  int Ascent;
};

// Windows has Small Fonts only as a raster font: a character height of 9 gets its 7-point face,
// a cell of 11 with an ascent of 9 (internal leading 2, as Wine's smalle.fon has it). The
// outline stand-in has no internal leading: its em is that whole cell, and at 9 it would give a
// cell of 9, too low for "g" and "p".
std::optional<TCellMetrics> RasterCell(const TFont& xxFont) {
  if (xxFont.Name == "Small Fonts" && std::abs(xxFont.Height) == 9) return TCellMetrics{11, 9};
  return std::nullopt;
}

}  // namespace

QFont ToQFont(const TFont& xxFont) {
  QFont f(QString::fromStdString(xxFont.Name));
  const std::optional<TCellMetrics> raster = RasterCell(xxFont);
  f.setPixelSize(raster ? raster->Height : std::max(1, std::abs(xxFont.Height)));
  f.setBold(xxFont.Bold);
  f.setItalic(xxFont.Italic);
  f.setUnderline(xxFont.Underline);
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

QImage NewRasterImage(int xxWidth, int xxHeight) {
  constexpr size_t kHuge = size_t(2) << 20;
  const size_t bytes = size_t(std::max(0, xxWidth)) * size_t(std::max(0, xxHeight)) * 4;
  if (bytes < kHuge / 2) return QImage(xxWidth, xxHeight, QImage::Format_RGB32);
  // One page more than needed, so that the image can start on a page boundary.
  const size_t length = (bytes + kHuge - 1) / kHuge * kHuge + kHuge;
  void* map = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (map == MAP_FAILED) return QImage(xxWidth, xxHeight, QImage::Format_RGB32);
  auto* at = reinterpret_cast<uchar*>((reinterpret_cast<uintptr_t>(map) + kHuge - 1) & ~uintptr_t(kHuge - 1));
#ifdef MADV_HUGEPAGE
  madvise(at, (bytes + kHuge - 1) / kHuge * kHuge, MADV_HUGEPAGE);  // a hint: without it, small pages
#endif
  struct TMapping {
    void* Start;
    size_t Length;
  };
  QImage wrk(at, xxWidth, xxHeight, qsizetype(xxWidth) * 4, QImage::Format_RGB32,
             [](void* xxInfo) {
               auto* m = static_cast<TMapping*>(xxInfo);
               munmap(m->Start, m->Length);
               delete m;
             },
             new TMapping{map, length});
  return wrk;
}

namespace {

// The Windows cell: OS/2 win ascent and descent scaled to the pixel size, each rounded.
TCellMetrics CellMetrics(const TFont& xxFont) {
  static std::map<std::tuple<std::string, int, bool, bool>, TCellMetrics> cache;
  auto key = std::make_tuple(xxFont.Name, std::abs(xxFont.Height), xxFont.Bold, xxFont.Italic);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  if (auto raster = RasterCell(xxFont)) return cache[key] = *raster;
  QFont qf = ToQFont(xxFont);
  QRawFont raw = QRawFont::fromFont(qf);
  QByteArray os2 = raw.fontTable("OS/2");
  QByteArray head = raw.fontTable("head");
  TCellMetrics m;
  if (os2.size() >= 78 && head.size() >= 20) {
    auto u16 = [](const QByteArray& t, int at) { return int(qFromBigEndian<quint16>(t.constData() + at)); };
    int upem = u16(head, 18), asc = u16(os2, 74), desc = u16(os2, 76);
    int px = qf.pixelSize();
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

// Inclusive pixel range of one axis.
struct TSpan {
  int64_t Lo, Hi;
};

// Bresenham's line from (x0, y0) toward (x1, y1) without its end point, as GDI draws it, handing
// xxPlot only the pixels inside xs x ys. Every step moves one pixel along the longer axis; the
// pixel k steps in lies k * (short / long) along the other, rounded half up, and the error term
// is a function of the position. So the walk starts where the line enters the box, with the
// state the full walk would have there, and ends where it leaves: a line billions of pixels long
// costs what its part in the picture costs, and lights the same pixels there.
template <class TPlot>
void WalkLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, TSpan xs, TSpan ys, TPlot&& xxPlot) {
  const int64_t dx = x1 > x0 ? x1 - x0 : x0 - x1, dy = -(y1 > y0 ? y1 - y0 : y0 - y1);
  const int64_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  const bool xMajor = dx >= -dy;
  const int64_t a = xMajor ? dx : -dy, b = xMajor ? -dy : dx;  // long and short extent
  if (a == 0) return;
  const int64_t m0 = xMajor ? x0 : y0, sm = xMajor ? sx : sy, n0 = xMajor ? y0 : x0, sn = xMajor ? sy : sx;
  const TSpan ms = xMajor ? xs : ys, ns = xMajor ? ys : xs;
  // Steps taken along the short axis after k steps: non-decreasing in k.
  auto minor = [a, b](int64_t k) {
    if (b <= INT32_MAX && k <= INT32_MAX) return (2 * b * k + a) / (2 * a);
    return int64_t((__int128(2) * b * k + a) / (__int128(2) * a));
  };
  // Steps inside the box along the long axis, then along the short one by bisection.
  int64_t kLo = std::max<int64_t>(0, sm > 0 ? ms.Lo - m0 : m0 - ms.Hi);
  int64_t kHi = std::min<int64_t>(a - 1, sm > 0 ? ms.Hi - m0 : m0 - ms.Lo);
  if (kLo > kHi) return;
  const int64_t vLo = sn > 0 ? ns.Lo - n0 : n0 - ns.Hi, vHi = sn > 0 ? ns.Hi - n0 : n0 - ns.Lo;
  auto firstReaching = [&](int64_t v) {  // the first k in kLo..kHi + 1 with minor(k) >= v
    if (minor(kLo) >= v) return kLo;
    if (minor(kHi) < v) return kHi + 1;
    int64_t lo = kLo, hi = kHi;
    while (lo < hi) {
      const int64_t mid = lo + (hi - lo) / 2;
      if (minor(mid) >= v) hi = mid;
      else lo = mid + 1;
    }
    return lo;
  };
  const int64_t kFirst = firstReaching(vLo), kLast = firstReaching(vHi + 1) - 1;
  if (kFirst > kLast) return;
  const int64_t u = xMajor ? kFirst : minor(kFirst), v = xMajor ? minor(kFirst) : kFirst;
  int64_t x = x0 + sx * u, y = y0 + sy * v;
  int64_t err = int64_t(__int128(dx) * (v + 1) + __int128(dy) * (u + 1));
  for (int64_t k = kFirst; k <= kLast; ++k) {
    xxPlot(x, y);
    const int64_t e2 = 2 * err;
    if (e2 >= dy) err += dy, x += sx;
    if (e2 <= dx) err += dx, y += sy;
  }
}

}  // namespace

TQtCanvas::TQtCanvas(QPainter* xxPainter, TRect xxClip) : external_(xxPainter), clip_(xxClip) {}

TQtCanvas::TQtCanvas(QPaintDevice* xxDevice, TRect xxClip) : device_(xxDevice), clip_(xxClip) {}

TQtCanvas::~TQtCanvas() { End(); }

void TQtCanvas::SetDevice(QPaintDevice* xxDevice, TRect xxClip) {
  // The old device is not shown again: a fill still pending there is not worth doing.
  fillPending_ = false;
  End();
  device_ = xxDevice;
  clip_ = xxClip;
}

void TQtCanvas::FillFirst(TColor xxC) {
  fillPending_ = true;
  fillColor_ = xxC;
}

void TQtCanvas::End() {
  FlushDots();
  // A picture with nothing drawn still gets its fill.
  if (fillPending_ && (external_ || device_)) Open();
  pixels_ = nullptr;
  if (own_) own_->end();
  own_.reset();
  penSet_ = false;
}

QPainter& TQtCanvas::P() {
  FlushDots();
  return Open();
}

QPainter& TQtCanvas::Open() {
  QPainter* p = external_;
  if (!p) {
    if (!own_) {
      own_ = std::make_unique<QPainter>(device_);
      own_->setRenderHint(QPainter::Antialiasing, false);
      // Taken once the painter is on the image, which then holds the only copy of its pixels.
      if (!Vector && own_->isActive() && device_->devType() == QInternal::Image) {
        auto* img = static_cast<QImage*>(device_);
        // At a device pixel ratio other than 1 the painter scales every drawing to the image.
        if (img->format() == QImage::Format_RGB32 && !img->isNull() && img->devicePixelRatio() == 1) {
          pixels_ = reinterpret_cast<uint32_t*>(img->bits());
          pixelsPerRow_ = img->bytesPerLine() / 4;
          pixelsWide_ = img->width();
          pixelsHigh_ = img->height();
        }
      }
    }
    p = own_.get();
  }
  if (fillPending_) {
    fillPending_ = false;
    p->fillRect(QRect(clip_.Left, clip_.Top, clip_.Width(), clip_.Height()), ToQColor(fillColor_));
  }
  return *p;
}

bool TQtCanvas::Direct() {
  if (Vector || external_ || !device_ || (own_ && !pixels_)) return false;
  if (!own_ || fillPending_) P();
  return pixels_ != nullptr;
}

void TQtCanvas::FlushDots() {
  if (dots_.empty()) return;
  QPainter& p = PenOn(Open(), dotsColor_);
  if (Vector) {
    // A dot covers its pixel, centred where the lines run.
    QVector<QPointF> centres;
    centres.reserve(dots_.size());
    for (const QPoint& d : dots_) centres.append(QPointF(d.x() + 0.5, d.y() + 0.5));
    p.drawPoints(centres.constData(), int(centres.size()));
  } else {
    p.drawPoints(dots_.constData(), int(dots_.size()));
  }
  dots_.clear();
}

// Sets the painter's pen only when it changes: every change is a new group in an SVG.
QPainter& TQtCanvas::PenOn(QPainter& xxP, TColor xxC) {
  if (!penSet_ || penColor_ != xxC) {
    xxP.setPen(QPen(ToQColor(xxC), 1));
    penSet_ = true;
    penColor_ = xxC;
  }
  return xxP;
}

void TQtCanvas::Drawn() {
  if (OnDraw) OnDraw();
}

void TQtCanvas::LineTo(int x, int y) {
  const int x0 = PenPos.X, y0 = PenPos.Y;
  PenPos = {x, y};
  if (Vector) {
    // A line of no length draws nothing, as on a raster.
    if (x0 == x && y0 == y) return;
    QPainter& p = UsePen(Pen.Color);
    p.drawLine(QPointF(x0 + 0.5, y0 + 0.5), QPointF(x + 0.5, y + 0.5));
    return Drawn();
  }
  // Pixels one beyond the clip rectangle are still handed to the painter, as ever.
  const TSpan xs{int64_t(clip_.Left) - 1, int64_t(clip_.Right)}, ys{int64_t(clip_.Top) - 1, int64_t(clip_.Bottom)};
  if (std::max(x0, x) < xs.Lo || std::min(x0, x) > xs.Hi || std::max(y0, y) < ys.Lo || std::min(y0, y) > ys.Hi) return;
  if (Direct()) {
    const uint32_t rgb = ToQColor(Pen.Color).rgb();
    WalkLine(x0, y0, x, y, xs, ys, [this, rgb](int64_t px, int64_t py) { Plot(px, py, rgb); });
    return Drawn();
  }
  line_.clear();
  WalkLine(x0, y0, x, y, xs, ys, [this](int64_t px, int64_t py) { line_.append(QPoint(int(px), int(py))); });
  UsePen(Pen.Color).drawPoints(line_.constData(), int(line_.size()));
  Drawn();
}

void TQtCanvas::SetPixel(int x, int y, TColor xxC) {
  if (Far(x, y, 0)) return;
  if (Direct()) {
    Plot(x, y, ToQColor(xxC).rgb());
    return Drawn();
  }
  // A picture's dotted grid is thousands of pixels: one painter call each costs more than the
  // rest of the paint.
  if (!dots_.empty() && dotsColor_ != xxC) FlushDots();
  dotsColor_ = xxC;
  dots_.append(QPoint(x, y));
  Drawn();
}

void TQtCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  const int64_t w = int64_t(x2) - x1 - 1, h = int64_t(y2) - y1 - 1;
  const bool far = Far(x1, y1, 0) || Far(x2, y2, 0);
  if (far && (std::max(x1, x2) < clip_.Left - 1 || std::min(x1, x2) > clip_.Right ||
              std::max(y1, y2) < clip_.Top - 1 || std::min(y1, y2) > clip_.Bottom))
    return;
  QPainter& p = UsePen(Pen.Color);
  p.setBrush(ToQColor(Brush.Color));
  // Sizes beyond int go to the painter in floating point; it clips them to the device.
  if (far) p.drawEllipse(QRectF(x1, y1, double(w), double(h)));
  else p.drawEllipse(QRect(x1, y1, int(w), int(h)));
  p.setBrush(Qt::NoBrush);
  Drawn();
}

void TQtCanvas::FillRect(const TRect& xxR) {
  // Edges far outside come in to just beyond the picture: the same pixels, and no int overflow.
  auto inX = [this](int v) { return int(std::clamp<int64_t>(v, int64_t(clip_.Left) - kFar, int64_t(clip_.Right) + kFar)); };
  auto inY = [this](int v) { return int(std::clamp<int64_t>(v, int64_t(clip_.Top) - kFar, int64_t(clip_.Bottom) + kFar)); };
  const int l = inX(xxR.Left), t = inY(xxR.Top), r = inX(xxR.Right), b = inY(xxR.Bottom);
  // Covering everything, this is the clearing; the fill before it would not show.
  if (l <= clip_.Left && t <= clip_.Top && r >= clip_.Right && b >= clip_.Bottom) fillPending_ = false;
  P().fillRect(QRect(l, t, r - l, b - t), ToQColor(Brush.Color));
  Drawn();
}

void TQtCanvas::TextOut(int x, int y, const std::string& s) {
  TFace& f = Face(Font);
  const int w = Width(f, s);
  // Text far off the picture is not drawn: the painter's glyph positions would overflow.
  if (Far(x, y, int64_t(w) + 2 * f.CellHeight)) return;
  QPainter& p = P();
  p.save();
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.translate(x, y);
  // Counter-clockwise tenths of a degree; at 2700 the text runs down with glyph tops to the right.
  if (Font.Orientation != 0) p.rotate(-Font.Orientation / 10.0);
  p.fillRect(QRect(0, 0, w, f.CellHeight), ToQColor(Brush.Color));
  p.setFont(f.Font);
  p.setPen(ToQColor(Font.Color));
  p.drawText(QPoint(0, f.CellAscent), QString::fromStdString(s));
  p.restore();
  Drawn();
}

// The glyphs' outlines, to whole pixels outward as smoothing reaches them, joined to the cell.
TRect TQtCanvas::TextBounds(int x, int y, const std::string& s) {
  TFace& f = Face(Font);
  const QRect cell(0, 0, Width(f, s), f.CellHeight);
  const QRect ink = QFontMetricsF(f.Font).boundingRect(QString::fromStdString(s)).translated(0, f.CellAscent).toAlignedRect();
  QTransform t;
  t.translate(x, y);
  t.rotate(-Font.Orientation / 10.0);
  const QRect r = t.mapRect(cell.united(ink));
  return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

namespace {

bool SameFace(const TFont& a, const TFont& b) {
  return a.Height == b.Height && a.Bold == b.Bold && a.Italic == b.Italic && a.Underline == b.Underline &&
         a.Name == b.Name;
}

}  // namespace

TQtCanvas::TFace& TQtCanvas::Face(const TFont& xxFont) {
  if (lastFace_ && SameFace(lastFont_, xxFont)) return *lastFace_;
  auto it = std::find_if(faces_.begin(), faces_.end(), [&](const auto& e) { return SameFace(e.first, xxFont); });
  if (it == faces_.end()) {
    const QFont qf = ToQFont(xxFont);
    const TCellMetrics m = CellMetrics(xxFont);
    faces_.emplace_back(xxFont, std::make_unique<TFace>(TFace{qf, QFontMetrics(qf), m.Height, m.Ascent, {}}));
    it = faces_.end() - 1;
  }
  lastFace_ = it->second.get();
  lastFont_ = xxFont;
  return *lastFace_;
}

int TQtCanvas::Width(TFace& xxFace, const std::string& s) {
  auto& widths = xxFace.Widths;
  if (auto it = widths.find(s); it != widths.end()) return it->second;
  // Numbers change with the settings; the cache stays small however long the canvas lives.
  if (widths.size() >= 4096) widths.clear();
  const int w = xxFace.Metrics.horizontalAdvance(QString::fromStdString(s));
  widths.emplace(s, w);
  return w;
}

bool TQtCanvas::Far(int x, int y, int64_t xxReach) const {
  const int64_t r = kFar + xxReach;
  return x < clip_.Left - r || x > clip_.Right + r || y < clip_.Top - r || y > clip_.Bottom + r;
}

int TQtCanvas::TextWidth(const std::string& s) { return Width(Face(Font), s); }

int TQtCanvas::TextHeight(const std::string&) { return Face(Font).CellHeight; }

namespace {

// Whole-pixel advances of each character, as Windows lays out a control's caption: those of the
// hinted face, which with Wine's Tahoma are its bitmap strikes' (kerning is not applied).
QFont HintedFont(const TFont& xxFont) {
  QFont wrk = ToQFont(xxFont);
  wrk.setHintingPreference(QFont::PreferFullHinting);
  wrk.setStyleStrategy(QFont::NoAntialias);
  return wrk;
}

// A raster face has its bitmaps at one size only: on a screen of device pixel ratio 2 they would
// come out half as high as the rest. There an outline face of the raster cell's ascent stands
// in, drawn at the device's resolution on the raster face's advances.
QFont ScaledRasterStandIn(const TFont& xxFont) {
  QFont wrk("Tahoma");
  wrk.setPixelSize(RasterCell(xxFont)->Ascent);
  wrk.setBold(xxFont.Bold);
  wrk.setItalic(xxFont.Italic);
  wrk.setHintingPreference(QFont::PreferNoHinting);
  return wrk;
}

// Each character's advance is measured once per face: a window measures and draws its captions
// many times over, and each measure would shape the character anew.
std::vector<int> HintedAdvances(const TFont& xxFont, const QString& s) {
  using TKey = std::tuple<std::string, int, bool, bool, bool, char32_t>;
  thread_local std::map<TKey, int> known;
  std::optional<QFontMetrics> fm;
  std::vector<int> wrk;
  for (qsizetype i = 0; i < s.size();) {
    const qsizetype n = s[i].isHighSurrogate() && i + 1 < s.size() ? 2 : 1;
    const char32_t code = n == 2 ? QChar::surrogateToUcs4(s[i], s[i + 1]) : s[i].unicode();
    const TKey key{xxFont.Name, xxFont.Height, xxFont.Bold, xxFont.Italic, xxFont.Underline, code};
    auto it = known.find(key);
    if (it == known.end()) {
      if (known.size() >= 4096) known.clear();
      if (!fm) fm.emplace(HintedFont(xxFont));
      it = known.emplace(key, fm->horizontalAdvance(s.mid(i, n))).first;
    }
    wrk.push_back(it->second);
    i += n;
  }
  return wrk;
}

}  // namespace

int MeasureTextWidth(const TFont& xxFont, const std::string& s) {
  int wrk = 0;
  for (int a : HintedAdvances(xxFont, QString::fromStdString(s))) wrk += a;
  return wrk;
}

int MeasureTextHeight(const TFont& xxFont) { return CellMetrics(xxFont).Height; }

void DrawControlText(QPainter& xxP, const TFont& xxFont, int x, int y, const QString& s) {
  // A raster face has no outlines to smooth: its glyphs are the bitmaps, unscaled.
  const bool scaled = xxP.device() && xxP.device()->devicePixelRatio() > 1;
  const QRawFont raw = QRawFont::fromFont(!RasterCell(xxFont) ? ToQFont(xxFont)
                                          : scaled            ? ScaledRasterStandIn(xxFont)
                                                              : HintedFont(xxFont));
  const std::vector<int> advances = HintedAdvances(xxFont, s);
  QList<quint32> glyphs;
  QList<QPointF> at;
  const int baseline = y + CellMetrics(xxFont).Ascent;
  int pen = x;
  size_t k = 0;
  for (qsizetype i = 0; i < s.size(); ++k) {
    const qsizetype n = s[i].isHighSurrogate() && i + 1 < s.size() ? 2 : 1;
    const QList<quint32> g = raw.glyphIndexesForString(s.mid(i, n));
    if (!g.isEmpty()) {
      glyphs.append(g.front());
      at.append(QPointF(pen, baseline));
    }
    pen += advances[k];
    i += n;
  }
  QGlyphRun run;
  run.setRawFont(raw);
  run.setGlyphIndexes(glyphs);
  run.setPositions(at);
  xxP.save();
  xxP.setRenderHint(QPainter::TextAntialiasing, true);
  xxP.drawGlyphRun(QPointF(0, 0), run);
  xxP.restore();
  // A glyph run draws no underline; it runs under the whole measured caption.
  if (xxFont.Underline) {
    const QFontMetrics fm(ToQFont(xxFont));
    xxP.fillRect(QRect(x, baseline + fm.underlinePos(), pen - x, std::max(1, fm.lineWidth())), xxP.pen().color());
  }
}

}  // namespace vcl
