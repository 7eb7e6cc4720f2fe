// The windows' building blocks: thin classes over Qt widgets with the properties and events the
// program uses. Nothing outside this folder sees Qt.
#pragma once
#include <functional>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "canvas/Graphics.h"
#include "canvas/Pages.h"

class QWidget;

namespace vcl {

class TForm;
class TQtCanvas;

using TNotifyEvent = std::function<void()>;
enum class TCursor { crDefault, crHandPoint };
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

// Where a window of that size goes when shown centred in xxArea (a screen's work area).
TPoint CentredIn(const TRect& xxArea, int xxWidth, int xxHeight);
// Where a window goes in xxArea (a screen's work area) and the client size it opens at. With
// its frame (xxFrameWidth, xxFrameHeight in all) it fits: its own size, centred as Windows
// centres it. It does not: as much as fits, frame and all inside the area, centred there.
struct TWindowPlace {
  int Left, Top;  // of the frame
  int ClientWidth, ClientHeight;
};
TWindowPlace PlaceWindow(const TRect& xxArea, int xxClientWidth, int xxClientHeight, int xxFrameWidth,
                         int xxFrameHeight);
// xxPlace moved xxSteps times 30 pixels right and down, as far as the frame stays in xxArea: where
// a window goes when xxSteps windows of the program are open already.
TWindowPlace Cascaded(const TWindowPlace& xxPlace, const TRect& xxArea, int xxFrameWidth, int xxFrameHeight,
                      int xxSteps);

// A window's place on the screen: its client area with the menu bar, as it is when not maximized,
// and whether it is maximized.
struct TShownPlace {
  TRect Bounds;
  bool Maximized = false;
};

// What the program remembers of its windows: a window with a PlaceName opens where Recall says,
// or as it always has when Recall says nothing, and tells Keep where it was left as it closes.
class IWindowPlaces {
 public:
  virtual ~IWindowPlaces() = default;
  virtual std::optional<TShownPlace> Recall(const TForm& xxForm) = 0;
  virtual void Keep(const TForm& xxForm, const TShownPlace& xxPlace) = 0;
};
// nullptr: windows open as they always have and keep nothing.
void SetWindowPlaces(IWindowPlaces* xxPlaces);
// The work areas of the screens, the primary one first.
std::vector<TRect> ScreenAreas();

class TControl {
 public:
  virtual ~TControl();
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void SetLeft(int x);
  void SetTop(int x);
  void SetWidth(int x);
  void SetHeight(int x);
  void SetBounds(int xxLeft, int xxTop, int xxWidth, int xxHeight);
  bool Visible() const { return visible_; }
  void SetVisible(bool xxB);
  // A disabled control is greyed and takes no clicks, keys or focus.
  bool Enabled() const;
  void SetEnabled(bool xxB);
  std::string Hint() const { return hint_; }
  void SetHint(const std::string& s);
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor xxC);
  const TFont& Font() const { return font_; }
  void SetFont(const TFont& xxFont);
  TColor Color() const { return color_; }
  void SetColor(TColor xxC);
  void SetFocus();
  bool Focused() const;
  bool FocusFrameShown() const;
  // Whether Tab reaches the control. A link or swatch that is a tab stop follows Enter or Space
  // as a click, and shows a focus frame while it has the focus.
  void SetTabStop(bool xxB);
  // What a screen reader calls the control ("1st Gear Ratio, configuration #1"); an up-down's
  // arrows are called after it ("…, up", "…, down"). A label, button or check box is called by
  // its caption unless named.
  void SetAccessibleName(const std::string& s);
  // The control as assistive technology sees it: its name and its role ("link", "button", …).
  // A label with a click handler is a link, a swatch (a paint box that is a tab stop) a button;
  // Enter, Space or the reader's press action follows either.
  std::string AccessibleName() const;
  std::string AccessibleRole() const;
  // Screen position of a point given in this control's client coordinates.
  TPoint ClientToScreen(TPoint xxP) const;
  // Shown where the user right-clicks the control.
  class TPopupMenu* PopupMenu = nullptr;

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  // What a mouse click (a double click) does; tests call them to drive the window. A disabled
  // control ignores them, as it ignores the mouse.
  void Click();
  void DblClick();

