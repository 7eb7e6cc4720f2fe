/*
 * Sends the program's messages, error reports and documents to Qt windows, or to a sink set in
 * their place, and implements the base control over its widget. A failing handler goes through
 * Guard to Report, which drops EAbort and hands any other failure to the application's report or
 * to ShowError; ShowError keeps at most one report open. TControl's vertical geometry is shifted
 * by ClientTopOf of the parent, so Top is measured in the client area, and a font reaches both the
 * widget's font and its text colours.
 */
#include "ControlsInternal.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTextBrowser>
#include <QTimer>

#include "canvas/QtCanvas.h"

namespace vcl {

TApplication* Application = nullptr;
IDialogProvider* gDialogProvider = nullptr;
namespace {
IMessageSink* gMessageSink = nullptr;
}  // namespace

void SetMessageSink(IMessageSink* xxSink) { gMessageSink = xxSink; }
void SetDialogProvider(IDialogProvider* xxProvider) { gDialogProvider = xxProvider; }

namespace {

void ShowBox(QMessageBox::Icon xxIcon, const std::string& xxText) {
  // While a sink is set, every message goes to it and no box opens, whatever the icon.
  if (gMessageSink) return gMessageSink->Message(xxText);
  QMessageBox box(xxIcon, QApplication::applicationName(), QString::fromStdString(xxText), QMessageBox::Ok);
  box.exec();
}

bool gErrorShown = false;  // an error report is open

}  // namespace

void Report(const std::exception& e) {
  // EAbort marks a failure already reported, so it ends silently.
  if (dynamic_cast<const EAbort*>(&e)) return;
  if (Application) Application->ShowException(e);
  else ShowError(e.what());
}

void Guard(const std::function<void()>& xxHandler) {
  try {
    xxHandler();
  } catch (const std::exception& e) {
    Report(e);
  }
}

void ShowError(const std::string& xxText) {
  // An error raised while a report is open, say from a timer firing under its box, is dropped
  // rather than stacked.
  if (gErrorShown) return;
  gErrorShown = true;
  // The destructor clears the flag even if ShowBox throws, so a later error can still be reported.
  struct TShown {
    ~TShown() { gErrorShown = false; }
  } shown;
  ShowBox(QMessageBox::Critical, xxText);
}

void Queue(const TNotifyEvent& xxHandler) {
  // The zero-delay timer runs after events already queued; the lambda holds its own copy of the
  // handler.
  QTimer::singleShot(0, QCoreApplication::instance(), [xxHandler] { Guard(xxHandler); });
}

void ShowMessage(const std::string& xxText) { ShowBox(QMessageBox::Information, xxText); }

std::string ShowDocument(const std::string& xxTitle, const std::string& xxMarkdown) {
  // The QPointer turns null once the closed window deletes itself, so the next call builds a new
  // one; until then the one window is reused.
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
  // This is the rendered text, not the Markdown source.
  return shown->toPlainText().toStdString();
}

bool Detached(const QWidget* xxW) { return xxW->property(kDetached).toBool(); }

bool FollowsKey(QKeyEvent* e) {
  return !e->isAutoRepeat() && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space);
}

// ---- TControl ----

TControl::TControl(QWidget* xxWidget) : widget_(xxWidget) {}

// The widget lives on with its window, which may still move the focus as it goes: it no longer
// hands those events to this control.
TControl::~TControl() {
  if (widget_) widget_->setProperty(kDetached, true);
}

int TControl::Left() const { return widget_->x(); }
// With a client offset of 20 and a widget y of 50, Top is 30; SetTop(30) moves it back to 50.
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
  // Every cursor other than the hand point shows as the arrow.
  widget_->setCursor(xxC == TCursor::crHandPoint ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TControl::SetFont(const TFont& xxFont) {
  font_ = xxFont;
  FontChanged();
}

void TControl::FontChanged() {
  // Setting all three text roles lets the font's colour reach labels, buttons and editable text
  // alike.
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
  // False when the widget has no focus frame.
  return f && f->isVisible();
}

TPoint TControl::ClientToScreen(TPoint xxP) const {
  // The offset here is the widget's own, not its parent's.
  QPoint p = widget_->mapToGlobal(QPoint(xxP.X, xxP.Y + ClientTopOf(widget_)));
  return {p.x(), p.y()};
}

void TControl::Click() {
  // Guard reports an exception instead of letting it escape.
  if (OnClick) Guard(OnClick);
}

void TControl::DblClick() {
  if (OnDblClick) Guard(OnDblClick);
}

}  // namespace vcl
