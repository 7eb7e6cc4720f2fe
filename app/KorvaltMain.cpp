#include "KorvaltMain.h"

#include <numbers>

#include "picklists/KorvaltRatios.h"
#include "picklists/KorvaltTires.h"
#include "dyno/KorvaltPerf.h"
#include "vcl/Pictures.h"
#include "vcl/SysUtils.h"

TMainForm* MainForm = nullptr;

int iMax(int xx1, int xx2) { return xx2 < xx1 ? xx1 : xx2; }
long double fMax(long double xx1, long double xx2) { return xx2 >= xx1 ? xx2 : xx1; }
long double fMin(long double xx1, long double xx2) { return xx2 <= xx1 ? xx2 : xx1; }

namespace {

const char* kSection = "config";

TFont Tahoma(int xxHeight, TColor xxColor, bool xxUnderline = false) {
  return MakeFont("Tahoma", xxHeight, xxColor, xxUnderline);
}

TFont SmallFonts(TColor xxColor) { return MakeFont("Small Fonts", -9, xxColor); }

const TFont WindowFont = Tahoma(-11, clWindowText);
const TFont ColumnFont = Tahoma(-11, clWindowText, true);
const TFont ValueFont = Tahoma(-12, clNavy);
const TFont LinkFont = Tahoma(-11, clGreen, true);

// Speed arithmetic shared by the twins: a configuration is its final ratio and tire.
long double RoadSpeed(long double xxTireDiam, long double xxFinalRatio, long double xxRatio, long double xxRPM) {
  long double TireCir = xxTireDiam * std::numbers::pi_v<long double>;
  long double WheelRPM = xxRPM / (xxRatio * xxFinalRatio);
  return TireCir * WheelRPM * 60 / 63360;
}

int EngineSpeed(long double xxTireDiam, long double xxFinalRatio, long double xxRatio, long double xxSpeed) {
  long double TireCir = xxTireDiam * std::numbers::pi_v<long double>;
  long double WheelRPM = xxSpeed * 12 * 5280 / (TireCir * 60);
  return RoundToInt(WheelRPM * xxFinalRatio * xxRatio);
}

}  // namespace

TMainForm::TMainForm() {
  SetFont(WindowFont);
  SetCaption("Korvalt  (v3.1)");
  SetColor(16316664);
  SetClientSize(992, 873);
  SetMinSize(1000, 800);
  KeyPreview = true;
  ShowHint = true;
  CreateControls();
}

// ---------------------------------------------------------------- window design

TUpDown* TMainForm::NewUpDown(int xxLeft, int xxTop, int xxMin, int xxMax, int xxIncrement, int xxPosition) {
  TUpDown* u = Add<TUpDown>();
  u->SetBounds(xxLeft, xxTop, 17, 37);
  u->Min = xxMin;
  u->Max = xxMax;
  u->Increment = xxIncrement;
  u->SetDesignPosition(xxPosition);
  u->SetCursor(TCursor::crHandPoint);
  return u;
}

