/*
 * Lets the user steer how an engine file is read, and saves the result as a dyno data file.
 * ShowFor loads the file's bytes once and opens the window modally. Each list selection writes
 * into choices_ and calls Reread, which passes those same bytes and the choices to ReadEngineFile.
 * Reread then refreshes every list, the row preview, the note, the peaks and the curve from the
 * new reading_. OK turns reading_ into comment lines and rpm hp torque lines and writes them into
 * the dyno folder, setting SavedPath; Cancel or Escape closes without writing.
 */
#include "KorvaltImport.h"

#include <algorithm>
#include <cmath>

#include "dyno/KorvaltDynoGrf.h"
#include "model/Quote.h"
#include "files/SysUtils.h"

using namespace vcl;

namespace {

const TFont WindowFont = Tahoma(-11, clWindowText);
constexpr TColor zzReadColumn = 0x00C0F0FF;  // light yellow behind the columns read

// One separator as the list shows it and as the saved file's comment words it.
struct TSeparator {
  char Sep;
  const char* Caption;  // in the list
  const char* Words;    // in the file's comment
};
// Item i of SeparatorCB is entry i here, so an item index picks the separator directly.
constexpr TSeparator zzSeparators[] = {
    {'\t', "Tab", "tabs"}, {';', "Semicolon ( ; )", "semicolons"}, {',', "Comma ( , )", "commas"}, {' ', "Blanks", "blanks"}};

// Null for a separator outside the table; callers then show no selection or a question mark.
const TSeparator* SeparatorOf(char xxSep) {
  for (const TSeparator& s : zzSeparators)
    if (s.Sep == xxSep) return &s;
  return nullptr;
}

// The units as the reader names them, in the order the lists show them.
const std::vector<std::string> zzRPMUnits = {"rpm", "rpm \xC3\x97 1000", "rad/s"};
const std::vector<std::string> zzTorqueUnits = {"ft-lb", "lb-in", "N\xC2\xB7m", "kgf\xC2\xB7m", "daN\xC2\xB7m"};
const std::vector<std::string> zzPowerUnits = {"hp", "PS", "kW", "W"};
// The optional column lists' last item; ColumnChoice compares item text against it.
const char* const zzNoColumn = "(none)";

constexpr int zzCaptionLeft = 12, zzFieldLeft = 104, zzColumnWidth = 206, zzUnitLeft = 316, zzUnitWidth = 92;
constexpr int zzChoicesTop = 206, zzRowHeight = 28;
constexpr size_t zzShownLine = 60;  // bytes of a line in the header list
constexpr int zzCellMin = 40, zzCellMax = 170, zzCellPerByte = 7;

// Example: row 3 starts at 206 + 3 × 28 = 290 pixels.
int RowTop(int xxRow) { return zzChoicesTop + xxRow * zzRowHeight; }

// Gives -1 when absent, which leaves a list with no selection.
int IndexOf(const std::vector<std::string>& xxItems, const std::string& xxItem) {
  const auto at = std::find(xxItems.begin(), xxItems.end(), xxItem);
  return at == xxItems.end() ? -1 : int(at - xxItems.begin());
}

// A line of the file as one line of a list or a comment: control characters as blanks.
std::string OneLine(std::string xxText) {
  std::replace_if(xxText.begin(), xxText.end(), [](char c) { return (unsigned char)c < 32; }, ' ');
  return xxText;
}

// Column j of the table as its list shows it, 1-based as the user counts.
std::string ColumnItem(const std::vector<std::string>& xxColumns, size_t xxJ) {
  // Example: column index 0 named RPM shows as "1: RPM".
  return IntToStr((long long)xxJ + 1) + ": " + Shortened(OneLine(xxColumns[xxJ]));
}

// Fills a column list: every column, and "(none)" after them where the column may be left out.
void ShowColumns(TComboBox* xxCB, const std::vector<std::string>& xxColumns, int xxChosen, bool xxOptional) {
  xxCB->ClearItems();
  for (size_t j = 0; j < xxColumns.size(); ++j) xxCB->AddItem(ColumnItem(xxColumns, j));
  if (xxOptional && !xxColumns.empty()) xxCB->AddItem(zzNoColumn);
  // Example with three columns: a reader choice of 1 selects item 1; no choice selects the (none)
  // item at index 3 in an optional list, and nothing in the engine speed list.
  xxCB->SetItemIndex(xxChosen >= 0 ? xxChosen : xxOptional && !xxColumns.empty() ? int(xxColumns.size()) : -1);
}

void ShowUnits(TComboBox* xxCB, const std::vector<std::string>& xxUnits, const std::string& xxRead) {
  // The unit items are added only on first use, since they never change; afterwards only the
  // selection moves, and a unit the list lacks clears it.
  if (xxCB->Items().empty()) xxCB->AddStrings(xxUnits);
  xxCB->SetItemIndex(IndexOf(xxUnits, xxRead));
}

// A column choice as the reader takes it: the 1-based position, or "none".
std::string ColumnChoice(const TComboBox* xxCB) {
  const int i = xxCB->ItemIndex();
  if (i < 0) return "";
  // Example: the third item gives "3"; an empty string means no column was chosen.
  return xxCB->Items()[size_t(i)] == zzNoColumn ? "none" : IntToStr(i + 1);
}

std::string ColumnWords(const TEngineTable& xxT, int xxColumn, const std::string& xxUnit) {
  // A reader column index of 2 is worded as column 3, then the quoted name, then "in" and the
  // unit; -1 means the reading uses no column.
  if (xxColumn < 0) return "none";
  return "column " + IntToStr(xxColumn + 1) + " " + Quote(xxT.Columns[size_t(xxColumn)]) + " in " + xxUnit;
}

// Two decimals keep every digit a dyno prints; the point whatever the locale.
std::string DataNumber(double xxV) { return FloatToStr(std::round(xxV * 100) / 100, '.'); }

}  // namespace