  QWidget* Handle() const { return widget_; }

 protected:
  explicit TControl(QWidget* xxWidget);
  virtual void AccessibleNameChanged() {}
  virtual void FontChanged();
  virtual void ColorChanged();
  QWidget* widget_;
  TFont font_;
  TColor color_ = clBtnFace;
  bool visible_ = true;
  std::string hint_;
  TCursor cursor_ = TCursor::crDefault;
};

class TLabel : public TControl {
 public:
  explicit TLabel(TForm* xxOwner);
  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& s);
  bool AutoSize = true;  // the width and height follow the caption when it changes
  // The caption wraps at the label's width; the label keeps the size it was given.
  void SetWordWrap(bool xxWrap);

 private:
  std::string caption_;
};

class TCheckBox : public TControl {
 public:
  explicit TCheckBox(TForm* xxOwner);
  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& s);
  bool Checked() const;
  // Like a click, a change of state from code runs OnClick.
  void SetChecked(bool xxB);

 private:
  std::string caption_;
};

class TBitBtn : public TControl {
 public:
  explicit TBitBtn(TForm* xxOwner);
  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& s);

 protected:
  void FontChanged() override;

 private:
  std::string caption_;
};

enum class TUDOrientation { udVertical, udHorizontal };
enum class TUpDownDirection { updNone, updUp, updDown };

// Two arrow buttons with auto-repeat; arrow keys step it while it has the focus. A step proposes
// Position +/- Increment while that stays in Min..Max; at an end of the range a click does
// nothing, so the value never runs one step past the range and back by two.
class TUpDown : public TControl {
 public:
  explicit TUpDown(TForm* xxOwner);
  int Min = 0;
  int Max = 100;
  int Increment = 1;
  // A position set from code outside Min..Max widens the range to it, so that the next click
  // steps one step from the value set instead of from an end of the range.
  bool RangeFollows = false;
  void SetOrientation(TUDOrientation xxO);
  TUDOrientation Orientation() const { return orientation_; }
  int Position() const { return position_; }
  // Sets the position as the window design does, without raising OnChangingEx.
  void SetDesignPosition(int xxP);
  // Proposes the new value through OnChangingEx when it differs from the position.
  void SetPosition(int xxP);
  // Shows xxP without raising OnChangingEx: its value is stored already (a typed value kept
  // finer than the up-down's step). The range follows as for SetPosition.
  void ShowPosition(int xxP);
  // A click on an arrow (or an arrow key): proposes Position +/- Increment; an error in the
  // handler is reported there. A step that fails stops a held arrow or key from repeating until
  // it is pressed anew, before the error is shown.
  void Step(TUpDownDirection xxDirection);
  // The value the up-down steps: it shows the up-down's focus frame too.
  TControl* Buddy = nullptr;
  // A mouse button pressed and held on an arrow, then let go (tests drive the auto-repeat so).
  void Hold(TUpDownDirection xxDirection);
  void Release();
  // Inside a step that repeats a held arrow or key, after the first step of the hold.
  bool Repeating() const { return repeating_; }

  std::function<void(bool& AllowChange, short NewValue, TUpDownDirection Direction)> OnChangingEx;
  // Before each step, so that the step starts from the value as it stands now: the owner may show
  // another position there. What it returns is kept until the step is done (a lock, say).
  std::function<std::shared_ptr<void>()> OnStepping;
  // F2 or Enter while the up-down has the focus: the user wants to type its value.
  TNotifyEvent OnEditKey;

 private:
  void AccessibleNameChanged() override;
  void Propose(int xxNewValue, TUpDownDirection xxDirection);
  void Follow(int xxP);
  TUDOrientation orientation_ = TUDOrientation::udVertical;
  int position_ = 0;
  bool repeating_ = false;
  void LayOutButtons();
  friend class KUpDown;
};

