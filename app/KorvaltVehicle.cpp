/*
 * The vehicle window of one configuration, and the "Match my run" dialog it opens. Both windows
 * are built from field tables placed on rows through a row map. Each edit commits when focus
 * leaves it, through the IVehicleOwner, which checks and saves the value; a refused entry brings
 * back the last good text. Text passes through Shown and Stored, so the window shows the owner's
 * units while the owner keeps settings text. ShowFor sets ConfigN and fills every field before the
 * modal loop. The copy and the run match call NameChange first and then write several values,
 * which makes one undo step.
 */
#include "KorvaltVehicle.h"
#include "app/Ask.h"

#include "model/Acceleration.h"
#include "model/Numbers.h"
#include "model/RunMatch.h"
#include "files/SysUtils.h"

#include <ctime>

using namespace vcl;

namespace {

// One number field of the window: the settings key it writes, its caption, the unit shown beside
// it until the owner gives one, and the wording a refusal uses.
struct TNumberField {
  TSettingKey Key;
  const char* Caption;
  const char* Unit;
  const char* Wants;  // what the field takes, for a refusal
};

// In the order the settings file lists the keys.
constexpr TNumberField zzNumberFields[TVehicleForm::kNumberFields] = {
    {TSettingKey::Weight, "Weight with driver", "lb", "a weight above 0"},
    {TSettingKey::Cd, "Drag coefficient", "", "a number of 0 or more"},
    {TSettingKey::Area, "Frontal area", "sq ft", "an area of 0 or more"},
    {TSettingKey::RollRes, "Rolling resistance", "", "a number of 0 or more"},
    {TSettingKey::DriveLoss, "Driveline loss", "%", "a share from 0 to 100"},
    {TSettingKey::ShiftTime, "Shift time", "s", "a time of 0 or more"},
    {TSettingKey::LaunchRPM, "Launch engine speed", "rpm, 0: at peak torque", "an engine speed of 0 or more"},
    {TSettingKey::DrivenShare, "Weight on the driven axle", "%", "a share from 0 to 100"},
    {TSettingKey::Grip, "Tire grip", "", "a number above 0"},
    {TSettingKey::Inertia, "Engine and flywheel inertia", "lb ft\xC2\xB2", "a number of 0 or more"},
    {TSettingKey::CgRatio, "Centre of gravity height", "of the wheelbase", "a ratio from 0 to 1"},
    {TSettingKey::StallRPM, "Converter stall speed", "rpm (automatic)", "a stall speed from 500 to 20000"},
    {TSettingKey::KFactor, "Converter K-factor", "rpm/\xE2\x88\x9A" "ft-lb; 0: by stall", "0 or a K-factor from 20 to 1000"},
    {TSettingKey::Lockup, "Converter locks from gear", "9: never", "a gear from 1 to 9"},
};
// A field of the track conditions; it has no wording of its own, because ConditionEdExit takes the
// refusal text from SettingRule of the key.
struct TConditionField {
  TSettingKey Key;
  const char* Caption;
  const char* Unit;
};

// The settings keep them in these units whatever is shown.
constexpr TConditionField zzConditionFields[TVehicleForm::kConditionFields] = {
    {TSettingKey::Altitude, "Altitude", "ft"},
    {TSettingKey::AirTemp, "Air temperature", "\xC2\xB0" "F"},
    {TSettingKey::Baro, "Barometer at the track", "inHg, empty: from the altitude"},
    {TSettingKey::Humidity, "Relative humidity", "%, empty: dry air"},
};

// The rows of the window: the number fields with the lists among them, as the keys go, then
// the conditions that both configurations share.
constexpr int zzDriveRow = 7, zzBoostRow = 12, zzShiftModeRow = 13, zzGearboxRow = 14, zzRolloutRow = 18,
              zzConditionsRow = 19;
// The conditions start on the row under their heading, row 20, and fill rows 20 to 23, so the
// shift points label sits on row 24 and the refusal on row 25.
constexpr int zzFirstConditionRow = zzConditionsRow + 1, zzShiftPointsRow = zzFirstConditionRow + TVehicleForm::kConditionFields;
// Row of each number field, by its index in zzNumberFields; rows 7, 12, 13, 14 and 18 are left to
// the lists, the boost box and the rollout. For example, index 7 (driven share) goes to row 8 and
// index 11 (stall speed) to row 15. The two tables must stay the same length and order.
constexpr int zzRowOf[TVehicleForm::kNumberFields] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 15, 16, 17};