void TMainForm::CreateConfigurationRow(int xxN) {
  const bool c1 = xxN == 1;
  auto at = [c1](int xx1, int xx2) { return c1 ? xx1 : xx2; };
  TLabel* title = AddLabel(8, at(12, 116), c1 ? "Configuration #1" : "Configuration #2", Tahoma(-15, clMaroon, true));
  TCheckBox* active = Add<TCheckBox>();
  active->SetFont(Tahoma(-12, clGreen));
  active->SetCaption(c1 ? " Active" : "Active");
  active->SetBounds(131, at(12, 116), 61, 17);
  active->SetChecked(c1);
  active->SetCursor(TCursor::crHandPoint);
  TBitBtn* sp[3];
  for (int i = 0; i < 3; ++i) {
    sp[i] = Add<TBitBtn>();
    sp[i]->SetCaption(std::to_string(4 + i) + "sp");
    sp[i]->SetBounds(203 + 36 * i, at(12, 116), 36, 14);
    sp[i]->SetTabStop(false);
    sp[i]->SetCursor(TCursor::crHandPoint);
  }
  TLabel* colors = AddLabel(339, at(12, 117), "Colors", ColumnFont);
  TPaintBox* color1 = Add<TPaintBox>();
  color1->SetBounds(381, at(14, 120), 26, 12);
  color1->SetHint("Click to select primary trace color");
  color1->SetCursor(TCursor::crHandPoint);
  TPaintBox* color2 = Add<TPaintBox>();
  color2->SetBounds(413, at(14, 120), 26, 12);
  color2->SetHint("Click to select secondary trace color");
  color2->SetCursor(TCursor::crHandPoint);

  struct TGearColumn {
    const char* Caption;
    int CapL, CapT1, CapT2, ValL, ValT1, ValT2, UdL1, UdT1, UdL2, UdT2, Min, Max, Pos;
  };
  static const TGearColumn columns[] = {
      {"1st Gear Ratio", 8, 34, 140, 24, 53, 159, 86, 34, 86, 140, 50, 500, 4230},
      {"2nd Gear Ratio", 114, 34, 140, 130, 53, 159, 198, 34, 198, 140, 50, 500, 2520},
      {"3rd Gear Ratio", 227, 34, 140, 243, 53, 159, 307, 34, 303, 140, 50, 500, 1660},
      {"4th Gear Ratio", 337, 37, 143, 353, 56, 162, 413, 34, 413, 140, 50, 500, 1220},
      {"5th Gear Ratio", 441, 38, 144, 457, 57, 163, 517, 34, 517, 139, 50, 500, 100},
      {"6th Gear Ratio", 545, 38, 144, 561, 57, 163, 624, 34, 624, 140, 50, 500, 848},
      {"Final Drive Ratio", 652, 34, 140, 668, 53, 159, 740, 33, 744, 139, 40, 666, 315},
      {"Tire Diameter", 768, 34, 140, 784, 53, 159, 842, 33, 842, 139, 240, 290, 249},
  };
  TLabel* caps[8];
  TLabel* vals[8];
  TUpDown* uds[8];
  for (int i = 0; i < 8; ++i) {
    const TGearColumn& g = columns[i];
    caps[i] = AddLabel(g.CapL, at(g.CapT1, g.CapT2), g.Caption, ColumnFont);
    vals[i] = AddLabel(g.ValL, at(g.ValT1, g.ValT2), "--", ValueFont);
    uds[i] = NewUpDown(at(g.UdL1, g.UdL2), at(g.UdT1, g.UdT2), g.Min, g.Max, 1, g.Pos);
  }
  TLabel* shiftCap = AddLabel(871, at(32, 138), "Shift Point RPM :", ColumnFont);
  TLabel* shiftVal = AddLabel(891, at(51, 157), "6500", Tahoma(-11, clMaroon));
  TUpDown* shiftUD = NewUpDown(957, at(33, 139), 3000, 8500, 100, 6500);
  shiftUD->SetHint("Click to adjust shift point RPM  of graph");
  TLabel* ratiosLink = AddLabel(8, at(77, 183), "Standard Z3 Ratios", LinkFont);
  ratiosLink->SetCursor(TCursor::crHandPoint);
  TLabel* tiresLink = AddLabel(114, at(77, 183), "Normal Tire Diameters", LinkFont);
  tiresLink->SetCursor(TCursor::crHandPoint);
  TLabel* refCap = AddLabel(251, at(77, 183), "Reference Engine:", Tahoma(-11, clGreen));
  TComboBox* refCB = Add<TComboBox>();
  refCB->SetBounds(346, at(77, 183), 340, at(20, 22));
  refCB->SetStyle(TComboBoxStyle::csOwnerDrawFixed);
  if (c1) refCB->SetItemHeight(14);
  refCB->SetDropDownCount(20);
  refCB->SetCursor(TCursor::crHandPoint);
  TLabel* range = AddLabel(at(508, 513), at(100, 209), "", SmallFonts(clNavy));
  range->SetVisible(false);

  if (c1) {
    Label21 = title, C1ActiveCB = active, C14spBB = sp[0], C15spBB = sp[1], C16spBB = sp[2], Label5 = colors;
    C1color1PB = color1, C1color2PB = color2;
    FirstGearLbl = caps[0], SecondGearLbl = caps[1], ThirdGearLbl = caps[2], C1ForthGearLbl = caps[3];
    C1FifthGearLbl = caps[4], C1SixthGearLbl = caps[5], FinalGearLbl = caps[6], TireDiamLbl = caps[7];
    C1Gear1valLbl = vals[0], C1Gear2valLbl = vals[1], C1Gear3valLbl = vals[2], C1Gear4valLbl = vals[3];
    C1Gear5ValLbl = vals[4], C1Gear6ValLbl = vals[5], C1FinalGearValLbl = vals[6], C1TireDiamValLbl = vals[7];
    C1Gear1ud = uds[0], C1Gear2ud = uds[1], C1Gear3ud = uds[2], C1Gear4ud = uds[3], C1Gear5UD = uds[4];
    C1Gear6UD = uds[5], C1FinalGearUD = uds[6], C1TireDiamUD = uds[7];
    ShiftRPMlbl = shiftCap, C1ShiftPointValueLbl = shiftVal, C1ShiftPointUD = shiftUD;
    Z3C1RatiosLbl = ratiosLink, C1TireDiamsLbl = tiresLink, C1RefEngineLbl = refCap, C1RefEngCB = refCB;
    C1datarangeLbl = range;
  } else {
    Label22 = title, C2ActiveCB = active, C24spBB = sp[0], C25spBB = sp[1], C26spBB = sp[2], Label7 = colors;
    C2color1PB = color1, C2color2PB = color2;
    Label2 = caps[0], Label4 = caps[1], Label6 = caps[2], C2ForthGearLbl = caps[3];
    C2FifthGearLbl = caps[4], C2SixthGearLbl = caps[5], Label10 = caps[6], Label12 = caps[7];
    C2gear1ValLbl = vals[0], C2Gear2valLbl = vals[1], C2Gear3valLbl = vals[2], C2Gear4valLbl = vals[3];
    C2Gear5ValLbl = vals[4], C2Gear6ValLbl = vals[5], C2FinalGearValLbl = vals[6], C2TireDiamValLbl = vals[7];
    C2gear1UD = uds[0], C2Gear2ud = uds[1], C2Gear3ud = uds[2], C2Gear4ud = uds[3], C2Gear5UD = uds[4];
    C2Gear6UD = uds[5], C2FinalGearUD = uds[6], C2TireDiamUD = uds[7];
    Label3 = shiftCap, C2ShiftPointValueLbl = shiftVal, C2shiftPointUD = shiftUD;
    Z3C2RatiosLbl = ratiosLink, C2TireDiamsLbl = tiresLink, C2RefEngineLbl = refCap, C2RefEngCB = refCB;
    C2datarangeLbl = range;
  }
}

