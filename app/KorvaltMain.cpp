#include "KorvaltMain.h"

#include <algorithm>
#include <utility>

#include "app/Version.h"

#include "dyno/EngineComboBox.h"
#include "dyno/KorvaltImport.h"
#include "dyno/KorvaltPerf.h"
#include "graphs/GraphFrame.h"
#include "model/EngineFile.h"
#include "model/Setup.h"
#include "model/TypedValues.h"
#include "engines/KorvaltRawData.h"
#include "app/KorvaltFinder.h"
#include "picklists/KorvaltRatios.h"
#include "picklists/KorvaltTires.h"
#include "files/IniFiles.h"
#include "canvas/Pictures.h"
#include "files/SysUtils.h"

using namespace vcl;

TMainForm* MainForm = nullptr;

namespace {

const TFont WindowFont = Tahoma(-11, clWindowText);
const TFont ColumnFont = Tahoma(-11, clWindowText, true);
const TFont ValueFont = Tahoma(-12, clNavy);
const TFont LinkFont = Tahoma(-11, clGreen, true);

// The user's engine file; a file that cannot be read gets the reason as the reader's error.
TEngineFile ReadEngineAt(const std::string& xxPath) {
  try {
    return ReadEngineFile(xxPath, ReadFileBytes(xxPath, kMaxEngineFileBytes + 1));
  } catch (const std::exception& e) {
    TEngineFile f;
    f.Error = e.what();
    return f;
  }
}

// An engine list's item as the list shows it: without ".dynodata".
std::string ShownEngineName(std::string xxItem) {
  const size_t ext = UpperCase(xxItem).find(".DYNO");
  if (ext != std::string::npos) xxItem.erase(ext);
  return xxItem;
}

bool SameCurve(const EngineCurve& xxA, const EngineCurve& xxB) {
  if (xxA.N != xxB.N) return false;
  for (int k = 1; k <= xxA.N; ++k)
    if (xxA.RPM[k] != xxB.RPM[k] || xxA.HP[k] != xxB.HP[k] || xxA.Torque[k] != xxB.Torque[k]) return false;
  return true;
}

// A value column of a configuration row: the gears 1..8, then the final ratio and the tire.
constexpr int kFinalColumn = kMaxGears + 1, kTireColumn = kMaxGears + 2;
// The client width of the window design, and the width a gear column takes.
constexpr int kDesignWidth = 992, kGearColumnWidth = 107;

long double& ColumnValue(Configuration& xxC, int xxColumn) {
  if (xxColumn == kFinalColumn) return xxC.FinalRatio;
  if (xxColumn == kTireColumn) return xxC.TireDiam;
  return xxC.Ratios[xxColumn];
}

TSettingKey ColumnKey(int xxColumn) {
  if (xxColumn == kFinalColumn) return TSettingKey::Final;
  if (xxColumn == kTireColumn) return TSettingKey::TireDiam;
  return GearSetting(xxColumn);
}

// Positions per unit: ratios step by 0.01, the diameter by 0.1.
int ColumnScale(int xxColumn) { return xxColumn == kTireColumn ? 10 : 100; }

// "<reason> (<the file's folder>)", as the messages about the settings file give the cause.
std::string ReasonIn(const std::string& xxPath, const std::string& xxReason) {
  std::string folder = ExtractFilePath(xxPath);
  if (folder.size() > 1) folder.pop_back();
  return xxReason + " (" + folder + ")";
}

// xxWhat: what the window shows that is not saved.
std::string SaveFailureText(const std::string& xxPath, const std::string& xxReason, const std::string& xxWhat) {
  return "Unable to save " + ExtractFileName(xxPath) + ": " + ReasonIn(xxPath, xxReason) + ". " + xxWhat +
         " not saved.";
}

std::string NotReadText(const std::string& xxPath, const std::string& xxReason) {
  return ExtractFileName(xxPath) + " was not read: " + ReasonIn(xxPath, xxReason) +
         ". The window starts on the defaults, and changes are shown but not saved.";
}

}  // namespace

TMainForm::TMainForm() {
  SetFont(WindowFont);
  SetCaption(std::string("Korvalt  (v") + kKorvaltVersion + ")");
  PlaceName = "main";
  SetColor(clKorvaltWindow);
  SetClientSize(kDesignWidth, 873);
  SetMinSize(1000, 800);
  KeyPreview = true;
  ShowHint = true;
  CreateControls();
}

// ---------------------------------------------------------------- window design

TUpDown* TMainForm::NewUpDown(int xxLeft, int xxTop, const TPositionRange& xxRange, int xxIncrement) {
  TUpDown* u = Add<TUpDown>();
  u->SetBounds(xxLeft, xxTop, 17, 37);
  u->Min = xxRange.Min;
  u->Max = xxRange.Max;
  u->Increment = xxIncrement;
  u->SetDesignPosition(xxRange.Design);
  u->SetCursor(TCursor::crHandPoint);
  u->OnStepping = [this] { return FollowSettingsFile(); };
  return u;
}

void TMainForm::CreateConfigurationRow(int xxN) {
  const bool c1 = xxN == 1;
  TRow& r = Row(xxN);
  auto at = [c1](int xx1, int xx2) { return c1 ? xx1 : xx2; };
  r.Title = AddLabel(8, at(12, 116), c1 ? "Configuration #1" : "Configuration #2", Tahoma(-15, clMaroon, true));
  TCheckBox* active = r.Active = Add<TCheckBox>();
  active->SetFont(Tahoma(-12, clGreen));
  active->SetCaption(c1 ? " Active" : "Active");
  active->SetBounds(131, at(12, 116), 61, 17);
  active->SetChecked(c1);
  active->SetCursor(TCursor::crHandPoint);
  // 7sp and 8sp, which the design has no room for beside 6sp, follow the row's links.
  auto& sp = r.Speeds;
  for (int i = 0; i < int(sp.size()); ++i) {
    sp[i] = Add<TBitBtn>();
    sp[i]->SetCaption(std::to_string(4 + i) + "sp");
    sp[i]->SetBounds(i < 3 ? 203 + 36 * i : 600 + 36 * (i - 3), at(12, 116), 36, 14);
    sp[i]->SetCursor(TCursor::crHandPoint);
  }
  r.ColorsCap = AddLabel(339, at(12, 117), "Colors", ColumnFont);
  TPaintBox* color1 = r.Color1 = Add<TPaintBox>();
  color1->SetBounds(381, at(14, 120), 26, 12);
  color1->SetHint("Click to select primary trace color");
  color1->SetCursor(TCursor::crHandPoint);
  TPaintBox* color2 = r.Color2 = Add<TPaintBox>();
  color2->SetBounds(413, at(14, 120), 26, 12);
  color2->SetHint("Click to select secondary trace color");
  color2->SetCursor(TCursor::crHandPoint);
  color1->SetTabStop(true);
  color2->SetTabStop(true);

  struct TGearColumn {
    const char* Caption;
    int CapL, CapT1, CapT2, ValL, ValT1, ValT2, UdL1, UdT1, UdL2, UdT2;
    TPositionRange UD;
  };
  static const TGearColumn columns[] = {
      {"1st Gear Ratio", 8, 34, 140, 24, 53, 159, 86, 34, 86, 140, kGearPositions[1]},
      {"2nd Gear Ratio", 114, 34, 140, 130, 53, 159, 198, 34, 198, 140, kGearPositions[2]},
      {"3rd Gear Ratio", 227, 34, 140, 243, 53, 159, 307, 34, 303, 140, kGearPositions[3]},
      {"4th Gear Ratio", 337, 37, 143, 353, 56, 162, 413, 34, 413, 140, kGearPositions[4]},
      {"5th Gear Ratio", 441, 38, 144, 457, 57, 163, 517, 34, 517, 139, kGearPositions[5]},
      {"6th Gear Ratio", 545, 38, 144, 561, 57, 163, 624, 34, 624, 140, kGearPositions[6]},
      {"7th Gear Ratio", 652, 38, 144, 668, 57, 163, 731, 34, 731, 140, kGearPositions[7]},
      {"8th Gear Ratio", 759, 38, 144, 775, 57, 163, 838, 34, 838, 140, kGearPositions[8]},
      {"Final Drive Ratio", 652, 34, 140, 668, 53, 159, 740, 33, 744, 139, kFinalPositions},
      {"Tire Diameter", 768, 34, 140, 784, 53, 159, 842, 33, 842, 139, kTirePositions},
  };
  for (int i = 0; i < kTireColumn; ++i) {
    const TGearColumn& g = columns[i];
    r.Captions[i + 1] = AddLabel(g.CapL, at(g.CapT1, g.CapT2), g.Caption, ColumnFont);
    r.Values[i + 1] = AddLabel(g.ValL, at(g.ValT1, g.ValT2), "--", ValueFont);
    r.UDs[i + 1] = NewUpDown(at(g.UdL1, g.UdL2), at(g.UdT1, g.UdT2), g.UD, 1);
    r.UDs[i + 1]->RangeFollows = true;
    r.UDs[i + 1]->Buddy = r.Values[i + 1];
  }
  r.ShiftCap = AddLabel(871, at(32, 138), "Shift Point RPM :", ColumnFont);
  r.ShiftValue = AddLabel(891, at(51, 157), "6500", Tahoma(-11, clMaroon));
  TUpDown* shiftUD = r.ShiftUD = NewUpDown(957, at(33, 139), kShiftPositions, 100);
  for (int k = kFinalColumn; k <= kTireColumn; ++k)
    for (TControl* c : std::initializer_list<TControl*>{r.Captions[k], r.Values[k], r.UDs[k]})
      rightOfGears_.push_back({c, c->Left()});
  for (TControl* c : std::initializer_list<TControl*>{r.ShiftCap, r.ShiftValue, shiftUD})
    rightOfGears_.push_back({c, c->Left()});
  shiftUD->SetHint("Click to adjust shift point RPM  of graph");
  shiftUD->Buddy = r.ShiftValue;
  TLabel* ratiosLink = r.RatiosLink = AddLabel(8, at(77, 183), "Standard Z3 Ratios", LinkFont);
  ratiosLink->SetCursor(TCursor::crHandPoint);
  TLabel* tiresLink = r.TiresLink = AddLabel(114, at(77, 183), "Normal Tire Diameters", LinkFont);
  tiresLink->SetCursor(TCursor::crHandPoint);
  ratiosLink->SetTabStop(true);
  tiresLink->SetTabStop(true);
  r.RefEngineLbl = AddLabel(251, at(77, 183), "Reference Engine:", Tahoma(-11, clGreen));
  TComboBox* refCB = r.RefEngCB = Add<TComboBox>();
  refCB->SetBounds(346, at(77, 183), 340, at(20, 22));
  refCB->SetStyle(TComboBoxStyle::csOwnerDrawFixed);
  if (c1) refCB->SetItemHeight(14);
  refCB->SetDropDownCount(20);
  refCB->SetCursor(TCursor::crHandPoint);
  TLabel* vehicleLink = r.VehicleLink = AddLabel(462, at(14, 118), "Vehicle", LinkFont);
  vehicleLink->SetCursor(TCursor::crHandPoint);
  vehicleLink->SetHint("Click to set the car that the acceleration graph runs");
  TLabel* finderLink = r.FinderLink = AddLabel(524, at(14, 118), "Find Gearing", LinkFont);
  finderLink->SetCursor(TCursor::crHandPoint);
  finderLink->SetHint("Click to rank every factory gear set and final drive for this car");
  TLabel* openLink = r.OpenEngineLink = AddLabel(694, at(79, 185), "Open engine file…", LinkFont);
  openLink->SetCursor(TCursor::crHandPoint);
  openLink->SetHint("Click to use your own dyno file as this configuration's reference engine");
  vehicleLink->SetTabStop(true);
  finderLink->SetTabStop(true);
  openLink->SetTabStop(true);
  TLabel* range = r.DataRangeLbl = AddLabel(at(508, 513), at(100, 209), "", SmallFonts(clNavy));
  range->SetVisible(false);
  r.PeaksLbl = AddLabel(at(170, 175), at(100, 209), "", SmallFonts(clNavy));
  r.PeaksLbl->SetVisible(false);

  NameConfigurationRow(xxN);
}