// DriveCBSelect indexes this with the list's ItemIndex, so it needs the same count and order as
// the items of DriveCB.
const char* const zzDriveWords[] = {"rear", "front", "all"};  // the settings text, in list order
// GearboxCBSelect indexes this the same way, so it must follow the items of GearboxCB.
const char* const zzGearboxWords[] = {"manual", "auto", "dct"};  // the settings text, in list order

const TFont WindowFont = Tahoma(-11, clWindowText);
// Captions start at x 12 and fields at x 190, each field 70 wide; rows start at y 40 and are 24
// apart.
constexpr int zzCaptionLeft = 12, zzFieldLeft = 190, zzFieldWidth = 70, zzTop = 40, zzRowHeight = 24;

// Top of a row; for example, row 19 is at 40 + 19 * 24 = 496.
int RowTop(int xxRow) { return zzTop + xxRow * zzRowHeight; }

// Asks, modally, before a copy overwrites the values that differ: xxWhat says which, the answer
// is true for "Copy".
bool ConfirmCopy(const std::string& xxCaption, const std::string& xxWhat) {
  // Only mrOk counts as agreement; any other answer from Ask is false.
  return Ask(xxCaption, xxWhat, {{"Copy", mrOk}, {"Cancel", mrCancel}}) == mrOk;
}

// A mark of the run: empty is none; false for text that is no number.
bool ReadMark(const std::string& xxText, std::optional<double>& xxMark) {
  // Surrounding blanks are trimmed, so text holding only blanks counts as empty.
  const std::string t = Trim(xxText);
  long double v = 0;
  // Returns true for empty text and leaves xxMark as it was, so a mark the user leaves out stays
  // unset.
  if (t.empty()) return true;
  // Text that does not parse returns false and also leaves xxMark untouched.
  if (!TryParseDecimal(t, v)) return false;
  xxMark = double(v);
  return true;
}

// The local date, as the settings keep a run's.
std::string Today() {
  // The date comes from the local time zone through the POSIX localtime_r.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Sixteen bytes hold the ten characters of yyyy-mm-dd and the terminating null.
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y-%m-%d", &local);
  return buf;
}

// A time to 2 decimals and a speed to 1; the speed is stored in imperial units and converted here
// to xxUnits. A missing mark prints a placeholder.
std::string TimeAndSpeed(const std::optional<TTimeAndSpeed>& xxM, TUnits xxUnits) {
  if (!xxM) return "\xE2\x80\x93";
  return FloatToStrF(xxM->Time, 2) + " s @ " + FloatToStrF(Shown(xxUnits, TQuantity::RoadSpeed, xxM->Speed), 1) + " " +
         UnitLabel(xxUnits, TQuantity::RoadSpeed);
}

}  // namespace