void TMainForm::CreateControls() {
  CreateConfigurationRow(1);
  CreateConfigurationRow(2);

  PerformanceToolLbl = AddLabel(904, 8, "Perfomance Tool", LinkFont);
  PerformanceToolLbl->SetCursor(TCursor::crHandPoint);
  GraphModeLbl = AddLabel(915, 209, "Graph Mode", Tahoma(-13, clGreen, true));
  GraphModeLbl->SetCursor(TCursor::crHandPoint);
  graphPB = Add<TPaintBox>();
  graphPB->SetBounds(8, 225, 976, 365);
  SpeedRPMlbl = AddLabel(2, 624, "Speed at RPM :", WindowFont);
  SpeedRPMud = NewUpDown(82, 624, 10, 200, 1, 55);
  SpeedRPMud->SetOrientation(TUDOrientation::udHorizontal);
  SpeedRPMud->SetBounds(82, 624, 41, 12);
  maxRPMud = NewUpDown(939, 596, 20, 200, 1, 76);
  maxRPMud->SetOrientation(TUDOrientation::udHorizontal);
  maxRPMud->SetBounds(939, 596, 41, 12);
  maxRPMud->SetHint("Click to adjust upper RPM limit of graph");
  CopyrightLbl = AddLabel(248, 636, "(c) Korvalt", SmallFonts(clSilver));
  GraphModePU.Items = {
      {"SpeedasFunctionofRPMandGearing1", "Speed as Function of RPM and Gearing",
       [this] { SpeedasFunctionofRPMandGearing1Click(); }},
      {"orqueMultiplicationatSpeedinGears1", "Torque Multiplication at Speed in Gears",
       [this] { orqueMultiplicationatSpeedinGears1Click(); }},
      {"WheelTorquegivenBasisEngineinGears1", "Wheel Torque given Basis Engine in Gears",
       [this] { WheelTorquegivenBasisEngineinGears1Click(); }},
  };

  GraphPU.Items = {
      {"SaveGraphAs1", "Save Graph As…", [this] { SaveGraphAs1Click(); }},
      {"CopyGraph1", "Copy Graph", [this] { CopyGraph1Click(); }},
  };
  graphPB->PopupMenu = &GraphPU;
  GraphSaveDialog.DefaultExt = "png";
  GraphSaveDialog.Filter = "PNG picture (*.png)|*.png|SVG drawing (*.svg)|*.svg";

  for (TLabel** carrier : {&SpeedGraphTitleFontLbl, &TorqueGraphTitleFontLbl, &AxisFontLbl, &Label8, &YaxisFontLbl,
                           &SpecificsFontLbl, &TMvaluesFontLbl}) {
    *carrier = AddLabel(0, 0, "", WindowFont);
    (*carrier)->SetVisible(false);
  }
  SpeedGraphTitleFontLbl->SetFont(Tahoma(-15, clGreen, true));
  TorqueGraphTitleFontLbl->SetFont(Tahoma(-15, clGreen, true));
  SpecificsFontLbl->SetFont(Tahoma(-11, clMaroon));
  TMvaluesFontLbl->SetFont(Tahoma(-11, clOlive));

  // Events
  OnResize = [this] { FormResize(); };
  OnKeyPress = [this](char& Key) { FormKeyPress(Key); };
  GraphModeLbl->OnClick = [this] { GraphModeLblClick(); };
  PerformanceToolLbl->OnClick = [this] { PerformanceToolLblClick(); };
  graphPB->OnPaint = [this] { graphPBPaint(); };
  auto bind = [this](TUpDown* xxUD, void (TMainForm::*xxHandler)(bool&, short, TUpDownDirection)) {
    xxUD->OnChangingEx = [this, xxHandler](bool& a, short v, TUpDownDirection d) { (this->*xxHandler)(a, v, d); };
  };
  bind(C1Gear1ud, &TMainForm::C1Gear1udChangingEx);
  bind(C1Gear2ud, &TMainForm::C1Gear2udChangingEx);
  bind(C1Gear3ud, &TMainForm::C1Gear3udChangingEx);
  bind(C1Gear4ud, &TMainForm::C1Gear4udChangingEx);
  bind(C1Gear5UD, &TMainForm::C1Gear5UDChangingEx);
  bind(C1Gear6UD, &TMainForm::C1Gear6UDChangingEx);
  bind(C1FinalGearUD, &TMainForm::C1FinalGearUDChangingEx);
  bind(C1TireDiamUD, &TMainForm::C1TireDiamUDChangingEx);
  bind(C2gear1UD, &TMainForm::C2gear1UDChangingEx);
  bind(C2Gear2ud, &TMainForm::C2Gear2udChangingEx);
  bind(C2Gear3ud, &TMainForm::C2Gear3udChangingEx);
  bind(C2Gear4ud, &TMainForm::C2Gear4udChangingEx);
  bind(C2Gear5UD, &TMainForm::C2Gear5UDChangingEx);
  bind(C2Gear6UD, &TMainForm::C2Gear6UDChangingEx);
  bind(C2FinalGearUD, &TMainForm::C2FinalGearUDChangingEx);
  bind(C2TireDiamUD, &TMainForm::C2TireDiamUDChangingEx);
  bind(C1ShiftPointUD, &TMainForm::C1ShiftPointUDChangingEx);
  bind(C2shiftPointUD, &TMainForm::C2shiftPointUDChangingEx);
  bind(SpeedRPMud, &TMainForm::SpeedRPMudChangingEx);
  bind(maxRPMud, &TMainForm::maxRPMudChangingEx);
  C14spBB->OnClick = [this] { C14spBBClick(); };
  C15spBB->OnClick = [this] { C15spBBClick(); };
  C16spBB->OnClick = [this] { C16spBBClick(); };
  C24spBB->OnClick = [this] { C24spBBClick(); };
  C25spBB->OnClick = [this] { C25spBBClick(); };
  C26spBB->OnClick = [this] { C26spBBClick(); };
  C1ActiveCB->OnClick = [this] { C1ActiveCBClick(); };
  C2ActiveCB->OnClick = [this] { C2ActiveCBClick(); };
  C1color1PB->OnClick = [this] { C1color1PBClick(); };
  C1color2PB->OnClick = [this] { C1color2PBClick(); };
  C2color1PB->OnClick = [this] { C2color1PBClick(); };
  C2color2PB->OnClick = [this] { C2color2PBClick(); };
  C1color1PB->OnPaint = [this] { C1color1PBPaint(); };
  C1color2PB->OnPaint = [this] { C1color2PBPaint(); };
  C2color1PB->OnPaint = [this] { C2color1PBPaint(); };
  C2color2PB->OnPaint = [this] { C2color2PBPaint(); };
  Z3C1RatiosLbl->OnClick = [this] { Z3C1RatiosLblClick(); };
  Z3C2RatiosLbl->OnClick = [this] { Z3C2RatiosLblClick(); };
  C1TireDiamsLbl->OnClick = [this] { C1TireDiamsLblClick(); };
  C2TireDiamsLbl->OnClick = [this] { C2TireDiamsLblClick(); };
  C1RefEngCB->OnDrawItem = [this](TCanvas& c, int i, TRect r, bool s) { C1RefEngCBDrawItem(c, i, r, s); };
  C2RefEngCB->OnDrawItem = [this](TCanvas& c, int i, TRect r, bool s) { C2RefEngCBDrawItem(c, i, r, s); };
  C1RefEngCB->OnSelect = [this] { C1RefEngCBSelect(); };
  C2RefEngCB->OnSelect = [this] { C2RefEngCBSelect(); };
}