void TMainForm::NameConfigurationRow(int xxN) {
  const TRow& r = Row(xxN);
  if (xxN == 1) {
    Label21 = r.Title, C1ActiveCB = r.Active, C14spBB = r.Speeds[0], C15spBB = r.Speeds[1], C16spBB = r.Speeds[2];
    C17spBB = r.Speeds[3], C18spBB = r.Speeds[4];
    Label5 = r.ColorsCap, C1color1PB = r.Color1, C1color2PB = r.Color2;
    FirstGearLbl = r.Captions[1], SecondGearLbl = r.Captions[2], ThirdGearLbl = r.Captions[3];
    C1ForthGearLbl = r.Captions[4], C1FifthGearLbl = r.Captions[5], C1SixthGearLbl = r.Captions[6];
    C1SeventhGearLbl = r.Captions[7], C1EighthGearLbl = r.Captions[8];
    FinalGearLbl = r.Captions[kFinalColumn], TireDiamLbl = r.Captions[kTireColumn];
    C1Gear1valLbl = r.Values[1], C1Gear2valLbl = r.Values[2], C1Gear3valLbl = r.Values[3];
    C1Gear4valLbl = r.Values[4], C1Gear5ValLbl = r.Values[5], C1Gear6ValLbl = r.Values[6];
    C1Gear7ValLbl = r.Values[7], C1Gear8ValLbl = r.Values[8];
    C1FinalGearValLbl = r.Values[kFinalColumn], C1TireDiamValLbl = r.Values[kTireColumn];
    C1Gear1ud = r.UDs[1], C1Gear2ud = r.UDs[2], C1Gear3ud = r.UDs[3], C1Gear4ud = r.UDs[4], C1Gear5UD = r.UDs[5];
    C1Gear6UD = r.UDs[6], C1Gear7UD = r.UDs[7], C1Gear8UD = r.UDs[8];
    C1FinalGearUD = r.UDs[kFinalColumn], C1TireDiamUD = r.UDs[kTireColumn];
    ShiftRPMlbl = r.ShiftCap, C1ShiftPointValueLbl = r.ShiftValue, C1ShiftPointUD = r.ShiftUD;
    Z3C1RatiosLbl = r.RatiosLink, C1TireDiamsLbl = r.TiresLink, C1RefEngineLbl = r.RefEngineLbl;
    C1RefEngCB = r.RefEngCB, C1datarangeLbl = r.DataRangeLbl, C1VehicleLbl = r.VehicleLink;
    C1OpenEngineLbl = r.OpenEngineLink, C1FinderLbl = r.FinderLink, C1peaksLbl = r.PeaksLbl;
  } else {
    Label22 = r.Title, C2ActiveCB = r.Active, C24spBB = r.Speeds[0], C25spBB = r.Speeds[1], C26spBB = r.Speeds[2];
    C27spBB = r.Speeds[3], C28spBB = r.Speeds[4];
    Label7 = r.ColorsCap, C2color1PB = r.Color1, C2color2PB = r.Color2;
    Label2 = r.Captions[1], Label4 = r.Captions[2], Label6 = r.Captions[3];
    C2ForthGearLbl = r.Captions[4], C2FifthGearLbl = r.Captions[5], C2SixthGearLbl = r.Captions[6];
    C2SeventhGearLbl = r.Captions[7], C2EighthGearLbl = r.Captions[8];
    Label10 = r.Captions[kFinalColumn], Label12 = r.Captions[kTireColumn];
    C2gear1ValLbl = r.Values[1], C2Gear2valLbl = r.Values[2], C2Gear3valLbl = r.Values[3];
    C2Gear4valLbl = r.Values[4], C2Gear5ValLbl = r.Values[5], C2Gear6ValLbl = r.Values[6];
    C2Gear7ValLbl = r.Values[7], C2Gear8ValLbl = r.Values[8];
    C2FinalGearValLbl = r.Values[kFinalColumn], C2TireDiamValLbl = r.Values[kTireColumn];
    C2gear1UD = r.UDs[1], C2Gear2ud = r.UDs[2], C2Gear3ud = r.UDs[3], C2Gear4ud = r.UDs[4], C2Gear5UD = r.UDs[5];
    C2Gear6UD = r.UDs[6], C2Gear7UD = r.UDs[7], C2Gear8UD = r.UDs[8];
    C2FinalGearUD = r.UDs[kFinalColumn], C2TireDiamUD = r.UDs[kTireColumn];
    Label3 = r.ShiftCap, C2ShiftPointValueLbl = r.ShiftValue, C2shiftPointUD = r.ShiftUD;
    Z3C2RatiosLbl = r.RatiosLink, C2TireDiamsLbl = r.TiresLink, C2RefEngineLbl = r.RefEngineLbl;
    C2RefEngCB = r.RefEngCB, C2datarangeLbl = r.DataRangeLbl, C2VehicleLbl = r.VehicleLink;
    C2OpenEngineLbl = r.OpenEngineLink, C2FinderLbl = r.FinderLink, C2peaksLbl = r.PeaksLbl;
  }
}

