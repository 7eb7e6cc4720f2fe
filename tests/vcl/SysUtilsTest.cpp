/*
 * Checks vcl::FloatToStrF's text for 4.23 with its second argument 2.
 */
#include <gtest/gtest.h>
#include "vcl/SysUtils.h"
TEST(SysUtils, Placeholder) { EXPECT_EQ(vcl::FloatToStrF(4.23L, 2), "4.23"); }
