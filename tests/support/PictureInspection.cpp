/*
 * Turns a picture into a TPictureInfo: whether it loaded, its size and its count of non-white
 * pixels. A picture comes either from a file or from the clipboard's image. SVG files are rendered
 * at their default size onto a white RGB32 image; other files go through QImage::load. A file that
 * fails to load or parse yields a default TPictureInfo, with Valid false and zero counts.
 */
#include "support/PictureInspection.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include "files/SysUtils.h"

namespace vcl {

namespace {
// Valid is false for a null image, such as an empty clipboard. The alpha byte is masked off, so
// only the colour decides whether a pixel counts as white; a transparent black pixel counts as
// non-white.
TPictureInfo Inspect(const QImage& xxImage) {
  TPictureInfo wrk{!xxImage.isNull(), xxImage.width(), xxImage.height(), 0};
  for (int y = 0; y < xxImage.height(); ++y)
    for (int x = 0; x < xxImage.width(); ++x) wrk.NonWhite += (xxImage.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
  return wrk;
}
}  // namespace

TPictureInfo InspectClipboardPicture() { return Inspect(QGuiApplication::clipboard()->image()); }

TPictureInfo InspectPicture(const std::string& xxPath) {
  QImage img;
  const QString path = QString::fromStdString(xxPath);
  // The extension is matched case-insensitively by upper-casing the path.
  if (UpperCase(xxPath).ends_with(".SVG")) {
    QSvgRenderer svg(path);
    if (!svg.isValid()) return {};
    img = QImage(svg.defaultSize(), QImage::Format_RGB32);
    // Filled white first, so that the unpainted background of the SVG adds nothing to NonWhite.
    img.fill(Qt::white);
    QPainter p(&img);
    svg.render(&p);
  } else if (!img.load(path)) {
    return {};
  }
  return Inspect(img);
}

}  // namespace vcl
