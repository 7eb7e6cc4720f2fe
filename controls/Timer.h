// A timer of the message loop: OnTimer runs every Interval milliseconds while it is enabled, on
// the windows' thread, like any other handler.
#pragma once
#include <memory>

#include "controls/Controls.h"

class QTimer;

namespace vcl {

class TTimer {
 public:
  TTimer();
  ~TTimer();
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;
  void SetInterval(int xxMilliseconds);
  void SetEnabled(bool xxB);
  TNotifyEvent OnTimer;
  // One tick now, as the loop would run it (tests).
  void Tick();

 private:
  std::unique_ptr<QTimer> timer_;
};

}  // namespace vcl