// ---------------------------------------------------------------- arithmetic and labels

long double TMainForm::ComputeC1V(long double xxRatio, long double xxRPM) const {
  return RoadSpeed(C1tireDiam, C1finalRatio, xxRatio, xxRPM);
}

long double TMainForm::ComputeC2V(long double xxRatio, long double xxRPM) const {
  return RoadSpeed(C2tireDiam, C2finalRatio, xxRatio, xxRPM);
}

int TMainForm::ComputeC1RPM(long double xxRatio, long double xxSpeed) const {
  return EngineSpeed(C1tireDiam, C1finalRatio, xxRatio, xxSpeed);
}

int TMainForm::ComputeC2RPM(long double xxRatio, long double xxSpeed) const {
  return EngineSpeed(C2tireDiam, C2finalRatio, xxRatio, xxSpeed);
}

TGearRatios TMainForm::GearRatios(int xxN) const {
  if (xxN == 1) return {0, C1gear1Ratio, C1gear2Ratio, C1gear3Ratio, C1gear4Ratio, C1gear5Ratio, C1gear6Ratio};
  return {0, C2gear1Ratio, C2gear2Ratio, C2gear3Ratio, C2gear4Ratio, C2gear5Ratio, C2gear6Ratio};
}

void TMainForm::SetLblText1dig(TLabel* xxL, long double xxV) { xxL->SetCaption(FloatToStrF(xxV, 1)); }
void TMainForm::SetLblText2dig(TLabel* xxL, long double xxV) { xxL->SetCaption(FloatToStrF(xxV, 2)); }
void TMainForm::SetLblText3dig(TLabel* xxL, long double xxV) { xxL->SetCaption(FloatToStrF(xxV, 3)); }

// ---------------------------------------------------------------- settings file

void TMainForm::SaveIniFloat(const std::string& xxS, long double xxD) {
  TIniFile lclIni(IniFN);
  lclIni.WriteFloat(kSection, xxS, double(xxD));
}

void TMainForm::SaveIniInt(const std::string& xxS, int xxX) {
  TIniFile lclIni(IniFN);
  lclIni.WriteInteger(kSection, xxS, xxX);
}

void TMainForm::SaveiniBool(const std::string& xxS, bool xxB) {
  TIniFile lclIni(IniFN);
  lclIni.WriteBool(kSection, xxS, xxB);
}

void TMainForm::ReadIniFile() {
  TIniFile lclIni(IniFN);
  // Values the program cannot use (a gear count outside 4..6, a ratio or diameter that is not
  // positive) read as the default: the graphs index by the gear count and divide by the others.
  auto readCount = [&](const char* xxKey, int& xxField) {
    int v = lclIni.ReadInteger(kSection, xxKey, xxField);
    if (v >= 4 && v <= 6) xxField = v;
  };
  auto readPositive = [&](const std::string& xxKey, long double& xxField) {
    double v = lclIni.ReadFloat(kSection, xxKey, double(xxField));
    if (v > 0) xxField = v;
  };
  auto readConfiguration = [&](const std::string& c, bool& active, int& nGears, int& shiftPoint,
                               long double* gears[6], long double& finalRatio, long double& tireDiam,
                               TColor& color1, TColor& color2) {
    active = lclIni.ReadBool(kSection, c + "active", active);
    readCount((c + "ngears").c_str(), nGears);
    shiftPoint = lclIni.ReadInteger(kSection, c + "shiftpt", shiftPoint);
    for (int i = 0; i < 6; ++i) readPositive(c + "gear" + std::to_string(i + 1), *gears[i]);
    readPositive(c + "final", finalRatio);
    readPositive(c + "tirediam", tireDiam);
    color1 = TColor(lclIni.ReadInteger(kSection, c + "color1", int(color1)));
    color2 = TColor(lclIni.ReadInteger(kSection, c + "color2", int(color2)));
  };
  long double* c1gears[6] = {&C1gear1Ratio, &C1gear2Ratio, &C1gear3Ratio, &C1gear4Ratio, &C1gear5Ratio, &C1gear6Ratio};
  long double* c2gears[6] = {&C2gear1Ratio, &C2gear2Ratio, &C2gear3Ratio, &C2gear4Ratio, &C2gear5Ratio, &C2gear6Ratio};
  readConfiguration("c1", C1active, C1nGears, C1shiftPoint, c1gears, C1finalRatio, C1tireDiam, C1color1, C1color2);
  readConfiguration("c2", C2active, C2nGears, C2shiftPoint, c2gears, C2finalRatio, C2tireDiam, C2color1, C2color2);
  SpeedRPM = lclIni.ReadInteger(kSection, "speedrpm", SpeedRPM);
  MaxGraphRPM = lclIni.ReadInteger(kSection, "maxgraphrpm", MaxGraphRPM);
}

