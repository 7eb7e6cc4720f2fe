// The main window: both drivetrain configurations, their arithmetic, the settings file, the
// editing controls and the graph.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "vcl/Controls.h"
#include "vcl/IniFiles.h"

using namespace vcl;

constexpr int GraphModeSpeedRPMgears = 1;
constexpr int GraphModeTorqueMult = 2;
constexpr int GraphModeWheelTorqueEngine = 3;

constexpr int maxEngDataPts = 100;  // reference engine points per configuration

int iMax(int xx1, int xx2);
long double fMax(long double xx1, long double xx2);
long double fMin(long double xx1, long double xx2);

// One row of the speed read-out: a gear's road speed in each configuration that has a value.
struct TSpeedRow {
  int Gear;
  bool Has1, Has2;
  long double Speed1, Speed2;
};

// A configuration's gear ratios, 1st to 6th at positions 1 to 6.
using TGearRatios = std::array<long double, 7>;

class TMainForm : public TForm {
 public:
  TMainForm();

  // ---- configuration 1 ----
  std::array<int, maxEngDataPts + 1> C1engRawRPMvalues{};  // positions 1..100
  std::array<double, maxEngDataPts + 1> C1EngRawHPvalues{};
  std::array<double, maxEngDataPts + 1> C1engRawTorqueValues{};
  int C1engRawDataPtsN = 0;
  bool C1active = true;
  int C1nGears = 5;
  long double C1gear1Ratio = 4.23L, C1gear2Ratio = 2.52L, C1gear3Ratio = 1.66L, C1gear4Ratio = 1.22L,
              C1gear5Ratio = 1.0L, C1gear6Ratio = 0.848L;
  int C1shiftPoint = 6500;
  long double C1finalRatio = 3.15L;
  long double C1tireDiam = 24.9L;
  TColor C1color1 = clRed;
  TColor C1color2 = clGray;

  // ---- configuration 2 ----
  std::array<int, maxEngDataPts + 1> C2engRawRPMvalues{};
  std::array<double, maxEngDataPts + 1> C2engRawHPvalues{};
  std::array<double, maxEngDataPts + 1> C2engRawTorqueValues{};
  int C2engRawDataPtsN = 0;
  bool C2active = false;
  int C2nGears = 5;
  long double C2gear1Ratio = 4.23L, C2gear2Ratio = 2.52L, C2gear3Ratio = 1.66L, C2gear4Ratio = 1.22L,
              C2gear5Ratio = 1.0L, C2gear6Ratio = 0.848L;
  int C2shiftPoint = 6500;
  long double C2finalRatio = 3.15L;
  long double C2tireDiam = 24.9L;
  TColor C2color1 = clMaroon;
  TColor C2color2 = clTeal;

  // ---- window ----
  int SpeedRPM = 5000;
  int MaxGraphRPM = 7000;
  int pxlL = 0, pxlR = 0, pxlT = 0, pxlB = 0, pxlDR = 0, pxlDB = 0;
  std::string InvocationPath;
  std::string IniFN;
  int GraphMode = GraphModeSpeedRPMgears;

  // ---- controls, configuration 1 ----
  TLabel *Label21, *Label5, *FirstGearLbl, *C1Gear1valLbl, *SecondGearLbl, *C1Gear2valLbl, *ThirdGearLbl,
      *C1Gear3valLbl, *C1ForthGearLbl, *C1Gear4valLbl, *C1FifthGearLbl, *C1Gear5ValLbl, *C1SixthGearLbl,
      *C1Gear6ValLbl, *FinalGearLbl, *C1FinalGearValLbl, *TireDiamLbl, *C1TireDiamValLbl, *ShiftRPMlbl,
      *C1ShiftPointValueLbl, *Z3C1RatiosLbl, *C1TireDiamsLbl, *C1RefEngineLbl, *C1datarangeLbl;
  TCheckBox* C1ActiveCB;
  TBitBtn *C14spBB, *C15spBB, *C16spBB;
  TPaintBox *C1color1PB, *C1color2PB;
  TUpDown *C1Gear1ud, *C1Gear2ud, *C1Gear3ud, *C1Gear4ud, *C1Gear5UD, *C1Gear6UD, *C1FinalGearUD,
      *C1TireDiamUD, *C1ShiftPointUD;
  TComboBox* C1RefEngCB;