// A paint box owns an image of its size. Invalidate schedules a paint that calls OnPaint to draw
// into the image; drawing outside a paint goes into the same image and shows at once.
class TPaintBox : public TControl {
 public:
  explicit TPaintBox(TForm* xxOwner);
  ~TPaintBox() override;
  TCanvas& Canvas();
  void Invalidate();
  // Paints now if a paint is pending (as the message loop would).
  void Update();
  int Invalidations() const { return invalidations_; }
  bool Painting() const { return painting_; }  // inside OnPaint
  TColor Pixel(int x, int y);                   // what the box shows at (x, y)
  TNotifyEvent OnPaint;
  // A left click inside the box, at its point in the box, before OnClick.
  std::function<void(int X, int Y)> OnClickAt;
  // A user's click at (x, y): OnClickAt, then OnClick.
  void ClickAt(int x, int y);
  // Paints the box as OnPaint would on any canvas of its size (export, tests).
  void PaintTo(TCanvas& xxCanvas);

 private:
  friend class KPaintBox;
  void PaintIfPending();
  void PaintWith(TCanvas& xxCanvas);
  void Resized();
  std::unique_ptr<TQtCanvas> canvas_;
  TCanvas* current_ = nullptr;
  bool painting_ = false;
  bool pending_ = true;
  int invalidations_ = 0;
};

enum class TComboBoxStyle { csDropDownList, csOwnerDrawFixed };

class TComboBox : public TControl {
 public:
  explicit TComboBox(TForm* xxOwner);
  void SetStyle(TComboBoxStyle xxS);
  void SetItemHeight(int xxH);
  // The rows the dropped-down list shows (8 unless set).
  void SetDropDownCount(int xxN);
  std::vector<std::string> Items() const { return items_; }
  void ClearItems();
  void AddItem(const std::string& s);
  void AddStrings(const std::vector<std::string>& xxItems);
  int ItemIndex() const;
  void SetItemIndex(int i);
  // A user's pick of item i: selects it and runs OnSelect.
  void Pick(int i);
  // Drops the list down, as a click on the box does; DroppedRows is how many items it then
  // shows whole (0 while it is closed).
  void DropDown();
  int DroppedRows() const;
  TNotifyEvent OnSelect;
  // Draws one item; xxSelected is the odSelected state.
  std::function<void(TCanvas& Canvas, int Index, TRect Rect, bool Selected)> OnDrawItem;

 private:
  std::vector<std::string> items_;
  bool ownerDraw_ = false;
  int itemHeight_ = 16;
  friend class KComboDelegate;
  friend class KComboBox;
};

// One line of text the user types. OnExit runs when the user is done with it: Enter, or the
// focus leaving after a change; OnLeave runs whenever the focus leaves, after OnExit. Text set
// from code runs nothing.
class TEdit : public TControl {
 public:
  explicit TEdit(TForm* xxOwner);
  std::string Text() const;
  void SetText(const std::string& s);
  std::string SelectedText() const;
  void SelectAll();
  // The whole text is selected when the field gets the focus and after Enter, so what is typed
  // next replaces it.
  bool SelectOnEntry = false;
  // A user's entry: the text typed in place of the old one, then Enter.
  void Submit(const std::string& s);
  TNotifyEvent OnExit;
  TNotifyEvent OnLeave;

 private:
  friend class KEdit;
  void Finished();
};

class TPopupMenu {
 public:
  // A Caption of "-" is a separator line. A Checkable item shows a check mark while Checked.
  struct TMenuItem {
    std::string Name;
    std::string Caption;
    TNotifyEvent OnClick;
    bool Checkable = false;
    bool Checked = false;
    std::string ShortCut = "";  // "Ctrl+Z": runs the item from the keyboard (a menu bar's items)
    bool Enabled = true;
    // A menu bar's submenu: its items, as many as its menu's OnPopup leaves, shown as it opens.
    bool Submenu = false;
    std::vector<TMenuItem> Items = {};
  };
  std::vector<TMenuItem> Items;
  void Popup(int xxScreenX, int xxScreenY);
};