// ---------------------------------------------------------------- start-up and frame

void TMainForm::SetConfigurationControls(int xxN) {
  const bool c1 = xxN == 1;
  TCheckBox* active = c1 ? C1ActiveCB : C2ActiveCB;
  active->SetChecked(c1 ? C1active : C2active);
  using TUpDowns = std::array<TUpDown*, 8>;
  using TLabels = std::array<TLabel*, 8>;
  using TFields = std::array<long double*, 8>;
  // Gears 1 to 6, the final ratio and the tire diameter.
  const TUpDowns uds = c1 ? TUpDowns{C1Gear1ud, C1Gear2ud, C1Gear3ud, C1Gear4ud, C1Gear5UD, C1Gear6UD, C1FinalGearUD,
                                     C1TireDiamUD}
                          : TUpDowns{C2gear1UD, C2Gear2ud, C2Gear3ud, C2Gear4ud, C2Gear5UD, C2Gear6UD, C2FinalGearUD,
                                     C2TireDiamUD};
  const TLabels vals = c1 ? TLabels{C1Gear1valLbl, C1Gear2valLbl, C1Gear3valLbl, C1Gear4valLbl, C1Gear5ValLbl,
                                    C1Gear6ValLbl, C1FinalGearValLbl, C1TireDiamValLbl}
                          : TLabels{C2gear1ValLbl, C2Gear2valLbl, C2Gear3valLbl, C2Gear4valLbl, C2Gear5ValLbl,
                                    C2Gear6ValLbl, C2FinalGearValLbl, C2TireDiamValLbl};
  const TFields fields = c1 ? TFields{&C1gear1Ratio, &C1gear2Ratio, &C1gear3Ratio, &C1gear4Ratio, &C1gear5Ratio,
                                      &C1gear6Ratio, &C1finalRatio, &C1tireDiam}
                            : TFields{&C2gear1Ratio, &C2gear2Ratio, &C2gear3Ratio, &C2gear4Ratio, &C2gear5Ratio,
                                      &C2gear6Ratio, &C2finalRatio, &C2tireDiam};
  for (int i = 0; i < 8; ++i) uds[i]->SetPosition(RoundToInt(*fields[i] * (i == 7 ? 10 : 100)));
  for (int i = 0; i < 7; ++i) SetLblText2dig(vals[i], *fields[i]);
  SetLblText1dig(vals[7], *fields[7]);
  int shiftPoint = c1 ? C1shiftPoint : C2shiftPoint;
  (c1 ? C1ShiftPointUD : C2shiftPointUD)->SetPosition(shiftPoint);
  (c1 ? C1ShiftPointValueLbl : C2ShiftPointValueLbl)->SetCaption(IntToStr(shiftPoint));
  if (c1) SetC1nspeeds(C1nGears);
  else SetC2nspeeds(C2nGears);
}

void TMainForm::FormCreate() {
  C1engRawDataPtsN = 0;
  C2engRawDataPtsN = 0;
  C1datarangeLbl->SetCaption("");
  C2datarangeLbl->SetCaption("");
  InvocationPath = ExtractFilePath(ExeName());
  IniFN = InvocationPath + "Korvalt.ini";
  ReadIniFile();
  SetConfigurationControls(1);
  SetConfigurationControls(2);
  SpeedRPMud->SetPosition(SpeedRPM / 100);
  maxRPMud->SetPosition(MaxGraphRPM / 100);
  MakeVisiblePerGraphMode();
  FillRefEngineLists();
  PerformanceToolLbl->SetVisible(FileExists("Owl.Nest"));
}

void TMainForm::FormResize() {
  const int CW = ClientWidth(), CH = ClientHeight();
  PerformanceToolLbl->SetLeft(CW - PerformanceToolLbl->Width() - 12);
  graphPB->SetWidth(CW - 2 * graphPB->Left());
  maxRPMud->SetLeft(graphPB->Left() + graphPB->Width() - maxRPMud->Width());
  SpeedRPMlbl->SetLeft(graphPB->Left());
  SpeedRPMud->SetLeft(SpeedRPMlbl->Left() + SpeedRPMlbl->Width() + 8);
  CopyrightLbl->SetLeft((SpeedRPMud->Left() + SpeedRPMud->Width() + ShiftRPMlbl->Left()) / 2);
  GraphModeLbl->SetLeft(graphPB->Left() + graphPB->Width() - GraphModeLbl->Width());
  graphPB->SetHeight(CH - maxRPMud->Height() - 12 - graphPB->Top());
  maxRPMud->SetTop(graphPB->Top() + graphPB->Height() + 4);
  SpeedRPMlbl->SetTop(maxRPMud->Top());
  SpeedRPMud->SetTop(maxRPMud->Top());
  CopyrightLbl->SetTop(CH - CopyrightLbl->Height() - 1);
  GraphModeLbl->SetTop(graphPB->Top() - GraphModeLbl->Height() - 2);
  C1datarangeLbl->SetTop(C1RefEngCB->Top() + C1RefEngCB->Height());
  C2datarangeLbl->SetTop(C2RefEngCB->Top() + C2RefEngCB->Height());
}

