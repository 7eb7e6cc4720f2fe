#include "Controls.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "canvas/GuiSession.h"
#include "canvas/QtCanvas.h"
#include "files/SysUtils.h"

namespace vcl {

TApplication* Application = nullptr;
namespace {
IMessageSink* gMessageSink = nullptr;
IDialogProvider* gDialogProvider = nullptr;
}  // namespace

void SetMessageSink(IMessageSink* xxSink) { gMessageSink = xxSink; }
void SetDialogProvider(IDialogProvider* xxProvider) { gDialogProvider = xxProvider; }

namespace {

void ShowBox(QMessageBox::Icon xxIcon, const std::string& xxText) {
  if (gMessageSink) return gMessageSink->Message(xxText);
  QMessageBox box(xxIcon, QApplication::applicationName(), QString::fromStdString(xxText), QMessageBox::Ok);
  box.exec();
}

bool gErrorShown = false;  // an error report is open

void Report(const std::exception& e) {
  if (dynamic_cast<const EAbort*>(&e)) return;
  if (Application) Application->ShowException(e);
  else ShowError(e.what());
}

}  // namespace

void Guard(const std::function<void()>& xxHandler) {
  try {
    xxHandler();
  } catch (const std::exception& e) {
    Report(e);
  }
}

void ShowError(const std::string& xxText) {
  if (gErrorShown) return;
  gErrorShown = true;
  struct TShown {
    ~TShown() { gErrorShown = false; }
  } shown;
  ShowBox(QMessageBox::Critical, xxText);
}

void Queue(const TNotifyEvent& xxHandler) {
  QTimer::singleShot(0, QCoreApplication::instance(), [xxHandler] { Guard(xxHandler); });
}

void ShowMessage(const std::string& xxText) { ShowBox(QMessageBox::Information, xxText); }

std::string ShowDocument(const std::string& xxTitle, const std::string& xxMarkdown) {
  static QPointer<QTextBrowser> shown;
  if (!shown) {
    shown = new QTextBrowser;
    shown->setAttribute(Qt::WA_DeleteOnClose);
    shown->setOpenExternalLinks(true);
    shown->resize(720, 640);
  }
  shown->setWindowTitle(QString::fromStdString(xxTitle));
  shown->setMarkdown(QString::fromStdString(xxMarkdown));
  shown->show();
  shown->raise();
  shown->activateWindow();
  return shown->toPlainText().toStdString();
}

// ---- Qt widgets that hand their events to the layer ----

// A dotted frame over a control that has the focus (or whose up-down has it). It lies on top of
// the control, takes no clicks, and follows the control's size; hidden, it draws nothing.
class KFocusFrame : public QWidget {
 public:
  explicit KFocusFrame(QWidget* xxOver) : QWidget(xxOver) {
    setObjectName(kName);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    xxOver->installEventFilter(this);
    hide();
  }
  // Found by name: without the meta-object compiler a cast cannot tell it from other children.
  static constexpr const char* kName = "korvalt-focus-frame";
  static QWidget* Of(const QWidget* xxOver) { return xxOver->findChild<QWidget*>(kName, Qt::FindDirectChildrenOnly); }
  static void Show(QWidget* xxOver, bool xxOn) {
    QWidget* f = Of(xxOver);
    if (!f && !xxOn) return;
    if (!f) f = new KFocusFrame(xxOver);
    f->setGeometry(xxOver->rect());
    f->raise();
    f->setVisible(xxOn);
  }
 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Resize && o == parent()) setGeometry(static_cast<QWidget*>(o)->rect());
    return false;
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(QPen(QColor(0, 0, 0), 1, Qt::DotLine));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
};

// Set on a widget whose control is gone.
constexpr const char* kDetached = "korvalt-detached";
bool Detached(const QWidget* xxW) { return xxW->property(kDetached).toBool(); }

// Enter or Space on a focused link or button follows it, once, as a click does.
bool FollowsKey(QKeyEvent* e) {
  return !e->isAutoRepeat() && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space);
}

class KLabel : public QLabel {
 public:
  explicit KLabel(TControl* xxOwner) : owner_(xxOwner) {}
 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (rect().contains(e->position().toPoint())) owner_->Click();
  }
  void mouseDoubleClickEvent(QMouseEvent*) override { owner_->DblClick(); }
  void keyPressEvent(QKeyEvent* e) override {
    if (FollowsKey(e)) owner_->Click();
    else QLabel::keyPressEvent(e);
  }
  void focusInEvent(QFocusEvent*) override { KFocusFrame::Show(this, true); }
  void focusOutEvent(QFocusEvent*) override { KFocusFrame::Show(this, false); }
  // One line on the Windows baseline and advances, as the label was measured; wrapped text is Qt's.
  void paintEvent(QPaintEvent* e) override {
    if (wordWrap()) return QLabel::paintEvent(e);
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    DrawControlText(p, owner_->Font(), 0, 0, text());
  }
 private:
  TControl* owner_;
};

// The style draws the box; the caption sits centred on its Windows cell, as Windows places it.
class KCheckBox : public QCheckBox {
 public:
  KCheckBox(TControl* xxOwner, QWidget* xxParent) : QCheckBox(xxParent), owner_(xxOwner) {}
 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter p(this);
    QStyleOptionButton o;
    initStyleOption(&o);
    o.text.clear();
    p.drawControl(QStyle::CE_CheckBox, o);
    const QRect r = style()->subElementRect(QStyle::SE_CheckBoxContents, &o, this);
    p.setPen(palette().color(QPalette::WindowText));
    DrawControlText(p, owner_->Font(), r.left(), (height() - MeasureTextHeight(owner_->Font())) / 2, text());
  }
 private:
  TControl* owner_;
};