// Four rows of label, edit and unit, filled from parallel arrays. Close ends the dialog with mrOk;
// the caller sets the handler of MatchBB.
TMatchRunForm::TMatchRunForm(TUnits xxUnits) {
  SetFont(WindowFont);
  SetCaption("Match my run");
  SetClientSize(420, 214);
  SetColor(clKorvaltWindow);
  SetToolWindow();
  AddLabel(zzCaptionLeft, 12, "Your run's quarter mile, and its 60 ft if you know it:", WindowFont);
  const char* captions[] = {"Quarter-mile time", "Trap speed", "60 ft time", "Date of the run"};
  const std::string units[] = {"s", UnitLabel(xxUnits, TQuantity::RoadSpeed), "s, may stay empty", "yyyy-mm-dd"};
  // Addresses of the member pointers, so the loop can set QuarterEd through DateEd in order.
  TEdit** eds[] = {&QuarterEd, &TrapEd, &Feet60Ed, &DateEd};
  for (int i = 0; i < 4; ++i) {
    const int top = 36 + i * zzRowHeight;
    AddLabel(zzCaptionLeft, top + 3, captions[i], WindowFont);
    *eds[i] = Add<TEdit>();
    (*eds[i])->SetBounds(zzFieldLeft, top, zzFieldWidth, 20);
    (*eds[i])->SetAccessibleName(std::string(captions[i]) + ", " + units[i]);
    AddLabel(zzFieldLeft + zzFieldWidth + 6, top + 3, units[i], WindowFont);
  }
  // The run's date starts as today's date.
  DateEd->SetText(Today());
  // Under the last row, which ends at 36 + 3 * 24 + 20 = 128. The label has a fixed size and
  // wraps, so a long result takes two lines instead of widening the window.
  ResultLbl = AddLabel(zzCaptionLeft, 136, "", Tahoma(-11, clNavy));
  ResultLbl->AutoSize = false;
  ResultLbl->SetWordWrap(true);
  ResultLbl->SetBounds(zzCaptionLeft, 136, 396, 42);
  MatchBB = Add<TBitBtn>();
  MatchBB->SetCaption("Match");
  MatchBB->SetBounds(240, 182, 80, 24);
  CloseBB = Add<TBitBtn>();
  CloseBB->SetCaption("Close");
  CloseBB->SetBounds(332, 182, 76, 24);
  CloseBB->OnClick = [this] { SetModalResult(mrOk); };
}

TVehicleForm::TVehicleForm() {
  SetFont(WindowFont);
  SetCaption("Vehicle");
  // RowTop(25) is 40 + 25 * 24 = 640, and 76 more leave room below it for the refusal label and
  // the row of buttons.
  SetClientSize(420, RowTop(zzShiftPointsRow + 1) + 76);  // the refusal, then the buttons
  SetColor(clKorvaltWindow);
  SetToolWindow();
  // The form sees each key before the focused control does, which lets FormKeyPress catch Escape
  // in any field.
  KeyPreview = true;
  CreateControls();
}