void TMainForm::CreateControls() {
  CreateConfigurationRow(1);
  CreateConfigurationRow(2);

  PerformanceToolLbl = AddLabel(904, 8, "Perfomance Tool", LinkFont);
  PerformanceToolLbl->SetCursor(TCursor::crHandPoint);
  PerformanceToolLbl->SetTabStop(true);
  GraphModeLbl = AddLabel(915, 209, "Graph Mode", Tahoma(-13, clGreen, true));
  GraphModeLbl->SetCursor(TCursor::crHandPoint);
  GraphModeLbl->SetTabStop(true);
  graphPB = Add<TPaintBox>();
  graphPB->SetBounds(8, 225, 976, 365);
  SpeedRPMlbl = AddLabel(2, 624, "Speed at RPM :", WindowFont);
  SpeedRPMud = NewUpDown(82, 624, kSpeedRPMPositions, 1);
  SpeedRPMud->SetOrientation(TUDOrientation::udHorizontal);
  SpeedRPMud->SetBounds(82, 624, 41, 12);
  maxRPMud = NewUpDown(939, 596, kMaxRPMPositions, 1);
  maxRPMud->SetOrientation(TUDOrientation::udHorizontal);
  maxRPMud->SetBounds(939, 596, 41, 12);
  maxRPMud->SetHint("Click to adjust upper RPM limit of graph");
  CopyrightLbl = AddLabel(248, 636, "(c) Korvalt", SmallFonts(clSilver));
  CreateValueEditor();
  NameControls();
  CreateMainMenu();
  GraphModePU.Items = {
      {"SpeedasFunctionofRPMandGearing1", "Speed as Function of RPM and Gearing",
       [this] { SpeedasFunctionofRPMandGearing1Click(); }},
      {"orqueMultiplicationatSpeedinGears1", "Torque Multiplication at Speed in Gears",
       [this] { orqueMultiplicationatSpeedinGears1Click(); }},
      {"WheelTorquegivenBasisEngineinGears1", "Wheel Torque given Basis Engine in Gears",
       [this] { WheelTorquegivenBasisEngineinGears1Click(); }},
      {"Acceleration1", "Acceleration", [this] { Acceleration1Click(); }},
      {"TimeGap1", "Time Gap", [this] { TimeGap1Click(); }},
      {"N1", "-", nullptr},
      {"MetricUnits1", "Metric Units (km/h, N\xC2\xB7m, mm)", [this] { MetricUnits1Click(); }, true, false},
  };

  GraphPU.Items = {
      {"SaveGraphAs1", "Save Graph As…", [this] { SaveGraphAs1Click(); }},
      {"CopyGraph1", "Copy Graph", [this] { CopyGraph1Click(); }},
  };
  graphPB->PopupMenu = &GraphPU;
  GraphSaveDialog.DefaultExt = "png";
  GraphSaveDialog.Filter = "PNG picture (*.png)|*.png|SVG drawing (*.svg)|*.svg";

  // The font carriers hold the graphs' fonts, as korvalt-render draws with them.
  const GraphStyle style = DefaultGraphStyle();
  for (TLabel** carrier : {&SpeedGraphTitleFontLbl, &TorqueGraphTitleFontLbl, &AxisFontLbl, &Label8, &YaxisFontLbl,
                           &SpecificsFontLbl, &TMvaluesFontLbl}) {
    *carrier = AddLabel(0, 0, "", WindowFont);
    (*carrier)->SetVisible(false);
  }
  AxisFontLbl->SetFont(style.AxisFont);
  YaxisFontLbl->SetFont(style.AxisFont);
  SpeedGraphTitleFontLbl->SetFont(style.SpeedTitleFont);
  TorqueGraphTitleFontLbl->SetFont(style.TorqueTitleFont);
  SpecificsFontLbl->SetFont(style.SpecificsFont);
  TMvaluesFontLbl->SetFont(style.TMvaluesFont);

  // Events
  OnResize = [this] { FormResize(); };
  OnCloseQuery = [this] { return FormCloseQuery(); };
  OnShow = [this] { FormShow(); };
  OnKeyPress = [this](char& Key) { FormKeyPress(Key); };
  GraphModeLbl->OnClick = [this] { GraphModeLblClick(); };
  PerformanceToolLbl->OnClick = [this] { PerformanceToolLblClick(); };
  graphPB->OnPaint = [this] { graphPBPaint(); };
  C1Gear1ud->OnChangingEx = [this](bool& a, short v, TUpDownDirection d) { C1Gear1udChangingEx(a, v, d); };
  C1Gear2ud->OnChangingEx = [this](bool& a, short v, TUpDownDirection d) { C1Gear2udChangingEx(a, v, d); };
  C1Gear3ud->OnChangingEx = [this](bool& a, short v, TUpDownDirection d) { C1Gear3udChangingEx(a, v, d); };
  C1Gear4ud->OnChangingEx = [this](bool& a, short v, TUpDownDirection d) { C1Gear4udChangingEx(a, v, d); };
  C1Gear5UD->OnChangingEx = [this](bool& a, short v, TUpDownDirection d) { C1Gear5UDChangingEx(a, v, d); };
  C1Gear6UD->OnChangingEx = [this](bool& a, short v, TUpDownDirection d) { C1Gear6UDChangingEx(a, v, d); };
  C1Gear7UD->OnChangingEx = [this](bool& a, short v, TUpDownDirection d) { C1Gear7UDChangingEx(a, v, d); };
  C1Gear8UD->OnChangingEx = [this](bool& a, short v, TUpDownDirection d) { C1Gear8UDChangingEx(a, v, d); };
  C1FinalGearUD->OnChangingEx = [this](bool& a, short v, TUpDownDirection d) { C1FinalGearUDChangingEx(a, v, d); };
  C1TireDiamUD->OnChangingEx = [this](bool& a, short v, TUpDownDirection d) { C1TireDiamUDChangingEx(a, v, d); };
  C2gear1UD->OnChangingEx = [this](bool& a, short v, TUpDownDirection d) { C2gear1UDChangingEx(a, v, d); };
  C2Gear2ud->OnChangingEx = [this](bool& a, short v, TUpDownDirection d) { C2Gear2udChangingEx(a, v, d); };
  C2Gear3ud->OnChangingEx = [this](bool& a, short v, TUpDownDirection d) { C2Gear3udChangingEx(a, v, d); };
  C2Gear4ud->OnChangingEx = [this](bool& a, short v, TUpDownDirection d) { C2Gear4udChangingEx(a, v, d); };
  C2Gear5UD->OnChangingEx = [this](bool& a, short v, TUpDownDirection d) { C2Gear5UDChangingEx(a, v, d); };
  C2Gear6UD->OnChangingEx = [this](bool& a, short v, TUpDownDirection d) { C2Gear6UDChangingEx(a, v, d); };
  C2Gear7UD->OnChangingEx = [this](bool& a, short v, TUpDownDirection d) { C2Gear7UDChangingEx(a, v, d); };
  C2Gear8UD->OnChangingEx = [this](bool& a, short v, TUpDownDirection d) { C2Gear8UDChangingEx(a, v, d); };
  C2FinalGearUD->OnChangingEx = [this](bool& a, short v, TUpDownDirection d) { C2FinalGearUDChangingEx(a, v, d); };
  C2TireDiamUD->OnChangingEx = [this](bool& a, short v, TUpDownDirection d) { C2TireDiamUDChangingEx(a, v, d); };
  C1ShiftPointUD->OnChangingEx = [this](bool& a, short v, TUpDownDirection d) { C1ShiftPointUDChangingEx(a, v, d); };
  C2shiftPointUD->OnChangingEx = [this](bool& a, short v, TUpDownDirection d) { C2shiftPointUDChangingEx(a, v, d); };
  SpeedRPMud->OnChangingEx = [this](bool& a, short v, TUpDownDirection d) { SpeedRPMudChangingEx(a, v, d); };
  maxRPMud->OnChangingEx = [this](bool& a, short v, TUpDownDirection d) { maxRPMudChangingEx(a, v, d); };
  C14spBB->OnClick = [this] { C14spBBClick(); };
  C15spBB->OnClick = [this] { C15spBBClick(); };
  C16spBB->OnClick = [this] { C16spBBClick(); };
  C17spBB->OnClick = [this] { C17spBBClick(); };
  C18spBB->OnClick = [this] { C18spBBClick(); };
  C24spBB->OnClick = [this] { C24spBBClick(); };
  C25spBB->OnClick = [this] { C25spBBClick(); };
  C26spBB->OnClick = [this] { C26spBBClick(); };
  C27spBB->OnClick = [this] { C27spBBClick(); };
  C28spBB->OnClick = [this] { C28spBBClick(); };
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
  C1VehicleLbl->OnClick = [this] { C1VehicleLblClick(); };
  C2VehicleLbl->OnClick = [this] { C2VehicleLblClick(); };
  C1FinderLbl->OnClick = [this] { C1FinderLblClick(); };
  C2FinderLbl->OnClick = [this] { C2FinderLblClick(); };
  C1RefEngCB->OnDrawItem = [this](TCanvas& c, int i, TRect r, bool s) { C1RefEngCBDrawItem(c, i, r, s); };
  C2RefEngCB->OnDrawItem = [this](TCanvas& c, int i, TRect r, bool s) { C2RefEngCBDrawItem(c, i, r, s); };
  C1RefEngCB->OnSelect = [this] { C1RefEngCBSelect(); };
  C2RefEngCB->OnSelect = [this] { C2RefEngCBSelect(); };
  C1OpenEngineLbl->OnClick = [this] { C1OpenEngineLblClick(); };
  C2OpenEngineLbl->OnClick = [this] { C2OpenEngineLblClick(); };
}

// Every item runs what a control of the window does; the controls stay where they were.
void TMainForm::CreateMainMenu() {
  using TItem = vcl::TPopupMenu::TMenuItem;
  MainMenu1.Menus = {
      {"&File",
       {TItem{"OpenSetup1", "&Open Setup…", [this] { OpenSetup1Click(); }, false, false, "Ctrl+O"},
        TItem{"SaveSetup1", "&Save Setup", [this] { SaveSetup1Click(); }, false, false, "Ctrl+S"},
        TItem{"SaveSetupAs1", "Save Setup &As…", [this] { SaveSetupAs1Click(); }, false, false, "Ctrl+Shift+S"},
        TItem{"RecentSetups1", "&Recent Setups", nullptr, false, false, "", true, true},
        TItem{"N1", "-", nullptr},
        TItem{"ExportReport1", "&Export Report…", [this] { ExportReport1Click(); }},
        TItem{"Print1", "&Print…", [this] { Print1Click(); }, false, false, "Ctrl+P"},
        TItem{"SaveGraphAsFile1", "Save &Graph As…", [this] { SaveGraphAs1Click(); }},
        TItem{"CopyGraphFile1", "&Copy Graph", [this] { CopyGraph1Click(); }},
        TItem{"N2", "-", nullptr},
        TItem{"Exit1", "E&xit", [this] { Close(); }, false, false, "Ctrl+Q"}},
       [this] { File1Popup(); }},
      {"&Edit",
       {TItem{"Undo1", "&Undo", [this] { Undo1Click(); }, false, false, "Ctrl+Z"},
        TItem{"Redo1", "&Redo", [this] { Redo1Click(); }, false, false, "Ctrl+Shift+Z; Ctrl+Y"}},
       [this] { Edit1Popup(); }},
      {"&Graph",
       {TItem{"GraphSpeed1", "&Speed as Function of RPM and Gearing", [this] { SpeedasFunctionofRPMandGearing1Click(); }, true},
        TItem{"GraphTorque1", "&Torque Multiplication at Speed in Gears", [this] { orqueMultiplicationatSpeedinGears1Click(); }, true},
        TItem{"GraphWheel1", "&Wheel Torque given Basis Engine in Gears", [this] { WheelTorquegivenBasisEngineinGears1Click(); }, true},
        TItem{"GraphAccel1", "&Acceleration", [this] { Acceleration1Click(); }, true},
        TItem{"GraphGap1", "Time &Gap", [this] { TimeGap1Click(); }, true},
        TItem{"N3", "-", nullptr},
        TItem{"GraphMetric1", "&Metric Units (km/h, N\xC2\xB7m, mm)", [this] { MetricUnits1Click(); }, true}},
       [this] { Graph1Popup(); }},
      {"&Tools",
       {TItem{"FindGearingC1", "&Find Gearing for Configuration #1", [this] { C1FinderLblClick(); }},
        TItem{"FindGearingC2", "Find Gearing for &Configuration #2", [this] { C2FinderLblClick(); }},
        TItem{"VehicleC1", "&Vehicle of Configuration #1", [this] { C1VehicleLblClick(); }},
        TItem{"VehicleC2", "V&ehicle of Configuration #2", [this] { C2VehicleLblClick(); }}},
       nullptr},
      {"&Help",
       {TItem{"Manual1", "&Manual", [this] { Manual1Click(); }, false, false, "F1"},
        TItem{"KeyboardShortcuts1", "&Keyboard Shortcuts", [this] { KeyboardShortcuts1Click(); }},
        TItem{"About1", "&About Korvalt", [this] { About1Click(); }}},
       nullptr},
  };
  SetMenu(MainMenu1);
}

void TMainForm::Edit1Popup() {
  CommitChange();
  vcl::TPopupMenu::TMenuItem &undo = *MainMenu1.Item("Undo1"), &redo = *MainMenu1.Item("Redo1");
  undo.Caption = History.CanUndo() ? "&Undo " + History.UndoName() : "&Undo";
  undo.Enabled = History.CanUndo();
  redo.Caption = History.CanRedo() ? "&Redo " + History.RedoName() : "&Redo";
  redo.Enabled = History.CanRedo();
}

void TMainForm::Graph1Popup() {
  const char* modes[] = {"GraphSpeed1", "GraphTorque1", "GraphWheel1", "GraphAccel1", "GraphGap1"};
  for (int k = 0; k < 5; ++k) MainMenu1.Item(modes[k])->Checked = GraphMode == k + 1;
  MainMenu1.Item("GraphMetric1")->Checked = Units == TUnits::Metric;
}

// The user's manual; a build keeps it beside the program, a package in the doc folder.
std::string TMainForm::ManualText() const {
  for (const std::string& folder : {ExtractFilePath(ExeName()) + "doc/", std::string(kKorvaltDocDir) + "/"}) {
    if (!FileExists(folder + "USER.md")) continue;
    try {
      return ReadFileBytes(folder + "USER.md", 4 << 20);
    } catch (const std::exception&) {
    }
  }
  return "# Korvalt\n\nThe manual is not installed: it belongs in " + std::string(kKorvaltDocDir) + ".";
}

