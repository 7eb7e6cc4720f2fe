// The main window: both drivetrain configurations, their arithmetic, the settings file, the
// editing controls and the graph.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/KorvaltVehicle.h"
#include "graphs/Graphs.h"
#include "model/ConfigurationSetters.h"
#include "model/EngineCurve.h"
#include "model/EngineFile.h"
#include "model/Settings.h"
#include "model/SpeedReadout.h"
#include "model/UndoHistory.h"
#include "controls/Controls.h"
#include "files/IniFiles.h"

using vcl::TBitBtn;
using vcl::TCanvas;
using vcl::TCheckBox;
using vcl::TColor;
using vcl::TColorDialog;
using vcl::TComboBox;
using vcl::TControl;
using vcl::TEdit;
using vcl::TForm;
using vcl::TLabel;
using vcl::TMainMenu;
using vcl::TPaintBox;
using vcl::TPopupMenu;
using vcl::TRect;
using vcl::TSaveDialog;
using vcl::TUpDown;
using vcl::TUpDownDirection;

class TMainForm : public TForm, public IConfigurationSetters, public IVehicleOwner {
 public:
  TMainForm();

  // ---- the two configurations and their reference engines ----
  Configuration C1 = DefaultConfiguration(1), C2 = DefaultConfiguration(2);
  EngineCurve Engine1, Engine2;
  // The cars around them, which the acceleration graph runs, and the rollout before its clock.
  Vehicle Vehicle1, Vehicle2;
  TConditions Conditions;  // the air at the track, shared
  double Rollout = DefaultRollout;
  // The configurations' values under the names the other windows and the tests know.
  bool& C1active = C1.Active;
  int& C1nGears = C1.nGears;
  long double &C1gear1Ratio = C1.Ratios[1], &C1gear2Ratio = C1.Ratios[2], &C1gear3Ratio = C1.Ratios[3],
              &C1gear4Ratio = C1.Ratios[4], &C1gear5Ratio = C1.Ratios[5], &C1gear6Ratio = C1.Ratios[6],
              &C1gear7Ratio = C1.Ratios[7], &C1gear8Ratio = C1.Ratios[8];
  int& C1shiftPoint = C1.ShiftPoint;
  long double& C1finalRatio = C1.FinalRatio;
  long double& C1tireDiam = C1.TireDiam;
  TColor& C1color1 = C1.Color1;
  TColor& C1color2 = C1.Color2;
  std::array<int, maxEngDataPts + 1>& C1engRawRPMvalues = Engine1.RPM;
  std::array<double, maxEngDataPts + 1>& C1EngRawHPvalues = Engine1.HP;
  std::array<double, maxEngDataPts + 1>& C1engRawTorqueValues = Engine1.Torque;
  int& C1engRawDataPtsN = Engine1.N;
  bool& C2active = C2.Active;
  int& C2nGears = C2.nGears;
  long double &C2gear1Ratio = C2.Ratios[1], &C2gear2Ratio = C2.Ratios[2], &C2gear3Ratio = C2.Ratios[3],
              &C2gear4Ratio = C2.Ratios[4], &C2gear5Ratio = C2.Ratios[5], &C2gear6Ratio = C2.Ratios[6],
              &C2gear7Ratio = C2.Ratios[7], &C2gear8Ratio = C2.Ratios[8];
  int& C2shiftPoint = C2.ShiftPoint;
  long double& C2finalRatio = C2.FinalRatio;
  long double& C2tireDiam = C2.TireDiam;
  TColor& C2color1 = C2.Color1;
  TColor& C2color2 = C2.Color2;
  std::array<int, maxEngDataPts + 1>& C2engRawRPMvalues = Engine2.RPM;
  std::array<double, maxEngDataPts + 1>& C2engRawHPvalues = Engine2.HP;
  std::array<double, maxEngDataPts + 1>& C2engRawTorqueValues = Engine2.Torque;
  int& C2engRawDataPtsN = Engine2.N;

  // ---- window ----
  int SpeedRPM = 5000;
  int MaxGraphRPM = 7000;
  int pxlL = 0, pxlR = 0, pxlT = 0, pxlB = 0, pxlDR = 0, pxlDB = 0;
  std::string IniFN;
  int GraphMode = GraphModeSpeedRPMgears;
  // How values are shown (Graph Mode menu, "Metric Units"); the fields and the file stay imperial.
  TUnits Units = TUnits::Imperial;

