// Messages and dialogs answered by the test instead of a user: set while it lives.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "controls/Controls.h"

class TScriptedDialogs : public vcl::IMessageSink, public vcl::IDialogProvider {
 public:
  std::vector<std::string>& Messages;  // where the messages go
  // Each answer defaults to what a user who cancels would give.
  std::function<int(vcl::TForm&)> Modal = [](vcl::TForm&) { return int(vcl::mrCancel); };
  std::function<bool(vcl::TColor&)> Color = [](vcl::TColor&) { return false; };
  std::function<bool(vcl::TOpenDialog&)> File = [](vcl::TOpenDialog&) { return false; };
  std::function<bool(vcl::TPrintDialog&, const vcl::TPagesProc&)> Printer = [](vcl::TPrintDialog&,
                                                                              const vcl::TPagesProc&) { return false; };

  explicit TScriptedDialogs(std::vector<std::string>& xxMessages) : Messages(xxMessages) {
    vcl::SetMessageSink(this);
    vcl::SetDialogProvider(this);
  }
  ~TScriptedDialogs() override {
    vcl::SetMessageSink(nullptr);
    vcl::SetDialogProvider(nullptr);
  }
  TScriptedDialogs(const TScriptedDialogs&) = delete;
  TScriptedDialogs& operator=(const TScriptedDialogs&) = delete;

  // Every file dialog from now on answered with xxPath, as a user who picks it would.
  void ChooseFile(const std::string& xxPath) {
    File = [xxPath](vcl::TOpenDialog& xxDialog) {
      xxDialog.FileName = xxPath;
      return true;
    };
  }

  // Runs while a message is up, as a modal box runs the message loop: timers fire under it.
  std::function<void()> WhileShown;

  void Message(const std::string& xxText) override {
    Messages.push_back(xxText);
    if (WhileShown) WhileShown();
  }
  int ShowModal(vcl::TForm& xxForm) override { return Modal(xxForm); }
  bool ChooseColor(vcl::TColor& xxColor) override { return Color(xxColor); }
  bool ChooseFile(vcl::TOpenDialog& xxDialog, bool) override { return File(xxDialog); }
  bool Print(vcl::TPrintDialog& xxDialog, const vcl::TPagesProc& xxPaint) override { return Printer(xxDialog, xxPaint); }
};
