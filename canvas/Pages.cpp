/*
 * Draws pages onto a Qt paged device, such as a printer or a PDF writer, in units of 1/96 inch.
 * DrawPages opens a painter on the device and passes the callback a page surface. Each Area call
 * first closes the previous area's canvas and restores the painter, then maps a fresh canvas of
 * the requested size into the area. SavePdf renders into memory with no margins and writes the
 * file once drawing is complete.
 */
#include "Pages.h"

#include <QBuffer>
#include <QByteArray>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>

#include "QtCanvas.h"
#include "QtPages.h"
#include "files/SysUtils.h"

namespace vcl {

namespace {

constexpr double kUnitsPerInch = 96;

class TPainterPages : public TPageSurface {
 public:
  TPainterPages(QPagedPaintDevice& xxDevice, QPainter& xxPainter) : device_(xxDevice), painter_(xxPainter) {
    const QPageLayout layout = device_.pageLayout();
    const QSizeF inches = layout.fullRect(QPageLayout::Inch).size();
    // A4 at 8.27 x 11.69 inches gives 794 x 1123 units.
    size_ = {int(inches.width() * kUnitsPerInch + 0.5), int(inches.height() * kUnitsPerInch + 0.5)};
    // The painter starts at the printable area's corner in device pixels; the canvases start at
    // the paper's.
    const int dpi = device_.logicalDpiX();
    const QRect paint = layout.paintRectPixels(dpi);
    painter_.translate(-paint.left(), -paint.top());
    // Scaling by dpi/96 lets canvases draw in 1/96 inch; at 1200 dpi each unit is 12.5 device
    // pixels.
    painter_.scale(dpi / kUnitsPerInch, dpi / kUnitsPerInch);
    painter_.setRenderHint(QPainter::Antialiasing, false);
  }
  ~TPainterPages() override { Close(); }
  TPageSize Size() const override { return size_; }
  using TPageSurface::Area;
  TCanvas& Area(const TRect& xxArea, int xxWidth, int xxHeight) override {
    Close();
    painter_.save();
    painter_.translate(xxArea.Left, xxArea.Top);
    painter_.setClipRect(QRect(0, 0, xxArea.Width(), xxArea.Height()));
    // max(1, ...) keeps a zero canvas size from dividing by zero.
    painter_.scale(double(xxArea.Width()) / std::max(1, xxWidth), double(xxArea.Height()) / std::max(1, xxHeight));
    canvas_.emplace(&painter_, TRect{0, 0, xxWidth, xxHeight});
    canvas_->Vector = true;
    canvas_->Brush.Color = clWhite;
    return *canvas_;
  }
  void NewPage() override {
    Close();
    device_.newPage();
  }

 private:
  // Ends the area drawn last, with the dots it still holds.
  void Close() {
    if (!canvas_) return;
    canvas_.reset();
    painter_.restore();
  }
  QPagedPaintDevice& device_;
  QPainter& painter_;
  TPageSize size_{};
  std::optional<TQtCanvas> canvas_;
};

}  // namespace

void DrawPages(QPagedPaintDevice& xxDevice, const TPagesProc& xxPaint) {
  QPainter painter;
  if (!painter.begin(&xxDevice)) throw std::runtime_error("Cannot print: the printer could not be started");
  {
    // Scoped so the last area is closed and the painter restored before end().
    TPainterPages pages(xxDevice, painter);
    xxPaint(pages);
  }
  painter.end();
}

void SavePdf(const std::string& xxPath, TPaper xxPaper, const std::string& xxTitle, const TPagesProc& xxPaint) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    // The document is completed inside this block, so bytes hold the whole PDF when it is written.
    QPdfWriter pdf(&buffer);
    pdf.setResolution(1200);
    pdf.setTitle(QString::fromStdString(xxTitle));
    pdf.setCreator("Korvalt");
    pdf.setPageLayout(QPageLayout(QPageSize(xxPaper == TPaper::A4 ? QPageSize::A4 : QPageSize::Letter),
                                  QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    DrawPages(pdf, xxPaint);
  }
  WriteFileSafely(xxPath, bytes.toStdString());
}

TPaper LocalePaper() {
  return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? TPaper::Letter : TPaper::A4;
}

}  // namespace vcl