// Both must hold: the Chose flag is set and the header line number is above 0.
bool ImportNeeded(const TEngineFile& xxF) { return xxF.Chose && xxF.Table.HeaderLine > 0; }

TImportForm::TImportForm() {
  SetFont(WindowFont);
  SetCaption("Import Engine File");
  PlaceName = "import";
  SetClientSize(780, 560);
  SetColor(clKorvaltWindow);
  SetToolWindow();
  // The form sees each key before its controls do, so FormKeyPress can take Escape whatever has
  // focus.
  KeyPreview = true;
  CreateControls();
}

void TImportForm::CreateControls() {
  TFont bold = WindowFont;
  bold.Bold = true;
  FileLbl = AddLabel(zzCaptionLeft, 10, "", bold);
  RowsLB = Add<TListBox>();
  RowsLB->SetStyle(TListBoxStyle::lbOwnerDrawFixed);
  RowsLB->SetItemHeight(16);
  RowsLB->SetColor(clWindow);
  RowsLB->SetAccessibleName("The file's first rows");
  RowsLB->SetBounds(zzCaptionLeft, 30, 756, 166);
  // Rows are drawn by hand so that each cell gets its own width and the read columns get their
  // colour.
  RowsLB->OnDrawItem = [this](TCanvas& c, int i, TRect r, bool s) { RowsLBDrawItem(c, i, r, s); };

  // A unit list has no caption of its own; its name says whose unit it is.
  const struct {
    const char* Caption;
    const char* Name;
    TComboBox** CB;
    int Row, Left, Width;
    void (TImportForm::*Select)();
  } choices[] = {
      {"Separator", "Separator", &SeparatorCB, 0, zzFieldLeft, zzColumnWidth, &TImportForm::SeparatorCBSelect},
      {"Column names", "Column names", &HeaderCB, 1, zzFieldLeft, zzColumnWidth + zzUnitWidth + 4,
       &TImportForm::HeaderCBSelect},
      {"Run", "Run", &RunCB, 2, zzFieldLeft, zzColumnWidth, &TImportForm::RunCBSelect},
      {"Engine speed", "Engine speed column", &RPMColumnCB, 3, zzFieldLeft, zzColumnWidth,
       &TImportForm::RPMColumnCBSelect},
      {nullptr, "Engine speed unit", &RPMUnitCB, 3, zzUnitLeft, zzUnitWidth, &TImportForm::RPMUnitCBSelect},
      {"Torque", "Torque column", &TorqueColumnCB, 4, zzFieldLeft, zzColumnWidth, &TImportForm::TorqueColumnCBSelect},
      {nullptr, "Torque unit", &TorqueUnitCB, 4, zzUnitLeft, zzUnitWidth, &TImportForm::TorqueUnitCBSelect},
      {"Power", "Power column", &PowerColumnCB, 5, zzFieldLeft, zzColumnWidth, &TImportForm::PowerColumnCBSelect},
      {nullptr, "Power unit", &PowerUnitCB, 5, zzUnitLeft, zzUnitWidth, &TImportForm::PowerUnitCBSelect},
  };
  // Each entry adds its caption label, if it has one, and a combo box stored through the CB
  // pointer; the box's selection calls that entry's handler on this form.
  for (const auto& c : choices) {
    if (c.Caption) AddLabel(zzCaptionLeft, RowTop(c.Row) + 3, c.Caption, WindowFont);
    TComboBox* cb = *c.CB = Add<TComboBox>();
    cb->SetAccessibleName(c.Name);
    cb->SetBounds(c.Left, RowTop(c.Row), c.Width, 22);
    cb->SetDropDownCount(16);
    cb->OnSelect = [this, select = c.Select] { (this->*select)(); };
  }
  // Filled once in table order, so index i is zzSeparators[i].
  for (const TSeparator& s : zzSeparators) SeparatorCB->AddItem(s.Caption);

  NoteLbl = Add<TLabel>();
  NoteLbl->AutoSize = false;
  NoteLbl->SetWordWrap(true);
  NoteLbl->SetBounds(zzCaptionLeft, RowTop(6) + 4, 396, 130);
  CurvePB = Add<TPaintBox>();
  CurvePB->SetColor(clWindow);
  CurvePB->SetBounds(420, zzChoicesTop, 348, 268);
  CurvePB->OnPaint = [this] { CurvePBPaint(); };
  PeaksLbl = AddLabel(420, zzChoicesTop + 276, "", Tahoma(-11, clNavy));
  PeaksLbl->AutoSize = false;
  PeaksLbl->SetBounds(420, zzChoicesTop + 276, 348, 18);

  OkBB = Add<TBitBtn>();
  OkBB->SetCaption("OK");
  OkBB->SetBounds(596, 522, 80, 26);
  OkBB->OnClick = [this] { OkBBClick(); };
  CancelBB = Add<TBitBtn>();
  CancelBB->SetCaption("Cancel");
  CancelBB->SetBounds(688, 522, 80, 26);
  CancelBB->OnClick = [this] { CancelBBClick(); };
  OnKeyPress = [this](char& Key) { FormKeyPress(Key); };
}