// Makes every control once; ShowFor and ShowValues only change their text.
void TVehicleForm::CreateControls() {
  TitleLbl = AddLabel(zzCaptionLeft, 10, "Configuration #1", Tahoma(-15, clMaroon, true));
  MatchedLbl = AddLabel(zzFieldLeft, 14, "", Tahoma(-11, clNavy));
  for (int i = 0; i < kNumberFields; ++i) {
    const TNumberField& d = zzNumberFields[i];
    const int top = RowTop(zzRowOf[i]);
    AddLabel(zzCaptionLeft, top + 3, d.Caption, WindowFont);
    // The edit is stored at the index of its table entry, and its OnExit captures that same index.
    TEdit* e = NumberEds[i] = Add<TEdit>();
    e->SetBounds(zzFieldLeft, top, zzFieldWidth, 20);
    e->SetAccessibleName(std::string(d.Caption) + ", " + d.Unit);
    // The unit label is kept, so that ShowValues can relabel it in the owner's units.
    UnitLbls[i] = AddLabel(zzFieldLeft + zzFieldWidth + 6, top + 3, d.Unit, WindowFont);
    e->OnExit = [this, i] { NumberEdExit(i); };
  }
  // The named edits are aliases into NumberEds by table position; reordering zzNumberFields means
  // reordering these too.
  WeightEd = NumberEds[0], CdEd = NumberEds[1], AreaEd = NumberEds[2], RollResEd = NumberEds[3];
  DriveLossEd = NumberEds[4], ShiftTimeEd = NumberEds[5], LaunchRPMEd = NumberEds[6];
  DrivenShareEd = NumberEds[7], GripEd = NumberEds[8], InertiaEd = NumberEds[9], CgRatioEd = NumberEds[10];
  StallEd = NumberEds[11], KFactorEd = NumberEds[12], LockupEd = NumberEds[13];

  AddLabel(zzCaptionLeft, RowTop(zzDriveRow) + 3, "Driven wheels", WindowFont);
  DriveCB = Add<TComboBox>();
  DriveCB->SetBounds(zzFieldLeft, RowTop(zzDriveRow), 120, 20);
  DriveCB->SetAccessibleName("Driven wheels");
  DriveCB->AddStrings({"Rear", "Front", "All four"});
  AddLabel(zzCaptionLeft, RowTop(zzShiftModeRow) + 3, "Upshifts", WindowFont);
  ShiftModeCB = Add<TComboBox>();
  ShiftModeCB->SetBounds(zzFieldLeft, RowTop(zzShiftModeRow), 200, 20);
  ShiftModeCB->SetAccessibleName("Upshifts");
  ShiftModeCB->AddStrings({"At the shift point", "At the best shift points"});
  AddLabel(zzCaptionLeft, RowTop(zzGearboxRow) + 3, "Gearbox", WindowFont);
  GearboxCB = Add<TComboBox>();
  GearboxCB->SetBounds(zzFieldLeft, RowTop(zzGearboxRow), 100, 20);
  GearboxCB->SetAccessibleName("Gearbox");
  GearboxCB->AddStrings({"Manual", "Automatic", "Dual-clutch"});
  BrakeStallCB = Add<TCheckBox>();
  // On the gearbox row, at x 296, just right of the 100-wide gearbox list, which ends at 290.
  BrakeStallCB->SetBounds(zzFieldLeft + 106, RowTop(zzGearboxRow), 112, 20);
  BrakeStallCB->SetCaption("Brake-stall launch");
  BrakeStallCB->SetHint("Automatic: launch from a foot-brake stall, or else from idle");
  BoostCB = Add<TCheckBox>();
  BoostCB->SetBounds(zzCaptionLeft, RowTop(zzBoostRow), 380, 20);
  BoostCB->SetCaption("Turbo or supercharged: power kept in thin or hot air");
  AddLabel(zzCaptionLeft, RowTop(zzRolloutRow) + 3, "Rollout (both configurations)", WindowFont);
  RolloutEd = Add<TEdit>();
  RolloutEd->SetBounds(zzFieldLeft, RowTop(zzRolloutRow), zzFieldWidth, 20);
  RolloutEd->SetAccessibleName("Rollout, feet");
  // Kept because ShowValues rewrites the unit in the shown units.
  RolloutUnitLbl = AddLabel(zzFieldLeft + zzFieldWidth + 6, RowTop(zzRolloutRow) + 3, "ft, 0: from standstill", WindowFont);

  AddLabel(zzCaptionLeft, RowTop(zzConditionsRow) + 6, "Conditions (both configurations)", Tahoma(-11, clMaroon, true));
  for (int i = 0; i < kConditionFields; ++i) {
    const int top = RowTop(zzFirstConditionRow + i);
    AddLabel(zzCaptionLeft, top + 3, zzConditionFields[i].Caption, WindowFont);
    TEdit* e = ConditionEds[i] = Add<TEdit>();
    e->SetBounds(zzFieldLeft, top, zzFieldWidth, 20);
    e->SetAccessibleName(std::string(zzConditionFields[i].Caption) + ", " + zzConditionFields[i].Unit);
    AddLabel(zzFieldLeft + zzFieldWidth + 6, top + 3, zzConditionFields[i].Unit, WindowFont);
    e->OnExit = [this, i] { ConditionEdExit(i); };
  }

  ShiftPointsLbl = AddLabel(zzCaptionLeft, RowTop(zzShiftPointsRow) + 6, "", Tahoma(-11, clNavy));
  RefusedLbl = AddLabel(zzCaptionLeft, RowTop(zzShiftPointsRow + 1) + 6, "", Tahoma(-11, clRed));
  RefusedLbl->SetWordWrap(true);
  // The width uses ClientWidth, so it relies on the constructor setting the client size before
  // CreateControls runs.
  RefusedLbl->SetBounds(zzCaptionLeft, RowTop(zzShiftPointsRow + 1) + 6, ClientWidth() - 2 * zzCaptionLeft, 30);
  SameBB = Add<TBitBtn>();
  SameBB->SetCaption("Same as the other configuration");
  // The buttons sit 34 above the bottom edge, so they move with any change to the client height.
  SameBB->SetBounds(zzCaptionLeft, ClientHeight() - 34, 200, 24);
  MatchBB = Add<TBitBtn>();
  MatchBB->SetCaption("Match my run\xE2\x80\xA6");
  MatchBB->SetBounds(zzCaptionLeft + 206, ClientHeight() - 34, 100, 24);
  MatchBB->SetHint("Fit the driveline loss and the grip to a quarter mile this car ran");
  CloseBB = Add<TBitBtn>();
  CloseBB->SetCaption("Close");
  CloseBB->SetBounds(ClientWidth() - 88, ClientHeight() - 34, 76, 24);

  // The handlers are wired only after every control exists.
  OnKeyPress = [this](char& Key) { FormKeyPress(Key); };
  RolloutEd->OnExit = [this] { RolloutEdExit(); };
  DriveCB->OnSelect = [this] { DriveCBSelect(); };
  ShiftModeCB->OnSelect = [this] { ShiftModeCBSelect(); };
  BoostCB->OnClick = [this] { BoostCBClick(); };
  GearboxCB->OnSelect = [this] { GearboxCBSelect(); };
  BrakeStallCB->OnClick = [this] { BrakeStallCBClick(); };
  SameBB->OnClick = [this] { SameBBClick(); };
  MatchBB->OnClick = [this] { MatchBBClick(); };
  CloseBB->OnClick = [this] { CloseBBClick(); };
}