  // ---- controls, configuration 1 ----
  TLabel *Label21, *Label5, *FirstGearLbl, *C1Gear1valLbl, *SecondGearLbl, *C1Gear2valLbl, *ThirdGearLbl,
      *C1Gear3valLbl, *C1ForthGearLbl, *C1Gear4valLbl, *C1FifthGearLbl, *C1Gear5ValLbl, *C1SixthGearLbl,
      *C1Gear6ValLbl, *C1SeventhGearLbl, *C1Gear7ValLbl, *C1EighthGearLbl, *C1Gear8ValLbl, *FinalGearLbl, *C1FinalGearValLbl, *TireDiamLbl, *C1TireDiamValLbl, *ShiftRPMlbl,
      *C1ShiftPointValueLbl, *Z3C1RatiosLbl, *C1TireDiamsLbl, *C1RefEngineLbl, *C1datarangeLbl, *C1VehicleLbl, *C1OpenEngineLbl,
      *C1FinderLbl, *C1peaksLbl;
  TCheckBox* C1ActiveCB;
  TBitBtn *C14spBB, *C15spBB, *C16spBB, *C17spBB, *C18spBB;
  TPaintBox *C1color1PB, *C1color2PB;
  TUpDown *C1Gear1ud, *C1Gear2ud, *C1Gear3ud, *C1Gear4ud, *C1Gear5UD, *C1Gear6UD, *C1Gear7UD, *C1Gear8UD, *C1FinalGearUD,
      *C1TireDiamUD, *C1ShiftPointUD;
  TComboBox* C1RefEngCB;

  // ---- controls, configuration 2 ----
  TLabel *Label22, *Label7, *Label2, *C2gear1ValLbl, *Label4, *C2Gear2valLbl, *Label6, *C2Gear3valLbl,
      *C2ForthGearLbl, *C2Gear4valLbl, *C2FifthGearLbl, *C2Gear5ValLbl, *C2SixthGearLbl, *C2Gear6ValLbl,
      *C2SeventhGearLbl, *C2Gear7ValLbl, *C2EighthGearLbl, *C2Gear8ValLbl,
      *Label10, *C2FinalGearValLbl, *Label12, *C2TireDiamValLbl, *Label3, *C2ShiftPointValueLbl,
      *Z3C2RatiosLbl, *C2TireDiamsLbl, *C2RefEngineLbl, *C2datarangeLbl, *C2VehicleLbl, *C2OpenEngineLbl,
      *C2FinderLbl, *C2peaksLbl;
  TCheckBox* C2ActiveCB;
  TBitBtn *C24spBB, *C25spBB, *C26spBB, *C27spBB, *C28spBB;
  TPaintBox *C2color1PB, *C2color2PB;
  TUpDown *C2gear1UD, *C2Gear2ud, *C2Gear3ud, *C2Gear4ud, *C2Gear5UD, *C2Gear6UD, *C2Gear7UD, *C2Gear8UD, *C2FinalGearUD,
      *C2TireDiamUD, *C2shiftPointUD;
  TComboBox* C2RefEngCB;

  // ---- window-wide controls ----
  TLabel *PerformanceToolLbl, *GraphModeLbl, *SpeedRPMlbl, *CopyrightLbl;
  TPaintBox* graphPB;
  TUpDown *SpeedRPMud, *maxRPMud;
  TColorDialog ColorDialog1;
  TPopupMenu GraphModePU;
  TPopupMenu GraphPU;  // the graph's right-click menu
  // File, Edit, Graph, Tools, Help, above the client area.
  TMainMenu MainMenu1;
  TSaveDialog GraphSaveDialog;
  // Typing a value: the editor opens over the value while the user types; a refused entry
  // says in one line what the value takes.
  TEdit* ValueEd;
  TLabel* TypedValueMsgLbl;
  // Font carriers: never visible, they hold the fonts the painters draw with.
  TLabel *SpeedGraphTitleFontLbl, *TorqueGraphTitleFontLbl, *AxisFontLbl, *Label8, *YaxisFontLbl,
      *SpecificsFontLbl, *TMvaluesFontLbl;

  // ---- speed arithmetic ----
  long double ComputeC1V(long double xxRatio, long double xxRPM) const { return RoadSpeed(C1, xxRatio, xxRPM); }
  long double ComputeC2V(long double xxRatio, long double xxRPM) const { return RoadSpeed(C2, xxRatio, xxRPM); }
  int ComputeC1RPM(long double xxRatio, long double xxSpeed) const { return EngineSpeed(C1, xxRatio, xxSpeed); }
  int ComputeC2RPM(long double xxRatio, long double xxSpeed) const { return EngineSpeed(C2, xxRatio, xxSpeed); }