void TMainForm::Manual1Click() { ShowDocument("Korvalt Manual", ManualText()); }

void TMainForm::KeyboardShortcuts1Click() {
  ShowMessage(
      "Ctrl+O\tOpen a setup\n"
      "Ctrl+S, Ctrl+Shift+S\tSave the setup, under another name\n"
      "Alt+F, R, 1 to 8\tOpen a recent setup\n"
      "Ctrl+P\tPrint the report\n"
      "Ctrl+Z\tUndo the last change\n"
      "Ctrl+Shift+Z, Ctrl+Y\tRedo it\n"
      "F1\tThe manual\n"
      "Ctrl+Q, Escape\tClose Korvalt\n"
      "Alt+F, E, G, T, H\tOpen a menu\n"
      "Tab\tThe next control\n"
      "Arrow keys\tStep the value of the up-down that has the focus\n"
      "F2 or Enter\tType the value of that up-down; Enter applies it, Escape leaves it\n"
      "Enter or Space\tFollow the link that has the focus");
}

void TMainForm::About1Click() {
  ShowMessage(std::string("Korvalt ") + kKorvaltVersion +
              "\nA gearing calculator for road cars.\n\nCopyright 2026 Korvalt maintainers.\nProprietary: all rights "
              "reserved. No licence to copy, modify or redistribute this program, its engine data or its "
              "documentation is granted except in writing by the copyright holders.");
}

// ---------------------------------------------------------------- labels

void TMainForm::SetLblText1dig(TLabel* xxL, long double xxV) { xxL->SetCaption(FloatToStrF(xxV, 1)); }
void TMainForm::SetLblText2dig(TLabel* xxL, long double xxV) { xxL->SetCaption(FloatToStrF(xxV, 2)); }
void TMainForm::SetLblText3dig(TLabel* xxL, long double xxV) { xxL->SetCaption(FloatToStrF(xxV, 3)); }

void TMainForm::SetLblTextShown(TLabel* xxL, long double xxV, int xxDecimals) {
  switch (xxDecimals) {
    case 1: return SetLblText1dig(xxL, xxV);
    case 2: return SetLblText2dig(xxL, xxV);
    default: return SetLblText3dig(xxL, xxV);
  }
}

// ---------------------------------------------------------------- settings file

// A failed save is told once: the same failure of the same file again is not, until a save
// succeeds or the file is another one.
bool TMainForm::NewSaveFailure(const std::string& xxPath, const std::string& xxReason) {
  const std::string failure = xxPath + "\n" + xxReason;
  if (failure == reportedFailure_) return false;
  reportedFailure_ = failure;
  return true;
}

// Every change is on disk when its handler returns. Start-up only shows what the file holds: it writes nothing. A failed write changes nothing
// else: the handler goes on to repaint, and a held arrow goes on stepping. It is told once, in
// the window's message line, where it cannot interrupt a hold.
// The file is read again only when it is not the one this window read or wrote last, so a save
// costs the same however the file is padded. A change that could not be saved stays in memory and
// is saved with the next one that can be.
void TMainForm::WriteSetting(const std::string& xxKey, const std::string& xxText) {
  WriteSettings({{xxKey, xxText}});
}

// The one write of the settings file: every key given, in one update.
void TMainForm::WriteSettings(const std::vector<TSettingText>& xxTexts) {
  if (startingUp_) return;
  // Asked before the write, so that a change the file refused is still a step to undo.
  // A window closed for good before the loop runs (a test's) takes no step.
  if (!commitQueued_) {
    commitQueued_ = true;
    Queue([this] {
      if (MainForm == this) CommitChange();
    });
  }
  StoreSettings(xxTexts);
}

// The file's one writer, for the values and for what the program remembers besides.
void TMainForm::StoreSettings(const std::vector<TSettingText>& xxTexts) {
  const std::shared_ptr<void> lock = LockSettingsFile();
  try {
    TakeOtherWindowsChanges(xxTexts);
    ini_->UpdateFile();
    iniStamp_ = FileStamp(IniFN);
  } catch (const EWriteError& e) {
    if (NewSaveFailure(IniFN, e.Reason)) ShowNote(SaveFailureText(IniFN, e.Reason, "Your changes are shown but"));
    return;
  }
  if (!reportedFailure_.empty()) ShowNote("");
  reportedFailure_.clear();
}

std::string TMainForm::RememberedSetting(const std::string& xxKey) const {
  return ini_->ReadString(kSettingsSection, xxKey, "");
}

void TMainForm::RememberSetting(const std::string& xxKey, const std::string& xxText) {
  if (RememberedSetting(xxKey) != xxText) StoreSettings({{xxKey, xxText}});
}

void TMainForm::ShowNote(const std::string& xxText) {
  TypedValueMsgLbl->SetHint("");
  TypedValueMsgLbl->SetCaption(xxText);
  TypedValueMsgLbl->SetVisible(!xxText.empty());
}

// Windows take turns on the settings file: what one reads, changes and writes happens between
// another's turns. One turn may span a step and its write; it ends when the last holder lets go.
std::shared_ptr<void> TMainForm::LockSettingsFile() {
  if (std::shared_ptr<TFolderLock> held = settingsLock_.lock()) return held;
  auto lock = std::make_shared<TFolderLock>(ExtractFilePath(IniFN));
  settingsLock_ = lock;
  return lock;
}

// A step starts from the value another window stored, so that it never steps a value back.
std::shared_ptr<void> TMainForm::FollowSettingsFile() {
  std::shared_ptr<void> lock = LockSettingsFile();
  TakeOtherWindowsChanges({});
  return lock;
}

// Puts xxTexts in the lines of the file. When another window wrote the file since this one read
// or wrote it, this one reads it again first and shows the other window's values with its own:
// after its write the window shows what the file holds. The other's change is no step to undo here.
void TMainForm::TakeOtherWindowsChanges(const std::vector<TSettingText>& xxTexts) {
  const bool moved = iniPath_ == IniFN && iniStamp_ != FileStamp(IniFN);
  std::unique_ptr<TMemIniFile> before;
  if (moved || iniPath_ != IniFN) {
    before = std::move(ini_);
    ReadSettingsFile();
  }
  const auto lookup = [](const TIniFile& xxIni) -> TSettingsLookup {
    return [&xxIni](const std::string& xxName) { return xxIni.ReadString(kSettingsSection, xxName, ""); };
  };
  if (moved) recorded_ = MergeSettings(recorded_, lookup(*before), lookup(*ini_));
  for (const TSettingText& t : xxTexts) ini_->WriteString(kSettingsSection, t.Key, t.Text);
  if (!moved) return;
  const Settings mine = CurrentSettings();
  ShowSettings(MergeSettings(mine, lookup(*before), lookup(*ini_)), mine);
  graphPB->Invalidate();
  UpdateSpeedAtRPMoutput();
  if (!otherWindowTold_) ShowNote("Another Korvalt window changed the settings: this window shows its values too.");
  otherWindowTold_ = true;
}

// The stamp is taken first: a change while the file is read gives another stamp.
void TMainForm::ReadSettingsFile() {
  iniStamp_ = FileStamp(IniFN);
  iniPath_ = IniFN;
  ini_ = std::make_unique<TMemIniFile>(IniFN);
}

Settings TMainForm::ReadIniFile() {
  ReadSettingsFile();
  const TIniFile& lclIni = *ini_;
  if (!lclIni.Refusal().empty() && NewSaveFailure(IniFN, lclIni.Refusal()))
    startUpReport_ = NotReadText(IniFN, lclIni.Refusal());
  const TSettingsReading r =
      ReadSettingsChecked([&lclIni](const std::string& xxKey) { return lclIni.ReadString(kSettingsSection, xxKey, ""); });
  ShowFallbacks(r.Fallbacks);
  TakeSettings(r.Values);
  return r.Values;
}

void TMainForm::TakeSettings(const Settings& xxS) {
  C1 = xxS.C1;
  C2 = xxS.C2;
  Vehicle1 = xxS.Vehicle1;
  Vehicle2 = xxS.Vehicle2;
  Rollout = xxS.Rollout;
  Conditions = xxS.Conditions;
  SpeedRPM = xxS.SpeedRPM;
  MaxGraphRPM = xxS.MaxGraphRPM;
  GraphMode = xxS.GraphMode;
  Units = xxS.Units;
  engineNames_ = {xxS.Engine1, xxS.Engine2};
}

Settings TMainForm::CurrentSettings() const {
  Settings s;
  s.C1 = C1;
  s.C2 = C2;
  s.Vehicle1 = Vehicle1;
  s.Vehicle2 = Vehicle2;
  s.Rollout = Rollout;
  s.Conditions = Conditions;
  s.SpeedRPM = SpeedRPM;
  s.MaxGraphRPM = MaxGraphRPM;
  s.GraphMode = GraphMode;
  s.Units = Units;
  s.Engine1 = engineNames_[0];
  s.Engine2 = engineNames_[1];
  return s;
}

// ---------------------------------------------------------------- undo

void TMainForm::NameChange(const std::string& xxName) { changeName_ = xxName; }

// A held arrow's steps after its first continue the step of the first.
void TMainForm::Stepped(TUpDown* xxUD, TSettingKey xxKey, int xxN) {
  changeSource_ = SettingName(xxKey, xxN);
  changeContinues_ = xxUD->Repeating();
}

void TMainForm::CommitChange() {
  commitQueued_ = false;
  const Settings now = CurrentSettings();
  History.Record(recorded_, now, changeName_, changeSource_, changeContinues_);
  recorded_ = now;
  ShowSetupTitle();
  changeName_.clear();
  changeSource_.clear();
  changeContinues_ = false;
}

void TMainForm::Undo1Click() {
  CommitChange();
  if (History.CanUndo()) ApplySettings(History.Undo());
}

void TMainForm::Redo1Click() {
  CommitChange();
  if (History.CanRedo()) ApplySettings(History.Redo());
}

// The values go back whether or not the file takes them; a failed write is told as any other.
void TMainForm::ApplySettings(const Settings& xxS) {
  CloseValueEditor();
  if (reportedFailure_.empty()) ShowNote("");
  const Settings from = CurrentSettings();
  ShowSettings(xxS, from);
  recorded_ = CurrentSettings();
  graphPB->Invalidate();
  WriteSettings(ChangedTexts(from, xxS));
}