void TMainForm::FormKeyPress(char& Key) {
  if (Key == 27) Close();
}

void TMainForm::GraphModeLblClick() {
  TPoint p = ClientToScreen({GraphModeLbl->Left(), GraphModeLbl->Top()});
  GraphModePU.Popup(p.X, p.Y);
}

void TMainForm::SpeedasFunctionofRPMandGearing1Click() {
  GraphMode = GraphModeSpeedRPMgears;
  MakeVisiblePerGraphMode();
  graphPB->Invalidate();
}

void TMainForm::orqueMultiplicationatSpeedinGears1Click() {
  GraphMode = GraphModeTorqueMult;
  MakeVisiblePerGraphMode();
  graphPB->Invalidate();
}

void TMainForm::WheelTorquegivenBasisEngineinGears1Click() {
  GraphMode = GraphModeWheelTorqueEngine;
  MakeVisiblePerGraphMode();
  graphPB->Invalidate();
}

void TMainForm::MakeVisiblePerGraphMode() {
  if (GraphMode < GraphModeSpeedRPMgears || GraphMode > GraphModeWheelTorqueEngine) return;
  const bool show = GraphMode == GraphModeWheelTorqueEngine;
  for (TControl* c : std::initializer_list<TControl*>{C1RefEngineLbl, C2RefEngineLbl, C1RefEngCB, C2RefEngCB,
                                                      C1datarangeLbl, C2datarangeLbl})
    c->SetVisible(show);
}

void TMainForm::graphPBPaint() {
  speedReadoutCells_.clear();
  switch (GraphMode) {
    case GraphModeSpeedRPMgears: SpeedRPMgearsGraph(); break;
    case GraphModeTorqueMult: TorqueMultGraph(); break;
    case GraphModeWheelTorqueEngine: WheelTorquePerEngineGraph(); break;
    default: break;
  }
}

void TMainForm::PerformanceToolLblClick() { PerfForm->ShowModal(); }

// The picture is the graph as shown, at the paint box's size, drawn by the same painters; a
// failure is reported with the file's name and changes nothing else.
void TMainForm::SaveGraphAs1Click() {
  if (!GraphSaveDialog.Execute()) return;
  SavePicture(GraphSaveDialog.FileName, graphPB->Width(), graphPB->Height(),
              [this](TCanvas& c) { graphPB->PaintTo(c); });
}

void TMainForm::CopyGraph1Click() {
  CopyPictureToClipboard(graphPB->Width(), graphPB->Height(), [this](TCanvas& c) { graphPB->PaintTo(c); });
}

// ---------------------------------------------------------------- editing

void TMainForm::RatioChanging(long double& xxField, TLabel* xxLabel, const std::string& xxKey, long double xxValue,
                              int xxDigits, bool xxActive) {
  xxField = xxValue;
  if (xxDigits == 1) SetLblText1dig(xxLabel, xxField);
  else SetLblText2dig(xxLabel, xxField);
  SaveIniFloat(xxKey, xxField);
  if (xxActive) graphPB->Invalidate();
}

#define RATIO_HANDLER(Handler, Field, Label, Key, Divisor, Digits, CB)                                   \
  void TMainForm::Handler(bool& AllowChange, short NewValue, TUpDownDirection) {                        \
    AllowChange = true;                                                                                  \
    RatioChanging(Field, Label, Key, (long double)NewValue / Divisor, Digits, CB->Checked());            \
  }
