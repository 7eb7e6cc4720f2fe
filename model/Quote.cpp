/*
 * Cuts outside text for messages at a byte limit on a UTF-8 boundary, blanks control characters
 * and marks a cut with "...".
 */
#include "model/Quote.h"

std::string Shortened(const std::string& xxText, size_t xxBytes) {
  size_t cut = xxText.size();
  if (cut > xxBytes) {
    cut = xxBytes;
    while (cut > 0 && ((unsigned char)xxText[cut] & 0xC0) == 0x80) --cut;
  }
  std::string wrk = xxText.substr(0, cut);
  for (char& c : wrk)
    if ((unsigned char)c < 32) c = ' ';
  return wrk + (cut < xxText.size() ? "..." : "");
}

std::string Quote(const std::string& xxText) { return "\"" + Shortened(xxText) + "\""; }
