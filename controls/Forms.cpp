#include "ControlsInternal.h"

#include <QApplication>
#include <QEventLoop>
#include <QMenuBar>
#include <QScreen>
#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "canvas/GuiSession.h"
#include "canvas/QtCanvas.h"

namespace vcl {

namespace {

IWindowPlaces* gWindowPlaces = nullptr;

TRect RectOf(const QRect& xxR) { return {xxR.left(), xxR.top(), xxR.right() + 1, xxR.bottom() + 1}; }

// Resized, its minimum size lowered where it must be.
void AllowSize(QWidget* xxW, int xxWidth, int xxHeight) {
  const QSize least = xxW->minimumSize();
  xxW->setMinimumSize(std::min(least.width(), xxWidth), std::min(least.height(), xxHeight));
  xxW->resize(xxWidth, xxHeight);
}

}  // namespace

void SetWindowPlaces(IWindowPlaces* xxPlaces) { gWindowPlaces = xxPlaces; }

std::vector<TRect> ScreenAreas() {
  std::vector<TRect> wrk;
  for (const QScreen* s : QGuiApplication::screens()) wrk.push_back(RectOf(s->availableGeometry()));
  return wrk;
}

class KForm : public QWidget {
 public:
  explicit KForm(TForm* xxOwner) : QWidget(nullptr), owner_(xxOwner) {}
  TForm* Owner() const { return owner_; }
 protected:
  void resizeEvent(QResizeEvent*) override {
    if (auto* bar = findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly)) bar->resize(width(), bar->height());
    if (owner_->OnResize) Guard(owner_->OnResize);
  }
  // A minimized window is hidden by the system, not left: only a window closed keeps its place.
  void hideEvent(QHideEvent* e) override {
    if (e->spontaneous() || !gWindowPlaces || owner_->PlaceName.empty()) return;
    const TShownPlace p = owner_->Place();
    Guard([&] { gWindowPlaces->Keep(*owner_, p); });
  }
  void closeEvent(QCloseEvent* e) override {
    if (!owner_->modalLoop_ && owner_->OnCloseQuery) {
      bool close = true;
      Guard([&] { close = owner_->OnCloseQuery(); });
      if (!close) return e->ignore();
    }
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

int ClientTopOf(const QWidget* xxW) {
  const auto* f = dynamic_cast<const KForm*>(xxW);
  return f ? f->Owner()->MenuHeight() : 0;
}

// Key preview: a form that asks for it sees character keys before its controls.
class KKeyPreview : public QObject {
 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    auto* w = qobject_cast<QWidget*>(o);
    if (e->type() != QEvent::KeyPress || !w) return false;
    // A key goes to the focus widget (the window's own while it is not active, the window when
    // none has the focus), then up to its parents: the form sees it once, at the first of these.
    QWidget* first = QApplication::focusWidget()   ? QApplication::focusWidget()
                     : w->window()->focusWidget() ? w->window()->focusWidget()
                                                   : w->window();
    if (w != first) return false;
    auto* form = dynamic_cast<KForm*>(w->window());
    QString text = static_cast<QKeyEvent*>(e)->text();
    if (!form || !form->Owner()->KeyPreview || text.size() != 1 || text[0].unicode() > 127) return false;
    // A handler that sets the key to 0 keeps it from the control.
    char key = char(text[0].unicode());
    if (form->Owner()->OnKeyPress) Guard([&] { form->Owner()->OnKeyPress(key); });
    return key == 0;
  }
};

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
    InstallAccessibility();
  }
}

TForm::~TForm() {
  PlaceName.clear();  // a window going away is no window left somewhere
  owned_.clear();
  delete widget_;
  widget_ = nullptr;
}

std::string TForm::Caption() const { return widget_->windowTitle().toStdString(); }
void TForm::SetCaption(const std::string& s) { widget_->setWindowTitle(QString::fromStdString(s)); }
int TForm::ClientWidth() const { return widget_->width(); }
int TForm::ClientHeight() const { return widget_->height() - menuHeight_; }
void TForm::SetClientSize(int xxWidth, int xxHeight) { widget_->resize(xxWidth, xxHeight + menuHeight_); }

void TForm::GrowClientWidth(int xxWidth) {
  if (widget_->width() >= xxWidth) return;
  widget_->resize(xxWidth, widget_->height());
  const QScreen* s = widget_->screen();
  if (!widget_->isVisible() || !s) return;
  const QRect area = s->availableGeometry(), outer = widget_->frameGeometry();
  const int over = outer.right() - area.right();
  if (over > 0) widget_->move(std::max(area.left(), widget_->x() - over), widget_->y());
}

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

