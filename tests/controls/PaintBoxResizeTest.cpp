// A paint box keeps its picture memory across resizes and makes its picture only when it is
// drawn. Whatever sizes it went through, it shows what a new box of its size shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/Controls.h"

using namespace vcl;

namespace {

// Draws without clearing first: a diagonal, a dot in each corner and a short text. What the box
// held before would show around them if it were not filled.
void Draw(TPaintBox& xxBox) {
  TCanvas& c = xxBox.Canvas();
  const TRect r = c.ClipRect();
  c.Pen.Color = clNavy;
  c.MoveTo(r.Left, r.Top);
  c.LineTo(r.Right, r.Bottom);
  c.SetPixel(r.Left, r.Top, clRed);
  c.SetPixel(r.Right - 1, r.Top, clRed);
  c.SetPixel(r.Left, r.Bottom - 1, clRed);
  c.SetPixel(r.Right - 1, r.Bottom - 1, clRed);
  c.TextOut(r.Width() / 3, r.Height() / 3, std::to_string(r.Width()) + "x" + std::to_string(r.Height()));
}

// How many pixels differ between two boxes of the same size.
int Differences(TPaintBox& a, TPaintBox& b) {
  int wrk = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) wrk += a.Pixel(x, y) != b.Pixel(x, y);
  return wrk;
}

}  // namespace

TEST(PaintBoxResize, AResizedBoxShowsWhatANewBoxOfItsSizeShows) {
  TForm form;
  form.SetClientSize(400, 300);
  TPaintBox* box = form.Add<TPaintBox>();
  box->SetBounds(0, 0, 120, 80);
  box->OnPaint = [box] { Draw(*box); };
  form.Show();
  box->Update();
  struct TStep {
    const char* What;
    int W, H;
  };
  const std::vector<TStep> steps = {
      {"larger than its memory", 200, 150}, {"a little smaller, in the same memory", 190, 141},
      {"a little larger again, still in it", 199, 149}, {"much smaller: new memory", 40, 30},
      {"one pixel", 1, 1},
      {"wider but lower", 260, 20},
  };
  for (const TStep& s : steps) {
    box->SetBounds(0, 0, s.W, s.H);
    box->Update();
    TForm fresh;
    TPaintBox* want = fresh.Add<TPaintBox>();
    want->SetBounds(0, 0, s.W, s.H);
    want->OnPaint = [want] { Draw(*want); };
    want->Update();
    ASSERT_EQ(box->Width(), s.W);
    EXPECT_EQ(Differences(*box, *want), 0) << s.What << " " << s.W << "x" << s.H;
    // The corner dot, unless the text's cell covers it (a box of one pixel).
    if (s.W > 1) { EXPECT_EQ(box->Pixel(s.W - 1, s.H - 1), clRed) << s.What; }
  }
}

TEST(PaintBoxResize, WithoutAPaintAResizedBoxShowsItsColour) {
  TForm form;
  form.SetClientSize(300, 200);
  TPaintBox* box = form.Add<TPaintBox>();
  box->SetBounds(0, 0, 50, 40);
  form.Show();
  box->Canvas().Brush.Color = clBlue;
  box->Canvas().FillRect({0, 0, 50, 40});
  EXPECT_EQ(box->Pixel(45, 35), clBlue);
  for (int size : {30, 45, 120}) {
    box->SetBounds(0, 0, size, size);
    EXPECT_EQ(box->Pixel(size - 1, size - 1), clWhite) << size;
    EXPECT_EQ(box->Pixel(0, 0), clWhite) << size;
  }
}

TEST(PaintBoxResize, DrawingOutsideAPaintShowsAtOnceAfterAResize) {
  TForm form;
  form.SetClientSize(300, 200);
  TPaintBox* box = form.Add<TPaintBox>();
  box->SetBounds(0, 0, 60, 40);
  form.Show();
  box->Update();
  box->SetBounds(0, 0, 80, 50);
  box->Canvas().SetPixel(79, 49, clRed);
  box->Canvas().Pen.Color = clGreen;
  box->Canvas().MoveTo(0, 10);
  box->Canvas().LineTo(80, 10);
  EXPECT_EQ(box->Pixel(79, 49), clRed);
  EXPECT_EQ(box->Pixel(40, 10), clGreen);
  EXPECT_EQ(box->Pixel(40, 11), clWhite);
}
