// The canvas sets pixels three ways: straight into an RGB32 image of its own, and through the
// painter (a painter it is handed, or an image of another format) with dots collected and drawn
// in one call per colour. Whichever way, every drawing lands in the order it was made, a picture
// is filled once before anything shows, and text measures the same as without the font cache.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "controls/Controls.h"
#include "canvas/QtCanvas.h"

using namespace vcl;

namespace {

// The three routes the canvas takes to the pixels. OwnRgb32Image sets pixels straight into its own
// RGB32 image. HandedPainter draws through a QPainter it is given. OwnArgbImage goes through the
// painter because its image is not RGB32.
enum class TWay { OwnRgb32Image, HandedPainter, OwnArgbImage };

// Names the way in failure messages; "?" is returned only for a value outside the enum.
const char* Name(TWay xxWay) {
  switch (xxWay) {
    case TWay::OwnRgb32Image: return "own RGB32 image";
    case TWay::HandedPainter: return "handed painter";
    case TWay::OwnArgbImage: return "own ARGB image";
  }
  return "?";
}

// A w x h picture, first grey (so that a missing fill shows), and a canvas on it drawn the given way.
struct TPicture {
  // Declared first, so the image is built before the painter and canvas that draw on it. Members
  // are destroyed in reverse order, so the canvas goes first, then the painter, then the image.
  QImage Image;
  std::unique_ptr<QPainter> Painter;
  std::unique_ptr<TQtCanvas> Canvas;
  TPicture(TWay xxWay, int w, int h)
      : Image(w, h, xxWay == TWay::OwnArgbImage ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32) {
    // Grey 0x55 instead of white, so a case that forgets its white fill shows up as a wrong
    // colour.
    Image.fill(QColor(0x55, 0x55, 0x55));
    const TRect clip{0, 0, w, h};
    if (xxWay == TWay::HandedPainter) {
      Painter = std::make_unique<QPainter>(&Image);
      Canvas = std::make_unique<TQtCanvas>(Painter.get(), clip);
    } else {
      // The cast picks the constructor that takes a paint device, so the canvas opens on the image
      // itself instead of on a handed painter.
      Canvas = std::make_unique<TQtCanvas>(static_cast<QPaintDevice*>(&Image), clip);
    }
  }
  // The picture as drawn so far, in RGB32.
  QImage Done() {
    // End runs before any read, so dots the canvas still holds back reach the image.
    Canvas->End();
    // Converting to RGB32 lets the ARGB picture be read and compared like the others.
    return Image.convertToFormat(QImage::Format_RGB32);
  }
  TColor At(int x, int y) {
    const QRgb p = Done().pixel(x, y);
    // Red goes in the low byte, green in the next and blue above it. For example, QRgb 0xFF0000
    // (pure red) becomes TColor 0x0000FF.
    return TColor(qRed(p)) | TColor(qGreen(p)) << 8 | TColor(qBlue(p)) << 16;
  }
};

const TWay kWays[] = {TWay::OwnRgb32Image, TWay::HandedPainter, TWay::OwnArgbImage};

// Something drawn, and the colour one pixel must have afterwards.
struct TDrawnPixel {
  const char* What;
  std::function<void(TCanvas&)> Draw;
  int X, Y;
  TColor Expected;
};

}  // namespace