// The controls show the values without writing them.
void TMainForm::ShowSettings(const Settings& xxS, const Settings& xxFrom) {
  struct TShowOnly {
    bool& Flag;
    ~TShowOnly() { Flag = false; }
  } showOnly{startingUp_ = true};
  TakeSettings(xxS);
  SetConfigurationControls(1);
  SetConfigurationControls(2);
  SpeedRPMud->SetPosition(SpeedRPM / 100);
  maxRPMud->SetPosition(MaxGraphRPM / 100);
  ChooseGraphMode(GraphMode);
  ChooseUnits(Units);
  for (int n = 1; n <= 2; ++n) {
    // A named engine not shown (its file was gone) is looked for again: a setup may bring it.
    const std::string& name = engineNames_[size_t(n - 1)];
    if (SettingValueText(xxFrom, TSettingKey::Engine, n) != name || (Row(n).RefEngCB->ItemIndex() < 0 && !name.empty()))
      ChooseEngineNamed(n, name);
    Row(n).Color1->Invalidate();
    Row(n).Color2->Invalidate();
  }
}

// The values the file holds but the window cannot use, named once as korvalt-render names them:
// the first in the message line, all of them in its hint.
void TMainForm::ShowFallbacks(const std::vector<TSettingsFallback>& xxFallbacks) {
  if (xxFallbacks.empty()) return;
  std::string all;
  for (const TSettingsFallback& f : xxFallbacks) all += (all.empty() ? "" : "\n") + FallbackMessage(f);
  const size_t more = xxFallbacks.size() - 1;
  ShowNote(ExtractFileName(IniFN) + ": " + FallbackMessage(xxFallbacks[0]) +
           (more ? " (and " + IntToStr((long long)more) + " more: see the hint)" : ""));
  TypedValueMsgLbl->SetHint(all);
}

// ---------------------------------------------------------------- start-up and frame

void TMainForm::SetConfigurationControls(int xxN) {
  const TRow& r = Row(xxN);
  Configuration& c = Config(xxN);
  r.Active->SetChecked(c.Active);
  // The up-downs show the values as read, without their handlers putting them on a step.
  for (int k = 1; k <= kTireColumn; ++k) {
    r.UDs[k]->ShowPosition(RoundToInt(ColumnValue(c, k) * ColumnScale(k)));
    ShowValue(xxN, k);
  }
  r.ShiftUD->SetPosition(c.ShiftPoint);
  r.ShiftValue->SetCaption(IntToStr(c.ShiftPoint));
  SetNspeeds(xxN, c.nGears);
}

void TMainForm::FormCreate() {
  C1engRawDataPtsN = 0;
  C2engRawDataPtsN = 0;
  C1datarangeLbl->SetCaption("");
  C2datarangeLbl->SetCaption("");
  IniFN = SettingsFolder() + "Korvalt.ini";
  startingUp_ = true;
  const Settings s = ReadIniFile();
  SetConfigurationControls(1);
  SetConfigurationControls(2);
  SpeedRPMud->SetPosition(SpeedRPM / 100);
  maxRPMud->SetPosition(MaxGraphRPM / 100);
  MakeVisiblePerGraphMode();
  GraphModePU.Items.back().Checked = Units == TUnits::Metric;
  FillRefEngineLists();
  RestoreEngine(1, s.Engine1);
  RestoreEngine(2, s.Engine2);
  PerformanceToolLbl->SetVisible(FileExists("Owl.Nest"));
  startingUp_ = false;
  recorded_ = CurrentSettings();
}

void TMainForm::FormShow() {
  if (startUpReport_.empty()) return;
  const std::string text = std::move(startUpReport_);
  startUpReport_.clear();
  Queue([text] { ShowError(text); });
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
  for (const TRow& r : rows_) {
    r.DataRangeLbl->SetTop(r.RefEngCB->Top() + r.RefEngCB->Height());
    r.PeaksLbl->SetTop(r.DataRangeLbl->Top());
    r.PeaksLbl->SetLeft(r.RefEngCB->Left());
  }
}

// Escape closes an open value editor unchanged, otherwise the window.
void TMainForm::FormKeyPress(char& Key) {
  if (Key != 27) return;
  if (!ValueEditorOpen()) return Close();
  CloseValueEditor();
  Key = 0;
}

void TMainForm::GraphModeLblClick() {
  TPoint p = ClientToScreen({GraphModeLbl->Left(), GraphModeLbl->Top()});
  GraphModePU.Popup(p.X, p.Y);
}

void TMainForm::SpeedasFunctionofRPMandGearing1Click() { ChooseGraphMode(GraphModeSpeedRPMgears); }

void TMainForm::orqueMultiplicationatSpeedinGears1Click() { ChooseGraphMode(GraphModeTorqueMult); }

void TMainForm::WheelTorquegivenBasisEngineinGears1Click() { ChooseGraphMode(GraphModeWheelTorqueEngine); }

void TMainForm::Acceleration1Click() { ChooseGraphMode(GraphModeAcceleration); }

void TMainForm::TimeGap1Click() { ChooseGraphMode(GraphModeTimeGap); }

// Only a change is written, so a file the user never changed keeps its first-start keys.
void TMainForm::ChooseGraphMode(int xxMode) {
  if (xxMode != GraphMode) SaveSetting(TSettingKey::GraphMode, xxMode);
  GraphMode = xxMode;
  MakeVisiblePerGraphMode();
  graphPB->Invalidate();
}

void TMainForm::MetricUnits1Click() { ChooseUnits(Units == TUnits::Metric ? TUnits::Imperial : TUnits::Metric); }

// Like the graph mode, only a change is written.
void TMainForm::ChooseUnits(TUnits xxUnits) {
  if (xxUnits != Units) SaveSetting(TSettingKey::Units, UnitsText(xxUnits));
  Units = xxUnits;
  GraphModePU.Items.back().Checked = Units == TUnits::Metric;
  ShowTireDiam(1);
  ShowTireDiam(2);
  ShowPeaks(1);
  ShowPeaks(2);
  graphPB->Invalidate();
}

void TMainForm::ShowTireDiam(int xxN) {
  TLabel* l = Row(xxN).Values[kTireColumn];
  const long double d = Config(xxN).TireDiam;
  if (Units == TUnits::Metric) l->SetCaption(IntToStr(Round(Shown(Units, TQuantity::Length, d))) + " mm");
  else SetLblTextShown(l, d, 1);
  ShowExactValue(l, d);
}

void TMainForm::ShowValue(int xxN, int xxColumn) {
  if (xxColumn == kTireColumn) return ShowTireDiam(xxN);
  TLabel* l = Row(xxN).Values[xxColumn];
  const long double v = ColumnValue(Config(xxN), xxColumn);
  SetLblTextShown(l, v, 2);
  ShowExactValue(l, v);
}

// A label shows the design's decimals; a value with more tells all of them in its hint.
void TMainForm::ShowExactValue(TLabel* xxL, long double xxV) {
  const std::string exact = FloatToStr(double(xxV));
  std::string shown = xxL->Caption();
  if (shown.find(DecimalSeparator()) != std::string::npos) {
    while (shown.back() == '0') shown.pop_back();
    if (shown.back() == DecimalSeparator()) shown.pop_back();
  }
  xxL->SetHint(shown == exact ? "" : exact);
}

// The graphs that run a reference engine show the lists to choose it.
// The speed and torque multiplication graphs hide the engine lists; the acceleration graph,
// which runs the engine, shows them.
void TMainForm::OfferEngineList(int xxN) {
  if (GraphMode < GraphModeWheelTorqueEngine) ChooseGraphMode(GraphModeAcceleration);
  (xxN == 1 ? C1RefEngCB : C2RefEngCB)->SetFocus();
}

void TMainForm::MakeVisiblePerGraphMode() {
  if (GraphMode < GraphModeSpeedRPMgears || GraphMode > GraphModeTimeGap) return;
  const bool show = GraphMode >= GraphModeWheelTorqueEngine;
  for (TControl* c : std::initializer_list<TControl*>{C1RefEngineLbl, C2RefEngineLbl, C1RefEngCB, C2RefEngCB,
                                                      C1datarangeLbl, C2datarangeLbl, C1OpenEngineLbl, C2OpenEngineLbl,
                                                      C1peaksLbl, C2peaksLbl})
    c->SetVisible(show);
}

GraphStyle TMainForm::Style() const {
  GraphStyle s;
  s.BoxFont = graphPB->Font();
  s.AxisFont = AxisFontLbl->Font();
  s.YAxisFont = CreateAngledFont(YaxisFontLbl->Font(), 2700);
  s.SpeedTitleFont = SpeedGraphTitleFontLbl->Font();
  s.TorqueTitleFont = TorqueGraphTitleFontLbl->Font();
  s.SpecificsFont = SpecificsFontLbl->Font();
  s.TMvaluesFont = TMvaluesFontLbl->Font();
  s.Background = graphPB->Color();
  s.Units = Units;
  return s;
}

Comparison TMainForm::GraphData() const {
  return {C1, C2, maxRPMud->Position() * 100, SpeedRPM, Engine1, Engine2, Vehicle1, Vehicle2, Rollout, Conditions};
}

void TMainForm::graphPBPaint() {
  speedReadoutCells_.clear();
  if (const auto e = PaintGraph(graphPB->Canvas(), GraphMode, GraphData(), Style(), speedReadoutCells_))
    pxlL = e->pxlL, pxlT = e->pxlT, pxlR = e->pxlR, pxlB = e->pxlB, pxlDR = e->pxlDR, pxlDB = e->pxlDB;
}

// Drawn again over an earlier read-out outside a paint, a shorter text must not leave the tail of
// the longer one: what the earlier one covered is cleared first.
void TMainForm::UpdateSpeedAtRPMoutput() {
  TCanvas& c = graphPB->Canvas();
  const TColor keep = c.Brush.Color;
  c.Brush.Color = graphPB->Color();
  for (const TRect& r : speedReadoutCells_) c.FillRect(r);
  c.Brush.Color = keep;
  PaintSpeedReadout(c, GraphData(), Style(), speedReadoutCells_);
}

std::vector<TSpeedRow> TMainForm::SpeedAtRPMrows() const { return ::SpeedAtRPMrows(C1, C2, SpeedRPM); }

void TMainForm::PerformanceToolLblClick() { TApplication::Made(PerfForm).ShowModal(); }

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

// The up-down handlers leave AllowChange at its preset true: every proposal is taken.
void TMainForm::ValueChanging(int xxN, int xxColumn, short xxNewValue) {
  Stepped(Row(xxN).UDs[xxColumn], ColumnKey(xxColumn), xxN);
  long double& field = ColumnValue(Config(xxN), xxColumn);
  field = (long double)xxNewValue / ColumnScale(xxColumn);
  ShowValue(xxN, xxColumn);
  SaveSetting(ColumnKey(xxColumn), xxN, field);
  if (Row(xxN).Active->Checked()) graphPB->Invalidate();
}