int TImportForm::ShowFor(const std::string& xxPath, TUnits xxUnits) {
  path_ = xxPath;
  units_ = xxUnits;
  // A new file starts with no choices, so the reader picks everything itself.
  choices_ = {};
  // Stays empty until OK writes a file, so a cancelled dialog leaves it empty.
  SavedPath.clear();
  // Reads at most one byte past the engine file limit; these bytes stay fixed for every later
  // reread, whatever the user chooses.
  bytes_ = ReadFileBytes(xxPath, kMaxEngineFileBytes + 1);
  FileLbl->SetCaption(OneLine(ExtractFileName(xxPath)));
  Reread();
  // Blocks until OK or Cancel sets the modal result, which is returned.
  return ShowModal();
}

// Every change reads the file again with the choices so far.
void TImportForm::Reread() {
  // The reading carries the table, curve, note and error that every view below draws from.
  reading_ = ReadEngineFile(path_, bytes_, choices_);
  ShowChoices();
  ShowRows();
  // With an error, the peaks are blank and the note turns red and gives the reason; the curve
  // still repaints from whatever the reading holds.
  const bool usable = reading_.Error.empty();
  PeaksLbl->SetCaption(usable ? PeaksText(reading_.Curve, units_) : "");
  NoteLbl->SetFont(Tahoma(-11, usable ? clWindowText : clRed));
  NoteLbl->SetCaption(usable ? reading_.Note : "Cannot use the file with these choices: " + reading_.Error);
  CurvePB->Invalidate();
}