  // ---- controls, configuration 2 ----
  TLabel *Label22, *Label7, *Label2, *C2gear1ValLbl, *Label4, *C2Gear2valLbl, *Label6, *C2Gear3valLbl,
      *C2ForthGearLbl, *C2Gear4valLbl, *C2FifthGearLbl, *C2Gear5ValLbl, *C2SixthGearLbl, *C2Gear6ValLbl,
      *Label10, *C2FinalGearValLbl, *Label12, *C2TireDiamValLbl, *Label3, *C2ShiftPointValueLbl,
      *Z3C2RatiosLbl, *C2TireDiamsLbl, *C2RefEngineLbl, *C2datarangeLbl;
  TCheckBox* C2ActiveCB;
  TBitBtn *C24spBB, *C25spBB, *C26spBB;
  TPaintBox *C2color1PB, *C2color2PB;
  TUpDown *C2gear1UD, *C2Gear2ud, *C2Gear3ud, *C2Gear4ud, *C2Gear5UD, *C2Gear6UD, *C2FinalGearUD,
      *C2TireDiamUD, *C2shiftPointUD;
  TComboBox* C2RefEngCB;

  // ---- window-wide controls ----
  TLabel *PerformanceToolLbl, *GraphModeLbl, *SpeedRPMlbl, *CopyrightLbl;
  TPaintBox* graphPB;
  TUpDown *SpeedRPMud, *maxRPMud;
  TColorDialog ColorDialog1;
  TPopupMenu GraphModePU;
  TPopupMenu GraphPU;  // the graph's right-click menu
  TSaveDialog GraphSaveDialog;
  // Font carriers: never visible, they hold the fonts the painters draw with.
  TLabel *SpeedGraphTitleFontLbl, *TorqueGraphTitleFontLbl, *AxisFontLbl, *Label8, *YaxisFontLbl,
      *SpecificsFontLbl, *TMvaluesFontLbl;

  // ---- speed arithmetic ----
  long double ComputeC1V(long double xxRatio, long double xxRPM) const;
  long double ComputeC2V(long double xxRatio, long double xxRPM) const;
  int ComputeC1RPM(long double xxRatio, long double xxSpeed) const;
  int ComputeC2RPM(long double xxRatio, long double xxSpeed) const;
  // The gear ratios of configuration xxN (1, or any other number for configuration 2).
  TGearRatios GearRatios(int xxN) const;

  void SetLblText1dig(TLabel* xxL, long double xxV);
  void SetLblText2dig(TLabel* xxL, long double xxV);
  void SetLblText3dig(TLabel* xxL, long double xxV);

  // ---- settings file ----
  void SaveIniFloat(const std::string& xxS, long double xxD);
  void SaveIniInt(const std::string& xxS, int xxX);
  void SaveiniBool(const std::string& xxS, bool xxB);
  void ReadIniFile();

  // ---- start-up and frame ----
  void FormCreate() override;
  void FormResize();
  void FormKeyPress(char& Key);
  void GraphModeLblClick();
  void SpeedasFunctionofRPMandGearing1Click();
  void orqueMultiplicationatSpeedinGears1Click();
  void WheelTorquegivenBasisEngineinGears1Click();
  void MakeVisiblePerGraphMode();
  void graphPBPaint();
  void PerformanceToolLblClick();
  void SaveGraphAs1Click();
  void CopyGraph1Click();