void TMainForm::C1Gear1udChangingEx(bool&, short NewValue, TUpDownDirection) { ValueChanging(1, 1, NewValue); }
void TMainForm::C1Gear2udChangingEx(bool&, short NewValue, TUpDownDirection) { ValueChanging(1, 2, NewValue); }
void TMainForm::C1Gear3udChangingEx(bool&, short NewValue, TUpDownDirection) { ValueChanging(1, 3, NewValue); }
void TMainForm::C1Gear4udChangingEx(bool&, short NewValue, TUpDownDirection) { ValueChanging(1, 4, NewValue); }
void TMainForm::C1Gear5UDChangingEx(bool&, short NewValue, TUpDownDirection) { ValueChanging(1, 5, NewValue); }
void TMainForm::C1Gear6UDChangingEx(bool&, short NewValue, TUpDownDirection) { ValueChanging(1, 6, NewValue); }
void TMainForm::C1Gear7UDChangingEx(bool&, short NewValue, TUpDownDirection) { ValueChanging(1, 7, NewValue); }
void TMainForm::C1Gear8UDChangingEx(bool&, short NewValue, TUpDownDirection) { ValueChanging(1, 8, NewValue); }
void TMainForm::C1FinalGearUDChangingEx(bool&, short NewValue, TUpDownDirection) { ValueChanging(1, kFinalColumn, NewValue); }
void TMainForm::C1TireDiamUDChangingEx(bool&, short NewValue, TUpDownDirection) { ValueChanging(1, kTireColumn, NewValue); }
void TMainForm::C2gear1UDChangingEx(bool&, short NewValue, TUpDownDirection) { ValueChanging(2, 1, NewValue); }
void TMainForm::C2Gear2udChangingEx(bool&, short NewValue, TUpDownDirection) { ValueChanging(2, 2, NewValue); }
void TMainForm::C2Gear3udChangingEx(bool&, short NewValue, TUpDownDirection) { ValueChanging(2, 3, NewValue); }
void TMainForm::C2Gear4udChangingEx(bool&, short NewValue, TUpDownDirection) { ValueChanging(2, 4, NewValue); }
void TMainForm::C2Gear5UDChangingEx(bool&, short NewValue, TUpDownDirection) { ValueChanging(2, 5, NewValue); }
void TMainForm::C2Gear6UDChangingEx(bool&, short NewValue, TUpDownDirection) { ValueChanging(2, 6, NewValue); }
void TMainForm::C2Gear7UDChangingEx(bool&, short NewValue, TUpDownDirection) { ValueChanging(2, 7, NewValue); }
void TMainForm::C2Gear8UDChangingEx(bool&, short NewValue, TUpDownDirection) { ValueChanging(2, 8, NewValue); }
void TMainForm::C2FinalGearUDChangingEx(bool&, short NewValue, TUpDownDirection) { ValueChanging(2, kFinalColumn, NewValue); }
void TMainForm::C2TireDiamUDChangingEx(bool&, short NewValue, TUpDownDirection) { ValueChanging(2, kTireColumn, NewValue); }

void TMainForm::ShiftPointChanging(int xxN, short xxNewValue) {
  Stepped(Row(xxN).ShiftUD, TSettingKey::ShiftPoint, xxN);
  Row(xxN).ShiftValue->SetCaption(IntToStr(xxNewValue));
  Config(xxN).ShiftPoint = xxNewValue;
  SaveSetting(TSettingKey::ShiftPoint, xxN, int(xxNewValue));
  if (Config(xxN).Active) graphPB->Invalidate();
}

void TMainForm::C1ShiftPointUDChangingEx(bool&, short NewValue, TUpDownDirection) { ShiftPointChanging(1, NewValue); }
void TMainForm::C2shiftPointUDChangingEx(bool&, short NewValue, TUpDownDirection) { ShiftPointChanging(2, NewValue); }

void TMainForm::SpeedRPMudChangingEx(bool& AllowChange, short NewValue, TUpDownDirection) {
  if (NewValue < SpeedRPMud->Min || NewValue > SpeedRPMud->Max) {
    AllowChange = false;
    return;
  }
  Stepped(SpeedRPMud, TSettingKey::SpeedRPM);
  SpeedRPM = NewValue * 100;
  UpdateSpeedAtRPMoutput();
  AllowChange = true;
  SaveSetting(TSettingKey::SpeedRPM, SpeedRPM);
}

void TMainForm::maxRPMudChangingEx(bool&, short NewValue, TUpDownDirection) {
  Stepped(maxRPMud, TSettingKey::MaxGraphRPM);
  MaxGraphRPM = NewValue * 100;
  SaveSetting(TSettingKey::MaxGraphRPM, MaxGraphRPM);
  graphPB->Invalidate();
}

// A gear count of 4 to 8 marks its button, red and bold so that it shows without colour too,
// and shows the gear controls it uses; any count is written back and repaints.
void TMainForm::SetNspeeds(int xxN, int xxGears) {
  if (xxGears >= 4 && xxGears <= kMaxGears) {
    const TRow& r = Row(xxN);
    for (int i = 0; i < int(r.Speeds.size()); ++i) {
      TFont font = Tahoma(-11, xxGears == 4 + i ? clRed : clBlack);
      font.Bold = xxGears == 4 + i;
      r.Speeds[i]->SetFont(font);
      r.Speeds[i]->SetAccessibleName(IntToStr(4 + i) + " gears" + (font.Bold ? ", chosen" : "") + ", configuration #" +
                                     IntToStr(xxN));
    }
    for (int k = 5; k <= kMaxGears; ++k)
      for (TControl* c : std::initializer_list<TControl*>{r.Captions[k], r.Values[k], r.UDs[k]}) c->SetVisible(xxGears >= k);
    Config(xxN).nGears = xxGears;
    PlaceGearColumns();
  }
  SaveSetting(TSettingKey::NGears, xxN, Config(xxN).nGears);
  graphPB->Invalidate();
}

void TMainForm::PlaceGearColumns() {
  const int most = std::max(C1.nGears, C2.nGears);
  const int shift = kGearColumnWidth * std::clamp(most - 6, 0, kMaxGears - 6);
  for (const TDesignLeft& d : rightOfGears_) d.Control->SetLeft(d.Left + shift);
  GrowClientWidth(kDesignWidth + shift);
}

void TMainForm::SetC1nspeeds(int xxN) { SetNspeeds(1, xxN); }
void TMainForm::SetC2nspeeds(int xxN) { SetNspeeds(2, xxN); }

void TMainForm::SetNgears(int xxC, int xxN) {
  if (xxC == 1) SetC1nspeeds(xxN);
  else SetC2nspeeds(xxN);
  graphPB->Invalidate();
}

// The focus stays on the button, so that the keyboard goes on from where the user is.
void TMainForm::NspeedsClick(int xxN, int xxGears) { SetNspeeds(xxN, xxGears); }

void TMainForm::C14spBBClick() { NspeedsClick(1, 4); }
void TMainForm::C15spBBClick() { NspeedsClick(1, 5); }
void TMainForm::C16spBBClick() { NspeedsClick(1, 6); }
void TMainForm::C17spBBClick() { NspeedsClick(1, 7); }
void TMainForm::C18spBBClick() { NspeedsClick(1, 8); }
void TMainForm::C24spBBClick() { NspeedsClick(2, 4); }
void TMainForm::C25spBBClick() { NspeedsClick(2, 5); }
void TMainForm::C26spBBClick() { NspeedsClick(2, 6); }
void TMainForm::C27spBBClick() { NspeedsClick(2, 7); }
void TMainForm::C28spBBClick() { NspeedsClick(2, 8); }

// A value from a pick, the finder or the keyboard keeps its digits, up to three decimals, in the
// field and the file; the up-down only shows it. A value equal to the one held writes nothing.
void TMainForm::SetValue(int xxN, int xxColumn, long double xxX) {
  long double& field = ColumnValue(Config(xxN), xxColumn);
  const long double kept = KeepDecimals(xxX, kMostDecimals);
  Row(xxN).UDs[xxColumn]->ShowPosition(RoundToInt(kept * ColumnScale(xxColumn)));
  const bool changed = kept != field;
  field = kept;
  ShowValue(xxN, xxColumn);
  if (changed) SaveSetting(ColumnKey(xxColumn), xxN, kept);
}

void TMainForm::SetGearRatios(int xxN, long double xxD1, long double xxD2, long double xxD3, long double xxD4,
                              long double xxD5, long double xxD6, long double xxD7, long double xxD8) {
  const int n = xxN == 1 ? 1 : 2;
  const long double d[kMaxGears + 1] = {0, xxD1, xxD2, xxD3, xxD4, xxD5, xxD6, xxD7, xxD8};
  for (int k = 1; k <= kMaxGears && (k <= 4 || d[k] != 0); ++k) SetValue(n, k, d[k]);
  graphPB->Invalidate();
}

void TMainForm::SetFinalRatio(int xxN, long double xxX) {
  const int n = xxN == 1 ? 1 : 2;
  SetValue(n, kFinalColumn, xxX);
  if (Config(n).Active) graphPB->Invalidate();
}

void TMainForm::SetTireDiam(int xxN, long double xxX) {
  const int n = xxN == 1 ? 1 : 2;
  SetValue(n, kTireColumn, xxX);
  if (Config(n).Active) graphPB->Invalidate();
}

void TMainForm::InvalidateGraph() { graphPB->Invalidate(); }

void TMainForm::ActiveClick(int xxN) {
  Config(xxN).Active = Row(xxN).Active->Checked();
  SaveSetting(TSettingKey::Active, xxN, Config(xxN).Active);
  graphPB->Invalidate();
}

void TMainForm::C1ActiveCBClick() { ActiveClick(1); }
void TMainForm::C2ActiveCBClick() { ActiveClick(2); }

// xxWhich: 1 the primary, 2 the secondary trace colour.
void TMainForm::ChooseColor(int xxN, int xxWhich) {
  TColor& field = xxWhich == 1 ? Config(xxN).Color1 : Config(xxN).Color2;
  ColorDialog1.Color = field;
  if (!ColorDialog1.Execute()) return;
  field = ColorDialog1.Color;
  (xxWhich == 1 ? Row(xxN).Color1 : Row(xxN).Color2)->Invalidate();
  SaveSetting(xxWhich == 1 ? TSettingKey::Color1 : TSettingKey::Color2, xxN, int(field));
  graphPB->Invalidate();
}

