// Pictures saved as PNG: written by the program's own encoder (rows unfiltered, its own
// deflater), read back by Qt's reader, they hold exactly the pixels that were drawn.
#include <gtest/gtest.h>

#include <QImage>
#include <random>
#include <string>

#include "support/TempFolder.h"
#include "canvas/Pictures.h"
#include "canvas/QtCanvas.h"

using namespace vcl;

namespace {

// A graph-like picture: a white ground, a dotted grid, lines and text; and some pixels of every
// colour, so that no colour is left out of the check.
void Scene(TCanvas& c) {
  const TRect r = c.ClipRect();
  c.Brush.Color = clWhite;
  c.FillRect(r);
  for (int y = 3; y < r.Bottom; y += 8)
    for (int x = 3; x < r.Right; x += 8) c.SetPixel(x, y, clGray);
  c.Pen.Color = clRed;
  c.MoveTo(0, r.Bottom - 1);
  c.LineTo(r.Right, 0);
  c.Font.Color = clGreen;
  c.TextOut(2, 2, "Velocity (MPH)");
  std::mt19937 rng(11);
  for (int i = 0; i < 200; ++i) c.SetPixel(int(rng() % uint32_t(r.Right)), int(rng() % uint32_t(r.Bottom)), rng() & 0xFFFFFF);
}

QImage Drawn(int w, int h) {
  QImage wrk(w, h, QImage::Format_RGB32);
  TQtCanvas c(static_cast<QPaintDevice*>(&wrk), TRect{0, 0, w, h});
  c.FillFirst(clWhite);
  Scene(c);
  c.End();
  return wrk;
}

}  // namespace

TEST(PngFile, ReadsBackAsTheDrawnPixels) {
  TempFolder folder;
  struct TSize {
    int W, H;
  };
  // One pixel; odd widths; a graph; rows longer than deflate's 32 KiB window.
  for (const TSize s : {TSize{1, 1}, TSize{7, 3}, TSize{333, 77}, TSize{1920, 1080}, TSize{11000, 5}}) {
    const std::string path = folder.File("p.png");
    SavePicture(path, s.W, s.H, Scene);
    QImage back(QString::fromStdString(path), "PNG");
    ASSERT_FALSE(back.isNull()) << s.W << "x" << s.H;
    back = back.convertToFormat(QImage::Format_RGB32);
    const QImage want = Drawn(s.W, s.H);
    ASSERT_EQ(back.size(), want.size());
    int differ = 0;
    for (int y = 0; y < s.H; ++y)
      for (int x = 0; x < s.W; ++x) differ += (back.pixel(x, y) & 0xFFFFFF) != (want.pixel(x, y) & 0xFFFFFF);
    EXPECT_EQ(differ, 0) << s.W << "x" << s.H;
    const std::string bytes = folder.Read("p.png");
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));
    EXPECT_EQ(bytes.substr(bytes.size() - 8, 4), "IEND");
  }
}

TEST(PngFile, AGraphIsCompressed) {
  TempFolder folder;
  SavePicture(folder.File("g.png"), 976, 624, Scene);
  const size_t raw = size_t(976) * 624 * 3;
  EXPECT_LT(folder.Read("g.png").size(), raw / 10);
}