class KPaintBox : public QWidget {
 public:
  explicit KPaintBox(TPaintBox* xxOwner) : owner_(xxOwner) { setAttribute(Qt::WA_OpaquePaintEvent); }
  // What the box shows: a view of the box's size into Store. Store grows with room to spare and
  // is kept while the box shrinks a little, so dragging a window's edge mostly allocates nothing.
  QImage Image;
  QImage Store;
  // The box was resized and Image is not yet of its size; Fill is the colour it then starts as.
  bool Stale = true;
  TColor Fill = clWhite;
  bool InPaint = false;
  qreal Ratio = 1;  // device pixels to the box's pixels
  // Gives Image the box's size, on first use after a resize: a box that is never shown needs no
  // picture memory, and a resize costs nothing until the box is drawn.
  // On a screen of device pixel ratio r the picture has r x r pixels to each of the box's, so
  // that it is drawn at the screen's resolution; the canvas draws in the box's own units.
  void Fit() {
    if (!Stale) return;
    Stale = false;
    TQtCanvas& c = *owner_->canvas_;
    c.SetDevice(nullptr, TRect{});
    Ratio = devicePixelRatioF();
    const int w = std::max(1, int(std::ceil(width() * Ratio))), h = std::max(1, int(std::ceil(height() * Ratio)));
    const int64_t need = int64_t(w) * h, have = int64_t(Store.width()) * Store.height();
    if (w > Store.width() || h > Store.height() || need * 4 < have) {
      Image = QImage();
      auto room = [](int xxNeed, int xxHave) {
        const int grown = xxNeed > xxHave ? std::max(xxNeed, xxHave + xxHave / 4) : xxNeed;
        return (grown + 63) / 64 * 64;
      };
      Store = need * 4 < have ? NewRasterImage(room(w, 0), room(h, 0))
                              : NewRasterImage(room(w, Store.width()), room(h, Store.height()));
    }
    Image = QImage(Store.bits(), w, h, Store.bytesPerLine(), QImage::Format_RGB32);
    Image.setDevicePixelRatio(Ratio);
    c.SetDevice(&Image, TRect{0, 0, width(), height()});
    // The canvas fills the box when the paint does not clear it first; a box of no size has
    // no canvas to do it.
    if (width() < 1 || height() < 1) Image.fill(ToQColor(Fill));
    else c.FillFirst(Fill);
  }
 protected:
  void paintEvent(QPaintEvent*) override {
    Fit();
    owner_->PaintIfPending();
    owner_->canvas_->End();
    QPainter p(this);
    p.drawImage(0, 0, Image);
  }
  void resizeEvent(QResizeEvent*) override { owner_->Resized(); }
  void mouseReleaseEvent(QMouseEvent* e) override {
    const QPoint at = e->position().toPoint();
    if (e->button() == Qt::LeftButton && rect().contains(at)) owner_->ClickAt(at.x(), at.y());
  }
  void contextMenuEvent(QContextMenuEvent* e) override {
    if (owner_->PopupMenu) owner_->PopupMenu->Popup(e->globalPos().x(), e->globalPos().y());
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (FollowsKey(e)) owner_->Click();
    else QWidget::keyPressEvent(e);
  }
  void focusInEvent(QFocusEvent*) override { KFocusFrame::Show(this, true); }
  void focusOutEvent(QFocusEvent*) override { KFocusFrame::Show(this, false); }
 private:
  TPaintBox* owner_;
};

class KUpDown : public QWidget {
 public:
  explicit KUpDown(TUpDown* xxOwner) : owner_(xxOwner) {
    setFocusPolicy(Qt::StrongFocus);
    for (int i = 0; i < 2; ++i) {
      Buttons[i] = new QToolButton(this);
      Buttons[i]->setAutoRepeat(true);
      Buttons[i]->setAutoRepeatDelay(400);
      Buttons[i]->setAutoRepeatInterval(50);
      Buttons[i]->setFocusPolicy(Qt::NoFocus);
      TUpDownDirection d = i == 0 ? TUpDownDirection::updUp : TUpDownDirection::updDown;
      Buttons[i]->installEventFilter(this);
      QObject::connect(Buttons[i], &QToolButton::clicked, this, [this, d] {
        if (Halted) return;
        setFocus();
        StepHeld(d, PressSteps++ > 0);
      });
    }
  }
  QToolButton* Buttons[2];  // [0] steps up, [1] steps down
  // A step failed: the arrows and keys do nothing until the user presses one anew.
  bool Halted = false;
  int PressSteps = 0;  // the steps of the arrow pressed last
  // A held arrow or key steps again: the steps after a press's first are repeats of it.
  void StepHeld(TUpDownDirection xxD, bool xxRepeat) {
    owner_->repeating_ = xxRepeat;
    owner_->Step(xxD);
    owner_->repeating_ = false;
  }
  void Halt() {
    Halted = true;
    for (QToolButton* b : Buttons) b->setDown(false);  // stops the button's repeat timer
  }
 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonPress) Halted = false, PressSteps = 0;
    return false;
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (!e->isAutoRepeat()) Halted = false;
    switch (e->key()) {
      case Qt::Key_Up: case Qt::Key_Right: if (!Halted) StepHeld(TUpDownDirection::updUp, e->isAutoRepeat()); break;
      case Qt::Key_Down: case Qt::Key_Left: if (!Halted) StepHeld(TUpDownDirection::updDown, e->isAutoRepeat()); break;
      case Qt::Key_F2: case Qt::Key_Return: case Qt::Key_Enter:
        if (owner_->OnEditKey) Guard(owner_->OnEditKey);
        break;
      default: QWidget::keyPressEvent(e);
    }
  }
  void resizeEvent(QResizeEvent*) override { owner_->LayOutButtons(); }
  void focusInEvent(QFocusEvent*) override { ShowFrames(true); }
  void focusOutEvent(QFocusEvent*) override { ShowFrames(false); }
  void ShowFrames(bool xxOn) {
    if (Detached(this)) return;
    KFocusFrame::Show(this, xxOn);
    if (owner_->Buddy) KFocusFrame::Show(owner_->Buddy->Handle(), xxOn);
  }
 private:
  TUpDown* owner_;
};

class KForm : public QWidget {
 public:
  explicit KForm(TForm* xxOwner) : QWidget(nullptr), owner_(xxOwner) {}
  TForm* Owner() const { return owner_; }
 protected:
  void resizeEvent(QResizeEvent*) override {
    if (auto* bar = findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly)) bar->resize(width(), bar->height());
    if (owner_->OnResize) Guard(owner_->OnResize);
  }
  void closeEvent(QCloseEvent* e) override {
    owner_->visible_ = false;
    if (owner_->modalLoop_) {
      if (owner_->modalResult_ == mrNone) owner_->modalResult_ = mrCancel;
      static_cast<QEventLoop*>(owner_->modalLoop_)->quit();
    } else if (Application && Application->MainForm() == owner_) {
      QCoreApplication::quit();
    }
    e->accept();
  }
 private:
  TForm* owner_;
};

// Key preview: a form that asks for it sees character keys before its controls.
class KKeyPreview : public QObject {
 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    auto* w = qobject_cast<QWidget*>(o);
    if (e->type() != QEvent::KeyPress || !w) return false;
    // A key goes to the focus widget (the window when none has the focus), then up to its
    // parents: the form sees it once, at the first of these.
    QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : w->window();
    if (w != first) return false;
    auto* form = dynamic_cast<KForm*>(w->window());
    QString text = static_cast<QKeyEvent*>(e)->text();
    if (!form || !form->Owner()->KeyPreview || text.size() != 1 || text[0].unicode() > 127) return false;
    char key = char(text[0].unicode());
    form->Owner()->KeyPress(key);
    return key == 0;
  }
};

// ---- TControl ----

TControl::TControl(QWidget* xxWidget) : widget_(xxWidget) {}

// The widget lives on with its window, which may still move the focus as it goes: it no longer
// hands those events to this control.
TControl::~TControl() {
  if (widget_) widget_->setProperty(kDetached, true);
}

// Where the client area of the window xxW begins: below its menu bar. 0 for any other widget.
int ClientTopOf(const QWidget* xxW) {
  const auto* f = dynamic_cast<const KForm*>(xxW);
  return f ? f->Owner()->MenuHeight() : 0;
}