TWindowPlace Cascaded(const TWindowPlace& xxPlace, const TRect& xxArea, int xxFrameWidth, int xxFrameHeight,
                      int xxSteps) {
  constexpr int kStep = 30;
  const auto along = [&](int xxAt, int xxLow, int xxHigh, int xxOuter) {
    return std::max(xxLow, std::min(xxAt + xxSteps * kStep, xxHigh - xxOuter));
  };
  TWindowPlace wrk = xxPlace;
  wrk.Left = std::max(xxPlace.Left, along(xxPlace.Left, xxArea.Left, xxArea.Right, xxPlace.ClientWidth + xxFrameWidth));
  wrk.Top = std::max(xxPlace.Top, along(xxPlace.Top, xxArea.Top, xxArea.Bottom, xxPlace.ClientHeight + xxFrameHeight));
  return wrk;
}

int TForm::OuterHeight() const { return widget_->height() + 2 * frame_ + 23; }

TRect TForm::FrameBounds() const { return RectOf(widget_->frameGeometry()); }

TShownPlace TForm::Place() const {
  const bool maximized = widget_->isMaximized();
  const QRect normal = widget_->normalGeometry();
  return {RectOf(maximized && normal.isValid() ? normal : widget_->geometry()), maximized};
}

TRect TForm::ScreenArea() const {
  const QScreen* s = widget_->screen() ? widget_->screen() : QGuiApplication::primaryScreen();
  return s ? RectOf(s->availableGeometry()) : TRect{0, 0, widget_->width(), widget_->height()};
}

// A window shown already stays where the user has it.
void TForm::Show() {
  if (gWindowPlaces && !PlaceName.empty()) {
    if (widget_->isVisible()) return Reveal();
    std::optional<TShownPlace> p;
    Guard([&] { p = gWindowPlaces->Recall(*this); });
    if (p) return ShowAt(*p);
  }
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    const QRect g = s->availableGeometry();
    return ShowIn({g.left(), g.top(), g.right() + 1, g.bottom() + 1});
  }
  Reveal();
}

// A window too large for the area gives up client area; its minimum size follows, so the
// window manager does not enlarge it again. The frame is the one Windows gives such a window.
void TForm::ShowIn(const TRect& xxArea) {
  const int frameWidth = 2 * frame_, frameHeight = 2 * frame_ + 23;
  const TWindowPlace p = Cascaded(PlaceWindow(xxArea, widget_->width(), widget_->height(), frameWidth, frameHeight),
                                  xxArea, frameWidth, frameHeight, CascadeSteps);
  if (p.ClientWidth != widget_->width() || p.ClientHeight != widget_->height()) AllowSize(widget_, p.ClientWidth, p.ClientHeight);
  widget_->move(p.Left, p.Top);
  Reveal();
}


void TForm::ShowAt(const TShownPlace& xxPlace) {
  const TRect& b = xxPlace.Bounds;
  TWindowPlace at{b.Left, b.Top, b.Width(), b.Height()};
  if (CascadeSteps > 0) {
    const QScreen* s = QGuiApplication::screenAt(QPoint(b.Left + b.Width() / 2, b.Top + b.Height() / 2));
    if (!s) s = QGuiApplication::primaryScreen();
    if (s) at = Cascaded(at, RectOf(s->availableGeometry()), 2 * frame_, 2 * frame_ + 23, CascadeSteps);
  }
  // The size it was left at, also one smaller than its design: the screen it fitted then.
  AllowSize(widget_, at.ClientWidth, at.ClientHeight);
  widget_->setGeometry(at.Left, at.Top, at.ClientWidth, at.ClientHeight);
  if (xxPlace.Maximized) widget_->setWindowState(widget_->windowState() | Qt::WindowMaximized);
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

void TForm::SetToolWindow(bool xxSizeable) {
  Qt::WindowFlags flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
  if (xxSizeable) flags |= Qt::WindowMaximizeButtonHint;
  frame_ = xxSizeable ? 8 : 3;
  widget_->setWindowFlags(flags);
  if (!xxSizeable) widget_->setFixedSize(widget_->size());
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

bool TApplication::DestroyForm(TForm* xxForm) {
  if (xxForm == mainForm_) return false;
  return std::erase_if(forms_, [xxForm](const std::unique_ptr<TForm>& f) { return f.get() == xxForm; }) > 0;
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(); }

void TApplication::ShowException(const std::exception& e) { ShowError(e.what()); }

}  // namespace vcl
