// What the families of controls share inside this layer: the focus frame, the mark of a widget
// whose control is gone, the keys that follow a link, and the dialog provider a test sets.
#pragma once

#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

#include "Controls.h"

namespace vcl {

extern IDialogProvider* gDialogProvider;

// A handler's error, shown as the application shows one; an abort shows nothing.
void Report(const std::exception& e);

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

bool Detached(const QWidget* xxW);

// Enter or Space on a focused link or button follows it, once, as a click does.
bool FollowsKey(QKeyEvent* e);

// Where the client area of the window xxW begins: below its menu bar. 0 for any other widget.
int ClientTopOf(const QWidget* xxW);

}  // namespace vcl