// A window's menu bar above its client area (TForm::SetMenu): the window grows by the bar's
// height and every control keeps its place in the client area. A menu shows its items as its
// OnPopup leaves them; an item's shortcut runs it anywhere in the window, enabled or not, so its
// handler decides.
class TMainMenu {
 public:
  struct TMenu {
    std::string Caption;  // "&File": Alt+F opens it
    std::vector<TPopupMenu::TMenuItem> Items;
    TNotifyEvent OnPopup;  // before the menu opens
  };
  std::vector<TMenu> Menus;  // fixed once the window has it
  // The item called xxName, also in a submenu, nullptr when there is none.
  TPopupMenu::TMenuItem* Item(const std::string& xxName);
  // What opening its menu and choosing the item called xxName does; false when it is disabled.
  bool Choose(const std::string& xxName);
  // Runs the item whose shortcut is xxShortCut, as the keyboard does.
  bool Press(const std::string& xxShortCut);
  // Runs every OnPopup and shows what the items say.
  void Refresh();

 private:
  friend class TForm;
  void* bar_ = nullptr;  // the Qt menu bar
};

class TColorDialog {
 public:
  TColor Color = clBlack;
  bool Execute();  // true when the user chose a colour
};

// The message box that reports results; failures go to the error report (Guard).
void ShowMessage(const std::string& xxText);
// A document (Markdown) in a window of its own beside the program's, which stays usable; shown
// again, the one window shows the new text. Returns the text the window shows, as plain text.
std::string ShowDocument(const std::string& xxTitle, const std::string& xxMarkdown);

class TOpenDialog;
class TPrintDialog;

// Where the program's messages go: a message box, unless a sink is set (a test, a tool).
class IMessageSink {
 public:
  virtual ~IMessageSink() = default;
  virtual void Message(const std::string& xxText) = 0;
};

// Who answers the modal windows and the colour and file dialogs: the user on the screen, unless
// a provider is set in their place.
class IDialogProvider {
 public:
  virtual ~IDialogProvider() = default;
  virtual int ShowModal(TForm& xxForm) = 0;        // the form's modal result
  virtual bool ChooseColor(TColor& xxColor) = 0;  // false: cancelled
  // Sets the dialog's FileName; false: cancelled.
  virtual bool ChooseFile(TOpenDialog& xxDialog, bool xxSave) = 0;
  // Prints the pages xxPaint draws, unless cancelled; false: cancelled.
  virtual bool Print(TPrintDialog& xxDialog, const TPagesProc& xxPaint) = 0;
};

// nullptr puts the screen back.
void SetMessageSink(IMessageSink* xxSink);
void SetDialogProvider(IDialogProvider* xxProvider);

class TForm : public TControl {
 public:
  TForm();
  ~TForm() override;
  std::string Caption() const;
  void SetCaption(const std::string& s);
  int ClientWidth() const;
  int ClientHeight() const;
  // The width with the frame that Windows gives the window's border; the height with that frame,
  // the caption and the menu bar.
  int OuterWidth() const { return ClientWidth() + 2 * frame_; }
  int OuterHeight() const;
  // The name the window's place is remembered by ("main", "vehicle1"); "" remembers none.
  std::string PlaceName;
  // Where it is: its frame, its place as it would be kept, and the work area of its screen.
  TRect FrameBounds() const;
  TShownPlace Place() const;
  TRect ScreenArea() const;
  void SetClientSize(int xxWidth, int xxHeight);
  void SetMinSize(int xxWidth, int xxHeight);  // outer size
  // Puts the menu bar above the client area; the window grows by its height.
  void SetMenu(TMainMenu& xxMenu);
  int MenuHeight() const { return menuHeight_; }
  // Widens the client area to at least xxWidth, moving a shown window left as far as it takes
  // to stay whole on its screen's work area.
  void GrowClientWidth(int xxWidth);
  // The tool-window border with the close button: fixed at the present size, or sizeable with a
  // maximise box.
  void SetToolWindow(bool xxSizeable = false);
  bool KeyPreview = false;
  bool ShowHint = true;

  // Controls are owned by their form.
  template <class T>
  T* Add() {
    T* c = new T(this);
    owned_.emplace_back(c);
    c->SetFont(font_);
    return c;
  }

