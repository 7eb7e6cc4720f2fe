#include "model/Quote.h"

std::string Quote(const std::string& xxText) {
  constexpr size_t zzShown = 40;
  size_t cut = xxText.size();
  if (cut > zzShown) {
    cut = zzShown;
    while (cut > 0 && ((unsigned char)xxText[cut] & 0xC0) == 0x80) --cut;
  }
  std::string wrk = xxText.substr(0, cut);
  for (char& c : wrk)
    if ((unsigned char)c < 32) c = ' ';
  return "\"" + wrk + (cut < xxText.size() ? "...\"" : "\"");
}