  void SetLblText1dig(TLabel* xxL, long double xxV);
  void SetLblText2dig(TLabel* xxL, long double xxV);
  void SetLblText3dig(TLabel* xxL, long double xxV);
  // The value with the design's xxDecimals, by the three above; the hint tells the exact value.
  void SetLblTextShown(TLabel* xxL, long double xxV, int xxDecimals);

  // ---- settings file ----
  // Every write of a value: under the key of configuration xxN (a window's key has none), the
  // text that the reader reads back as xxValue.
  template <class TValue>
  void SaveSetting(TSettingKey xxKey, int xxN, const TValue& xxValue) {
    WriteSetting(SettingName(xxKey, xxN), SettingText(xxKey, xxValue));
  }
  template <class TValue>
  void SaveSetting(TSettingKey xxKey, const TValue& xxValue) {
    SaveSetting(xxKey, 1, xxValue);
  }
  // The values start-up shows; the engines are chosen once the lists are filled.
  Settings ReadIniFile();
  // Every value as it stands, as the settings file holds it.
  Settings CurrentSettings() const;

  // ---- undo ----
  // Every change the user makes, as steps of the whole state; it lasts while the program runs.
  TUndoHistory History;
  // Puts the values of the step back (forward), saves them in one write and repaints.
  void Undo1Click();
  void Redo1Click();
  // Edit names the steps Undo and Redo would take.
  void Edit1Popup();
  void Graph1Popup();
  void Manual1Click();
  void KeyboardShortcuts1Click();
  void About1Click();
  // The user's guide as Help -> Manual shows it: from beside the program (a build) or the
  // installed documentation.
  std::string ManualText() const;
  // Takes the change the handlers made since the last step as one step. Every write asks for it
  // once its handler is done; undo, redo and saving a setup take it at once.
  void CommitChange();
  void NameChange(const std::string& xxName) override;

  // ---- setups ----
  // Opens the setup file xxPath in place of what is shown, as one step to undo; a file that
  // cannot be read changes nothing and says why. False then.
  bool OpenSetup(const std::string& xxPath);
  // Writes the setup as it stands to xxPath, keeping the keys of that file this version does
  // not know; a failed write says why and changes nothing. False then.
  bool SaveSetup(const std::string& xxPath);
  void OpenSetup1Click();
  void SaveSetup1Click();
  void SaveSetupAs1Click();
  // File > Recent Setups: the setups opened or saved last, newest first, as the settings file
  // keeps them; one that is gone is said and taken off the list.
  std::vector<std::string> RecentSetups() const;
  void OpenRecentSetup(const std::string& xxPath);
  void ClearRecent1Click();
  void File1Popup();
  std::string SetupPath() const { return setupPath_; }
  // Whether the values differ from the setup last opened or saved.
  bool SetupChanged() const;
  // Closing with changes that are not in the setup's file asks whether to save them.
  bool FormCloseQuery();

  // What the program remembers besides the values (Kept keys), as the file holds it; a write
  // of a text the file holds already writes nothing.
  std::string RememberedSetting(const std::string& xxKey) const;
  void RememberSetting(const std::string& xxKey, const std::string& xxText);

  // ---- the report (ReportExport.cpp) ----
  std::string ReportName() const;  // the setup's name, or "Korvalt" without one
  // Draws the report of what the window shows, the finder's ranking with it once it has one.
  vcl::TPagesProc ReportPages() const;
  void ExportReport1Click();
  void Print1Click();

  // ---- start-up and frame ----
  void FormCreate() override;
  // Tells what start-up could not read or save, once the window is there to be seen.
  void FormShow();
  void FormResize();
  void FormKeyPress(char& Key);
  void GraphModeLblClick();
  void SpeedasFunctionofRPMandGearing1Click();
  void orqueMultiplicationatSpeedinGears1Click();
  void WheelTorquegivenBasisEngineinGears1Click();
  void Acceleration1Click();
  void TimeGap1Click();
  void MetricUnits1Click();
  // Shows every value in xxUnits: graph, tire diameter labels, pick lists; the key is written
  // only when it changes.
  void ChooseUnits(TUnits xxUnits);
  void MakeVisiblePerGraphMode();
  void ChooseGraphMode(int xxMode);
  void graphPBPaint();
  void PerformanceToolLblClick();
  void SaveGraphAs1Click();
  void CopyGraph1Click();
  // The fonts and colour the graphs draw with, as the font carriers hold them.
  GraphStyle Style() const;
  // What the graphs compare, as the controls show it.
  Comparison GraphData() const;

