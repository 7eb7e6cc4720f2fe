// The Qt canvas's own pixel walking: lines lit as Bresenham lights them whatever their length,
// shapes far outside the picture, and what the vector output makes of dots and empty lines.
#include <gtest/gtest.h>

#include <QImage>
#include <climits>
#include <cstdint>
#include <random>
#include <regex>
#include <set>
#include <utility>

#include "Fixture.h"
#include "canvas/Pictures.h"
#include "support/PictureInspection.h"
#include "canvas/QtCanvas.h"

using namespace vcl;

namespace {

using TPixels = std::set<std::pair<int64_t, int64_t>>;

// The line as GDI draws it: Bresenham's stepping, end point left out, every step taken. Only
// for lines short enough to walk; the pixels inside w x h.
TPixels ReferenceLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int w, int h) {
  TPixels wrk;
  const int64_t dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int64_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int64_t err = dx + dy;
  while (x0 != x1 || y0 != y1) {
    if (x0 >= 0 && x0 < w && y0 >= 0 && y0 < h) wrk.insert({x0, y0});
    const int64_t e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
  return wrk;
}

// A white image and a Qt canvas on it.
struct TImageCanvas {
  QImage Image;
  TQtCanvas Canvas;
  TImageCanvas(int w, int h) : Image(w, h, QImage::Format_RGB32), Canvas(static_cast<QPaintDevice*>(&Image), TRect{0, 0, w, h}) {
    Image.fill(Qt::white);
  }
  TPixels Lit() {
    Canvas.End();
    TPixels wrk;
    for (int y = 0; y < Image.height(); ++y)
      for (int x = 0; x < Image.width(); ++x)
        if ((Image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) wrk.insert({x, y});
    return wrk;
  }
  TPixels Line(int x0, int y0, int x1, int y1) {
    Image.fill(Qt::white);
    Canvas.MoveTo(x0, y0);
    Canvas.LineTo(x1, y1);
    return Lit();
  }
  QRgb At(int x, int y) {
    Canvas.End();
    return Image.pixel(x, y) & 0xFFFFFF;
  }
};

std::string ReadAll(const std::string& xxPath) {
  std::ifstream f(xxPath, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

}  // namespace

TEST(QtCanvasLines, ShortLinesLightTheBresenhamPixelsWithoutTheEndPoint) {
  constexpr int W = 40, H = 30;
  TImageCanvas c(W, H);
  struct TLineCase {
    const char* What;
    int X0, Y0, X1, Y1;
  };
  const TLineCase zzCases[] = {
      {"no length", 5, 5, 5, 5},         {"one pixel", 5, 5, 6, 5},         {"right", 2, 3, 30, 3},
      {"left", 30, 3, 2, 3},             {"down", 4, 1, 4, 25},             {"up", 4, 25, 4, 1},
      {"diagonal", 0, 0, 29, 29},        {"anti-diagonal", 29, 0, 0, 29},   {"shallow", 1, 2, 38, 9},
      {"shallow back", 38, 9, 1, 2},     {"steep", 3, 1, 8, 28},            {"steep back", 8, 28, 3, 1},
      {"half steps", 0, 0, 6, 3},        {"half steps back", 6, 3, 0, 0},   {"in from the left", -15, 4, 20, 12},
      {"out at the bottom", 10, 20, 14, 45}, {"across a corner", -5, 8, 8, -5}, {"outside", -10, -10, -2, 50},
  };
  for (const TLineCase& l : zzCases)
    EXPECT_EQ(c.Line(l.X0, l.Y0, l.X1, l.Y1), ReferenceLine(l.X0, l.Y0, l.X1, l.Y1, W, H)) << l.What;

  // Many more, in every direction and partly outside.
  std::mt19937 rng(1997);
  std::uniform_int_distribution<int> coord(-60, 100);
  for (int i = 0; i < 1500; ++i) {
    const int x0 = coord(rng), y0 = coord(rng), x1 = coord(rng), y1 = coord(rng);
    ASSERT_EQ(c.Line(x0, y0, x1, y1), ReferenceLine(x0, y0, x1, y1, W, H))
        << "(" << x0 << "," << y0 << ") to (" << x1 << "," << y1 << ")";
  }
}

// A line billions of pixels long through lattice point P in direction d lights, inside the
// picture, what a short line through P in the same direction lights: the walk enters the
// picture in the state the whole walk would have there.
TEST(QtCanvasLines, HugeLinesFinishAndLightWhatTheirPartInThePictureWould) {
  constexpr int W = 60, H = 40;
  TImageCanvas c(W, H);
  struct THugeCase {
    const char* What;
    int64_t X0, Y0, X1, Y1;  // the huge line
    int Px, Py, Dx, Dy;      // a lattice point it passes and its direction in lowest terms
  };
  constexpr int64_t lo = INT_MIN, hi = INT_MAX;
  const THugeCase zzCases[] = {
      {"diagonal of the int range", lo, lo, hi, hi, 0, 0, 1, 1},
      {"two billion each way", -2000000000, -2000000000, 2000000000, 2000000000, 0, 0, 1, 1},
      {"back along the diagonal", 2000000000, 2000000000, -2000000000, -2000000000, 0, 0, -1, -1},
      {"horizontal", -2000000000, 17, 2000000000, 17, 0, 17, 1, 0},
      {"vertical up", 23, hi, 23, lo, 23, 0, 0, -1},
      {"shallow", 10 - 3 * 600000000LL, 20 - 600000000LL, 10 + 3 * 700000000LL, 20 + 700000000LL, 10, 20, 3, 1},
      {"shallow back", 10 + 3 * 700000000LL, 20 + 700000000LL, 10 - 3 * 600000000LL, 20 - 600000000LL, 10, 20, -3, -1},
      {"half steps", 30 - 2 * 1000000000LL, 15 + 1000000000LL, 30 + 2 * 1000000000LL, 15 - 1000000000LL, 30, 15, 2, -1},
      {"steep", 25 - 2 * 400000000LL, 5 - 5 * 400000000LL, 25 + 2 * 400000000LL, 5 + 5 * 400000000LL, 25, 5, 2, 5},
  };
  for (const THugeCase& l : zzCases) {
    const int m = 200;  // enough steps either side of P to cross the picture
    const TPixels expected = ReferenceLine(l.Px - m * l.Dx, l.Py - m * l.Dy, l.Px + m * l.Dx, l.Py + m * l.Dy, W, H);
    ASSERT_FALSE(expected.empty()) << l.What;
    EXPECT_EQ(c.Line(int(l.X0), int(l.Y0), int(l.X1), int(l.Y1)), expected) << l.What;
  }
}

TEST(QtCanvasLines, LinesBetweenTheIntExtremesLightOnePixelPerColumnOrRow) {
  constexpr int W = 50, H = 50;
  TImageCanvas c(W, H);
  const int lo = INT_MIN, hi = INT_MAX;
  struct TEndsCase {
    int X0, Y0, X1, Y1;
    size_t Lit;
  };
  const TEndsCase zzCases[] = {
      {hi, 10, lo, 40, W},  {lo, 40, hi, 10, W},            {10, lo, 40, hi, H}, {40, hi, 10, lo, H},
      {lo, 25, hi, 25, W},  {lo + 50, hi, hi, lo + 50, W},  {lo, hi, hi, lo, 0},  {lo, lo, lo, hi, 0},
  };
  for (const TEndsCase& e : zzCases) {
    const TPixels lit = c.Line(e.X0, e.Y0, e.X1, e.Y1);
    const bool xMajor = std::abs(int64_t(e.X1) - e.X0) >= std::abs(int64_t(e.Y1) - e.Y0);
    std::set<int64_t> lines;
    for (const auto& [x, y] : lit) lines.insert(xMajor ? x : y);
    EXPECT_EQ(lit.size(), e.Lit) << e.X0 << "," << e.Y0 << " to " << e.X1 << "," << e.Y1;
    EXPECT_EQ(lines.size(), lit.size()) << e.X0 << "," << e.Y0 << " to " << e.X1 << "," << e.Y1;
  }
}

// Shapes reaching far beyond the picture draw their part of it.
TEST(QtCanvasShapes, FarEdgesPaintThePictureAndTextFarOffPaintsNothing) {
  TImageCanvas c(80, 60);
  c.Canvas.Brush.Color = clRed;
  c.Canvas.Pen.Color = clBlue;
  c.Canvas.Ellipse(-2000000000, -2000000000, 2000000000, 2000000000);
  EXPECT_EQ(c.At(40, 30), 0xFF0000u) << "inside a huge circle";
  c.Image.fill(Qt::white);
  c.Canvas.Ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  EXPECT_EQ(c.At(40, 30), 0xFF0000u) << "inside the int range's circle";
  c.Image.fill(Qt::white);
  c.Canvas.Ellipse(INT_MAX - 10, INT_MAX - 10, INT_MAX, INT_MAX);
  c.Canvas.Ellipse(INT_MIN, 0, INT_MIN + 100, 50);
  EXPECT_TRUE(c.Lit().empty()) << "ellipses wholly outside";

  c.Canvas.Brush.Color = clGreen;
  c.Canvas.FillRect({INT_MIN, INT_MIN, INT_MAX, INT_MAX});
  EXPECT_EQ(c.Lit().size(), 80u * 60u);
  EXPECT_EQ(c.At(0, 0), 0x008000u);
  EXPECT_EQ(c.At(79, 59), 0x008000u);
  c.Image.fill(Qt::white);
  c.Canvas.FillRect({INT_MIN, 10, 5, INT_MAX});
  EXPECT_EQ(c.Lit().size(), 5u * 50u) << "a fill from far left to x 5, from y 10 down";

  c.Image.fill(Qt::white);
  c.Canvas.Brush.Color = clMaroon;
  for (const auto& [x, y] : {std::pair{INT_MIN, 10}, {INT_MAX, 10}, {10, INT_MIN}, {10, INT_MAX}, {INT_MIN, INT_MIN}}) {
    c.Canvas.TextOut(x, y, "Horsepower");
    c.Canvas.Font.Orientation = 2700;
    c.Canvas.TextOut(x, y, "Horsepower");
    c.Canvas.Font.Orientation = 0;
    c.Canvas.SetPixel(x, y, clBlack);
  }
  EXPECT_TRUE(c.Lit().empty());
  c.Canvas.TextOut(-20, 10, "Horsepower");
  EXPECT_FALSE(c.Lit().empty()) << "text partly in the picture";
}

// The vector output shows what the raster shows: a line of no length is nothing, and a dot
// covers the pixel whose centre the lines run through.
TEST(QtCanvasVector, EmptyLinesAreLeftOutAndDotsSitOnTheLinesPixelCentres) {
  TempFolder folder;
  struct TVectorCase {
    const char* What;
    TPaintProc Paint;
    long NonWhite;
  };
  const TVectorCase zzCases[] = {
      {"a line of no length", [](TCanvas& c) { c.MoveTo(10, 10), c.LineTo(10, 10); }, 0},
      {"coinciding points of a curve",
       [](TCanvas& c) { c.MoveTo(10, 10), c.LineTo(10, 10), c.LineTo(10, 10), c.LineTo(10, 10); }, 0},
      {"a line of one pixel", [](TCanvas& c) { c.MoveTo(10, 10), c.LineTo(11, 10); }, 1},
  };
  for (const TVectorCase& v : zzCases) {
    for (const char* ext : {"png", "svg"}) {
      const std::string path = folder.File(std::string("p.") + ext);
      SavePicture(path, 30, 20, v.Paint);
      TPictureInfo p = InspectPicture(path);
      ASSERT_TRUE(p.Valid) << v.What << " " << ext;
      if (std::string(ext) == "png") {
        EXPECT_EQ(p.NonWhite, v.NonWhite) << v.What;
        continue;
      }
      EXPECT_EQ(p.NonWhite == 0, v.NonWhite == 0) << v.What << " in SVG";
      EXPECT_EQ(ReadAll(path).find("<polyline") == std::string::npos, v.NonWhite == 0) << v.What << " in SVG";
    }
  }

  // A grid dot beside a tick line on the same column.
  SavePicture(folder.File("grid.svg"), 30, 20, [](TCanvas& c) {
    c.MoveTo(12, 2);
    c.LineTo(12, 8);
    c.SetPixel(12, 15, clBlack);
    c.SetPixel(20, 4, clBlack);
  });
  const std::string svg = ReadAll(folder.File("grid.svg"));
  std::smatch m;
  ASSERT_TRUE(std::regex_search(svg, m, std::regex("points=\"([-0-9.e+]+),([-0-9.e+]+) ([-0-9.e+]+),"))) << svg;
  const double lineX = std::stod(m[1]), lineY = std::stod(m[2]);
  EXPECT_EQ(lineX, 12.5);
  EXPECT_EQ(lineY, 2.5);
  std::vector<std::pair<double, double>> dots;
  const std::regex rect("<rect x=\"([-0-9.e+]+)\" y=\"([-0-9.e+]+)\" width=\"1\" height=\"1\"");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), rect); it != std::sregex_iterator(); ++it)
    dots.push_back({std::stod((*it)[1]), std::stod((*it)[2])});
  ASSERT_EQ(dots.size(), 2u) << svg;
  // Each dot is a unit square: its centre is half a pixel in from its corner.
  EXPECT_EQ(dots[0].first + 0.5, lineX) << "the dot's centre on the tick line's";
  EXPECT_EQ(dots[0].second + 0.5, 15.5);
  EXPECT_EQ(dots[1].first + 0.5, 20.5);
  EXPECT_EQ(dots[1].second + 0.5, 4.5);
}