int TVehicleForm::ShowFor(int xxN) {
  // Any number other than 1 means configuration 2, so 3 - ConfigN is always the other one.
  ConfigN = xxN == 1 ? 1 : 2;
  const std::string name = "Configuration #" + IntToStr(ConfigN);
  SetCaption("Vehicle of " + name);
  TitleLbl->SetCaption(name);
  SameBB->SetCaption("Copy configuration #" + IntToStr(3 - ConfigN) + "'s vehicle");
  // A refusal left from an earlier showing is cleared.
  RefusedLbl->SetCaption("");
  ShowValues();
  ShowShiftPoints();
  return ShowModal();
}

void TVehicleForm::ShowValues() {
  const Vehicle& v = Owner->VehicleOf(ConfigN);
  for (int i = 0; i < kNumberFields; ++i) {
    // The key's settings name is the suffix through which values are read and converted.
    const char* suffix = Decl(zzNumberFields[i].Key).Name;
    NumberEds[i]->SetText(Shown(suffix, VehicleValueText(v, suffix)));
    // The table's unit stays when the owner has no label for the current units.
    if (const std::string unit = VehicleUnitLabel(Owner->ShownUnits(), suffix); !unit.empty()) UnitLbls[i]->SetCaption(unit);
  }
  DriveCB->SetItemIndex(int(v.Drive));
  // Item 0 is AtShiftPoint and any other mode shows as item 1; ShiftModeCBSelect writes the index
  // back as "0" or "1".
  ShiftModeCB->SetItemIndex(v.ShiftMode == TShiftMode::AtShiftPoint ? 0 : 1);
  GearboxCB->SetItemIndex(int(v.Trans));
  MatchedLbl->SetCaption(MatchedNote(v));
  showing_ = true;  // showing the value is no click of the user's
  BoostCB->SetChecked(v.Boost);
  BrakeStallCB->SetChecked(v.BrakeStall);
  // Cleared at once, so that later clicks of the user's are saved again.
  showing_ = false;
  for (int i = 0; i < kConditionFields; ++i)
    ConditionEds[i]->SetText(ConditionText(Owner->TrackConditions(), Decl(zzConditionFields[i].Key).Name));
  // The rollout belongs to the owner, not to the configuration, so both configurations show the
  // same value.
  RolloutEd->SetText(Shown(kRolloutSuffix, RolloutText(Owner->RolloutFeet())));
  RolloutUnitLbl->SetCaption(VehicleUnitLabel(Owner->ShownUnits(), kRolloutSuffix) + ", 0: from standstill");
}