int TControl::Left() const { return widget_->x(); }
int TControl::Top() const { return widget_->y() - ClientTopOf(widget_->parentWidget()); }
int TControl::Width() const { return widget_->width(); }
int TControl::Height() const { return widget_->height(); }
void TControl::SetLeft(int x) { widget_->move(x, widget_->y()); }
void TControl::SetTop(int x) { widget_->move(Left(), x + ClientTopOf(widget_->parentWidget())); }
void TControl::SetWidth(int x) { widget_->resize(x, Height()); }
void TControl::SetHeight(int x) { widget_->resize(Width(), x); }
void TControl::SetBounds(int xxLeft, int xxTop, int xxWidth, int xxHeight) {
  widget_->setGeometry(xxLeft, xxTop + ClientTopOf(widget_->parentWidget()), xxWidth, xxHeight);
}

void TControl::SetVisible(bool xxB) {
  visible_ = xxB;
  widget_->setVisible(xxB);
}

void TControl::SetHint(const std::string& s) {
  hint_ = s;
  widget_->setToolTip(QString::fromStdString(s));
}

void TControl::SetCursor(TCursor xxC) {
  cursor_ = xxC;
  widget_->setCursor(xxC == TCursor::crHandPoint ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TControl::SetFont(const TFont& xxFont) {
  font_ = xxFont;
  FontChanged();
}

void TControl::FontChanged() {
  widget_->setFont(ToQFont(font_));
  QPalette pal = widget_->palette();
  QColor c = ToQColor(font_.Color);
  pal.setColor(QPalette::WindowText, c);
  pal.setColor(QPalette::ButtonText, c);
  pal.setColor(QPalette::Text, c);
  widget_->setPalette(pal);
}

void TControl::SetColor(TColor xxC) {
  color_ = xxC;
  ColorChanged();
}

void TControl::ColorChanged() {}

void TControl::SetFocus() { widget_->setFocus(Qt::OtherFocusReason); }

void TControl::SetTabStop(bool xxB) { widget_->setFocusPolicy(xxB ? Qt::StrongFocus : Qt::NoFocus); }

// The control that has, or gets when its window is activated, the keyboard focus.
bool TControl::Focused() const { return widget_->hasFocus() || widget_->window()->focusWidget() == widget_; }

bool TControl::FocusFrameShown() const {
  const QWidget* f = KFocusFrame::Of(widget_);
  return f && f->isVisible();
}

TPoint TControl::ClientToScreen(TPoint xxP) const {
  QPoint p = widget_->mapToGlobal(QPoint(xxP.X, xxP.Y + ClientTopOf(widget_)));
  return {p.x(), p.y()};
}

void TControl::Click() {
  if (OnClick) Guard(OnClick);
}

void TControl::DblClick() {
  if (OnDblClick) Guard(OnDblClick);
}

// ---- TLabel, TCheckBox, TBitBtn ----

TLabel::TLabel(TForm* xxOwner) : TControl(new KLabel(this)) {
  widget_->setParent(xxOwner->Handle());
  static_cast<QLabel*>(widget_)->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TLabel::SetCaption(const std::string& s) {
  caption_ = s;
  static_cast<QLabel*>(widget_)->setText(QString::fromStdString(s));
  if (AutoSize) widget_->resize(MeasureTextWidth(font_, s), MeasureTextHeight(font_));
}

TCheckBox::TCheckBox(TForm* xxOwner) : TControl(new KCheckBox(this, xxOwner->Handle())) {
  QObject::connect(static_cast<QCheckBox*>(widget_), &QCheckBox::clicked, widget_, [this] { Click(); });
}

void TCheckBox::SetCaption(const std::string& s) {
  caption_ = s;
  static_cast<QCheckBox*>(widget_)->setText(QString::fromStdString(s));
}

bool TCheckBox::Checked() const { return static_cast<QCheckBox*>(widget_)->isChecked(); }

// From code the handler's errors reach the caller, as from any other setter.
void TCheckBox::SetChecked(bool xxB) {
  if (xxB == Checked()) return;
  static_cast<QCheckBox*>(widget_)->setChecked(xxB);
  if (OnClick) OnClick();
}

// Enter or Space on a focused button presses it, as on a link.
class KButton : public QPushButton {
 public:
  explicit KButton(QWidget* xxParent) : QPushButton(xxParent) {}
 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (FollowsKey(e)) click();
    else QPushButton::keyPressEvent(e);
  }
};

TBitBtn::TBitBtn(TForm* xxOwner) : TControl(new KButton(xxOwner->Handle())) {
  QObject::connect(static_cast<QPushButton*>(widget_), &QPushButton::clicked, widget_, [this] { Click(); });
}

void TBitBtn::SetCaption(const std::string& s) {
  caption_ = s;
  static_cast<QPushButton*>(widget_)->setText(QString::fromStdString(s));
}

void TBitBtn::FontChanged() {
  TControl::FontChanged();
  widget_->setStyleSheet(QString("QPushButton { color: %1; padding: 0px; }").arg(ToQColor(font_.Color).name()));
}

// ---- TUpDown ----

TUpDown::TUpDown(TForm* xxOwner) : TControl(new KUpDown(this)) {
  widget_->setParent(xxOwner->Handle());
  SetOrientation(TUDOrientation::udVertical);
}

void TUpDown::SetOrientation(TUDOrientation xxO) {
  orientation_ = xxO;
  auto* k = static_cast<KUpDown*>(widget_);
  bool v = xxO == TUDOrientation::udVertical;
  k->Buttons[0]->setArrowType(v ? Qt::UpArrow : Qt::RightArrow);
  k->Buttons[1]->setArrowType(v ? Qt::DownArrow : Qt::LeftArrow);
  LayOutButtons();
}

void TUpDown::LayOutButtons() {
  auto* k = static_cast<KUpDown*>(widget_);
  int w = Width(), h = Height();
  if (orientation_ == TUDOrientation::udVertical) {
    k->Buttons[0]->setGeometry(0, 0, w, h / 2);
    k->Buttons[1]->setGeometry(0, h / 2, w, h - h / 2);
  } else {
    k->Buttons[1]->setGeometry(0, 0, w / 2, h);
    k->Buttons[0]->setGeometry(w / 2, 0, w - w / 2, h);
  }
}

void TUpDown::SetDesignPosition(int xxP) { position_ = std::clamp(xxP, Min, Max); }

void TUpDown::SetPosition(int xxP) {
  // Proposals travel as 16-bit values.
  if (xxP < -32768 || xxP > 32767) throw std::range_error("Range check error");
  if (xxP != position_) Propose(xxP, TUpDownDirection::updNone);
}

void TUpDown::ShowPosition(int xxP) {
  Follow(xxP);
  position_ = std::clamp(xxP, Min, Max);
}

void TUpDown::Step(TUpDownDirection xxDirection) {
  const int next = position_ + (xxDirection == TUpDownDirection::updUp ? Increment : -Increment);
  if (next < Min || next > Max) return;
  try {
    Propose(next, xxDirection);
  } catch (const std::exception& e) {
    // The repeat stops first: a report that waits for the user must not see the next step.
    static_cast<KUpDown*>(widget_)->Halt();
    Report(e);
  }
}

void TUpDown::Follow(int xxP) {
  if (!RangeFollows) return;
  Min = std::min(Min, xxP);
  Max = std::max(Max, xxP);
}

namespace {

void SendMouse(QWidget* xxButton, QEvent::Type xxType) {
  const QPointF at(xxButton->width() / 2.0, xxButton->height() / 2.0);
  QMouseEvent e(xxType, at, xxButton->mapToGlobal(at), Qt::LeftButton,
                xxType == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(xxButton, &e);
}

}  // namespace

void TUpDown::Hold(TUpDownDirection xxDirection) {
  auto* k = static_cast<KUpDown*>(widget_);
  SendMouse(k->Buttons[xxDirection == TUpDownDirection::updUp ? 0 : 1], QEvent::MouseButtonPress);
}

void TUpDown::Release() {
  for (QToolButton* b : static_cast<KUpDown*>(widget_)->Buttons) SendMouse(b, QEvent::MouseButtonRelease);
}

// A handler's error leaves the position as it was.
void TUpDown::Propose(int xxNewValue, TUpDownDirection xxDirection) {
  bool allow = true;
  if (OnChangingEx) OnChangingEx(allow, short(xxNewValue), xxDirection);
  if (!allow) return;
  if (xxDirection == TUpDownDirection::updNone) Follow(xxNewValue);
  position_ = std::clamp(xxNewValue, Min, Max);
}

// ---- TPaintBox ----

void TPaintBox::ClickAt(int x, int y) {
  if (OnClickAt) Guard([&] { OnClickAt(x, y); });
  Click();
}

TPaintBox::TPaintBox(TForm* xxOwner) : TControl(new KPaintBox(this)) {
  widget_->setParent(xxOwner->Handle());
  color_ = clWhite;
  auto* k = static_cast<KPaintBox*>(widget_);
  canvas_ = std::make_unique<TQtCanvas>(&k->Image, TRect{});
  canvas_->OnDraw = [k] {
    if (!k->InPaint) k->update();
  };
  current_ = canvas_.get();
  Resized();
}

// A fill still pending on the picture would only be wasted work.
TPaintBox::~TPaintBox() { canvas_->SetDevice(nullptr, TRect{}); }

TCanvas& TPaintBox::Canvas() {
  if (current_ == canvas_.get()) static_cast<KPaintBox*>(widget_)->Fit();
  return *current_;
}

void TPaintBox::Invalidate() {
  pending_ = true;
  ++invalidations_;
  widget_->update();
}

void TPaintBox::Update() { PaintIfPending(); }

void TPaintBox::Resized() {
  auto* k = static_cast<KPaintBox*>(widget_);
  k->Stale = true;
  k->Fill = color_;
  pending_ = true;
}

void TPaintBox::PaintWith(TCanvas& xxCanvas) {
  xxCanvas.Font = font_;
  xxCanvas.Brush.Color = color_;
  xxCanvas.Pen.Color = clBlack;
  TCanvas* keep = current_;
  current_ = &xxCanvas;
  painting_ = true;
  if (OnPaint) Guard(OnPaint);
  painting_ = false;
  current_ = keep;
}

void TPaintBox::PaintIfPending() {
  if (!pending_) return;
  pending_ = false;
  auto* k = static_cast<KPaintBox*>(widget_);
  k->Fit();
  k->InPaint = true;
  PaintWith(*canvas_);
  k->InPaint = false;
}

void TPaintBox::PaintTo(TCanvas& xxCanvas) { PaintWith(xxCanvas); }

TColor TPaintBox::Pixel(int x, int y) {
  auto* k = static_cast<KPaintBox*>(widget_);
  k->Fit();
  canvas_->End();
  QRgb p = k->Image.pixel(int(x * k->Ratio), int(y * k->Ratio));
  return TColor(qRed(p)) | TColor(qGreen(p)) << 8 | TColor(qBlue(p)) << 16;
}

// ---- TComboBox ----

class KComboDelegate : public QStyledItemDelegate {
 public:
  KComboDelegate(TComboBox* xxOwner, QObject* xxParent) : QStyledItemDelegate(xxParent), owner_(xxOwner) {}
  void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
    if (!owner_->ownerDraw_ || !owner_->OnDrawItem) return QStyledItemDelegate::paint(p, o, i);
    QRect r = o.rect;
    TQtCanvas c(p, {r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    c.Font = owner_->Font();
    c.Brush.Color = owner_->Color();
    owner_->OnDrawItem(c, i.row(), c.ClipRect(), (o.state & QStyle::State_Selected) != 0);
  }
  QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const override {
    QSize s = QStyledItemDelegate::sizeHint(o, i);
    return owner_->ownerDraw_ ? QSize(s.width(), owner_->itemHeight_) : s;
  }
 private:
  TComboBox* owner_;
};

// A drop-down list drops below its box and shows DropDownCount rows, as on Windows; the style's
// menu-like popup would show every item, up to the height of the screen.
class KComboStyle : public QProxyStyle {
 public:
  KComboStyle() : QProxyStyle(QApplication::style()->name()) {}
  int styleHint(StyleHint h, const QStyleOption* o, const QWidget* w, QStyleHintReturn* r) const override {
    return h == SH_ComboBox_Popup ? 0 : QProxyStyle::styleHint(h, o, w, r);
  }
};

class KComboBox : public QComboBox {
 public:
  explicit KComboBox(TComboBox* xxOwner) : owner_(xxOwner) {}
 protected:
  void paintEvent(QPaintEvent* e) override {
    if (!owner_->ownerDraw_ || !owner_->OnDrawItem) return QComboBox::paintEvent(e);
    QStylePainter sp(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.currentText.clear();
    sp.drawComplexControl(QStyle::CC_ComboBox, opt);
    QRect r = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    TQtCanvas c(&sp, {r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    c.Font = owner_->Font();
    c.Brush.Color = owner_->Color();
    owner_->OnDrawItem(c, currentIndex(), c.ClipRect(), hasFocus());
  }
 private:
  TComboBox* owner_;
};

TComboBox::TComboBox(TForm* xxOwner) : TControl(new KComboBox(this)) {
  widget_->setParent(xxOwner->Handle());
  color_ = clWindow;
  auto* k = static_cast<KComboBox*>(widget_);
  auto* style = new KComboStyle;
  style->setParent(k);
  k->setStyle(style);
  k->setMaxVisibleItems(8);
  k->setItemDelegate(new KComboDelegate(this, k));
  // The list was made for the style's menu, which scrolls without a bar.
  k->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  QObject::connect(k, &QComboBox::activated, k, [this] {
    if (OnSelect) Guard(OnSelect);
  });
}

void TComboBox::SetStyle(TComboBoxStyle xxS) { ownerDraw_ = xxS == TComboBoxStyle::csOwnerDrawFixed; }
void TComboBox::SetItemHeight(int xxH) { itemHeight_ = xxH; }
void TComboBox::SetDropDownCount(int xxN) { static_cast<QComboBox*>(widget_)->setMaxVisibleItems(xxN); }

void TComboBox::ClearItems() {
  items_.clear();
  static_cast<QComboBox*>(widget_)->clear();
}

// An item added keeps the choice shown; Qt would choose the first item added to an empty list.
void TComboBox::AddItem(const std::string& s) {
  items_.push_back(s);
  auto* k = static_cast<QComboBox*>(widget_);
  const int shown = k->currentIndex();
  k->addItem(QString::fromStdString(s));
  k->setCurrentIndex(shown);
}

void TComboBox::AddStrings(const std::vector<std::string>& xxItems) {
  for (const std::string& s : xxItems) AddItem(s);
}

int TComboBox::ItemIndex() const { return static_cast<QComboBox*>(widget_)->currentIndex(); }

void TComboBox::SetItemIndex(int i) { static_cast<QComboBox*>(widget_)->setCurrentIndex(i); }

void TComboBox::DropDown() { static_cast<QComboBox*>(widget_)->showPopup(); }

int TComboBox::DroppedRows() const {
  const QAbstractItemView* v = static_cast<QComboBox*>(widget_)->view();
  if (!v->isVisible()) return 0;
  const QRect area = v->viewport()->rect();
  int n = 0;
  for (int i = 0; i < v->model()->rowCount(); ++i) {
    const QRect r = v->visualRect(v->model()->index(i, 0));  // as wide as its text, maybe wider
    n += r.top() >= area.top() && r.bottom() <= area.bottom();
  }
  return n;
}

void TComboBox::Pick(int i) {
  SetItemIndex(i);
  if (OnSelect) Guard(OnSelect);
}

// ---- TEdit ----

class KEdit : public QLineEdit {
 public:
  KEdit(TEdit* xxOwner, QWidget* xxParent) : QLineEdit(xxParent), owner_(xxOwner) {}
 protected:
  // After the platform's own handling, which places the cursor where a mouse click went.
  void focusInEvent(QFocusEvent* e) override {
    QLineEdit::focusInEvent(e);
    if (!Detached(this) && owner_->SelectOnEntry) selectAll();
  }
  void mousePressEvent(QMouseEvent* e) override {
    const bool entering = !hasFocus();
    QLineEdit::mousePressEvent(e);
    if (entering && owner_->SelectOnEntry) selectAll();
  }
  // Its editing-finished signal included. The field's own context menu does not leave it.
  void focusOutEvent(QFocusEvent* e) override {
    if (Detached(this)) return;
    QLineEdit::focusOutEvent(e);
    if (e->reason() != Qt::PopupFocusReason && owner_->OnLeave) Guard(owner_->OnLeave);
  }
 private:
  TEdit* owner_;
};

TEdit::TEdit(TForm* xxOwner) : TControl(new KEdit(this, xxOwner->Handle())) {
  color_ = clWindow;
  auto* e = static_cast<QLineEdit*>(widget_);
  QObject::connect(e, &QLineEdit::editingFinished, e, [this] { Finished(); });
}

void TEdit::Finished() {
  if (OnExit) Guard(OnExit);
  if (SelectOnEntry) SelectAll();
}

std::string TEdit::SelectedText() const { return static_cast<QLineEdit*>(widget_)->selectedText().toStdString(); }

void TEdit::SelectAll() { static_cast<QLineEdit*>(widget_)->selectAll(); }

std::string TEdit::Text() const { return static_cast<QLineEdit*>(widget_)->text().toStdString(); }

void TEdit::SetText(const std::string& s) { static_cast<QLineEdit*>(widget_)->setText(QString::fromStdString(s)); }

void TEdit::Submit(const std::string& s) {
  SetText(s);
  Finished();
}

// ---- menus and dialogs ----

void TPopupMenu::Popup(int xxScreenX, int xxScreenY) {
  QMenu menu;
  for (TMenuItem& item : Items) {
    if (item.Caption == "-") {
      menu.addSeparator();
      continue;
    }
    QAction* a = menu.addAction(QString::fromStdString(item.Caption));
    a->setCheckable(item.Checkable);
    a->setChecked(item.Checked);
    TNotifyEvent h = item.OnClick;
    QObject::connect(a, &QAction::triggered, &menu, [h] {
      if (h) Guard(h);
    });
  }
  menu.exec(QPoint(xxScreenX, xxScreenY));
}

bool TColorDialog::Execute() {
  if (gDialogProvider) return gDialogProvider->ChooseColor(Color);
  QColor c = QColorDialog::getColor(ToQColor(Color));
  if (!c.isValid()) return false;
  Color = TColor(c.red()) | TColor(c.green()) << 8 | TColor(c.blue()) << 16;
  return true;
}

// ---- TForm ----

TForm::TForm() : TControl(new KForm(this)) {
  color_ = clBtnFace;
  FontChanged();
  widget_->setAttribute(Qt::WA_DeleteOnClose, false);
  widget_->hide();
  visible_ = false;
  static KKeyPreview* preview = nullptr;
  if (!preview) {
    preview = new KKeyPreview;
    qApp->installEventFilter(preview);
  }
}

TForm::~TForm() {
  owned_.clear();
  delete widget_;
  widget_ = nullptr;
}

std::string TForm::Caption() const { return widget_->windowTitle().toStdString(); }
void TForm::SetCaption(const std::string& s) { widget_->setWindowTitle(QString::fromStdString(s)); }
int TForm::ClientWidth() const { return widget_->width(); }
int TForm::ClientHeight() const { return widget_->height() - menuHeight_; }
void TForm::SetClientSize(int xxWidth, int xxHeight) { widget_->resize(xxWidth, xxHeight + menuHeight_); }

void TForm::SetMinSize(int xxWidth, int xxHeight) {
  // The outer size less a Windows frame: 8 pixels a side and a 31-pixel caption.
  widget_->setMinimumSize(xxWidth - 16, xxHeight - 39 + menuHeight_);
}

void TForm::ColorChanged() {
  QPalette pal = widget_->palette();
  pal.setColor(QPalette::Window, ToQColor(color_));
  widget_->setPalette(pal);
  widget_->setAutoFillBackground(true);
}

void TForm::FontChanged() { widget_->setFont(ToQFont(font_)); }

void TForm::KeyPress(char xxKey) {
  if (OnKeyPress) Guard([&] { OnKeyPress(xxKey); });
}

void TForm::TypeKey(char xxKey) {
  // The control with the focus, also while the window is not the active one.
  QWidget* focus = QApplication::focusWidget();
  if (!focus || focus->window() != widget_) focus = widget_->focusWidget();
  QWidget* target = focus ? focus : widget_;
  const int key = xxKey == 27     ? Qt::Key_Escape
                  : xxKey == '\t' ? Qt::Key_Tab
                  : xxKey == '\r' ? Qt::Key_Return
                  : xxKey == ' '  ? Qt::Key_Space
                                  : 0;
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar(xxKey)));
  QApplication::sendEvent(target, &press);
}

TLabel* TForm::AddLabel(int xxLeft, int xxTop, const std::string& xxCaption, const TFont& xxFont) {
  TLabel* l = Add<TLabel>();
  l->SetFont(xxFont);
  l->SetCaption(xxCaption);
  l->SetLeft(xxLeft);
  l->SetTop(xxTop);
  return l;
}

// As Windows centres a window: half the room left over, cut toward zero.
TPoint CentredIn(const TRect& xxArea, int xxWidth, int xxHeight) {
  return {xxArea.Left + (xxArea.Width() - xxWidth) / 2, xxArea.Top + (xxArea.Height() - xxHeight) / 2};
}

TWindowPlace PlaceWindow(const TRect& xxArea, int xxClientWidth, int xxClientHeight, int xxFrameWidth,
                         int xxFrameHeight) {
  if (xxClientWidth + xxFrameWidth <= xxArea.Width() && xxClientHeight + xxFrameHeight <= xxArea.Height()) {
    const TPoint at = CentredIn(xxArea, xxClientWidth, xxClientHeight);
    return {at.X, at.Y, xxClientWidth, xxClientHeight};
  }
  const int w = std::max(1, std::min(xxClientWidth, xxArea.Width() - xxFrameWidth));
  const int h = std::max(1, std::min(xxClientHeight, xxArea.Height() - xxFrameHeight));
  const TPoint at = CentredIn(xxArea, w + xxFrameWidth, h + xxFrameHeight);
  return {std::max(xxArea.Left, at.X), std::max(xxArea.Top, at.Y), w, h};
}

void TForm::Show() {
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    const QRect g = s->availableGeometry();
    return ShowIn({g.left(), g.top(), g.right() + 1, g.bottom() + 1});
  }
  Reveal();
}

// A window too large for the area gives up client area; its minimum size follows, so the
// window manager does not enlarge it again. The frame is the one Windows gives such a window.
void TForm::ShowIn(const TRect& xxArea) {
  const TWindowPlace p = PlaceWindow(xxArea, widget_->width(), widget_->height(), 2 * frame_, 2 * frame_ + 23);
  if (p.ClientWidth != widget_->width() || p.ClientHeight != widget_->height()) {
    const QSize least = widget_->minimumSize();
    widget_->setMinimumSize(std::min(least.width(), p.ClientWidth), std::min(least.height(), p.ClientHeight));
    widget_->resize(p.ClientWidth, p.ClientHeight);
  }
  widget_->move(p.Left, p.Top);
  Reveal();
}

void TForm::Reveal() {
  visible_ = true;
  widget_->show();
  if (OnShow) Guard(OnShow);
}

void TForm::Close() { widget_->close(); }

int TForm::ShowModal() {
  modalResult_ = mrNone;
  if (gDialogProvider) return gDialogProvider->ShowModal(*this);
  widget_->setWindowModality(Qt::ApplicationModal);
  Show();
  QEventLoop loop;
  modalLoop_ = &loop;
  if (modalResult_ == mrNone) loop.exec();
  modalLoop_ = nullptr;
  widget_->hide();
  visible_ = false;
  return modalResult_;
}

void TForm::SetModalResult(int xxR) {
  modalResult_ = xxR;
  if (xxR != mrNone && modalLoop_) static_cast<QEventLoop*>(modalLoop_)->quit();
}

// ---- TApplication ----

namespace {

const char* Env(const char* xxName) {
  const char* v = std::getenv(xxName);
  return v && *v ? v : nullptr;
}

// Connects as Qt's X11 plugin will, through libxcb, which that plugin loads anyway; loading it
// here at run time keeps X11 out of the link of a program that may run offscreen.
bool XDisplayAnswers(const char* xxDisplay) {
  void* xcb = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
  if (!xcb) return false;
  using Connect = void* (*)(const char*, int*);
  using HasError = int (*)(void*);
  using Disconnect = void (*)(void*);
  auto connect = reinterpret_cast<Connect>(::dlsym(xcb, "xcb_connect"));
  auto hasError = reinterpret_cast<HasError>(::dlsym(xcb, "xcb_connection_has_error"));
  auto disconnect = reinterpret_cast<Disconnect>(::dlsym(xcb, "xcb_disconnect"));
  bool ok = false;
  if (connect && hasError && disconnect) {
    void* c = connect(xxDisplay, nullptr);
    ok = c && hasError(c) == 0;
    if (c) disconnect(c);
  }
  ::dlclose(xcb);
  return ok;
}

// A Wayland display is a socket, named absolutely or inside XDG_RUNTIME_DIR.
bool WaylandDisplayAnswers(const char* xxDisplay) {
  std::string path = xxDisplay;
  if (path[0] != '/') {
    const char* runtime = Env("XDG_RUNTIME_DIR");
    if (!runtime) return false;
    path = std::string(runtime) + "/" + path;
  }
  sockaddr_un addr{};
  if (path.size() >= sizeof addr.sun_path) return false;
  addr.sun_family = AF_UNIX;
  path.copy(addr.sun_path, path.size());
  // Without blocking: a compositor too busy to take the connection at once still answers.
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 || errno == EAGAIN;
  ::close(fd);
  return ok;
}

}  // namespace

std::string TApplication::DisplayProblem() {
  if (Env("QT_QPA_PLATFORM")) return "";
  const char* x = Env("DISPLAY");
  const char* wayland = Env("WAYLAND_DISPLAY");
  if ((x && XDisplayAnswers(x)) || (wayland && WaylandDisplayAnswers(wayland))) return "";
  if (x) return std::string("cannot reach the display DISPLAY=") + x + " (is its X server running? or run it under xvfb-run)";
  if (wayland) return std::string("cannot reach the Wayland display WAYLAND_DISPLAY=") + wayland;
  return "no display to open the window on (set DISPLAY, or run it under xvfb-run)";
}

TApplication::TApplication(int& argc, char** argv) {
  app_ = new QApplication(argc, argv);
  QApplication::setApplicationName("Korvalt");
  AddDesignFonts();
  UseSystemDecimalSeparator();
  Application = this;
}

TApplication::~TApplication() {
  forms_.clear();
  Application = nullptr;
  delete static_cast<QApplication*>(app_);
}

void TApplication::SetDesktopFileName(const std::string& xxName) {
  QGuiApplication::setDesktopFileName(QString::fromStdString(xxName));
}

int TApplication::Run() {
  if (!mainForm_) return 0;
  mainForm_->Show();
  return QApplication::exec();
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(); }

void TApplication::ShowException(const std::exception& e) { ShowError(e.what()); }

// ---- TListBox ----

class KListDelegate : public QStyledItemDelegate {
 public:
  KListDelegate(TListBox* xxOwner, QObject* xxParent) : QStyledItemDelegate(xxParent), owner_(xxOwner) {}
  void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
    if (!owner_->ownerDraw_ || !owner_->OnDrawItem) return QStyledItemDelegate::paint(p, o, i);
    QRect r = o.rect;
    p->save();
    p->setClipRect(r);  // a long text stays in its own cell
    TQtCanvas c(p, {r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    c.Font = owner_->Font();
    c.Brush.Color = owner_->Color();
    Guard([&] { owner_->OnDrawItem(c, i.row(), c.ClipRect(), (o.state & QStyle::State_Selected) != 0); });
    p->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    return QSize(owner_->cellWidth_, owner_->itemHeight_);
  }

 private:
  TListBox* owner_;
};

class KListBox : public QListWidget {
 public:
  explicit KListBox(TListBox* xxOwner) : owner_(xxOwner) {}
  // Lays out the items now rather than at the next paint.
  void Settle() { executeDelayedItemsLayout(); }
  // The keys that move the selection; in one column Left and Right go up and down.
  std::optional<CursorAction> Move(int xxKey) const {
    const bool oneColumn = owner_->Columns() == 0;
    switch (xxKey) {
      case Qt::Key_Up: return MoveUp;
      case Qt::Key_Down: return MoveDown;
      case Qt::Key_Left: return oneColumn ? MoveUp : MoveLeft;
      case Qt::Key_Right: return oneColumn ? MoveDown : MoveRight;
      case Qt::Key_Home: return MoveHome;
      case Qt::Key_End: return MoveEnd;
      case Qt::Key_PageUp: return MovePageUp;
      case Qt::Key_PageDown: return MovePageDown;
      default: return std::nullopt;
    }
  }

 protected:
  bool viewportEvent(QEvent* e) override {
    if (e->type() == QEvent::Resize) owner_->LayOut();
    return QListWidget::viewportEvent(e);
  }
  // As on Windows, a key moves the selection from the item shown as current (the first one
  // when none is selected) and every such move is a click, also onto that same item; Qt would
  // leave a first Home or Up on a fresh list unheard.
  void keyPressEvent(QKeyEvent* e) override {
    const std::optional<CursorAction> move = Move(e->key());
    if (!move || count() == 0) {
      int before = currentRow();
      QListWidget::keyPressEvent(e);
      if (currentRow() != before) owner_->Click();
      return;
    }
    const QModelIndex to = moveCursor(*move, e->modifiers());
    setCurrentIndex(to.isValid() ? to : currentIndex());
    owner_->Click();
  }

 private:
  TListBox* owner_;
};

TListBox::TListBox(TForm* xxOwner) : TControl(new KListBox(this)) {
  widget_->setParent(xxOwner->Handle());
  auto* k = static_cast<KListBox*>(widget_);
  k->setItemDelegate(new KListDelegate(this, k));
  k->setSelectionMode(QAbstractItemView::SingleSelection);
  k->setFlow(QListView::TopToBottom);
  k->setMovement(QListView::Static);
  k->setSpacing(0);
  QObject::connect(k, &QListWidget::clicked, k, [this] { Click(); });
  SetColor(clWindow);
  LayOut();
}

void TListBox::SetStyle(TListBoxStyle xxS) {
  ownerDraw_ = xxS == TListBoxStyle::lbOwnerDrawFixed;
  widget_->update();
}

void TListBox::SetItemHeight(int xxH) {
  itemHeight_ = std::max(1, xxH);
  LayOut();
}

void TListBox::SetColumns(int xxN) {
  columns_ = std::max(0, xxN);
  auto* k = static_cast<KListBox*>(widget_);
  k->setWrapping(columns_ > 0);
  k->setVerticalScrollBarPolicy(columns_ > 0 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  LayOut();
}

void TListBox::LayOut() {
  auto* k = static_cast<KListBox*>(widget_);
  int width = k->viewport()->width();
  cellWidth_ = std::max(1, columns_ > 0 ? width / columns_ : width);
  k->setGridSize(QSize(cellWidth_, itemHeight_));
  if (columns_ == 0) return;
  // Qt keeps room for a scroll bar that may be needed; give it only when the columns overflow.
  int rows = std::max(1, k->maximumViewportSize().height() / itemHeight_);
  bool overflow = (Count() + rows - 1) / rows > columns_;
  k->setHorizontalScrollBarPolicy(overflow ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TListBox::ColorChanged() {
  QPalette pal = widget_->palette();
  pal.setColor(QPalette::Base, ToQColor(color_));
  widget_->setPalette(pal);
}

void TListBox::ClearItems() {
  items_.clear();
  static_cast<QListWidget*>(widget_)->clear();
  LayOut();
}

void TListBox::AddItem(const std::string& s) {
  items_.push_back(s);
  static_cast<QListWidget*>(widget_)->addItem(QString::fromStdString(s));
  LayOut();
}

void TListBox::AddStrings(const std::vector<std::string>& xxItems) {
  for (const std::string& s : xxItems) AddItem(s);
}

// The selected item: a fresh list shows its first item as current without selecting it.
int TListBox::ItemIndex() const {
  const QModelIndexList s = static_cast<QListWidget*>(widget_)->selectionModel()->selectedIndexes();
  return s.isEmpty() ? -1 : s.first().row();
}

void TListBox::SetItemIndex(int i) { static_cast<QListWidget*>(widget_)->setCurrentRow(i < Count() ? i : -1); }

int TListBox::ClientWidth() const {
  static_cast<KListBox*>(widget_)->Settle();
  return static_cast<KListBox*>(widget_)->viewport()->width();
}

int TListBox::ClientHeight() const {
  static_cast<KListBox*>(widget_)->Settle();
  return static_cast<KListBox*>(widget_)->viewport()->height();
}

TRect TListBox::ItemRect(int i) const {
  auto* k = static_cast<KListBox*>(widget_);
  k->Settle();
  QRect r = k->visualRect(k->model()->index(i, 0));
  return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

void TListBox::Pick(int i) {
  if (i < 0 || i >= Count()) return;
  SetItemIndex(i);
  Click();
}

void TForm::SetToolWindow(bool xxSizeable) {
  Qt::WindowFlags flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
  if (xxSizeable) flags |= Qt::WindowMaximizeButtonHint;
  frame_ = xxSizeable ? 8 : 3;
  widget_->setWindowFlags(flags);
  if (!xxSizeable) widget_->setFixedSize(widget_->size());
}

// ---- word wrap, memo and file dialogs ----

void TLabel::SetWordWrap(bool xxWrap) {
  AutoSize = !xxWrap;
  static_cast<QLabel*>(widget_)->setWordWrap(xxWrap);
}

// A memo that takes no tabs: Tab moves the focus on, as in the platform's standard memo.
TMemo::TMemo(TForm* xxOwner) : TControl(new QPlainTextEdit(xxOwner->Handle())) {
  color_ = clWindow;
  static_cast<QPlainTextEdit*>(widget_)->setTabChangesFocus(true);
}

// Lines are bytes in the platform's 8-bit code page, Latin-1 here, so every byte of a file comes
// back as it was. A line break at the end of the text ends the last line; it does not start an
// empty one.
std::vector<std::string> TMemo::Lines() const {
  std::vector<std::string> wrk;
  const QTextDocument* d = static_cast<QPlainTextEdit*>(widget_)->document();
  if (d->isEmpty()) return wrk;
  // Block by block: the document's plain text would turn no-break spaces into spaces.
  for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) wrk.push_back(b.text().toLatin1().toStdString());
  if (wrk.size() > 1 && wrk.back().empty()) wrk.pop_back();
  return wrk;
}

// Every line followed by a line break, as the lines' text is.
void TMemo::SetLines(const std::vector<std::string>& xxLines) {
  QString wrk;
  for (const std::string& s : xxLines) wrk += QString::fromLatin1(s.data(), qsizetype(s.size())) + '\n';
  static_cast<QPlainTextEdit*>(widget_)->setPlainText(wrk);
}

void TMemo::Clear() { static_cast<QPlainTextEdit*>(widget_)->clear(); }


namespace {

// "Dyno Data (*.dynodata)|*.dynodata" as Qt writes it: "Dyno Data (*.dynodata)".
QString QtFilter(const std::string& xxFilter) {
  QStringList parts = QString::fromStdString(xxFilter).split('|');
  QStringList wrk;
  for (int i = 0; i + 1 < parts.size(); i += 2)
    wrk.append(parts[i].contains('(') ? parts[i] : parts[i] + " (" + parts[i + 1] + ")");
  return wrk.join(";;");
}

}  // namespace

bool TOpenDialog::Execute() {
  bool ok = gDialogProvider ? gDialogProvider->ChooseFile(*this, false) : Run(false);
  if (ok) AddDefaultExt();
  return ok;
}

bool TSaveDialog::Execute() {
  bool ok = gDialogProvider ? gDialogProvider->ChooseFile(*this, true) : Run(true);
  if (ok) AddDefaultExt();
  return ok;
}

bool TOpenDialog::Run(bool xxSave) {
  QFileDialog d(nullptr, QString(), QString::fromStdString(InitialDir), QtFilter(Filter));
  d.setAcceptMode(xxSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  d.setFileMode(xxSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  d.setOption(QFileDialog::DontConfirmOverwrite);
  // The last file chosen brings the dialog back to its folder.
  if (!FileName.empty()) d.selectFile(QString::fromStdString(FileName));
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return false;
  FileName = d.selectedFiles().first().toStdString();
  return true;
}

// An extension follows the last dot, starts with a letter and holds no space, so that names
// such as "Peugeot 407 3.0 2004" or "Tuned 3.0" still get one.
void TOpenDialog::AddDefaultExt() {
  std::string name = ExtractFileName(FileName);
  size_t dot = name.rfind('.');
  bool hasExt = dot != std::string::npos && dot + 1 < name.size() && std::isalpha((unsigned char)name[dot + 1]) &&
                name.find(' ', dot) == std::string::npos;
  if (!hasExt && !DefaultExt.empty() && !name.empty()) FileName += "." + DefaultExt;
}

}  // namespace vcl

namespace vcl {

// ---- TMainMenu ----

namespace {

// Each item's action, as the menu shows it.
void ShowItem(QAction* xxA, const TPopupMenu::TMenuItem& xxItem) {
  if (xxItem.Caption == "-") return;
  xxA->setText(QString::fromStdString(xxItem.Caption));
  xxA->setCheckable(xxItem.Checkable);
  xxA->setChecked(xxItem.Checked);
  xxA->setEnabled(xxItem.Enabled);
}

}  // namespace

TPopupMenu::TMenuItem* TMainMenu::Item(const std::string& xxName) {
  for (TMenu& m : Menus)
    for (TPopupMenu::TMenuItem& i : m.Items)
      if (i.Name == xxName) return &i;
  return nullptr;
}

bool TMainMenu::Choose(const std::string& xxName) {
  for (TMenu& m : Menus)
    for (TPopupMenu::TMenuItem& i : m.Items)
      if (i.Name == xxName) {
        if (m.OnPopup) Guard(m.OnPopup);
        if (!i.Enabled) return false;
        if (i.OnClick) Guard(i.OnClick);
        return true;
      }
  return false;
}

bool TMainMenu::Press(const std::string& xxShortCut) {
  auto* bar = static_cast<QMenuBar*>(bar_);
  if (!bar) return false;
  const QKeySequence key = QKeySequence::fromString(QString::fromStdString(xxShortCut));
  for (QAction* menu : bar->actions())
    for (QAction* a : menu->menu()->actions())
      if (a->shortcuts().contains(key)) {
        a->trigger();
        return true;
      }
  return false;
}

void TMainMenu::Refresh() {
  auto* bar = static_cast<QMenuBar*>(bar_);
  for (size_t k = 0; k < Menus.size(); ++k) {
    if (Menus[k].OnPopup) Guard(Menus[k].OnPopup);
    if (!bar) continue;
    const QList<QAction*> actions = bar->actions()[qsizetype(k)]->menu()->actions();
    for (size_t i = 0; i < Menus[k].Items.size(); ++i) ShowItem(actions[qsizetype(i)], Menus[k].Items[i]);
  }
}

// The bar takes the top of the window; the controls already there move down by its height, so
// that their client positions stay.
void TForm::SetMenu(TMainMenu& xxMenu) {
  auto* bar = new QMenuBar(widget_);
  xxMenu.bar_ = bar;
  for (size_t k = 0; k < xxMenu.Menus.size(); ++k) {
    TMainMenu::TMenu& m = xxMenu.Menus[k];
    QMenu* menu = bar->addMenu(QString::fromStdString(m.Caption));
    for (size_t i = 0; i < m.Items.size(); ++i) {
      const TPopupMenu::TMenuItem& item = m.Items[i];
      QAction* a = item.Caption == "-" ? menu->addSeparator() : menu->addAction(QString());
      if (item.Caption == "-") continue;
      ShowItem(a, item);
      if (!item.ShortCut.empty()) {
        a->setShortcuts(QKeySequence::listFromString(QString::fromStdString(item.ShortCut)));
        a->setShortcutContext(Qt::WindowShortcut);
      }
      // Enabled or not, a shortcut reaches the handler: the menu shows the state of its last opening.
      QObject::connect(a, &QAction::triggered, bar, [&xxMenu, k, i] {
        const TNotifyEvent h = xxMenu.Menus[k].Items[i].OnClick;
        if (h) Guard(h);
      });
    }
    QObject::connect(menu, &QMenu::aboutToShow, bar, [&xxMenu, k, menu] {
      TMainMenu::TMenu& shown = xxMenu.Menus[k];
      if (shown.OnPopup) Guard(shown.OnPopup);
      const QList<QAction*> actions = menu->actions();
      for (size_t j = 0; j < shown.Items.size(); ++j) ShowItem(actions[qsizetype(j)], shown.Items[j]);
    });
    // A disabled action ignores its shortcut: the actions stay enabled until a menu opens.
    QObject::connect(menu, &QMenu::aboutToHide, bar, [menu] {
      for (QAction* a : menu->actions()) a->setEnabled(true);
    });
  }
  for (QAction* a : bar->findChildren<QAction*>()) a->setEnabled(true);
  const int h = bar->sizeHint().height();
  for (QObject* o : widget_->children())
    if (auto* w = qobject_cast<QWidget*>(o); w && w != bar && !w->isWindow()) w->move(w->x(), w->y() + h);
  const QSize least = widget_->minimumSize();
  menuHeight_ = h;
  widget_->setMinimumSize(least.width(), least.height() + h);
  widget_->resize(widget_->width(), widget_->height() + h);
  bar->setGeometry(0, 0, widget_->width(), h);
  bar->show();
}

}  // namespace vcl
