// What drawing needs before it starts, without any window: the design's fonts and the system's
// decimal separator.
#pragma once

namespace vcl {

// Numbers are shown and read with the system's decimal separator (a settings file written under
// a German locale has "0,5"). Needs no application object, so text outputs can use it.
void UseSystemDecimalSeparator();

// Adds the design's faces to the application's fonts; needs a running Gui application.
void AddDesignFonts();

// A Gui application for drawing pictures with no window: fonts and numbers as the program's
// windows have them. One at a time, for the life of the object.
class TGuiSession {
 public:
  TGuiSession(int& argc, char** argv);
  ~TGuiSession();
  TGuiSession(const TGuiSession&) = delete;
  TGuiSession& operator=(const TGuiSession&) = delete;

 private:
  void* app_;
};

}  // namespace vcl