std::string TVehicleForm::Shown(const std::string& xxSuffix, const std::string& xxStored) const {
  return ShownVehicleText(Owner->ShownUnits(), xxSuffix, xxStored);
}

std::string TVehicleForm::Stored(const std::string& xxSuffix, const std::string& xxShown) const {
  return StoredVehicleText(Owner->ShownUnits(), xxSuffix, xxShown);
}

// Runs BestShiftPoints with the track conditions. When there is no result, the label shows a
// placeholder; otherwise it shows one rounded rpm for each upshift, from gear g to g + 1 for g
// from 1 to nGears - 1. With 4 gears, for example, that gives three entries.
void TVehicleForm::ShowShiftPoints() {
  const Configuration& c = Owner->ConfigurationOf(ConfigN);
  SimulationOptions options;
  options.Conditions = Owner->TrackConditions();
  const std::optional<TShiftPoints> best = BestShiftPoints(c, Owner->EngineOf(ConfigN), Owner->VehicleOf(ConfigN), options);
  std::string wrk = "Best shift points: ";
  if (!best) wrk += "\xE2\x80\x93 (no reference engine)";
  // Testing best in the loop condition skips the loop when there is no result.
  for (int g = 1; best && g < c.nGears; ++g)
    wrk += (g > 1 ? ",  " : "") + IntToStr(g) + "\xE2\x80\x93" + IntToStr(g + 1) + " " + IntToStr(Round((*best)[g]));
  if (best) wrk += " rpm";
  ShiftPointsLbl->SetCaption(wrk);
}

void TVehicleForm::Refuse(TEdit* xxField, const std::string& xxCaption, const std::string& xxText,
                          const std::string& xxWants, const std::string& xxKept) {
  // The field gets its last good value back; if that value is empty, the message says the field
  // was left empty.
  xxField->SetText(xxKept);
  RefusedLbl->SetCaption(xxCaption + ": \"" + xxText + "\" refused, it wants " + xxWants + "; " +
                         (xxKept.empty() ? std::string("left empty.") : "kept " + xxKept + "."));
}

// Text left as it was shown changes nothing: a value shown rounded in metric is not saved rounded.
void TVehicleForm::NumberEdExit(int xxField) {
  const TNumberField& d = zzNumberFields[xxField];
  const char* suffix = Decl(d.Key).Name;
  TEdit* e = NumberEds[xxField];
  const std::string text = e->Text(), kept = Shown(suffix, VehicleValueText(Owner->VehicleOf(ConfigN), suffix));
  // Unchanged text is skipped; changed text is converted to settings text and handed to the owner,
  // which may refuse it.
  if (text != kept && !Owner->ChangeVehicleValue(ConfigN, d.Key, Stored(suffix, text))) {
    Refuse(e, d.Caption, text, std::string(d.Wants) + ", up to a million", kept);
    return;
  }
  // Shows the value again as the owner saved it, so typed text is put into the window's own form.
  e->SetText(Shown(suffix, VehicleValueText(Owner->VehicleOf(ConfigN), suffix)));
  // Re-read because the owner may alter the matched run with the value.
  MatchedLbl->SetCaption(MatchedNote(Owner->VehicleOf(ConfigN)));
  RefusedLbl->SetCaption("");
}

