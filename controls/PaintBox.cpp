#include "ControlsInternal.h"

#include <QContextMenuEvent>

#include <algorithm>
#include <cmath>

#include "canvas/QtCanvas.h"

namespace vcl {

class KPaintBox : public QWidget {
 public:
  explicit KPaintBox(TPaintBox* xxOwner) : owner_(xxOwner) { setAttribute(Qt::WA_OpaquePaintEvent); }
  // What the box shows: a view of the box's size into Store. Store grows with room to spare and
  // is kept while the box shrinks a little, so dragging a window's edge mostly allocates nothing.
  QImage Image;
  QImage Store;
  // The box was resized and Image is not yet of its size; Fill is the colour it then starts as.
  bool Stale = true;
  TColor Fill = clWhite;
  bool InPaint = false;
  qreal Ratio = 1;  // device pixels to the box's pixels
  // Gives Image the box's size, on first use after a resize: a box that is never shown needs no
  // picture memory, and a resize costs nothing until the box is drawn.
  // On a screen of device pixel ratio r the picture has r x r pixels to each of the box's, so
  // that it is drawn at the screen's resolution; the canvas draws in the box's own units.
  void Fit() {
    if (!Stale) return;
    Stale = false;
    TQtCanvas& c = *owner_->canvas_;
    c.SetDevice(nullptr, TRect{});
    Ratio = devicePixelRatioF();
    const int w = std::max(1, int(std::ceil(width() * Ratio))), h = std::max(1, int(std::ceil(height() * Ratio)));
    const int64_t need = int64_t(w) * h, have = int64_t(Store.width()) * Store.height();
    if (w > Store.width() || h > Store.height() || need * 4 < have) {
      Image = QImage();
      auto room = [](int xxNeed, int xxHave) {
        const int grown = xxNeed > xxHave ? std::max(xxNeed, xxHave + xxHave / 4) : xxNeed;
        return (grown + 63) / 64 * 64;
      };
      Store = need * 4 < have ? NewRasterImage(room(w, 0), room(h, 0))
                              : NewRasterImage(room(w, Store.width()), room(h, Store.height()));
    }
    Image = QImage(Store.bits(), w, h, Store.bytesPerLine(), QImage::Format_RGB32);
    Image.setDevicePixelRatio(Ratio);
    c.SetDevice(&Image, TRect{0, 0, width(), height()});
    // The canvas fills the box when the paint does not clear it first; a box of no size has
    // no canvas to do it.
    if (width() < 1 || height() < 1) Image.fill(ToQColor(Fill));
    else c.FillFirst(Fill);
  }
 protected:
  void paintEvent(QPaintEvent*) override {
    Fit();
    owner_->PaintIfPending();
    owner_->canvas_->End();
    QPainter p(this);
    p.drawImage(0, 0, Image);
  }
  void resizeEvent(QResizeEvent*) override { owner_->Resized(); }
  void mouseReleaseEvent(QMouseEvent* e) override {
    const QPoint at = e->position().toPoint();
    if (e->button() == Qt::LeftButton && rect().contains(at)) owner_->ClickAt(at.x(), at.y());
  }
  void contextMenuEvent(QContextMenuEvent* e) override {
    if (owner_->PopupMenu) owner_->PopupMenu->Popup(e->globalPos().x(), e->globalPos().y());
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (FollowsKey(e)) owner_->Click();
    else QWidget::keyPressEvent(e);
  }
  void focusInEvent(QFocusEvent*) override { KFocusFrame::Show(this, true); }
  void focusOutEvent(QFocusEvent*) override { KFocusFrame::Show(this, false); }
 private:
  TPaintBox* owner_;
};

// ---- TPaintBox ----

void TPaintBox::ClickAt(int x, int y) {
  if (OnClickAt) Guard([&] { OnClickAt(x, y); });
  Click();
}

TPaintBox::TPaintBox(TForm* xxOwner) : TControl(new KPaintBox(this)) {
  widget_->setParent(xxOwner->Handle());
  color_ = clWhite;
  auto* k = static_cast<KPaintBox*>(widget_);
  canvas_ = std::make_unique<TQtCanvas>(&k->Image, TRect{});
  canvas_->OnDraw = [k] {
    if (!k->InPaint) k->update();
  };
  current_ = canvas_.get();
  Resized();
}

// A fill still pending on the picture would only be wasted work.
TPaintBox::~TPaintBox() { canvas_->SetDevice(nullptr, TRect{}); }

TCanvas& TPaintBox::Canvas() {
  if (current_ == canvas_.get()) static_cast<KPaintBox*>(widget_)->Fit();
  return *current_;
}

void TPaintBox::Invalidate() {
  pending_ = true;
  ++invalidations_;
  widget_->update();
}

void TPaintBox::Update() { PaintIfPending(); }

void TPaintBox::Resized() {
  auto* k = static_cast<KPaintBox*>(widget_);
  k->Stale = true;
  k->Fill = color_;
  pending_ = true;
}

void TPaintBox::PaintWith(TCanvas& xxCanvas) {
  xxCanvas.Font = font_;
  xxCanvas.Brush.Color = color_;
  xxCanvas.Pen.Color = clBlack;
  TCanvas* keep = current_;
  current_ = &xxCanvas;
  painting_ = true;
  if (OnPaint) Guard(OnPaint);
  painting_ = false;
  current_ = keep;
}

void TPaintBox::PaintIfPending() {
  if (!pending_) return;
  pending_ = false;
  auto* k = static_cast<KPaintBox*>(widget_);
  k->Fit();
  k->InPaint = true;
  PaintWith(*canvas_);
  k->InPaint = false;
}

void TPaintBox::PaintTo(TCanvas& xxCanvas) { PaintWith(xxCanvas); }

TColor TPaintBox::Pixel(int x, int y) {
  auto* k = static_cast<KPaintBox*>(widget_);
  k->Fit();
  canvas_->End();
  QRgb p = k->Image.pixel(int(x * k->Ratio), int(y * k->Ratio));
  return TColor(qRed(p)) | TColor(qGreen(p)) << 8 | TColor(qBlue(p)) << 16;
}

}  // namespace vcl