void TImportForm::ShowChoices() {
  const TEngineTable& t = reading_.Table;
  const char sep = choices_.Separator ? choices_.Separator : t.Separator;
  const TSeparator* shown = SeparatorOf(sep);
  SeparatorCB->SetItemIndex(shown ? int(shown - std::begin(zzSeparators)) : -1);
  HeaderCB->ClearItems();
  for (size_t i = 0; i < t.Lines.size(); ++i)
    HeaderCB->AddItem("Line " + IntToStr((long long)i + 1) + ": " + Shortened(OneLine(t.Lines[i]), zzShownLine));
  HeaderCB->SetItemIndex((choices_.HeaderLine ? choices_.HeaderLine : t.HeaderLine) - 1);
  RunCB->ClearItems();
  RunCB->AddStrings(t.Runs);
  // Runs are 1-based; a run of 0 leaves no selection.
  RunCB->SetItemIndex(t.Run - 1);
  ShowColumns(RPMColumnCB, t.Columns, t.RPMColumn, false);
  ShowColumns(TorqueColumnCB, t.Columns, t.TorqueColumn, true);
  ShowColumns(PowerColumnCB, t.Columns, t.PowerColumn, true);
  ShowUnits(RPMUnitCB, zzRPMUnits, t.RPMUnit);
  ShowUnits(TorqueUnitCB, zzTorqueUnits, t.TorqueUnit);
  ShowUnits(PowerUnitCB, zzPowerUnits, t.PowerUnit);
}

// The column names as the lists name them, then the rows; each cell as wide as its column's
// longest text allows.
void TImportForm::ShowRows() {
  const TEngineTable& t = reading_.Table;
  // Row 0 is the numbered column names, drawn bold by RowsLBDrawItem; the table's rows follow.
  shownRows_ = {{}};
  for (size_t j = 0; j < t.Columns.size(); ++j) shownRows_[0].push_back(ColumnItem(t.Columns, j));
  shownRows_.insert(shownRows_.end(), t.Rows.begin(), t.Rows.end());
  cellWidths_.clear();
  for (const std::vector<std::string>& line : shownRows_)
    for (size_t j = 0; j < line.size(); ++j) {
      if (cellWidths_.size() <= j) cellWidths_.push_back(zzCellMin);
      // Widths only grow from line to line and stay within 40 to 170 pixels. A 10-byte cell asks
      // for 10 × 7 + 8 = 78; a 30-byte cell would ask for 218 and is capped at 170.
      cellWidths_[j] = std::clamp(int(line[j].size()) * zzCellPerByte + 8, cellWidths_[j], zzCellMax);
    }
  RowsLB->ClearItems();
  // Item text is only the row index; the drawing reads shownRows_ directly.
  for (size_t i = 0; i < shownRows_.size(); ++i) RowsLB->AddItem(IntToStr((long long)i));
}