  // A label of the window design, sized to its caption.
  TLabel* AddLabel(int xxLeft, int xxTop, const std::string& xxCaption, const TFont& xxFont);

  // Shown on the screen's work area; ShowIn shows it in xxArea as if that were the work area.
  void Show();
  void ShowIn(const TRect& xxArea);
  // Shown at xxPlace, down the cascade as far as CascadeSteps says.
  void ShowAt(const TShownPlace& xxPlace);
  // How many windows of the program were open before this one: it opens that far down the cascade.
  int CascadeSteps = 0;
  TNotifyEvent OnShow;  // after the window is shown
  void Close();
  int ShowModal();
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int xxR);  // a non-zero result closes a modal form

  virtual void FormCreate() {}
  TNotifyEvent OnResize;
  // Asked before a window that is not modal closes, by the user or Close(); false keeps it open.
  std::function<bool()> OnCloseQuery;
  std::function<void(char& Key)> OnKeyPress;
  // Runs the key preview for a key.
  void KeyPress(char xxKey);
  // Sends a key press to the focused control (or the window) as the keyboard does; 27 is
  // Escape, '\t' Tab, '\r' Enter and ' ' Space.
  void TypeKey(char xxKey);

 protected:
  void ColorChanged() override;
  void FontChanged() override;

 private:
  void Reveal();  // visible, then OnShow
  friend class KForm;
  std::vector<std::unique_ptr<TControl>> owned_;
  int modalResult_ = mrNone;
  void* modalLoop_ = nullptr;
  int frame_ = 8;  // a side: a sizing frame; a fixed tool window's is 3
  int menuHeight_ = 0;
};

// Runs a handler so that an exception becomes the error report and the program goes on.
void Guard(const std::function<void()>& xxHandler);

// Stops a handler without a report: the failure was reported before.
class EAbort : public std::exception {
 public:
  const char* what() const noexcept override { return "Operation aborted"; }
};

// The error report for a failure found outside a handler. While one error report is open, no
// other is shown: a timer or a repeat firing under it must not stack reports on each other.
void ShowError(const std::string& xxText);

// Runs a handler from the message loop, after the events already waiting (a window just shown).
void Queue(const TNotifyEvent& xxHandler);

class TApplication;
extern TApplication* Application;

class TApplication {
 public:
  // Why no window can be opened, as one line ("" when one can): a platform chosen in
  // QT_QPA_PLATFORM is taken as it is; otherwise the X display in DISPLAY or the Wayland display
  // in WAYLAND_DISPLAY must answer. Qt itself aborts on a display it cannot reach.
  static std::string DisplayProblem();
  static bool CanShowWindows() { return DisplayProblem().empty(); }
  TApplication(int& argc, char** argv);
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;
  // Creates a window: xxRef is set before the window's FormCreate runs. The first is the main one.
  template <class T>
  void CreateForm(T*& xxRef) {
    Keep(xxRef);
    if (!mainForm_) mainForm_ = xxRef;
  }
  // The window in xxRef, created as CreateForm creates it on its first use, never as the main
  // window: the program starts with its main window alone and builds each other window when the
  // user first opens it.
  template <class T>
  static T& Made(T*& xxRef) {
    if (!xxRef) Application->Keep(xxRef);
    return *xxRef;
  }
  // Destroys a window Made created (a test's fixture ends the windows its test opened); false
  // when the application does not hold xxForm.
  bool DestroyForm(TForm* xxForm);
  TForm* MainForm() const { return mainForm_; }
  // The desktop entry's name without ".desktop", by which docks match the windows to it.
  void SetDesktopFileName(const std::string& xxName);
  int Run();
  // Handles pending window messages (the library builder calls it between files).
  static void ProcessMessages();
  // The error report: the exception's message beside the error icon.
  void ShowException(const std::exception& e);

 private:
  template <class T>
  void Keep(T*& xxRef) {
    T* f = new T();
    xxRef = f;
    forms_.emplace_back(f);
    Guard([f] { f->FormCreate(); });
  }
  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* mainForm_ = nullptr;
  void* app_;
};