  // ---- editing ----
  void C1Gear1udChangingEx(bool& AllowChange, short NewValue, TUpDownDirection Direction);
  void C1Gear2udChangingEx(bool& AllowChange, short NewValue, TUpDownDirection Direction);
  void C1Gear3udChangingEx(bool& AllowChange, short NewValue, TUpDownDirection Direction);
  void C1Gear4udChangingEx(bool& AllowChange, short NewValue, TUpDownDirection Direction);
  void C1Gear5UDChangingEx(bool& AllowChange, short NewValue, TUpDownDirection Direction);
  void C1Gear6UDChangingEx(bool& AllowChange, short NewValue, TUpDownDirection Direction);
  void C1Gear7UDChangingEx(bool& AllowChange, short NewValue, TUpDownDirection Direction);
  void C1Gear8UDChangingEx(bool& AllowChange, short NewValue, TUpDownDirection Direction);
  void C1FinalGearUDChangingEx(bool& AllowChange, short NewValue, TUpDownDirection Direction);
  void C1TireDiamUDChangingEx(bool& AllowChange, short NewValue, TUpDownDirection Direction);
  void C2gear1UDChangingEx(bool& AllowChange, short NewValue, TUpDownDirection Direction);
  void C2Gear2udChangingEx(bool& AllowChange, short NewValue, TUpDownDirection Direction);
  void C2Gear3udChangingEx(bool& AllowChange, short NewValue, TUpDownDirection Direction);
  void C2Gear4udChangingEx(bool& AllowChange, short NewValue, TUpDownDirection Direction);
  void C2Gear5UDChangingEx(bool& AllowChange, short NewValue, TUpDownDirection Direction);
  void C2Gear6UDChangingEx(bool& AllowChange, short NewValue, TUpDownDirection Direction);
  void C2Gear7UDChangingEx(bool& AllowChange, short NewValue, TUpDownDirection Direction);
  void C2Gear8UDChangingEx(bool& AllowChange, short NewValue, TUpDownDirection Direction);
  void C2FinalGearUDChangingEx(bool& AllowChange, short NewValue, TUpDownDirection Direction);
  void C2TireDiamUDChangingEx(bool& AllowChange, short NewValue, TUpDownDirection Direction);
  void C1ShiftPointUDChangingEx(bool& AllowChange, short NewValue, TUpDownDirection Direction);
  void C2shiftPointUDChangingEx(bool& AllowChange, short NewValue, TUpDownDirection Direction);
  void SpeedRPMudChangingEx(bool& AllowChange, short NewValue, TUpDownDirection Direction);
  void maxRPMudChangingEx(bool& AllowChange, short NewValue, TUpDownDirection Direction);
  void C14spBBClick();
  void C15spBBClick();
  void C16spBBClick();
  void C17spBBClick();
  void C18spBBClick();
  void C24spBBClick();
  void C25spBBClick();
  void C26spBBClick();
  void C27spBBClick();
  void C28spBBClick();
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
  void C1VehicleLblClick();
  void C2VehicleLblClick();
  void C1FinderLblClick();
  void C2FinderLblClick();
  // Opens the editor for the value that up-down xxUD steps (a double click on the value, or F2
  // or Enter on the up-down); Enter or leaving applies it, Escape closes it unchanged.
  void OpenValueEditor(TUpDown* xxUD);
  void ValueEdExit();
  bool ValueEditorOpen() const { return typing_ != nullptr; }

  void SetC1nspeeds(int xxN);
  void SetC2nspeeds(int xxN);
  void SetNgears(int xxC, int xxN) override;
  void SetGearRatios(int xxN, long double xxD1, long double xxD2, long double xxD3, long double xxD4,
                     long double xxD5, long double xxD6, long double xxD7 = 0, long double xxD8 = 0) override;
  void SetFinalRatio(int xxN, long double xxX) override;
  void SetTireDiam(int xxN, long double xxX) override;
  void InvalidateGraph() override;
  TUnits ShownUnits() const override { return Units; }