void TImportForm::RowsLBDrawItem(TCanvas& Canvas, int Index, TRect Rect, bool) {
  Canvas.Brush.Color = RowsLB->Color();
  // The whole row is cleared first, so an index out of range still paints blank.
  Canvas.FillRect(Rect);
  const TEngineTable& t = reading_.Table;
  if (Index < 0 || Index >= int(shownRows_.size())) return;
  const std::vector<std::string>& cells = shownRows_[size_t(Index)];
  Canvas.Font = WindowFont;
  Canvas.Font.Bold = Index == 0;
  int x = Rect.Left;
  for (size_t j = 0; j < cells.size() && j < cellWidths_.size(); ++j) {
    const int w = cellWidths_[j];
    // The columns the reader uses get the read colour in every row, the header included.
    const bool read = int(j) == t.RPMColumn || int(j) == t.TorqueColumn || int(j) == t.PowerColumn;
    Canvas.Brush.Color = read ? zzReadColumn : RowsLB->Color();
    Canvas.FillRect({x, Rect.Top, x + w - 2, Rect.Bottom});
    std::string text = OneLine(cells[j]);
    while (!text.empty() && Canvas.TextWidth(text) > w - 6) text.pop_back();
    Canvas.TextOut(x + 2, Rect.Top + 1, text);
    x += w;
  }
}

void TImportForm::CurvePBPaint() {
  TDynoGraphData d;
  const EngineCurve& e = reading_.Curve;
  // Only the first 100 points fit the graph's arrays; the saved file keeps all of them.
  d.N = std::min(e.N, maxDataPtsNdx);
  for (int i = 1; i <= d.N; ++i) {
    d.RPM[size_t(i)] = e.RPM[size_t(i)];
    d.HP[size_t(i)] = e.HP[size_t(i)];
    d.Torque[size_t(i)] = e.Torque[size_t(i)];
  }
  d.Title = OneLine(ExtractFileName(path_));
  TFont title = Tahoma(-11);
  TCanvas& c = CurvePB->Canvas();
  c.Brush.Color = CurvePB->Color();
  // Fixed small fonts and a 12-pixel label height are used here instead of the data graph form's
  // font carriers.
  PaintDynoGraph(c, {CurvePB->Font(), Tahoma(-9), title, Tahoma(-10), Tahoma(-10), 12}, d);
}

// A new separator or header line gives other columns: the reader finds them again.
void TImportForm::SeparatorCBSelect() {
  const int i = SeparatorCB->ItemIndex();
  // No selection leaves the choices unchanged.
  if (i < 0) return;
  choices_.Separator = zzSeparators[i].Sep;
  choices_.RPMColumn = choices_.TorqueColumn = choices_.PowerColumn = "";
  Reread();
}

void TImportForm::HeaderCBSelect() {
  // No selection gives 0, which ShowChoices treats as no choice; the run goes back to 0 along with
  // the columns.
  choices_.HeaderLine = HeaderCB->ItemIndex() + 1;
  choices_.RPMColumn = choices_.TorqueColumn = choices_.PowerColumn = "";
  choices_.Run = 0;
  Reread();
}

void TImportForm::RunCBSelect() {
  choices_.Run = RunCB->ItemIndex() + 1;
  Reread();
}

void TImportForm::RPMColumnCBSelect() {
  choices_.RPMColumn = ColumnChoice(RPMColumnCB);
  Reread();
}

void TImportForm::TorqueColumnCBSelect() {
  choices_.TorqueColumn = ColumnChoice(TorqueColumnCB);
  Reread();
}

void TImportForm::PowerColumnCBSelect() {
  choices_.PowerColumn = ColumnChoice(PowerColumnCB);
  Reread();
}

void TImportForm::RPMUnitCBSelect() {
  // No selection falls back to the first unit in the list.
  choices_.RPMUnit = zzRPMUnits[size_t(std::max(RPMUnitCB->ItemIndex(), 0))];
  Reread();
}

void TImportForm::TorqueUnitCBSelect() {
  choices_.TorqueUnit = zzTorqueUnits[size_t(std::max(TorqueUnitCB->ItemIndex(), 0))];
  Reread();
}