TEST(CanvasOrder, EachDrawingCoversWhatWasDrawnBeforeIt) {
  const std::vector<TDrawnPixel> cases = {
      {"a line over a dot", [](TCanvas& c) {
         c.SetPixel(5, 5, clRed);
         c.Pen.Color = clBlue;
         c.MoveTo(0, 5);
         c.LineTo(10, 5);
       }, 5, 5, clBlue},
      {"a dot over a line", [](TCanvas& c) {
         c.Pen.Color = clBlue;
         c.MoveTo(0, 5);
         c.LineTo(10, 5);
         c.SetPixel(5, 5, clRed);
       }, 5, 5, clRed},
      {"the later of two dots", [](TCanvas& c) {
         c.SetPixel(3, 3, clRed);
         // A dot of another colour comes between the two red and navy dots at (3,3). So if dots
         // are batched per colour, the navy one must still land after the red one.
         c.SetPixel(4, 4, clGreen);
         c.SetPixel(3, 3, clNavy);
       }, 3, 3, clNavy},
      {"a dot of the first colour stays when the second comes", [](TCanvas& c) {
         c.SetPixel(3, 3, clRed);
         c.SetPixel(4, 4, clGreen);
         // Drawing the navy batch must touch only (3,4) and leave the earlier red dot at (3,3)
         // alone.
         c.SetPixel(3, 4, clNavy);
       }, 3, 3, clRed},
      {"a rectangle over dots", [](TCanvas& c) {
         c.SetPixel(6, 6, clRed);
         c.Brush.Color = clOlive;
         c.FillRect({4, 4, 9, 9});
       }, 6, 6, clOlive},
      {"dots after a rectangle", [](TCanvas& c) {
         c.Brush.Color = clOlive;
         c.FillRect({4, 4, 9, 9});
         c.SetPixel(6, 6, clRed);
       }, 6, 6, clRed},
      {"a text cell over a dot", [](TCanvas& c) {
         c.SetPixel(2, 2, clRed);
         c.Brush.Color = clTeal;
         // Spaces draw no ink, but the text cell's background in the brush colour must still cover
         // the dot.
         c.TextOut(0, 0, "   ");
       }, 2, 2, clTeal},
      {"an ellipse over a dot", [](TCanvas& c) {
         c.SetPixel(10, 10, clRed);
         c.Pen.Color = clBlack;
         c.Brush.Color = clMaroon;
         c.Ellipse(6, 6, 15, 15);
       }, 10, 10, clMaroon},
      {"a dot beside the picture changes nothing in it", [](TCanvas& c) {
         // Dots at x -1, at x 30 (one past the 30-wide picture) and at y -1 all fall outside and
         // are dropped, so (0,0) keeps the white fill.
         c.SetPixel(-1, 0, clRed);
         c.SetPixel(30, 0, clRed);
         c.SetPixel(0, -1, clRed);
       }, 0, 0, clWhite},
  };
  for (TWay way : kWays)
    for (const TDrawnPixel& k : cases) {
      // A fresh picture for every way and case, so nothing collected in one case carries into the
      // next.
      TPicture p(way, 30, 20);
      // White over the grey ground, so every expected colour is measured against white.
      p.Canvas->Brush.Color = clWhite;
      p.Canvas->FillRect({0, 0, 30, 20});
      k.Draw(*p.Canvas);
      EXPECT_EQ(p.At(k.X, k.Y), k.Expected) << Name(way) << ": " << k.What;
    }
}

// A scene of every kind of drawing, many dots among them: the three ways give the same pixels.
TEST(CanvasOrder, TheWaysDrawTheSamePixels) {
  const int w = 160, h = 100;
  auto scene = [&](TCanvas& c) {
    // Seeded afresh inside each call, so each way draws the same scene, shape for shape.
    std::mt19937 rng(7);
    // Coordinates run from -10 to w+9 (or h+9), so some drawings fall partly or wholly outside the
    // picture.
    auto x = [&] { return int(rng() % (w + 20)) - 10; };
    auto y = [&] { return int(rng() % (h + 20)) - 10; };
    const TColor colours[] = {clRed, clGray, clNavy, clTeal, clWhite};
    c.Brush.Color = clWhite;
    c.FillRect(c.ClipRect());
    for (int i = 0; i < 600; ++i) {
      const TColor col = colours[rng() % 5];
      // Cases 0 to 3 each take one draw in ten; the default, six in ten, makes most of the 600
      // drawings dots.
      switch (rng() % 10) {
        case 0: c.Pen.Color = col, c.MoveTo(x(), y()), c.LineTo(x(), y()); break;
        // The four corners are drawn separately, so the rectangle may be reversed or empty.
        case 1: c.Brush.Color = col, c.FillRect({x(), y(), x(), y()}); break;
        case 2: {
          const int x1 = x(), y1 = y();
          c.Pen.Color = col, c.Brush.Color = colours[rng() % 5], c.Ellipse(x1, y1, x1 + 9, y1 + 7);
          break;
        }
        case 3:
          c.Font.Color = col, c.Brush.Color = clWhite, c.Font.Bold = rng() % 2, c.TextOut(x(), y(), "6500 rpm");
          break;
        default: c.SetPixel(x(), y(), col);
      }
    }
  };
  // The handed painter is the reference; the other two ways must match it pixel for pixel.
  TPicture reference(TWay::HandedPainter, w, h);
  scene(*reference.Canvas);
  const QImage want = reference.Done();
  for (TWay way : {TWay::OwnRgb32Image, TWay::OwnArgbImage}) {
    TPicture p(way, w, h);
    scene(*p.Canvas);
    const QImage got = p.Done();
    int differ = 0;
    for (int yy = 0; yy < h; ++yy)
      for (int xx = 0; xx < w; ++xx) differ += got.pixel(xx, yy) != want.pixel(xx, yy);
    EXPECT_EQ(differ, 0) << Name(way);
  }
}