void TMainForm::C1color1PBClick() { ChooseColor(1, 1); }
void TMainForm::C1color2PBClick() { ChooseColor(1, 2); }
void TMainForm::C2color1PBClick() { ChooseColor(2, 1); }
void TMainForm::C2color2PBClick() { ChooseColor(2, 2); }

void TMainForm::PaintSwatch(int xxN, int xxWhich) {
  TCanvas& c = (xxWhich == 1 ? Row(xxN).Color1 : Row(xxN).Color2)->Canvas();
  c.Brush.Color = xxWhich == 1 ? Config(xxN).Color1 : Config(xxN).Color2;
  c.FillRect(c.ClipRect());
}

void TMainForm::C1color1PBPaint() { PaintSwatch(1, 1); }
void TMainForm::C1color2PBPaint() { PaintSwatch(1, 2); }
void TMainForm::C2color1PBPaint() { PaintSwatch(2, 1); }
void TMainForm::C2color2PBPaint() { PaintSwatch(2, 2); }

void TMainForm::ShowRatiosList(int xxN) {
  TKorvaltRatiosForm& f = TApplication::Made(KorvaltRatiosForm);
  f.Setters = this;
  f.ConfigN = xxN;
  f.ShowModal();
}

void TMainForm::ShowTiresList(int xxN) {
  TKorvaltTiresForm& f = TApplication::Made(KorvaltTiresForm);
  f.Setters = this;
  f.ConfigN = xxN;
  f.ShowModal();
}

void TMainForm::ShowVehicle(int xxN) {
  TVehicleForm& f = TApplication::Made(VehicleForm);
  f.Owner = this;
  f.ShowFor(xxN);
}

void TMainForm::ShowFinder(int xxN) {
  TFinderForm& f = TApplication::Made(FinderForm);
  f.Owner = this;
  f.Setters = this;
  f.ShowFor(xxN);
}

void TMainForm::Z3C1RatiosLblClick() { ShowRatiosList(1); }
void TMainForm::Z3C2RatiosLblClick() { ShowRatiosList(2); }
void TMainForm::C1TireDiamsLblClick() { ShowTiresList(1); }
void TMainForm::C2TireDiamsLblClick() { ShowTiresList(2); }
void TMainForm::C1VehicleLblClick() { ShowVehicle(1); }
void TMainForm::C2VehicleLblClick() { ShowVehicle(2); }
void TMainForm::C1FinderLblClick() { ShowFinder(1); }
void TMainForm::C2FinderLblClick() { ShowFinder(2); }

// What a screen reader calls the controls whose caption is beside them, or that have none.
void TMainForm::NameControls() {
  for (int n = 1; n <= 2; ++n) {
    const TRow& r = Row(n);
    const std::string of = ", configuration #" + IntToStr(n);
    for (int k = 1; k <= kTireColumn; ++k) r.UDs[k]->SetAccessibleName(r.Captions[k]->Caption() + of);
    r.ShiftUD->SetAccessibleName("Shift point rpm" + of);
    r.Color1->SetAccessibleName("Primary trace colour" + of);
    r.Color2->SetAccessibleName("Secondary trace colour" + of);
    r.RefEngCB->SetAccessibleName("Reference engine" + of);
    r.Active->SetAccessibleName("Active" + of);
    for (TLabel* l : {r.RatiosLink, r.TiresLink, r.VehicleLink, r.FinderLink, r.OpenEngineLink})
      l->SetAccessibleName(l->Caption() + of);
  }
  SpeedRPMud->SetAccessibleName("Speed at rpm");
  maxRPMud->SetAccessibleName("Upper rpm of the graph");
  graphPB->SetAccessibleName("Graph");
  ValueEd->SetAccessibleName("Typed value");
}

// ---------------------------------------------------------------- typed values

void TMainForm::CreateValueEditor() {
  ValueEd = Add<TEdit>();
  ValueEd->SetFont(ValueFont);
  ValueEd->SetVisible(false);
  ValueEd->OnExit = [this] { ValueEdExit(); };
  ValueEd->OnLeave = [this] { ValueEdExit(); };
  // Above the graph on the left, where no control stands in any graph mode.
  TypedValueMsgLbl = AddLabel(8, 208, "", Tahoma(-11, clRed));
  TypedValueMsgLbl->SetVisible(false);
  for (int n = 1; n <= 2; ++n) {
    const TRow& r = Row(n);
    for (int k = 1; k <= kTireColumn; ++k)
      AddTypedField(r.UDs[k], r.Values[k], r.Captions[k]->Caption(),
                    [this, n, k] {
                      const long double d = ColumnValue(Config(n), k);
                      if (k == kTireColumn && Units == TUnits::Metric)
                        return IntToStr(Round(Shown(Units, TQuantity::Length, d)));
                      // all of a value's decimals, where its label shows fewer
                      const TLabel* l = Row(n).Values[k];
                      return l->Hint().empty() ? l->Caption() : l->Hint();
                    },
                    [this, n, k](const std::string& xxText) { return TypeValue(n, k, xxText); });
    AddTypedField(r.ShiftUD, r.ShiftValue, "Shift Point RPM", [this, n] { return IntToStr(Config(n).ShiftPoint); },
                  [this, n](const std::string& xxText) { return TypeShiftPoint(n, xxText); });
  }
  AddTypedField(SpeedRPMud, SpeedRPMlbl, "Speed at RPM", [this] { return IntToStr(SpeedRPM); },
                [this](const std::string& xxText) { return TypeWindowSpeed(SpeedRPMud, xxText); });
  AddTypedField(maxRPMud, nullptr, "Upper RPM of the graph", [this] { return IntToStr(maxRPMud->Position() * 100); },
                [this](const std::string& xxText) { return TypeWindowSpeed(maxRPMud, xxText); });
}

void TMainForm::AddTypedField(TUpDown* xxUD, TControl* xxValue, const std::string& xxCaption,
                              std::function<std::string()> xxText,
                              std::function<std::string(const std::string&)> xxApply) {
  typedFields_.push_back({xxUD, xxValue, xxCaption, std::move(xxText), std::move(xxApply)});
  xxUD->OnEditKey = [this, xxUD] { OpenValueEditor(xxUD); };
  if (xxValue) xxValue->OnDblClick = [this, xxUD] { OpenValueEditor(xxUD); };
}

// Over the value, a little larger than its label; without a label, left of the up-down.
void TMainForm::OpenValueEditor(TUpDown* xxUD) {
  const auto f = std::find_if(typedFields_.begin(), typedFields_.end(),
                              [xxUD](const TTypedField& t) { return t.UD == xxUD; });
  if (f == typedFields_.end() || !xxUD->Visible()) return;
  ValueEdExit();  // an editor still open applies what was typed there
  typing_ = &*f;
  typingFrom_ = f->Text();
  if (const TControl* v = f->Value)
    ValueEd->SetBounds(v->Left() - 2, v->Top() - 3, std::max(v->Width() + 16, 56), v->Height() + 6);
  else
    ValueEd->SetBounds(xxUD->Left() - 62, xxUD->Top() - 4, 58, xxUD->Height() + 8);
  ValueEd->SetText(typingFrom_);
  ValueEd->SetVisible(true);
  ValueEd->SetFocus();
  ValueEd->SelectAll();
}

// Closed first, so that the focus leaving the editor as it hides applies nothing twice. Enter
// and Escape give the focus back to the up-down; a click elsewhere keeps it where it went.
void TMainForm::CloseValueEditor() {
  if (!typing_) return;
  TUpDown* ud = typing_->UD;
  typing_ = nullptr;
  if (ValueEd->Focused()) ud->SetFocus();
  ValueEd->SetVisible(false);
}

// A text left as it opened changes nothing: a value shown rounded is not stored rounded.
void TMainForm::ValueEdExit() {
  if (!typing_) return;
  const TTypedField& f = *typing_;
  const std::string text = ValueEd->Text();
  CloseValueEditor();
  if (text == typingFrom_) return;
  const std::string wants = f.Apply(text);
  // One line that ends before the controls on the right, however much was typed.
  const std::string typed = text.size() > 16 ? text.substr(0, 16) + "\xE2\x80\xA6" : text;
  ShowNote(wants.empty() ? "" : f.Caption + ": \"" + typed + "\" refused, it takes " + wants + "; kept " + typingFrom_ + ".");
}

std::string TMainForm::TypeValue(int xxN, int xxColumn, const std::string& xxText) {
  const TTypedValue t =
      xxColumn == kTireColumn ? TypedTireDiam(xxText, Units == TUnits::Metric) : TypedRatio(xxText);
  if (!t.Refusal.empty()) return t.Refusal;
  SetValue(xxN, xxColumn, t.Value);
  if (Row(xxN).Active->Checked()) graphPB->Invalidate();
  return "";
}

// Through the up-down, as a click goes: it stores, shows, saves and repaints.
std::string TMainForm::TypeShiftPoint(int xxN, const std::string& xxText) {
  TUpDown* ud = Row(xxN).ShiftUD;
  const TTypedValue t = TypedEngineSpeed(xxText, 1, ud->Min, ud->Max);
  if (t.Refusal.empty()) ud->SetPosition(t.Position);
  return t.Refusal;
}

std::string TMainForm::TypeWindowSpeed(TUpDown* xxUD, const std::string& xxText) {
  const TTypedValue t = TypedEngineSpeed(xxText, 100, xxUD->Min, xxUD->Max);
  if (t.Refusal.empty()) xxUD->SetPosition(t.Position);
  return t.Refusal;
}

// ---------------------------------------------------------------- vehicles

// A value equal to the one held writes nothing, so the file holds only what the user changed.
// A drive loss or grip changed by hand takes the date of a matched run with it.
bool TMainForm::ChangeVehicleValue(int xxN, TSettingKey xxKey, const std::string& xxText) {
  const char* suffix = Decl(xxKey).Name;
  Vehicle wrk = Car(xxN);
  if (!SetVehicleValue(wrk, suffix, xxText)) return false;
  const bool refit = xxKey != TSettingKey::Matched;
  if (refit) ForgetMatchIfRefitted(Car(xxN), wrk);
  const Vehicle was = std::exchange(Car(xxN), wrk);
  auto save = [&](TSettingKey xxK) {
    const char* name = Decl(xxK).Name;
    if (const std::string text = VehicleValueText(wrk, name); text != VehicleValueText(was, name)) {
      SaveSetting(xxK, xxN, text);
      if (Config(xxN).Active) graphPB->Invalidate();
    }
  };
  save(xxKey);
  if (refit) save(TSettingKey::Matched);
  return true;
}