void TVehicleForm::RolloutEdExit() {
  const std::string text = RolloutEd->Text(), kept = Shown(kRolloutSuffix, RolloutText(Owner->RolloutFeet()));
  // Same pattern as NumberEdExit, for the rollout both configurations share.
  if (text != kept && !Owner->ChangeRollout(Stored(kRolloutSuffix, text))) {
    Refuse(RolloutEd, "Rollout", text, "a distance of 0 or more, up to a million", kept);
    return;
  }
  RolloutEd->SetText(Shown(kRolloutSuffix, RolloutText(Owner->RolloutFeet())));
  RefusedLbl->SetCaption("");
}

void TVehicleForm::DriveCBSelect() {
  const int i = DriveCB->ItemIndex();
  // The bounds test skips an ItemIndex of -1, when nothing is selected; a refusal of the owner's
  // is ignored here.
  if (i >= 0 && i < 3) Owner->ChangeVehicleValue(ConfigN, TSettingKey::Drive, zzDriveWords[i]);
}

void TVehicleForm::ShiftModeCBSelect() {
  const int i = ShiftModeCB->ItemIndex();
  if (i >= 0 && i < 2) Owner->ChangeVehicleValue(ConfigN, TSettingKey::ShiftMode, IntToStr(i));
}

void TVehicleForm::BoostCBClick() {
  // Skipped while ShowValues sets the box, so only a user's click is saved.
  if (!showing_) Owner->ChangeVehicleValue(ConfigN, TSettingKey::Boost, BoostCB->Checked() ? "1" : "0");
}

void TVehicleForm::GearboxCBSelect() {
  const int i = GearboxCB->ItemIndex();
  if (i >= 0 && i < 3) Owner->ChangeVehicleValue(ConfigN, TSettingKey::Trans, zzGearboxWords[i]);
}

void TVehicleForm::BrakeStallCBClick() {
  if (!showing_) Owner->ChangeVehicleValue(ConfigN, TSettingKey::BrakeStall, BrakeStallCB->Checked() ? "1" : "0");
}

// Condition text goes to the owner without conversion, because the settings keep conditions in
// fixed units; empty text asks the owner to clear the value.
void TVehicleForm::ConditionEdExit(int xxField) {
  const TSettingKey key = zzConditionFields[xxField].Key;
  const char* name = Decl(key).Name;
  // The index is converted to size_t to index the std::array.
  TEdit* e = ConditionEds[size_t(xxField)];
  const std::string text = e->Text(), kept = ConditionText(Owner->TrackConditions(), name);
  if (text != kept && !Owner->ChangeCondition(key, text)) {
    Refuse(e, zzConditionFields[xxField].Caption, text, SettingRule(key), kept);
    return;
  }
  e->SetText(ConditionText(Owner->TrackConditions(), name));
  RefusedLbl->SetCaption("");
}

void TVehicleForm::FormKeyPress(char& Key) {
  // Character 27 is Escape; setting Key to 0 consumes it, and the window closes with mrCancel
  // instead of the mrOk of Close.
  if (Key != 27) return;
  Key = 0;
  SetModalResult(mrCancel);
}

// Every vehicle value of the other configuration, so that the two differ by their gearing alone;
// values typed here that differ are only overwritten once the user agrees.
void TVehicleForm::SameBBClick() {
  const Vehicle& other = Owner->VehicleOf(3 - ConfigN);
  // Lists the values that would be overwritten; when they all match, no question is asked.
  const std::string lost = VehicleDifferences(Owner->VehicleOf(ConfigN), other, Owner->ShownUnits());
  if (!lost.empty() &&
      !ConfirmCopy(SameBB->Caption(), "Configuration #" + IntToStr(ConfigN) + "'s values become configuration #" +
                                          IntToStr(3 - ConfigN) + "'s (now / copied): " + lost + "."))
    return;
  // Named before the writes, so the copy forms one undo step.
  Owner->NameChange("#" + IntToStr(ConfigN) + " Same as the other configuration");
  // Copies every declaration of kind Car by its settings text, one write per key.
  for (const TSettingDecl& d : SettingDecls())
    if (d.Kind == TSettingKind::Car) Owner->ChangeVehicleValue(ConfigN, d.Key, VehicleValueText(other, d.Name));
  RefusedLbl->SetCaption("");
  // The fields and shift points are refreshed, since the copy may change them all.
  ShowValues();
  ShowShiftPoints();
}

