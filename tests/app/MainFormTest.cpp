#include "Fixture.h"
TEST_F(ProgramFixture, Starts) { Start(); EXPECT_EQ(MainForm->C1Gear1valLbl->Caption(), "4.23"); }