  // ---- editing ----
  void C1Gear1udChangingEx(bool& AllowChange, short NewValue, TUpDownDirection Direction);
  void C1Gear2udChangingEx(bool& AllowChange, short NewValue, TUpDownDirection Direction);
  void C1Gear3udChangingEx(bool& AllowChange, short NewValue, TUpDownDirection Direction);
  void C1Gear4udChangingEx(bool& AllowChange, short NewValue, TUpDownDirection Direction);
  void C1Gear5UDChangingEx(bool& AllowChange, short NewValue, TUpDownDirection Direction);
  void C1Gear6UDChangingEx(bool& AllowChange, short NewValue, TUpDownDirection Direction);
  void C1FinalGearUDChangingEx(bool& AllowChange, short NewValue, TUpDownDirection Direction);
  void C1TireDiamUDChangingEx(bool& AllowChange, short NewValue, TUpDownDirection Direction);
  void C2gear1UDChangingEx(bool& AllowChange, short NewValue, TUpDownDirection Direction);
  void C2Gear2udChangingEx(bool& AllowChange, short NewValue, TUpDownDirection Direction);
  void C2Gear3udChangingEx(bool& AllowChange, short NewValue, TUpDownDirection Direction);
  void C2Gear4udChangingEx(bool& AllowChange, short NewValue, TUpDownDirection Direction);
  void C2Gear5UDChangingEx(bool& AllowChange, short NewValue, TUpDownDirection Direction);
  void C2Gear6UDChangingEx(bool& AllowChange, short NewValue, TUpDownDirection Direction);
  void C2FinalGearUDChangingEx(bool& AllowChange, short NewValue, TUpDownDirection Direction);
  void C2TireDiamUDChangingEx(bool& AllowChange, short NewValue, TUpDownDirection Direction);
  void C1ShiftPointUDChangingEx(bool& AllowChange, short NewValue, TUpDownDirection Direction);
  void C2shiftPointUDChangingEx(bool& AllowChange, short NewValue, TUpDownDirection Direction);
  void SpeedRPMudChangingEx(bool& AllowChange, short NewValue, TUpDownDirection Direction);
  void maxRPMudChangingEx(bool& AllowChange, short NewValue, TUpDownDirection Direction);
  void C14spBBClick();
  void C15spBBClick();
  void C16spBBClick();
  void C24spBBClick();
  void C25spBBClick();
  void C26spBBClick();
  void C1ActiveCBClick();
  void C2ActiveCBClick();
  void C1color1PBClick();
  void C1color2PBClick();
  void C2color1PBClick();
  void C2color2PBClick();
  void C1color1PBPaint();
  void C1color2PBPaint();
  void C2color1PBPaint();
  void C2color2PBPaint();
  void Z3C1RatiosLblClick();
  void Z3C2RatiosLblClick();
  void C1TireDiamsLblClick();
  void C2TireDiamsLblClick();

  void SetC1nspeeds(int xxN);
  void SetC2nspeeds(int xxN);
  void SetNgears(int xxC, int xxN);
  void SetGearRatios(int xxN, long double xxD1, long double xxD2, long double xxD3, long double xxD4,
                     long double xxD5, long double xxD6);
  void SetFinalRatio(int xxN, long double xxX);
  void SetTireDiam(int xxN, long double xxX);

  // ---- reference engines ----
  void FillRefEngineLists();
  void C1RefEngCBDrawItem(TCanvas& Canvas, int Index, TRect Rect, bool Selected);
  void C2RefEngCBDrawItem(TCanvas& Canvas, int Index, TRect Rect, bool Selected);
  void C1RefEngCBSelect();
  void C2RefEngCBSelect();

  // ---- graphs ----
  void SpeedRPMgearsGraph();
  void TorqueMultGraph();
  void WheelTorquePerEngineGraph();
  void UpdateSpeedAtRPMoutput();
  std::vector<TSpeedRow> SpeedAtRPMrows() const;

 private:
  void CreateControls();
  void CreateConfigurationRow(int xxN);
  TUpDown* NewUpDown(int xxLeft, int xxTop, int xxMin, int xxMax, int xxIncrement, int xxPosition);
  void SetConfigurationControls(int xxN);
  // The shared body of the ratio and diameter up-downs.
  void RatioChanging(long double& xxField, TLabel* xxLabel, const std::string& xxKey, long double xxValue,
                     int xxDigits, bool xxActive);
  void SetGearRatio(TUpDown* xxUD, long double& xxField, TLabel* xxLabel, long double xxD);
  void ShowGearCount(int xxN, TBitBtn* const (&xxButtons)[3], TControl* const (&xxFifth)[3],
                     TControl* const (&xxSixth)[3]);
  void ChooseColor(TColor& xxField, TPaintBox* xxSwatch, const std::string& xxKey);
  void PaintSwatch(TPaintBox* xxSwatch, TColor xxColor);
  void RefEngCBDrawItem(TComboBox* xxCB, TCanvas& Canvas, int Index, TRect Rect, bool Selected);
  void SelectRefEngine(TComboBox* xxCB, TLabel* xxRangeLbl, std::array<int, maxEngDataPts + 1>& xxRPM,
                       std::array<double, maxEngDataPts + 1>& xxHP, std::array<double, maxEngDataPts + 1>& xxTorque,
                       int& xxN);
  std::vector<TRect> speedReadoutCells_;  // what the last read-out covered
};

extern TMainForm* MainForm;