void TVehicleForm::MatchBBClick() {
  TMatchRunForm f(Owner->ShownUnits());
  // The handler captures f by reference; this works only because ShowModal returns before f leaves
  // scope.
  f.MatchBB->OnClick = [this, &f] { f.ResultLbl->SetCaption(MatchTo(f)); };
  f.ShowModal();
  RefusedLbl->SetCaption("");
  // Refreshed after the dialog, because each Match may have saved a new driveline loss and grip.
  ShowValues();
  ShowShiftPoints();
}

// The fit is saved as the configuration's driveline loss and grip, each through the one write.
std::string TVehicleForm::MatchTo(const TMatchRunForm& xxF) {
  const TUnits units = Owner->ShownUnits();
  TRunSlip slip;
  // The marks are checked in order, and each failure returns a message before anything is written.
  if (!ReadMark(xxF.QuarterEd->Text(), slip.Quarter) || !ReadMark(xxF.TrapEd->Text(), slip.QuarterTrap) ||
      !ReadMark(xxF.Feet60Ed->Text(), slip.Feet60))
    return "A time or speed is not a number; nothing changed.";
  if (!slip.Quarter || !slip.QuarterTrap) return "The quarter-mile time and trap speed are both needed; nothing changed.";
  const std::string date = Trim(xxF.DateEd->Text());
  // The date is checked before any fit, so a bad date also changes nothing.
  if (!IsIsoDate(date)) return "The run's date wants yyyy-mm-dd, as 2024-06-30; nothing changed.";
  // The global ::Stored turns the trap speed from the shown units into stored imperial units; the
  // member Stored works on settings text instead.
  slip.QuarterTrap = double(::Stored(units, TQuantity::RoadSpeed, *slip.QuarterTrap));
  if (!Usable(Owner->EngineOf(ConfigN))) return "Choose this configuration's reference engine first; nothing changed.";
  const std::optional<TRunMatch> m =
      MatchRun(Owner->ConfigurationOf(ConfigN), Owner->VehicleOf(ConfigN), Owner->EngineOf(ConfigN),
               Owner->RolloutFeet(), slip, RunOptions(TUnits::Imperial, Owner->TrackConditions()));
  // An empty result from MatchRun returns this message before any write.
  if (!m) return "The model cannot run this car with that run (times and speeds above 0, below 1000); nothing changed.";
  // One undo step; the date goes last, as the fitted values would clear it.
  Owner->NameChange("#" + IntToStr(ConfigN) + " Match my run");
  Owner->ChangeVehicleValue(ConfigN, TSettingKey::DriveLoss, VehicleValueText(m->Fitted, Decl(TSettingKey::DriveLoss).Name));
  Owner->ChangeVehicleValue(ConfigN, TSettingKey::Grip, VehicleValueText(m->Fitted, Decl(TSettingKey::Grip).Name));
  Owner->ChangeVehicleValue(ConfigN, TSettingKey::Matched, date);
  // slip.QuarterTrap is in stored units by now, so TimeAndSpeed converts it back to the shown
  // units for this text.
  return "Quarter mile: your run " + TimeAndSpeed(TTimeAndSpeed{*slip.Quarter, *slip.QuarterTrap}, units) +
         "; the model " + TimeAndSpeed(m->Before.QuarterMile, units) + " before, " +
         TimeAndSpeed(m->After.QuarterMile, units) + " after. Saved: driveline loss " +
         FloatToStrF(m->Fitted.DriveLoss, 1) + " %, grip " + FloatToStrF(m->Fitted.Grip, 2) + ", " +
         MatchedNote(Owner->VehicleOf(ConfigN)) + ".";
}

// Ends the modal loop with mrOk; every accepted value has already been saved on exit from its
// field.
void TVehicleForm::CloseBBClick() { SetModalResult(mrOk); }
