// Outside text in messages: quoted, without control characters, cut short.
#include <gtest/gtest.h>

#include "model/Quote.h"

TEST(Quote, ShortTextIsQuotedAsItIsAndLongTextIsCutOnACharacter) {
  EXPECT_EQ(Quote(""), "\"\"");
  EXPECT_EQ(Quote("abc"), "\"abc\"");
  EXPECT_EQ(Quote(std::string("a\0b\tc\x1F", 6)), "\"a b c \"");
  const std::string forty(40, 'x');
  EXPECT_EQ(Quote(forty), "\"" + forty + "\"");
  EXPECT_EQ(Quote(forty + "y"), "\"" + forty + "...\"");
  // "·" is two bytes; the cut falls on its second, so it moves before the first.
  const std::string dot = "\xC2\xB7";
  EXPECT_EQ(Quote(std::string(39, 'x') + dot + "m"), "\"" + std::string(39, 'x') + "...\"");
  EXPECT_EQ(Quote(std::string(38, 'x') + dot + "m"), "\"" + std::string(38, 'x') + dot + "...\"");
}