  // ---- vehicles ----
  const Configuration& ConfigurationOf(int xxN) const override { return xxN == 1 ? C1 : C2; }
  const EngineCurve& EngineOf(int xxN) const override { return xxN == 1 ? Engine1 : Engine2; }
  const Vehicle& VehicleOf(int xxN) const override { return xxN == 1 ? Vehicle1 : Vehicle2; }
  double RolloutFeet() const override { return Rollout; }
  bool ChangeVehicleValue(int xxN, TSettingKey xxKey, const std::string& xxText) override;
  bool ChangeRollout(const std::string& xxText) override;
  const TConditions& TrackConditions() const override { return Conditions; }
  bool ChangeCondition(TSettingKey xxKey, const std::string& xxText) override;
  void OfferEngineList(int xxN) override;

  // ---- reference engines ----
  void FillRefEngineLists();
  void C1RefEngCBDrawItem(TCanvas& Canvas, int Index, TRect Rect, bool Selected);
  void C2RefEngCBDrawItem(TCanvas& Canvas, int Index, TRect Rect, bool Selected);
  void C1RefEngCBSelect();
  void C2RefEngCBSelect();
  void C1OpenEngineLblClick();
  void C2OpenEngineLblClick();
  // The file the program was started with, read as Open engine file… reads it for configuration 1.
  void OpenEngineArgument(const std::string& xxPath);

  // ---- graphs ----
  void UpdateSpeedAtRPMoutput();
  std::vector<TSpeedRow> SpeedAtRPMrows() const;

 private:
  // The controls of one configuration row; value columns 1..8 are the gears, 9 the final
  // ratio and 10 the tire diameter (position 0 unused).
  struct TRow {
    TLabel *Title, *ColorsCap, *ShiftCap;
    TCheckBox* Active;
    std::array<TBitBtn*, kMaxGears - 3> Speeds;  // 4sp .. 8sp
    TPaintBox *Color1, *Color2;
    std::array<TLabel*, kMaxGears + 3> Captions, Values;
    std::array<TUpDown*, kMaxGears + 3> UDs;
    TLabel* ShiftValue;
    TUpDown* ShiftUD;
    TLabel *RatiosLink, *TiresLink, *RefEngineLbl, *DataRangeLbl, *PeaksLbl, *VehicleLink, *OpenEngineLink, *FinderLink;
    TComboBox* RefEngCB;
  };
  std::array<TRow, 2> rows_{};
  TRow& Row(int xxN) { return rows_[xxN == 1 ? 0 : 1]; }
  Configuration& Config(int xxN) { return xxN == 1 ? C1 : C2; }
  EngineCurve& Engine(int xxN) { return xxN == 1 ? Engine1 : Engine2; }
  Vehicle& Car(int xxN) { return xxN == 1 ? Vehicle1 : Vehicle2; }