void TImportForm::PowerUnitCBSelect() {
  choices_.PowerUnit = zzPowerUnits[size_t(std::max(PowerUnitCB->ItemIndex(), 0))];
  Reread();
}

std::string TImportForm::ChoicesText() const {
  const TEngineTable& t = reading_.Table;
  const TSeparator* sep = SeparatorOf(t.Separator);
  // The separator and header line come from the reading itself, not only from the user's choices,
  // so the comment records what was used; an unknown separator is written as a question mark.
  std::string wrk = std::string("fields at ") + (sep ? sep->Words : "?") +
                    ", column names on line " + IntToStr(t.HeaderLine);
  // The run is named only when there is more than one.
  if (t.Runs.size() > 1)
    wrk += ", run " + IntToStr(t.Run) + " of " + IntToStr((long long)t.Runs.size()) + " " +
           Quote(t.Runs[size_t(t.Run - 1)]);
  return wrk + "; engine speed from " + ColumnWords(t, t.RPMColumn, t.RPMUnit) + "; torque from " +
         ColumnWords(t, t.TorqueColumn, t.TorqueUnit) + "; power from " + ColumnWords(t, t.PowerColumn, t.PowerUnit);
}

std::string TImportForm::DynoDataText() const {
  TStringList lcl;
  // Every comment line starts with an asterisk. The first names the source, and OkBBClick uses it
  // to recognise an earlier import of that source.
  lcl.Add("* Imported from " + OneLine(path_));
  lcl.Add("* Read with: " + OneLine(ChoicesText()));
  if (!reading_.Note.empty()) lcl.Add("* Notes: " + OneLine(reading_.Note));
  lcl.Add("* rpm hp torque");
  const EngineCurve& e = reading_.Curve;
  // One line per point in rpm hp torque order: rpm as a whole number, the others to two decimals.
  for (int i = 1; i <= e.N; ++i)
    lcl.Add(IntToStr(e.RPM[size_t(i)]) + " " + DataNumber(e.HP[size_t(i)]) + " " + DataNumber(e.Torque[size_t(i)]));
  return lcl.Text();
}

// The file is named after the source. Another file of that name is kept, unless it is an earlier
// import of the same source: a library engine's copy must not be overwritten by an import.
void TImportForm::OkBBClick() {
  if (!reading_.Error.empty()) return ShowMessage("Cannot use the file with these choices: " + reading_.Error);
  const std::string text = DynoDataText();
  // Text joins lines with CR LF, so the first line ends at the first CR.
  const std::string firstLine = text.substr(0, text.find('\r'));
  const std::string folder = DynoFolder();
  const std::string name = EngineDisplayName(path_);
  std::string target = folder + name + ".dynodata";
  // Tries name.dynodata, then name (2), name (3) and so on, until a free name or an earlier import
  // of the same source turns up.
  for (int k = 2; PathExists(target); ++k) {
    std::string old;
    try {
      // Only the first line plus its CR LF is read; a file that cannot be read leaves old empty
      // and counts as a different file.
      old = ReadFileBytes(target, firstLine.size() + 2);
    } catch (const std::exception&) {
    }
    if (old.starts_with(firstLine + "\r\n")) break;
    target = folder + name + " (" + IntToStr(k) + ").dynodata";
  }
  try {
    WriteFileSafely(target, text);
  } catch (const std::exception& e) {
    // After a failed write, the dialog stays open and SavedPath stays empty.
    return ShowMessage("The engine was not saved, the one chosen before stays: " + std::string(e.what()));
  }
  SavedPath = target;
  SetModalResult(mrOk);
}

void TImportForm::CancelBBClick() { SetModalResult(mrCancel); }

void TImportForm::FormKeyPress(char& Key) {
  if (Key != 27) return;
  // Setting Key to 0 swallows the Escape so no control acts on it.
  Key = 0;
  CancelBBClick();
}
