// The speed read-out: the road speed in every gear at one engine speed, top left on the graph.
#include "app/KorvaltMain.h"
#include "vcl/SysUtils.h"

void TMainForm::UpdateSpeedAtRPMoutput() {
  TCanvas& c = graphPB->Canvas();
  // Drawn again over an earlier read-out (outside a paint), a shorter text must not leave the
  // tail of the longer one: clear what the earlier one covered first.
  if (!graphPB->Painting()) {
    TColor keep = c.Brush.Color;
    c.Brush.Color = graphPB->Color();
    for (const TRect& r : speedReadoutCells_) c.FillRect(r);
    c.Brush.Color = keep;
  }
  speedReadoutCells_.clear();
  auto text = [&](int x, int y, const std::string& s) {
    c.TextOut(x, y, s);
    speedReadoutCells_.push_back({x, y, x + c.TextWidth(s), y + c.TextHeight(s)});
  };

  c.Font = SpecificsFontLbl->Font();
  const TColor TitleColor = c.Font.Color;
  const std::string title = "Speeds at " + IntToStr(SpeedRPM) + " RPM";
  text(6, 4, title);
  const int h = c.TextHeight(title), w = c.TextWidth(title);
  c.Pen.Color = TitleColor;
  c.MoveTo(6, 4 + h);
  c.LineTo(10 + w, 4 + h);
  speedReadoutCells_.push_back({6, 4 + h, 10 + w, 5 + h});

  const int ix = 12;
  int iy = 4 + h + 3;
  const int ixR = ix + c.TextWidth("1st Gear    ");
  const int ixRR = ixR + c.TextWidth("200.2   ");
  static const char* labels[7] = {"", "1st Gear", "2nd Gear", "3rd Gear", "4th Gear", "5th Gear", "6th Gear"};
  for (const TSpeedRow& r : SpeedAtRPMrows()) {
    c.Font.Color = TitleColor;
    text(ix, iy, labels[r.Gear]);
    if (r.Has1) {
      c.Font.Color = C1color1;
      text(ixR, iy, FloatToStrF(r.Speed1, 1));
    }
    if (r.Has2) {
      c.Font.Color = C2color1;
      text(ixRR, iy, FloatToStrF(r.Speed2, 1));
    }
    iy += c.TextHeight("TLY");
  }
}

// Gears 1 to 4 always; 5 and 6 when either configuration has them and either is active. A
// configuration has a value only while active and for its own gears.
std::vector<TSpeedRow> TMainForm::SpeedAtRPMrows() const {
  const TGearRatios c1Ratios = GearRatios(1), c2Ratios = GearRatios(2);
  std::vector<TSpeedRow> wrk;
  for (int k = 1; k <= 6; ++k) {
    if (k >= 5 && !((C1nGears >= k || C2nGears >= k) && (C1active || C2active))) continue;
    TSpeedRow r{k, C1active && C1nGears >= k, C2active && C2nGears >= k, 0, 0};
    if (r.Has1) r.Speed1 = ComputeC1V(c1Ratios[k], SpeedRPM);
    if (r.Has2) r.Speed2 = ComputeC2V(c2Ratios[k], SpeedRPM);
    wrk.push_back(r);
  }
  return wrk;
}