  void CreateControls();
  void CreateMainMenu();
  void CreateConfigurationRow(int xxN);
  void NameConfigurationRow(int xxN);
  TUpDown* NewUpDown(int xxLeft, int xxTop, const TPositionRange& xxRange, int xxIncrement);
  void BindConfigurationRow(int xxN);
  void SetConfigurationControls(int xxN);
  // The shared bodies of the twin handlers.
  void ValueChanging(int xxN, int xxColumn, short xxNewValue);
  void ShiftPointChanging(int xxN, short xxNewValue);
  void SetNspeeds(int xxN, int xxGears);
  // The columns right of the 6th gear make room for the 7th and 8th of either row, and the
  // window widens to hold them; with 6 gears or fewer all are where the design has them.
  void PlaceGearColumns();
  struct TDesignLeft {
    TControl* Control;
    int Left;
  };
  std::vector<TDesignLeft> rightOfGears_;
  void NspeedsClick(int xxN, int xxGears);
  void ActiveClick(int xxN);
  void ChooseColor(int xxN, int xxWhich);
  void PaintSwatch(int xxN, int xxWhich);
  void ShowRatiosList(int xxN);
  void ShowTiresList(int xxN);
  void ShowVehicle(int xxN);
  void ShowFinder(int xxN);
  void SetValue(int xxN, int xxColumn, long double xxX);
  // A value column's label: the design's decimals, and the exact value in its hint.
  void ShowValue(int xxN, int xxColumn);
  // A typed value of a value column, the shift point, or an engine speed of the window; each
  // gives "" when taken, or what the value takes.
  std::string TypeValue(int xxN, int xxColumn, const std::string& xxText);
  std::string TypeShiftPoint(int xxN, const std::string& xxText);
  std::string TypeWindowSpeed(TUpDown* xxUD, const std::string& xxText);
  // The tire diameter label: inches to 0.1, or whole millimetres with their unit.
  void ShowTireDiam(int xxN);
  void RefEngCBDrawItem(int xxN, TCanvas& Canvas, int Index, TRect Rect, bool Selected);
  void SelectRefEngine(int xxN);
  void LoadRefEngine(int xxN);
  void ShowDataRange(int xxN);
  void ShowPeaks(int xxN);
  void ShowRangeText(int xxN, const std::string& xxText);
  void RestoreEngine(int xxN, const std::string& xxName);
  void OpenEngineFile(int xxN);
  bool ImportEngine(int xxN, const std::string& xxPath);
  bool OpenEngine(int xxN, const std::string& xxPath, const TEngineFile& xxF);
  int EngineItem(const std::string& xxPath, const EngineCurve& xxCurve);
  std::string OwnEngineName(const std::string& xxPath) const;
  // The user's files in the engine lists, after the library's items, in the lists' order. Their
  // curves are kept, so choosing one again needs no file.
  struct TOwnEngine {
    std::string Path;
    EngineCurve Curve;
  };
  std::vector<TOwnEngine> ownEngines_;
  int libraryEngines_ = 0;
  std::vector<TRect> speedReadoutCells_;  // what the last read-out covered
  // What can be typed: the up-down, the label the editor covers (none: it opens beside the
  // up-down), the value's caption, its text as the editor opens, and how a typed text is applied.
  struct TTypedField {
    TUpDown* UD;
    TControl* Value;
    std::string Caption;
    std::function<std::string()> Text;
    std::function<std::string(const std::string&)> Apply;
  };
  std::vector<TTypedField> typedFields_;
  const TTypedField* typing_ = nullptr;  // the field whose editor is open
  std::string typingFrom_;               // its text as the editor opened
  void CreateValueEditor();
  void NameControls();
  void AddTypedField(TUpDown* xxUD, TControl* xxValue, const std::string& xxCaption,
                     std::function<std::string()> xxText, std::function<std::string(const std::string&)> xxApply);
  void CloseValueEditor();
  // Start-up shows the file's values and writes none; an undo shows its values, then writes them
  // in one write.
  bool startingUp_ = false;
  // The settings file as this window read or last wrote it: its lines, path and stamp.
  std::unique_ptr<vcl::TMemIniFile> ini_;
  std::string iniPath_, iniStamp_;
  void ReadSettingsFile();
  void TakeSettings(const Settings& xxS);
  // Shows xxS on every control, writes the keys that change, and repaints.
  void ApplySettings(const Settings& xxS);
  // Shows xxS on every control without writing, xxFrom being what the controls showed.
  void ShowSettings(const Settings& xxS, const Settings& xxFrom);
  std::weak_ptr<vcl::TFolderLock> settingsLock_;
  std::shared_ptr<void> LockSettingsFile();
  std::shared_ptr<void> FollowSettingsFile();
  void TakeOtherWindowsChanges(const std::vector<TSettingText>& xxTexts);
  bool otherWindowTold_ = false;
  void ChooseEngineNamed(int xxN, const std::string& xxName);
  std::string setupPath_;  // the setup last opened or saved, "" for none
  Settings setupSaved_;    // its values as opened or saved
  void ShowSetupTitle();
  std::string EngineFromSetup(const vcl::TIniFile& xxSetup, int xxN, const std::string& xxName);
  std::array<std::string, 2> engineNames_;  // as the file holds them: a library item or a path
  Settings recorded_;                       // the state after the last step
  bool commitQueued_ = false;
  // The change being made: its name and, for an up-down, its key and whether the arrow is held.
  std::string changeName_, changeSource_;
  bool changeContinues_ = false;
  void Stepped(TUpDown* xxUD, TSettingKey xxKey, int xxN = 1);
  void WriteSetting(const std::string& xxKey, const std::string& xxText);
  void WriteSettings(const std::vector<TSettingText>& xxTexts);
  void StoreSettings(const std::vector<TSettingText>& xxTexts);
  // Writes the recent list as xxChange makes it of the list the file holds now.
  void ChangeRecentSetups(const std::function<std::vector<std::string>(std::vector<std::string>)>& xxChange);
  // One line above the graph: a refused typed value, a failed save, the values the file held
  // that were replaced; "" hides it.
  void ShowNote(const std::string& xxText);
  void ShowFallbacks(const std::vector<TSettingsFallback>& xxFallbacks);
  void ShowExactValue(TLabel* xxL, long double xxV);
  std::string reportedFailure_;  // the file and reason of the failed save told last
  std::string startUpReport_;    // what start-up tells once the window shows
  bool NewSaveFailure(const std::string& xxPath, const std::string& xxReason);
};

extern TMainForm* MainForm;
