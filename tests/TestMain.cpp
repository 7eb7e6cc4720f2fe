// Every test runs headless, with one application object for the whole run.
#include <gtest/gtest.h>

#include <cstdlib>

#include "controls/Controls.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  testing::InitGoogleTest(&argc, argv);
  vcl::TApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