// FillFirst must fill the picture once with the given colour, before the first drawing. A fill
// that covers everything replaces it instead.
TEST(CanvasOrder, AFirstFillIsDoneOnceBeforeAnythingShows) {
  const std::vector<TDrawnPixel> cases = {
      {"nothing drawn: all filled", [](TCanvas&) {}, 7, 7, clWhite},
      {"a dot first: filled around it", [](TCanvas& c) { c.SetPixel(1, 1, clRed); }, 2, 1, clWhite},
      {"a dot first: the dot on the fill", [](TCanvas& c) { c.SetPixel(1, 1, clRed); }, 1, 1, clRed},
      {"a line first: filled around it", [](TCanvas& c) { c.MoveTo(0, 0), c.LineTo(5, 0); }, 0, 5, clWhite},
      {"a part filled: the rest filled first", [](TCanvas& c) {
         c.Brush.Color = clBlue;
         c.FillRect({0, 0, 4, 4});
       }, 10, 10, clWhite},
      {"a whole fill of its own: its colour", [](TCanvas& c) {
         c.Brush.Color = clBlue;
         c.FillRect(c.ClipRect());
       }, 10, 10, clBlue},
      {"a whole fill over a dot: its colour", [](TCanvas& c) {
         c.SetPixel(1, 1, clRed);
         c.Brush.Color = clBlue;
         // A fill reaching past the clip on every side counts as covering the whole picture, so
         // its colour wins over the earlier dot.
         c.FillRect({-5, -5, 50, 50});
       }, 1, 1, clBlue},
  };
  for (TWay way : kWays)
    for (const TDrawnPixel& k : cases) {
      TPicture p(way, 20, 12);
      // Called before any drawing, so each case shows where the first fill lands relative to what
      // follows.
      p.Canvas->FillFirst(clWhite);
      k.Draw(*p.Canvas);
      EXPECT_EQ(p.At(k.X, k.Y), k.Expected) << Name(way) << ": " << k.What;
    }
}

// Widths come from a cache per face; switching faces back and forth must not mix them up.
TEST(CanvasOrder, CachedTextWidthsAndHeightsMatchAFreshMeasurement) {
  QImage img(10, 10, QImage::Format_RGB32);
  TQtCanvas c(static_cast<QPaintDevice*>(&img), TRect{0, 0, 10, 10});
  const std::vector<TFont> fonts = {Tahoma(-11), Tahoma(-13, clGreen, true), SmallFonts(clSilver), Tahoma(-24),
                                    MakeFont("Liberation Mono", -12, clBlack)};
  const std::vector<std::string> texts = {"", "W", "1st Gear    ", "Engine Speed  (rpm)", "6500", "200.2   "};
  for (int round = 0; round < 2; ++round)
    for (size_t f = 0; f < fonts.size(); ++f)
      for (const std::string& s : texts) {
        // The second round shifts the font order by one, so each face follows a different face
        // than in round one. It also bolds the odd positions, so a cache keyed without boldness
        // would give wrong widths.
        TFont font = fonts[(f + round) % fonts.size()];
        font.Bold = round == 1 && f % 2;
        c.Font = font;
        // A new canvas has measured nothing yet, so its width is the fresh measurement the cached
        // one must match.
        TQtCanvas fresh(static_cast<QPaintDevice*>(&img), TRect{0, 0, 10, 10});
        fresh.Font = font;
        EXPECT_EQ(c.TextWidth(s), fresh.TextWidth(s)) << font.Name << " " << font.Height << " \"" << s << "\"";
        // The height depends only on the font, not on the text; even the empty string must give
        // MeasureTextHeight(font).
        EXPECT_EQ(c.TextHeight(s), MeasureTextHeight(font)) << font.Name << " " << font.Height;
      }
  c.Font = Tahoma(-11);
  // Widths must actually depend on the text, so a cache that returned one width for everything
  // could not pass.
  EXPECT_LT(c.TextWidth("i"), c.TextWidth("WWWW"));
}
