// The picture rows' deflater: whatever the bytes, zlib's inflate gives them back, over several
// blocks and with rows longer than deflate's window.
#include <gtest/gtest.h>

#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "canvas/Deflate.h"

using vcl::DeflatePictureRows;

namespace {

std::string Inflated(const std::string& xxStream, size_t xxSize) {
  std::string back(xxSize + 1, '\0');  // one spare byte: a stream that holds too much shows
  uLongf got = uLongf(back.size());
  const int rc = uncompress(reinterpret_cast<Bytef*>(back.data()), &got, reinterpret_cast<const Bytef*>(xxStream.data()),
                            uLong(xxStream.size()));
  EXPECT_EQ(rc, Z_OK);
  back.resize(got);
  return back;
}

// Rows of RGB pixels with a filter byte each: a white ground, a grey dot every 4th pixel of every
// 8th row, a red line across, and a share of random pixels.
std::string Picture(size_t xxWidth, size_t xxHeight, unsigned xxNoisePercent, unsigned xxSeed) {
  std::mt19937 rng(xxSeed);
  std::string rows;
  for (size_t y = 0; y < xxHeight; ++y) {
    rows.push_back('\0');
    for (size_t x = 0; x < xxWidth; ++x) {
      uint8_t r = 255, g = 255, b = 255;
      if (y % 8 == 3 && x % 4 == 1) r = g = b = 128;
      if (x * xxHeight / xxWidth == y) g = b = 0;
      if (rng() % 100 < xxNoisePercent) r = uint8_t(rng()), g = uint8_t(rng()), b = uint8_t(rng());
      rows += {char(r), char(g), char(b)};
    }
  }
  return rows;
}

}  // namespace

TEST(Deflate, InflatesToTheSameBytes) {
  std::mt19937 rng(5);
  std::string noise(300000, '\0');  // more literals than one block holds
  for (char& c : noise) c = char(rng());
  struct TCase {
    const char* What;
    std::string Data;
    size_t Row, Pixel;
  };
  const TCase zzCases[] = {
      {"nothing", "", 4, 3},
      {"one byte", "x", 4, 3},
      {"two bytes", "\xFF\xFF", 7, 3},
      {"a run longer than the longest match", std::string(100000, '\xFF'), 3001, 3},
      {"noise", noise, 1000, 3},
      {"a graph", Picture(640, 480, 0, 1), 1 + 3 * 640, 3},
      {"a graph with noise", Picture(333, 77, 20, 2), 1 + 3 * 333, 3},
      {"rows longer than the window", Picture(11000, 6, 1, 3), 1 + 3 * 11000, 3},
      {"a row of one pixel", Picture(1, 50, 30, 4), 4, 3},
      {"no distances to look at", Picture(50, 50, 5, 5), 0, 0},
  };
  for (const TCase& c : zzCases) {
    SCOPED_TRACE(c.What);
    const std::string packed = DeflatePictureRows(reinterpret_cast<const uint8_t*>(c.Data.data()), c.Data.size(), c.Row, c.Pixel);
    EXPECT_EQ(Inflated(packed, c.Data.size()), c.Data);
  }
}

TEST(Deflate, PacksAGraphAboutAsSmallAsZlibsFastestLevel) {
  const std::string rows = Picture(1920, 1080, 0, 7);
  const std::string packed = DeflatePictureRows(reinterpret_cast<const uint8_t*>(rows.data()), rows.size(), 1 + 3 * 1920, 3);
  std::string zlib(compressBound(uLong(rows.size())), '\0');
  uLongf size = uLongf(zlib.size());
  ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(zlib.data()), &size, reinterpret_cast<const Bytef*>(rows.data()), uLong(rows.size()), 1),
            Z_OK);
  EXPECT_LT(packed.size(), size_t(size) * 3 / 2);
}
