/*
 * Runs a caller's paint procedure through a TQtCanvas, drawing either into a white raster image or
 * into an SVG document. SavePicture picks PNG or SVG by the file's extension, and
 * CopyPictureToClipboard puts the raster on the clipboard. TBitmap keeps an image together with a
 * canvas that draws on it.
 */
#include "Pictures.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <stdexcept>

#include "QtCanvas.h"
#include "SysUtils.h"

namespace vcl {

namespace {

QImage DrawImage(int xxWidth, int xxHeight, const TPaintProc& xxPaint) {
  QImage img(xxWidth, xxHeight, QImage::Format_RGB32);
  // An RGB32 image starts with undefined pixels, so it is cleared to white first.
  img.fill(Qt::white);
  {
    // The canvas lives only in this block, so its destructor ends the painter before the image is
    // returned.
    TQtCanvas c(static_cast<QPaintDevice*>(&img), TRect{0, 0, xxWidth, xxHeight});
    xxPaint(c);
  }
  return img;
}

QByteArray PngBytes(int xxWidth, int xxHeight, const TPaintProc& xxPaint) {
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  DrawImage(xxWidth, xxHeight, xxPaint).save(&buf, "PNG");
  return bytes;
}

QByteArray SvgBytes(int xxWidth, int xxHeight, const TPaintProc& xxPaint, const std::string& xxTitle) {
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buf);
  svg.setSize(QSize(xxWidth, xxHeight));
  svg.setViewBox(QRect(0, 0, xxWidth, xxHeight));
  svg.setTitle(QString::fromStdString(xxTitle));
  {
    // The painter is opened here, not on the first drawing call: a picture with nothing drawn
    // is still a whole SVG document.
    QPainter painter(&svg);
    painter.setRenderHint(QPainter::Antialiasing, false);
    TQtCanvas c(&painter, TRect{0, 0, xxWidth, xxHeight});
    // Lines are drawn as lines here, and the brush starts white to match the raster's white
    // background.
    c.Vector = true;
    c.Brush.Color = clWhite;
    xxPaint(c);
  }
  // The generator gives the size in millimetres, which readers turn into pixels at different
  // resolutions; the picture's size is its pixels.
  QString text = QString::fromUtf8(bytes);
  // The mm values are replaced by the pixel counts, as in width="400" height="300" for a 400 by
  // 300 picture.
  text.replace(QRegularExpression("<svg width=\"[0-9.]+mm\" height=\"[0-9.]+mm\""),
               QString("<svg width=\"%1\" height=\"%2\"").arg(xxWidth).arg(xxHeight));
  return text.toUtf8();
}

}  // namespace

void SavePicture(const std::string& xxPath, int xxWidth, int xxHeight, const TPaintProc& xxPaint) {
  // Each side must be from 1 to 20000 pixels.
  if (xxWidth < 1 || xxHeight < 1 || xxWidth > 20000 || xxHeight > 20000)
    throw std::runtime_error("Picture size out of range: " + std::to_string(xxWidth) + "x" + std::to_string(xxHeight));
  // Everything from the last '.' on, upper-cased, so "a.png" and "A.PNG" both give ".PNG". A name
  // with no dot gives an empty extension and the error below.
  const std::string ext = UpperCase(xxPath.substr(xxPath.find_last_of('.') == std::string::npos ? xxPath.size()
                                                                                                 : xxPath.find_last_of('.')));
  QByteArray bytes;
  if (ext == ".PNG") bytes = PngBytes(xxWidth, xxHeight, xxPaint);
  else if (ext == ".SVG") bytes = SvgBytes(xxWidth, xxHeight, xxPaint, ExtractFileName(xxPath));
  else throw std::runtime_error("Cannot save " + xxPath + ": the name must end in .png or .svg");
  // Nothing is written until the picture has been fully drawn and encoded.
  WriteFileSafely(xxPath, bytes.toStdString());
}

// Image is declared before Canvas, so it exists when the canvas takes its address. It also
// outlives the canvas, whose destructor ends the painter on it.
struct TBitmap::TImpl {
  QImage Image;
  TQtCanvas Canvas;
  TImpl(int w, int h) : Image(w, h, QImage::Format_RGB32), Canvas(static_cast<QPaintDevice*>(&Image), TRect{0, 0, w, h}) {}
};

TBitmap::TBitmap(int xxWidth, int xxHeight) : impl_(std::make_unique<TImpl>(xxWidth, xxHeight)) {}
TBitmap::~TBitmap() = default;
TCanvas& TBitmap::Canvas() { return impl_->Canvas; }

void CopyPictureToClipboard(int xxWidth, int xxHeight, const TPaintProc& xxPaint) {
  QGuiApplication::clipboard()->setImage(DrawImage(xxWidth, xxHeight, xxPaint));
}

}  // namespace vcl