RATIO_HANDLER(C1Gear1udChangingEx, C1gear1Ratio, C1Gear1valLbl, "c1gear1", 100, 2, C1ActiveCB)
RATIO_HANDLER(C1Gear2udChangingEx, C1gear2Ratio, C1Gear2valLbl, "c1gear2", 100, 2, C1ActiveCB)
RATIO_HANDLER(C1Gear3udChangingEx, C1gear3Ratio, C1Gear3valLbl, "c1gear3", 100, 2, C1ActiveCB)
RATIO_HANDLER(C1Gear4udChangingEx, C1gear4Ratio, C1Gear4valLbl, "c1gear4", 100, 2, C1ActiveCB)
RATIO_HANDLER(C1Gear5UDChangingEx, C1gear5Ratio, C1Gear5ValLbl, "c1gear5", 100, 2, C1ActiveCB)
RATIO_HANDLER(C1Gear6UDChangingEx, C1gear6Ratio, C1Gear6ValLbl, "c1gear6", 100, 2, C1ActiveCB)
RATIO_HANDLER(C1FinalGearUDChangingEx, C1finalRatio, C1FinalGearValLbl, "c1final", 100, 2, C1ActiveCB)
RATIO_HANDLER(C1TireDiamUDChangingEx, C1tireDiam, C1TireDiamValLbl, "c1tirediam", 10, 1, C1ActiveCB)
RATIO_HANDLER(C2gear1UDChangingEx, C2gear1Ratio, C2gear1ValLbl, "c2gear1", 100, 2, C2ActiveCB)
RATIO_HANDLER(C2Gear2udChangingEx, C2gear2Ratio, C2Gear2valLbl, "c2gear2", 100, 2, C2ActiveCB)
RATIO_HANDLER(C2Gear3udChangingEx, C2gear3Ratio, C2Gear3valLbl, "c2gear3", 100, 2, C2ActiveCB)
RATIO_HANDLER(C2Gear4udChangingEx, C2gear4Ratio, C2Gear4valLbl, "c2gear4", 100, 2, C2ActiveCB)
RATIO_HANDLER(C2Gear5UDChangingEx, C2gear5Ratio, C2Gear5ValLbl, "c2gear5", 100, 2, C2ActiveCB)
RATIO_HANDLER(C2Gear6UDChangingEx, C2gear6Ratio, C2Gear6ValLbl, "c2gear6", 100, 2, C2ActiveCB)
RATIO_HANDLER(C2FinalGearUDChangingEx, C2finalRatio, C2FinalGearValLbl, "c2final", 100, 2, C2ActiveCB)
RATIO_HANDLER(C2TireDiamUDChangingEx, C2tireDiam, C2TireDiamValLbl, "c2tirediam", 10, 1, C2ActiveCB)
#undef RATIO_HANDLER

void TMainForm::C1ShiftPointUDChangingEx(bool& AllowChange, short NewValue, TUpDownDirection) {
  AllowChange = true;
  C1ShiftPointValueLbl->SetCaption(IntToStr(NewValue));
  C1shiftPoint = NewValue;
  SaveIniInt("c1shiftpt", NewValue);
  if (C1active) graphPB->Invalidate();
}

void TMainForm::C2shiftPointUDChangingEx(bool& AllowChange, short NewValue, TUpDownDirection) {
  AllowChange = true;
  C2ShiftPointValueLbl->SetCaption(IntToStr(NewValue));
  C2shiftPoint = NewValue;
  SaveIniInt("c2shiftpt", NewValue);
  if (C2active) graphPB->Invalidate();
}

void TMainForm::SpeedRPMudChangingEx(bool& AllowChange, short NewValue, TUpDownDirection) {
  if (NewValue < SpeedRPMud->Min || NewValue > SpeedRPMud->Max) {
    AllowChange = false;
    return;
  }
  SpeedRPM = NewValue * 100;
  UpdateSpeedAtRPMoutput();
  AllowChange = true;
  SaveIniInt("speedrpm", SpeedRPM);
}

void TMainForm::maxRPMudChangingEx(bool&, short NewValue, TUpDownDirection) {
  MaxGraphRPM = NewValue * 100;
  SaveIniInt("maxgraphrpm", MaxGraphRPM);
  graphPB->Invalidate();
}

// The buttons and gear controls of one configuration for a gear count of 4, 5 or 6.
void TMainForm::ShowGearCount(int xxN, TBitBtn* const (&xxButtons)[3], TControl* const (&xxFifth)[3],
                              TControl* const (&xxSixth)[3]) {
  for (int i = 0; i < 3; ++i) {
    xxButtons[i]->SetFont(Tahoma(-11, xxN == 4 + i ? clRed : clBlack));
    xxFifth[i]->SetVisible(xxN >= 5);
    xxSixth[i]->SetVisible(xxN >= 6);
  }
}

void TMainForm::SetC1nspeeds(int xxN) {
  if (xxN >= 4 && xxN <= 6) {
    ShowGearCount(xxN, {C14spBB, C15spBB, C16spBB}, {C1FifthGearLbl, C1Gear5ValLbl, C1Gear5UD},
                  {C1SixthGearLbl, C1Gear6ValLbl, C1Gear6UD});
    C1nGears = xxN;
  }
  SaveIniInt("c1ngears", C1nGears);
  graphPB->Invalidate();
}

void TMainForm::SetC2nspeeds(int xxN) {
  if (xxN >= 4 && xxN <= 6) {
    ShowGearCount(xxN, {C24spBB, C25spBB, C26spBB}, {C2FifthGearLbl, C2Gear5ValLbl, C2Gear5UD},
                  {C2SixthGearLbl, C2Gear6ValLbl, C2Gear6UD});
    C2nGears = xxN;
  }
  SaveIniInt("c2ngears", C2nGears);
  graphPB->Invalidate();
}

void TMainForm::SetNgears(int xxC, int xxN) {
  if (xxC == 1) SetC1nspeeds(xxN);
  else SetC2nspeeds(xxN);
  graphPB->Invalidate();
}

void TMainForm::C14spBBClick() { SetC1nspeeds(4), maxRPMud->SetFocus(); }
void TMainForm::C15spBBClick() { SetC1nspeeds(5), maxRPMud->SetFocus(); }
void TMainForm::C16spBBClick() { SetC1nspeeds(6), maxRPMud->SetFocus(); }
void TMainForm::C24spBBClick() { SetC2nspeeds(4), maxRPMud->SetFocus(); }
void TMainForm::C25spBBClick() { SetC2nspeeds(5), maxRPMud->SetFocus(); }
void TMainForm::C26spBBClick() { SetC2nspeeds(6), maxRPMud->SetFocus(); }

void TMainForm::SetGearRatio(TUpDown* xxUD, long double& xxField, TLabel* xxLabel, long double xxD) {
  int position = RoundToInt(xxD * 100);
  xxField = xxD;
  xxUD->SetPosition(position);
  SetLblText2dig(xxLabel, xxD);
}