enum class TListBoxStyle { lbStandard, lbOwnerDrawFixed };

// A list of text items in cells of ItemHeight. Owner-drawn, OnDrawItem draws each cell; with
// Columns > 0 the items fill the columns top to bottom, then left to right, each column as many
// cells as fit its height (Qt leaves out a last cell that would end exactly at the bottom), with a
// scroll bar only when the columns overflow. OnClick runs when the user clicks an item or moves
// the selection with the keyboard (arrows, Home, End, page keys: from the item shown as current,
// also onto it; see KeysBrowse), not when code selects. The item shown as current has a dotted
// focus frame while the list has the focus.
class TListBox : public TControl {
 public:
  explicit TListBox(TForm* xxOwner);
  void SetStyle(TListBoxStyle xxS);
  int ItemHeight() const { return itemHeight_; }
  void SetItemHeight(int xxH);
  int Columns() const { return columns_; }
  void SetColumns(int xxN);
  const std::vector<std::string>& Items() const { return items_; }
  int Count() const { return int(items_.size()); }
  void ClearItems();
  void AddItem(const std::string& s);
  void AddStrings(const std::vector<std::string>& xxItems);
  int ItemIndex() const;  // -1 when nothing is selected
  void SetItemIndex(int i);
  // The area inside the border, where the cells are (laid out once the list is shown).
  int ClientWidth() const;
  int ClientHeight() const;
  // The cell of item i in client coordinates.
  TRect ItemRect(int i) const;
  // A user's click on item i: selects it and runs OnClick. Outside the items nothing happens.
  void Pick(int i);
  // The keys browse: moving the selection runs no OnClick, Enter on the item shown as current
  // selects it and runs OnClick. A list whose click applies its item lets a keyboard user look.
  bool KeysBrowse = false;
  std::function<void(TCanvas& Canvas, int Index, TRect Rect, bool Selected)> OnDrawItem;

 protected:
  void ColorChanged() override;

 private:
  void LayOut();  // the cell size follows the width, the columns and the item height
  std::vector<std::string> items_;
  bool ownerDraw_ = false;
  int itemHeight_ = 16;  // the platform's default, whatever the font
  int columns_ = 0;
  int cellWidth_ = 0;
  friend class KListDelegate;
  friend class KListBox;
};

// Plain text that the user edits, one string per line, each byte a Latin-1 character. Tab
// moves the focus; it types nothing.
class TMemo : public TControl {
 public:
  explicit TMemo(TForm* xxOwner);
  // An empty memo has no lines; a line break that ends the text adds none.
  std::vector<std::string> Lines() const;
  void SetLines(const std::vector<std::string>& xxLines);
  void Clear();
};

// The file dialogs. Execute returns false when the user cancels; otherwise FileName is the
// chosen file's full path and FilterIndex the filter chosen. Filter is "description|pattern",
// pairs joined by "|". A name chosen without an extension gets the chosen filter's extension
// ("*.svg": ".svg"), or "." + DefaultExt when that filter has none.
class TOpenDialog {
 public:
  virtual ~TOpenDialog() = default;
  std::string DefaultExt;
  std::string Filter;
  int FilterIndex = 1;  // from 1, as the filter pairs are listed
  std::string InitialDir;
  std::string FileName;
  bool Execute();

 protected:
  bool Run(bool xxSave);
  void AddDefaultExt();
  std::string FilterExt() const;
};

// Replaces an existing file without asking, as the platform's default options do.
class TSaveDialog : public TOpenDialog {
 public:
  bool Execute();
};

// The system's print dialog: Execute shows it and prints the pages that xxPaint draws on the
// printer and paper the user chose. False when the user cancels; a printer that cannot be
// started throws.
class TPrintDialog {
 public:
  std::string Title;          // the print job's name
  TPaper Paper = TPaper::A4;  // the paper offered
  bool Execute(const TPagesProc& xxPaint);

 private:
  bool Run(const TPagesProc& xxPaint);
};

}  // namespace vcl
