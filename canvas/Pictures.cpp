#include "Pictures.h"

#include <QBuffer>
#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <zlib.h>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "Deflate.h"
#include "QtCanvas.h"
#include "files/SysUtils.h"

namespace vcl {

namespace {

QImage DrawImage(int xxWidth, int xxHeight, const TPaintProc& xxPaint) {
  QImage img = NewRasterImage(xxWidth, xxHeight);
  {
    TQtCanvas c(static_cast<QPaintDevice*>(&img), TRect{0, 0, xxWidth, xxHeight});
    c.FillFirst(clWhite);
    xxPaint(c);
  }
  return img;
}

void Append32(QByteArray& xxTo, uint32_t v) {
  const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  xxTo.append(b, 4);
}

void AppendChunk(QByteArray& xxTo, const char* xxType, const char* xxData, qsizetype n) {
  Append32(xxTo, uint32_t(n));
  const qsizetype at = xxTo.size();
  xxTo.append(xxType, 4);
  xxTo.append(xxData, n);
  Append32(xxTo, uint32_t(crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(xxTo.constData() + at), size_t(n) + 4)));
}

// 8-bit RGB rows without filters, deflated by the picture deflater. libpng's filter search and
// default level cost some 30 times the paint of a graph, and zlib's fastest level still several
// paints. The rows are made in the image's own memory:
// a second picture-sized buffer would cost as much in fresh pages as the deflating.
QByteArray PngBytes(QImage xxImage) {
  const int w = xxImage.width(), h = xxImage.height();
  const qsizetype row = 1 + qsizetype(3) * w, stride = xxImage.bytesPerLine();
  if (xxImage.format() != QImage::Format_RGB32 || stride != qsizetype(4) * w)
    xxImage = xxImage.convertToFormat(QImage::Format_RGB32);
  uchar* base = xxImage.bits();
  // Row y's output starts at y * row, no later than its input at y * stride, and each pixel is
  // read before its bytes are written: front to back, nothing is overwritten before it is read.
  for (int y = 0; y < h; ++y) {
    const uchar* in = base + stride * y;
    uchar* o = base + row * y;
    for (int x = 0; x < w; ++x) {
      QRgb p;
      std::memcpy(&p, in + qsizetype(4) * x, 4);
      if (x == 0) *o++ = 0;  // the row's filter: none
      *o++ = uchar(qRed(p));
      *o++ = uchar(qGreen(p));
      *o++ = uchar(qBlue(p));
    }
  }
  const std::string packed = DeflatePictureRows(base, size_t(row) * size_t(h), size_t(row), 3);
  QByteArray out("\x89PNG\r\n\x1A\n", 8);
  QByteArray head;
  Append32(head, uint32_t(w));
  Append32(head, uint32_t(h));
  head.append("\x08\x02\x00\x00\x00", 5);  // 8 bits, truecolour, deflate, the one filter method, not interlaced
  AppendChunk(out, "IHDR", head.constData(), head.size());
  QByteArray phys;
  Append32(phys, uint32_t(std::max(0, xxImage.dotsPerMeterX())));
  Append32(phys, uint32_t(std::max(0, xxImage.dotsPerMeterY())));
  phys.append('\x01');  // per metre
  AppendChunk(out, "pHYs", phys.constData(), phys.size());
  AppendChunk(out, "IDAT", packed.data(), qsizetype(packed.size()));
  AppendChunk(out, "IEND", nullptr, 0);
  return out;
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
    c.Vector = true;
    c.Brush.Color = clWhite;
    xxPaint(c);
  }
  // The generator gives the size in millimetres, which readers turn into pixels at different
  // resolutions; the picture's size is its pixels.
  QString text = QString::fromUtf8(bytes);
  text.replace(QRegularExpression("<svg width=\"[0-9.]+mm\" height=\"[0-9.]+mm\""),
               QString("<svg width=\"%1\" height=\"%2\"").arg(xxWidth).arg(xxHeight));
  return text.toUtf8();
}

}  // namespace

void SavePicture(const std::string& xxPath, int xxWidth, int xxHeight, const TPaintProc& xxPaint) {
  if (xxWidth < 1 || xxHeight < 1 || xxWidth > 20000 || xxHeight > 20000)
    throw std::runtime_error("Picture size out of range: " + std::to_string(xxWidth) + "x" + std::to_string(xxHeight));
  const std::string ext = UpperCase(xxPath.substr(xxPath.find_last_of('.') == std::string::npos ? xxPath.size()
                                                                                                 : xxPath.find_last_of('.')));
  QByteArray bytes;
  if (ext == ".PNG") bytes = PngBytes(DrawImage(xxWidth, xxHeight, xxPaint));
  else if (ext == ".SVG") bytes = SvgBytes(xxWidth, xxHeight, xxPaint, ExtractFileName(xxPath));
  else throw std::runtime_error("Cannot save " + xxPath + ": the name must end in .png or .svg");
  WriteFileSafely(xxPath, bytes.toStdString());
}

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
