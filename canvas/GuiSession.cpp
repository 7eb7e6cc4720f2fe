/*
 * Prepares a windowless Qt application for drawing. It registers the design's font files where
 * they exist and adopts the system's decimal separator.
 */
#include "GuiSession.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>
#include <string>

#include "files/SysUtils.h"

namespace vcl {

void UseSystemDecimalSeparator() {
  const QString point = QLocale::system().decimalPoint();
  // Only a single ASCII character is taken; otherwise the separator already set stays.
  if (point.size() == 1 && point[0].unicode() < 128) SetDecimalSeparator(char(point[0].unicode()));
}

void AddDesignFonts() {
  // The window design names Tahoma and Small Fonts; Debian ships metric-compatible ones with Wine.
  for (const char* f : {"tahoma.ttf", "tahomabd.ttf", "small_fonts.ttf"}) {
    const std::string path = std::string("/usr/share/wine/fonts/") + f;
    if (FileExists(path)) QFontDatabase::addApplicationFont(QString::fromStdString(path));
  }
}

// Fonts are added only after the application object exists, since registering them needs it.
TGuiSession::TGuiSession(int& argc, char** argv) : app_(new QGuiApplication(argc, argv)) {
  QGuiApplication::setApplicationName("Korvalt");
  AddDesignFonts();
  UseSystemDecimalSeparator();
}

TGuiSession::~TGuiSession() { delete static_cast<QGuiApplication*>(app_); }

}  // namespace vcl
