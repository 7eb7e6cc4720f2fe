/*
 * Drives OnTimer from a QTimer: each timeout calls Tick, which passes OnTimer to Guard only when a
 * handler is set.
 */
#include "Timer.h"

#include <QTimer>

namespace vcl {

TTimer::TTimer() : timer_(std::make_unique<QTimer>()) {
  QObject::connect(timer_.get(), &QTimer::timeout, [this] { Tick(); });
}

TTimer::~TTimer() = default;

void TTimer::SetInterval(int xxMilliseconds) { timer_->setInterval(xxMilliseconds); }

void TTimer::SetEnabled(bool xxB) {
  if (xxB) timer_->start();
  else timer_->stop();
}

void TTimer::Tick() {
  if (OnTimer) Guard(OnTimer);
}

}  // namespace vcl