// On a screen of device pixel ratio 2 the picture has four pixels to each of the canvas's: every
// drawing lands scaled, none through the direct pixel path at the canvas's own coordinates.
TEST(QtCanvasScaled, OnAnImageOfRatioTwoEveryDrawingCoversItsDevicePixels) {
  QImage img(40, 40, QImage::Format_RGB32);
  img.setDevicePixelRatio(2);
  img.fill(Qt::white);
  {
    TQtCanvas c(&img, TRect{0, 0, 20, 20});
    c.Brush.Color = clRed;
    c.FillRect({2, 2, 5, 5});
    c.Pen.Color = clBlue;
    c.MoveTo(0, 10);
    c.LineTo(10, 10);
    c.SetPixel(15, 15, clGreen);
  }
  auto at = [&img](int x, int y) { return img.pixelColor(x, y); };
  EXPECT_EQ(at(4, 4), QColor(Qt::red));
  EXPECT_EQ(at(9, 9), QColor(Qt::red));
  EXPECT_EQ(at(3, 3), QColor(Qt::white));
  EXPECT_EQ(at(10, 10), QColor(Qt::white));
  // The line's row, as the painter scales a 1-pixel pen: around device row 20.
  auto blueRows = [&](int x) {
    int n = 0;
    for (int y = 0; y < 40; ++y) n += at(x, y) == QColor(Qt::blue) ? (y >= 19 && y <= 22 ? 1 : 100) : 0;
    return n;
  };
  for (int x : {1, 10, 18}) EXPECT_TRUE(blueRows(x) >= 1 && blueRows(x) < 100) << x;
  EXPECT_EQ(blueRows(24), 0) << "the end point is left out, in device pixels too";
  EXPECT_EQ(at(30, 30), QColor(0, 128, 0));
  EXPECT_EQ(at(15, 15), QColor(Qt::white));
}

// A bitmap face has one size: at ratio 2 a label in it must come out as large as the rest,
// twice its ratio-1 ink in both directions, not the bitmaps unscaled between doubled advances.
TEST(QtCanvasScaled, BitmapFontLabelsGrowWithTheDevicePixelRatio) {
  auto ink = [](qreal xxRatio) {
    QImage img(int(120 * xxRatio), int(20 * xxRatio), QImage::Format_RGB32);
    img.setDevicePixelRatio(xxRatio);
    img.fill(Qt::white);
    {
      QPainter p(&img);
      p.setPen(Qt::black);
      DrawControlText(p, SmallFonts(clBlack), 2, 2, "(c) Korvalt data");
    }
    int left = img.width(), right = -1, top = img.height(), bottom = -1;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (qGray(img.pixel(x, y)) < 160) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
    return std::make_pair(right - left + 1, bottom - top + 1);
  };
  const auto one = ink(1), two = ink(2);
  ASSERT_GT(one.first, 20);
  EXPECT_NEAR(double(two.first) / one.first, 2.0, 0.25) << one.first << " " << two.first;
  EXPECT_NEAR(double(two.second) / one.second, 2.0, 0.5) << one.second << " " << two.second;
}
