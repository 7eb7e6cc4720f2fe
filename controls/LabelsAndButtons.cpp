/*
 * Wraps Qt widgets as the label, check box, bit button and up-down controls: each K-widget keeps a
 * pointer to its T-control and passes clicks, keys and focus changes on to it. Labels and check
 * boxes draw their captions with DrawControlText, in the control's own font, where the control was
 * measured. Up-down arrow clicks and keys go through StepHeld into TUpDown::Step, which asks
 * OnChangingEx through Propose before moving the position; a step that throws halts all stepping
 * until a fresh press. An accessibility factory gives labels, up-downs and widgets with the
 * kPicture property a role, name and value read from their state at the time of asking.
 */
#include "ControlsInternal.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolButton>

#include <algorithm>

#include "canvas/QtCanvas.h"

namespace vcl {

class KLabel : public QLabel {
 public:
  explicit KLabel(TControl* xxOwner) : owner_(xxOwner) {}
  // Counts as a link only while attached and while an OnClick handler is set; the accessible role
  // calls this on every query, so setting OnClick later still changes the role.
  bool IsLink() const { return !Detached(this) && owner_->OnClick; }
 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    // A release outside the label does not click, so dragging off the label cancels the press.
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
    // The text is cleared so that the style draws only the box; the caption is drawn after it,
    // vertically centred: height 17 and text height 13 put it at y 2.
    o.text.clear();
    p.drawControl(QStyle::CE_CheckBox, o);
    const QRect r = style()->subElementRect(QStyle::SE_CheckBoxContents, &o, this);
    p.setPen(palette().color(QPalette::WindowText));
    DrawControlText(p, owner_->Font(), r.left(), (height() - MeasureTextHeight(owner_->Font())) / 2, text());
  }
 private:
  TControl* owner_;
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
      // PressSteps counts this press's clicks, so the first click is not a repeat and the
      // auto-repeated ones are; setFocus sends later keys to the up-down and shows its focus
      // frames.
      QObject::connect(Buttons[i], &QToolButton::clicked, this, [this, d] {
        if (Halted) return;
        setFocus();
        StepHeld(d, PressSteps++ > 0);
      });
    }
  }
  QToolButton* Buttons[2];  // [0] steps up, [1] steps down
  // What a screen reader reads as the up-down's value: its buddy's caption.
  QString Value() const {
    if (Detached(this)) return QString();
    // A buddy that is not a TLabel, or no buddy at all, makes the value the position as a number.
    const auto* l = owner_->Buddy ? dynamic_cast<const TLabel*>(owner_->Buddy) : nullptr;
    return l ? QString::fromStdString(l->Caption()) : QString::number(owner_->Position());
  }
  // A step failed: the arrows and keys do nothing until the user presses one anew.
  bool Halted = false;
  int PressSteps = 0;  // the steps of the arrow pressed last
  // A held arrow or key steps again: the steps after a press's first are repeats of it.
  void StepHeld(TUpDownDirection xxD, bool xxRepeat) {
    // repeating_ is true only while Step runs, so handlers called from it can tell a repeat from
    // the first step.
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
    // The filter sees the press before the button does, so the halt is lifted and the count
    // restarts before the first clicked signal.
    if (e->type() == QEvent::MouseButtonPress) Halted = false, PressSteps = 0;
    return false;
  }
  void keyPressEvent(QKeyEvent* e) override {
    // Only a fresh key press lifts a halt; the auto-repeats of the key that failed stay ignored.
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

// ---- what assistive technology sees ----

namespace {

// A widget in the role it plays now (a label gets its click handler after it is made): named by
// its accessible name, else by xxFallback; a link or swatch is pressed as Space presses it.
class KAccessible : public QAccessibleWidget {
 public:
  KAccessible(QWidget* xxW, std::function<QAccessible::Role()> xxRole, std::function<QString()> xxFallback,
              std::function<QString()> xxValue = nullptr)
      : QAccessibleWidget(xxW), role_(std::move(xxRole)), fallback_(std::move(xxFallback)), value_(std::move(xxValue)) {}
  QAccessible::Role role() const override { return role_(); }
  QString text(QAccessible::Text t) const override {
    // The fallback names the widget only when no accessible name has been set.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty() && fallback_) return fallback_();
    if (t == QAccessible::Value && value_) return value_();
    return QAccessibleWidget::text(t);
  }
  QStringList actionNames() const override {
    QStringList wrk = QAccessibleWidget::actionNames();
    if (Pressable()) wrk.prepend(pressAction());
    return wrk;
  }
  void doAction(const QString& xxAction) override {
    if (xxAction != pressAction() || !Pressable()) return QAccessibleWidget::doAction(xxAction);
    // The synthetic Space goes straight to the widget's own key handling, so an assistive press
    // runs the same path as a user's key.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(widget(), &press);
  }

 private:
  bool Pressable() const { return role() == QAccessible::Link || role() == QAccessible::Button; }
  std::function<QAccessible::Role()> role_;
  std::function<QString()> fallback_, value_;
};

QAccessibleInterface* AccessibleFor(const QString&, QObject* o) {
  auto* w = qobject_cast<QWidget*>(o);
  // Widgets that are not handled here get nullptr, which leaves them to Qt's other factories.
  if (!w || Detached(w)) return nullptr;
  if (auto* l = dynamic_cast<KLabel*>(w))
    return new KAccessible(
        w, [l] { return l->IsLink() ? QAccessible::Link : QAccessible::StaticText; }, [l] { return l->text(); });
  if (auto* u = dynamic_cast<KUpDown*>(w))
    return new KAccessible(w, [] { return QAccessible::SpinBox; }, nullptr, [u] { return u->Value(); });
  if (w->property(kPicture).toBool())
    return new KAccessible(
        w, [w] { return w->focusPolicy() & Qt::TabFocus ? QAccessible::Button : QAccessible::Graphic; },
        [w] { return w->toolTip(); });
  return nullptr;
}

}  // namespace

void InstallAccessibility() { QAccessible::installFactory(AccessibleFor); }

// ---- TLabel, TCheckBox, TBitBtn ----

TLabel::TLabel(TForm* xxOwner) : TControl(new KLabel(this)) {
  widget_->setParent(xxOwner->Handle());
  static_cast<QLabel*>(widget_)->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TLabel::SetCaption(const std::string& s) {
  caption_ = s;
  static_cast<QLabel*>(widget_)->setText(QString::fromStdString(s));
  // With AutoSize the label takes its text's measured size; SetWordWrap turns AutoSize off so that
  // a wrapped label keeps the size it was given.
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
  // Setting the current state calls no handler. setChecked does not emit clicked, so the connected
  // Click never runs and OnClick is called here, outside Guard.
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
  // The caption's colour would hide that the button is disabled: then it is grey.
  widget_->setStyleSheet(QString("QPushButton { color: %1; padding: 0px; } QPushButton:disabled { color: %2; }")
                             .arg(ToQColor(font_.Color).name(), ToQColor(clGray).name()));
}

// ---- TUpDown ----

TUpDown::TUpDown(TForm* xxOwner) : TControl(new KUpDown(this)) {
  widget_->setParent(xxOwner->Handle());
  // Sets the arrow types and lays out the buttons for the default orientation.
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

void TUpDown::AccessibleNameChanged() {
  auto* k = static_cast<KUpDown*>(widget_);
  k->Buttons[0]->setAccessibleName(k->accessibleName() + ", up");
  k->Buttons[1]->setAccessibleName(k->accessibleName() + ", down");
}

void TUpDown::LayOutButtons() {
  auto* k = static_cast<KUpDown*>(widget_);
  int w = Width(), h = Height();
  if (orientation_ == TUDOrientation::udVertical) {
    k->Buttons[0]->setGeometry(0, 0, w, h / 2);
    // The lower button gets the odd pixel: h 21 gives up 0 to 10 and down 10 to 21.
    k->Buttons[1]->setGeometry(0, h / 2, w, h - h / 2);
  } else {
    // Horizontally the left-arrow (down) button sits on the left: w 15 gives down 7 wide and up 8
    // wide at x 7.
    k->Buttons[1]->setGeometry(0, 0, w / 2, h);
    k->Buttons[0]->setGeometry(w / 2, 0, w - w / 2, h);
  }
}

// A design position is only clamped into Min..Max; no handler is asked.
void TUpDown::SetDesignPosition(int xxP) { position_ = std::clamp(xxP, Min, Max); }

void TUpDown::SetPosition(int xxP) {
  // Proposals travel as 16-bit values.
  if (xxP < -32768 || xxP > 32767) throw std::range_error("Range check error");
  // Setting the position it already has proposes nothing, so OnChangingEx is not called.
  if (xxP != position_) Propose(xxP, TUpDownDirection::updNone);
}

void TUpDown::ShowPosition(int xxP) {
  // Follow runs first so that, with RangeFollows, the clamp keeps xxP: Min 0, Max 10,
  // ShowPosition(15) sets Max to 15 and the position to 15.
  Follow(xxP);
  position_ = std::clamp(xxP, Min, Max);
}

void TUpDown::Step(TUpDownDirection xxDirection) {
  try {
    // Whatever OnStepping returns is held until the try block ends, on success, early return or
    // exception alike.
    const std::shared_ptr<void> stepping = OnStepping ? OnStepping() : nullptr;
    const int next = position_ + (xxDirection == TUpDownDirection::updUp ? Increment : -Increment);
    // A step past the range does nothing: position 9, Increment 2 and Max 10 give 11, so no
    // proposal is made.
    if (next < Min || next > Max) return;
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
  // The centre of the button; a press carries LeftButton as the held button, a release carries
  // none.
  const QPointF at(xxButton->width() / 2.0, xxButton->height() / 2.0);
  QMouseEvent e(xxType, at, xxButton->mapToGlobal(at), Qt::LeftButton,
                xxType == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(xxButton, &e);
}

}  // namespace

void TUpDown::Hold(TUpDownDirection xxDirection) {
  auto* k = static_cast<KUpDown*>(widget_);
  // The button's own auto-repeat then keeps stepping until Release.
  SendMouse(k->Buttons[xxDirection == TUpDownDirection::updUp ? 0 : 1], QEvent::MouseButtonPress);
}

void TUpDown::Release() {
  // The release goes to both buttons, since the caller does not say which one was held.
  for (QToolButton* b : static_cast<KUpDown*>(widget_)->Buttons) SendMouse(b, QEvent::MouseButtonRelease);
}

// A handler's error leaves the position as it was.
void TUpDown::Propose(int xxNewValue, TUpDownDirection xxDirection) {
  bool allow = true;
  // A handler that clears allow leaves the position unchanged; only updNone proposals, which come
  // from SetPosition, widen the range through Follow.
  if (OnChangingEx) OnChangingEx(allow, short(xxNewValue), xxDirection);
  if (!allow) return;
  if (xxDirection == TUpDownDirection::updNone) Follow(xxNewValue);
  position_ = std::clamp(xxNewValue, Min, Max);
}

void TLabel::SetWordWrap(bool xxWrap) {
  // Wrapped text keeps the label's size, so AutoSize is turned off whenever wrapping is on.
  AutoSize = !xxWrap;
  static_cast<QLabel*>(widget_)->setWordWrap(xxWrap);
}

}  // namespace vcl
