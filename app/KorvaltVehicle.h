// The vehicle window: the car around one configuration, which the acceleration graph runs, and
// the configuration's best shift points. Every accepted value is saved at once by the owner.
#pragma once
#include <array>
#include <string>

#include "model/Conditions.h"
#include "model/Configuration.h"
#include "model/EngineCurve.h"
#include "model/Vehicle.h"
#include "controls/Controls.h"

// What the vehicle window reads and may change: the main window's vehicles and rollout. xxN is
// the configuration, 1 or 2.
class IVehicleOwner {
 public:
  virtual ~IVehicleOwner() = default;
  virtual const Configuration& ConfigurationOf(int xxN) const = 0;
  virtual const EngineCurve& EngineOf(int xxN) const = 0;
  virtual const Vehicle& VehicleOf(int xxN) const = 0;
  virtual double RolloutFeet() const = 0;
  virtual TUnits ShownUnits() const = 0;
  // One value from its settings text (xxKey one of the car's keys): saved and the graph
  // repainted when it differs. False, and nothing changed, when the value is refused.
  virtual bool ChangeVehicleValue(int xxN, TSettingKey xxKey, const std::string& xxText) = 0;
  virtual bool ChangeRollout(const std::string& xxText) = 0;
  // The air at the track, shared by both configurations; a value from its settings text (xxKey
  // a condition's key, "" to clear it): saved and the graph repainted when it differs.
  virtual const TConditions& TrackConditions() const = 0;
  virtual bool ChangeCondition(TSettingKey xxKey, const std::string& xxText) = 0;
  // What the change being made is called where it sets several values, for undo.
  virtual void NameChange(const std::string&) {}
  // Brings configuration xxN's engine list on screen and into focus, for a car without an engine.
  virtual void OfferEngineList(int xxN) = 0;
};

// "Match my run": the quarter mile a configuration's car ran, which the model is fitted to.
class TMatchRunForm : public vcl::TForm {
 public:
  explicit TMatchRunForm(TUnits xxUnits);
  // The time in s, the trap speed in the shown units, the 60 ft in s or empty, and the run's
  // date as yyyy-mm-dd (today, until changed).
  vcl::TEdit *QuarterEd, *TrapEd, *Feet60Ed, *DateEd;
  vcl::TLabel* ResultLbl;  // the model's times before and after, or what is missing
  vcl::TBitBtn *MatchBB, *CloseBB;
};

class TVehicleForm : public vcl::TForm {
 public:
  TVehicleForm();
  int ConfigN = 1;                 // the configuration shown
  IVehicleOwner* Owner = nullptr;  // where the values live: the main window

  // The number fields, in the order the settings file lists their keys.
  static constexpr int kNumberFields = 14;
  std::array<vcl::TEdit*, kNumberFields> NumberEds{};
  std::array<vcl::TLabel*, kNumberFields> UnitLbls{};  // beside each number field
  vcl::TEdit *WeightEd, *CdEd, *AreaEd, *RollResEd, *DriveLossEd, *ShiftTimeEd, *LaunchRPMEd, *DrivenShareEd,
      *GripEd, *InertiaEd, *CgRatioEd, *StallEd, *KFactorEd, *LockupEd, *RolloutEd;
  vcl::TComboBox *DriveCB, *ShiftModeCB, *GearboxCB;
  vcl::TCheckBox *BoostCB, *BrakeStallCB;
  // Altitude, air temperature, pressure and humidity, in the order of the settings table.
  static constexpr int kConditionFields = 4;
  std::array<vcl::TEdit*, kConditionFields> ConditionEds{};
  vcl::TLabel *TitleLbl, *ShiftPointsLbl, *RefusedLbl, *RolloutUnitLbl;
  vcl::TLabel* MatchedLbl;  // beside the title: the run the car was matched to, if any
  vcl::TBitBtn *SameBB, *MatchBB, *CloseBB;

  // Shows configuration xxN's values and best shift points, modally.
  int ShowFor(int xxN);
  void FormKeyPress(char& Key);
  void NumberEdExit(int xxField);
  void RolloutEdExit();
  void DriveCBSelect();
  void ShiftModeCBSelect();
  void BoostCBClick();
  void GearboxCBSelect();
  void BrakeStallCBClick();
  void ConditionEdExit(int xxField);
  void SameBBClick();
  // Opens "Match my run"; each Match there fits the drive loss and grip and saves them.
  void MatchBBClick();
  // The run typed into xxF fitted: "" saved nothing, else the text that says what happened.
  std::string MatchTo(const TMatchRunForm& xxF);
  void CloseBBClick();

 private:
  void CreateControls();
  void ShowValues();
  // A value's settings text as this window shows it, and what was typed as settings text.
  std::string Shown(const std::string& xxSuffix, const std::string& xxStored) const;
  std::string Stored(const std::string& xxSuffix, const std::string& xxShown) const;
  void ShowShiftPoints();
  bool showing_ = false;
  // A refused entry: the field shows its last good value again and the window says why.
  void Refuse(vcl::TEdit* xxField, const std::string& xxCaption, const std::string& xxText,
              const std::string& xxWants, const std::string& xxKept);
};

inline TVehicleForm* VehicleForm = nullptr;