void TMainForm::SetGearRatios(int xxN, long double xxD1, long double xxD2, long double xxD3, long double xxD4,
                              long double xxD5, long double xxD6) {
  if (xxN == 1) {
    SetGearRatio(C1Gear1ud, C1gear1Ratio, C1Gear1valLbl, xxD1);
    SetGearRatio(C1Gear2ud, C1gear2Ratio, C1Gear2valLbl, xxD2);
    SetGearRatio(C1Gear3ud, C1gear3Ratio, C1Gear3valLbl, xxD3);
    SetGearRatio(C1Gear4ud, C1gear4Ratio, C1Gear4valLbl, xxD4);
    if (xxD5 != 0) {
      SetGearRatio(C1Gear5UD, C1gear5Ratio, C1Gear5ValLbl, xxD5);
      if (xxD6 != 0) SetGearRatio(C1Gear6UD, C1gear6Ratio, C1Gear6ValLbl, xxD6);
    }
  } else {
    SetGearRatio(C2gear1UD, C2gear1Ratio, C2gear1ValLbl, xxD1);
    SetGearRatio(C2Gear2ud, C2gear2Ratio, C2Gear2valLbl, xxD2);
    SetGearRatio(C2Gear3ud, C2gear3Ratio, C2Gear3valLbl, xxD3);
    SetGearRatio(C2Gear4ud, C2gear4Ratio, C2Gear4valLbl, xxD4);
    if (xxD5 != 0) {
      SetGearRatio(C2Gear5UD, C2gear5Ratio, C2Gear5ValLbl, xxD5);
      if (xxD6 != 0) SetGearRatio(C2Gear6UD, C2gear6Ratio, C2Gear6ValLbl, xxD6);
    }
  }
  graphPB->Invalidate();
}

void TMainForm::SetFinalRatio(int xxN, long double xxX) {
  const bool c1 = xxN == 1;
  long double& field = c1 ? C1finalRatio : C2finalRatio;
  int position = RoundToInt(xxX * 100);
  field = xxX;
  (c1 ? C1FinalGearUD : C2FinalGearUD)->SetPosition(position);
  SetLblText2dig(c1 ? C1FinalGearValLbl : C2FinalGearValLbl, field);
  SaveIniFloat(c1 ? "c1final" : "c2final", field);
  if (c1 ? C1active : C2active) graphPB->Invalidate();
}

void TMainForm::SetTireDiam(int xxN, long double xxX) {
  const bool c1 = xxN == 1;
  long double& field = c1 ? C1tireDiam : C2tireDiam;
  int position = RoundToInt(xxX * 10);
  field = xxX;
  (c1 ? C1TireDiamUD : C2TireDiamUD)->SetPosition(position);
  SetLblText1dig(c1 ? C1TireDiamValLbl : C2TireDiamValLbl, field);
  SaveIniFloat(c1 ? "c1tirediam" : "c2tirediam", field);
  if (c1 ? C1active : C2active) graphPB->Invalidate();
}

void TMainForm::C1ActiveCBClick() {
  C1active = C1ActiveCB->Checked();
  SaveiniBool("c1active", C1active);
  graphPB->Invalidate();
}

void TMainForm::C2ActiveCBClick() {
  C2active = C2ActiveCB->Checked();
  SaveiniBool("c2active", C2active);
  graphPB->Invalidate();
}

void TMainForm::ChooseColor(TColor& xxField, TPaintBox* xxSwatch, const std::string& xxKey) {
  ColorDialog1.Color = xxField;
  if (!ColorDialog1.Execute()) return;
  xxField = ColorDialog1.Color;
  xxSwatch->Invalidate();
  SaveIniInt(xxKey, int(xxField));
  graphPB->Invalidate();
}

void TMainForm::C1color1PBClick() { ChooseColor(C1color1, C1color1PB, "c1color1"); }
void TMainForm::C1color2PBClick() { ChooseColor(C1color2, C1color2PB, "c1color2"); }
void TMainForm::C2color1PBClick() { ChooseColor(C2color1, C2color1PB, "c2color1"); }
void TMainForm::C2color2PBClick() { ChooseColor(C2color2, C2color2PB, "c2color2"); }

void TMainForm::PaintSwatch(TPaintBox* xxSwatch, TColor xxColor) {
  TCanvas& c = xxSwatch->Canvas();
  c.Brush.Color = xxColor;
  c.FillRect(c.ClipRect());
}

void TMainForm::C1color1PBPaint() { PaintSwatch(C1color1PB, C1color1); }
void TMainForm::C1color2PBPaint() { PaintSwatch(C1color2PB, C1color2); }
void TMainForm::C2color1PBPaint() { PaintSwatch(C2color1PB, C2color1); }
void TMainForm::C2color2PBPaint() { PaintSwatch(C2color2PB, C2color2); }

void TMainForm::Z3C1RatiosLblClick() {
  KorvaltRatiosForm->ConfigN = 1;
  KorvaltRatiosForm->ShowModal();
}

void TMainForm::Z3C2RatiosLblClick() {
  KorvaltRatiosForm->ConfigN = 2;
  KorvaltRatiosForm->ShowModal();
}

void TMainForm::C1TireDiamsLblClick() {
  KorvaltTiresForm->ConfigN = 1;
  KorvaltTiresForm->ShowModal();
}

void TMainForm::C2TireDiamsLblClick() {
  KorvaltTiresForm->ConfigN = 2;
  KorvaltTiresForm->ShowModal();
}