bool TMainForm::ChangeRollout(const std::string& xxText) {
  double wrk = Rollout;
  if (!SetRollout(wrk, xxText)) return false;
  if (RolloutText(wrk) == RolloutText(Rollout)) return true;
  Rollout = wrk;
  SaveSetting(TSettingKey::Rollout, RolloutText(Rollout));
  graphPB->Invalidate();
  return true;
}

// Like the colours, a condition is written only once the user sets it.
bool TMainForm::ChangeCondition(TSettingKey xxKey, const std::string& xxText) {
  const char* name = Decl(xxKey).Name;
  TConditions wrk = Conditions;
  if (!SetCondition(wrk, name, xxText)) return false;
  const std::string text = ConditionText(wrk, name);
  if (text == ConditionText(Conditions, name)) return true;
  Conditions = wrk;
  SaveSetting(xxKey, text);
  graphPB->Invalidate();
  return true;
}

// ---------------------------------------------------------------- reference engines

void TMainForm::FillRefEngineLists() {
  LoadCBwithFNsFromRawData(*C1RefEngCB);
  C2RefEngCB->AddStrings(C1RefEngCB->Items());
  libraryEngines_ = int(C1RefEngCB->Items().size());
}

void TMainForm::RefEngCBDrawItem(int xxN, TCanvas& Canvas, int Index, TRect Rect, bool Selected) {
  const TComboBox* cb = Row(xxN).RefEngCB;
  Canvas.Brush.Color = cb->Color();
  Canvas.FillRect(Rect);
  const std::vector<std::string> items = cb->Items();
  if (Index < 0 || Index >= int(items.size())) return;
  Canvas.Font.Color = Selected ? clRed : clBlack;
  Canvas.TextOut(Rect.Left + 1, Rect.Top + 1, ShownEngineName(items[Index]));
}

void TMainForm::C1RefEngCBDrawItem(TCanvas& Canvas, int Index, TRect Rect, bool Selected) {
  RefEngCBDrawItem(1, Canvas, Index, Rect, Selected);
}

void TMainForm::C2RefEngCBDrawItem(TCanvas& Canvas, int Index, TRect Rect, bool Selected) {
  RefEngCBDrawItem(2, Canvas, Index, Rect, Selected);
}

// The choice is remembered by the library item's name or the file's path.
void TMainForm::SelectRefEngine(int xxN) {
  const TComboBox* cb = Row(xxN).RefEngCB;
  const int i = cb->ItemIndex();
  LoadRefEngine(xxN);
  if (i >= 0) {
    engineNames_[size_t(xxN - 1)] =
        i >= libraryEngines_ ? ownEngines_[size_t(i - libraryEngines_)].Path : cb->Items()[size_t(i)];
    SaveSetting(TSettingKey::Engine, xxN, engineNames_[size_t(xxN - 1)]);
  }
  graphPB->Invalidate();
}

void TMainForm::LoadRefEngine(int xxN) {
  const TRow& r = Row(xxN);
  const int i = r.RefEngCB->ItemIndex();
  if (i >= libraryEngines_) {
    Engine(xxN) = ownEngines_[size_t(i - libraryEngines_)].Curve;
  } else {
    TStringList lclTSL;
    if (i >= 0) LoadTSLfromRawData(lclTSL, r.RefEngCB->Items()[i]);
    Engine(xxN) = ReadEngineCurve(lclTSL.Strings);
  }
  ShowDataRange(xxN);
}

// The start-up choice of a remembered engine: a library item, named with or without ".dynodata"
// as korvalt-render takes it, or a file. A file that is gone or no longer usable leaves no
// engine, and only the data-range label says so: a message box at every start would nag. What is
// there, a folder, a FIFO or a device too, gets the reader's reason, as "file not found" would
// send the user looking for it.
void TMainForm::RestoreEngine(int xxN, const std::string& xxName) {
  if (xxName.empty()) return;
  const std::vector<std::string> items = Row(xxN).RefEngCB->Items();
  const auto library = items.begin() + libraryEngines_;
  const auto found =
      std::find_if(items.begin(), library, [&](const std::string& i) { return NamesLibraryItem(i, xxName); });
  if (found != library) {
    Row(xxN).RefEngCB->SetItemIndex(int(found - items.begin()));
  } else {
    const TEngineFile f = ReadEngineAt(xxName);
    if (!f.Error.empty()) return ShowRangeText(xxN, PathExists(xxName) ? f.Error : "file not found");
    Row(xxN).RefEngCB->SetItemIndex(EngineItem(xxName, f.Curve));
  }
  LoadRefEngine(xxN);
}

// An undo's engine: a file read before comes from its kept curve, as the list keeps it.
void TMainForm::ChooseEngineNamed(int xxN, const std::string& xxName) {
  const auto own = std::find_if(ownEngines_.begin(), ownEngines_.end(),
                                [&xxName](const TOwnEngine& e) { return e.Path == xxName; });
  const bool kept = own != ownEngines_.end();
  Row(xxN).RefEngCB->SetItemIndex(kept ? libraryEngines_ + int(own - ownEngines_.begin()) : -1);
  LoadRefEngine(xxN);
  if (!kept) RestoreEngine(xxN, xxName);
}

void TMainForm::ShowDataRange(int xxN) {
  const EngineCurve& e = Engine(xxN);
  ShowRangeText(xxN, e.N > 0 ? "Data range: " + IntToStr(e.RPM[1]) + " - " + IntToStr(e.RPM[e.N]) + "rpm" : "");
  ShowPeaks(xxN);
}

// Left-aligned under the list, so the user sees what was read beside the range.
void TMainForm::ShowPeaks(int xxN) { Row(xxN).PeaksLbl->SetCaption(PeaksText(Engine(xxN), Units)); }

// Right-aligned under the list.
void TMainForm::ShowRangeText(int xxN, const std::string& xxText) {
  const TRow& r = Row(xxN);
  r.DataRangeLbl->SetCaption(xxText);
  if (!xxText.empty()) r.DataRangeLbl->SetLeft(r.RefEngCB->Left() + r.RefEngCB->Width() - r.DataRangeLbl->Width());
}

// Where the reader had to choose, the import window shows its choices; what the user takes there
// is saved in the engine folder and becomes the engine as any file does.
void TMainForm::OpenEngineFile(int xxN) {
  TOpenDialog lclDialog;
  lclDialog.Filter = "Dyno files (*.dynodata *.csv *.txt)|*.dynodata;*.csv;*.txt|All files (*)|*";
  if (!lclDialog.Execute()) return;
  ImportEngine(xxN, lclDialog.FileName);
}

// A file that reads unambiguously opens as it is; otherwise the import window shows the reader's
// choices, and Cancel keeps the engine there was.
bool TMainForm::ImportEngine(int xxN, const std::string& xxPath) {
  const TEngineFile read = ReadEngineAt(xxPath);
  if (!ImportNeeded(read)) return OpenEngine(xxN, xxPath, read);
  TImportForm& f = TApplication::Made(ImportForm);
  return f.ShowFor(xxPath, Units) == mrOk && OpenEngine(xxN, f.SavedPath, ReadEngineAt(f.SavedPath));
}

// xxF is what xxPath read as. A file the program cannot use changes nothing: its message names
// the file and the line.
bool TMainForm::OpenEngine(int xxN, const std::string& xxPath, const TEngineFile& xxF) {
  if (!xxF.Error.empty()) {
    ShowMessage(xxF.Error);
    return false;
  }
  Row(xxN).RefEngCB->SetItemIndex(EngineItem(xxPath, xxF.Curve));
  SelectRefEngine(xxN);
  if (!xxF.Note.empty()) ShowMessage(ExtractFileName(xxPath) + ": " + xxF.Note);
  return true;
}

// The engine is remembered by its whole path, as the working folder of a later start may differ.
// A graph without engines would hide it, so the wheel torque graph shows it then.
void TMainForm::OpenEngineArgument(const std::string& xxPath) {
  if (SetupName(xxPath) != ExtractFileName(xxPath)) {
    OpenSetup(ExpandFileName(xxPath));
    return;
  }
  if (!ImportEngine(1, ExpandFileName(xxPath))) return;
  if (GraphMode != GraphModeWheelTorqueEngine && GraphMode != GraphModeAcceleration)
    WheelTorquegivenBasisEngineinGears1Click();
}

// The item of the engine read from xxPath. A copy of a library engine under its own file name
// is that library item; any other file gets its own item at the end of both lists the first
// time, and a file opened again is read again, as it may have changed.
int TMainForm::EngineItem(const std::string& xxPath, const EngineCurve& xxCurve) {
  const std::vector<std::string> items = C1RefEngCB->Items();
  const auto library = items.begin() + libraryEngines_;
  const auto named = std::find(items.begin(), library, ExtractFileName(xxPath));
  if (named != library) {
    TStringList lclTSL;
    LoadTSLfromRawData(lclTSL, *named);
    if (SameCurve(ReadEngineCurve(lclTSL.Strings), xxCurve)) return int(named - items.begin());
  }
  for (size_t k = 0; k < ownEngines_.size(); ++k)
    if (ownEngines_[k].Path == xxPath) {
      ownEngines_[k].Curve = xxCurve;
      return libraryEngines_ + int(k);
    }
  const std::string name = OwnEngineName(xxPath);
  ownEngines_.push_back({xxPath, xxCurve});
  for (const TRow& r : rows_) r.RefEngCB->AddItem(name);
  return libraryEngines_ + int(ownEngines_.size()) - 1;
}

// The file's name, unless an item already shows it: then with its folder's name, or else its
// path, which no other item has.
std::string TMainForm::OwnEngineName(const std::string& xxPath) const {
  const std::vector<std::string> items = C1RefEngCB->Items();
  auto taken = [&items](const std::string& xxName) {
    return std::any_of(items.begin(), items.end(), [&](const std::string& i) { return ShownEngineName(i) == xxName; });
  };
  const std::string name = EngineDisplayName(xxPath);
  std::string folder = ExtractFilePath(xxPath);
  if (!folder.empty()) folder.pop_back();
  const std::string withFolder = name + " (" + ExtractFileName(folder) + ")";
  if (!taken(name)) return name;
  if (!ExtractFileName(folder).empty() && !taken(withFolder)) return withFolder;
  return xxPath;
}

void TMainForm::C1RefEngCBSelect() { SelectRefEngine(1); }
void TMainForm::C2RefEngCBSelect() { SelectRefEngine(2); }
void TMainForm::C1OpenEngineLblClick() { OpenEngineFile(1); }
void TMainForm::C2OpenEngineLblClick() { OpenEngineFile(2); }
