// Tire size codes against diameters worked out by hand, and the reasons a code is refused.
#include <gtest/gtest.h>

#include "model/TireCode.h"

// The P, LT and T prefixes, a Z or V before the R, a D in its place, a C after the rim, and a
// bracketed or RFT service text are all taken. For example, P245/40ZR18 is 18 + 2 × 245 × 0.40 /
// 25.4 = 25.7165. A flotation code gives the diameter as its first number. The 100/20R10 and
// 500/100R30 rows sit on the edges of every metric range.
TEST(TireCode, MetricAndFlotationCodesGiveTheirDiameter) {
  // Metric: rim + 2 × width × aspect / 100 / 25.4, e.g. 17 + 2 × 225 × 0.45 / 25.4 = 24.9724.
  const struct {
    const char* Code;
    long double Diameter;
  } cases[] = {
      {"225/45R17", 24.9724L},
      {"225/45-17", 24.9724L},
      {"225/45r17 94w", 24.9724L},
      {"  225 / 45 R 17  ", 24.9724L},
      {"225/45R17\t94W XL", 24.9724L},
      {"P245/40ZR18", 25.7165L},
      {"235/40 R 18", 25.4016L},
      {"LT265/75R16", 31.6496L},
      {"LT265/75R16 123/120S", 31.6496L},
      {"LT265/75R16 (123/120S) RFT", 31.6496L},
      {"255/35ZR19 (96Y)", 26.0276L},
      {"205/55VR16", 24.8780L},
      {"195/65R15 91H XL", 24.9803L},
      {"175/65R14C", 22.9567L},
      {"T125/70D17", 23.8898L},
      {"100/20R10", 11.5748L},   // the smallest accepted
      {"500/100R30", 69.3701L},  // the largest accepted
      {"31x10.50R15", 31},
      {"33X12.50-15", 33},
      {"35x12.50R20LT 121Q", 35},
      {"37 x 13.50 R 22 LT", 37},
      {"15x6R10", 15},
      {"60x20R30", 60},
  };
  for (const auto& c : cases) {
    const TTireCode t = ReadTireCode(c.Code);
    EXPECT_EQ(t.Error, "") << c.Code;
    // The bound is half the last place of the four-decimal diameters written above.
    EXPECT_NEAR(t.Diameter, c.Diameter, 5e-5L) << c.Code;
  }
}

// The control-byte code is built from two literals so the \0 escape cannot take the digits after
// it as octal digits. It is given length 12 so the embedded NUL is kept; the expected message
// shows the leading byte gone and the NUL as a space. A flotation diameter must exceed its rim, so
// 22x8R22 is refused.
TEST(TireCode, CodesThatCannotBeReadSayWhy) {
  const struct {
    std::string Code;
    const char* Error;
  } cases[] = {
      {"", "no tire size"},
      {" \t ", "no tire size"},
      {"abc", "\"abc\" is not a tire size like 225/45R17 or 31x10.50R15"},
      {"225", "\"225\" is not a tire size like 225/45R17 or 31x10.50R15"},
      {"P31x10.50R15", "\"P31x10.50R15\" is not a tire size like 225/45R17 or 31x10.50R15"},
      {"1e5/45R17", "\"1e5/45R17\" is not a tire size like 225/45R17 or 31x10.50R15"},
      {"-225/45R17", "\"-225/45R17\" is not a tire size like 225/45R17 or 31x10.50R15"},
      {std::string("\x01\xFF\0"
                   "225/45R17",
                   12),
       "\"\xFF 225/45R17\" is not a tire size like 225/45R17 or 31x10.50R15"},
      {"225/R17", "no aspect ratio after \"/\""},
      {"225/45 17", "no R or \"-\" after the aspect ratio"},
      {"225/45X17", "no R or \"-\" after the aspect ratio"},
      {"225/45R", "no rim size after the R"},
      {"225/45R1.2.3", "no rim size after the R"},
      {"90/45R17", "width 90 mm is outside 100..500 mm"},
      {"505/45R17", "width 505 mm is outside 100..500 mm"},
      {"225/15R17", "aspect ratio 15 is outside 20..100"},
      {"225/105R17", "aspect ratio 105 is outside 20..100"},
      {"225/45R9.5", "rim 9.5 in is outside 10..30 in"},
      {"225/45R31", "rim 31 in is outside 10..30 in"},
      {"225/45R17 abc", "\"ABC\" is not a load and speed index"},
      {"225/45R17 94", "\"94\" is not a load and speed index"},
      {"225/45R17 94W 95W", "\"94W 95W\" is not a load and speed index"},
      {"31x/R15", "no width after the \"x\""},
      {"31x10.5 15", "no R or \"-\" after the width"},
      {"31x10.5R", "no rim size after the R"},
      {"14x6R10", "diameter 14 in is outside 15..60 in"},
      {"61x12R20", "diameter 61 in is outside 15..60 in"},
      {"31x10.50R8", "rim 8 in is outside 10..30 in"},
      {"20x8R22", "diameter 20 in is not above the rim 22 in"},
      {"22x8R22", "diameter 22 in is not above the rim 22 in"},
  };
  for (const auto& c : cases) {
    const TTireCode t = ReadTireCode(c.Code);
    EXPECT_EQ(t.Error, c.Error) << c.Code;
    // Each refused code here leaves the diameter at exactly zero.
    EXPECT_EQ(t.Diameter, 0) << c.Code;
  }
}

// A 23-digit width is shown as 1E23, not spelled out. Quoted text is cut to its first 40
// characters plus "...": the leading x and 39 sevens in the first message, and 40 sevens for the
// index text that follows a valid size.
TEST(TireCode, HugeNumbersAndLongTextStayShortInTheMessage) {
  EXPECT_EQ(ReadTireCode("99999999999999999999999/45R17").Error, "width 1E23 mm is outside 100..500 mm");
  const std::string pasted(100000, '7');
  const TTireCode t = ReadTireCode("x" + pasted);
  EXPECT_EQ(t.Error, "\"x" + pasted.substr(0, 39) + "...\" is not a tire size like 225/45R17 or 31x10.50R15");
  EXPECT_EQ(ReadTireCode("225/45R17 " + pasted).Error,
            "\"" + pasted.substr(0, 40) + "...\" is not a load and speed index");
}
