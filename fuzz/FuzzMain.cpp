// One libFuzzer target; FUZZ_TARGET names the function it drives.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzTargets.h"
#include "controls/Controls.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Never destroyed: libFuzzer ends the process from exit handlers, after Qt's own teardown.
  static vcl::TApplication* app = new vcl::TApplication(*argc, *argv);
  (void)app;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FUZZ_TARGET(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
