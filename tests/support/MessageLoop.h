// The message loop run for a while in a test, as it runs while the user holds a button or looks.
#pragma once
#include <chrono>
#include <thread>

#include "controls/Controls.h"

inline void Spin(int xxMilliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(xxMilliseconds);
  while (std::chrono::steady_clock::now() < end) {
    vcl::TApplication::ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}
