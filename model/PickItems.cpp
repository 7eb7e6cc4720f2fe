/*
 * Reads the items of the gear-set and tire pick lists into values, and applies a gear set it has
 * read to one configuration. ReadGearSetItem splits an item at its " diff:" marker. It finds the
 * ratio group with RatioGroupStart and peels the ratios off one at a time with TakeRatio.
 * UseGearSet then hands the result to the setters, with the repaint last.
 */
#include "model/PickItems.h"

#include "model/Numbers.h"

namespace {

// Cuts the text before the first "/" off xxS, with the "/"; all of xxS when there is none.
std::string TakeRatio(std::string& xxS) {
  // Example: "3.35/1.93/1.29" returns "3.35" and leaves "1.93/1.29". "1.00" returns "1.00" and
  // leaves "", which ReadGearSetItem takes as the end of the group.
  size_t p = xxS.find('/');
  std::string wrk = xxS.substr(0, p);
  xxS = p == std::string::npos ? "" : xxS.substr(p + 1);
  return wrk;
}

}  // namespace

void UseGearSet(IConfigurationSetters& xxS, int xxN, const TGearSetItem& xxG, const std::string& xxStep) {
  // Any xxN other than 1 gets the name of configuration 2.
  xxS.NameChange("#" + IntToStr(xxN == 1 ? 1 : 2) + " " + xxStep);
  // Ratios[0] is never passed; 1st to 6th are r[1] to r[6].
  const long double* r = xxG.Ratios;
  xxS.SetGearRatios(xxN, r[1], r[2], r[3], r[4], r[5], r[6]);
  xxS.SetFinalRatio(xxN, xxG.FinalRatio);
  xxS.SetNgears(xxN, xxG.nGears);
  xxS.InvalidateGraph();
}

size_t RatioGroupStart(const std::string& s) {
  size_t p = s.find('/');
  if (p == std::string::npos) return p;
  while (p > 0 && s[p] != ' ') --p;
  return s[p] == ' ' ? p : std::string::npos;
}

std::optional<TGearSetItem> ReadGearSetItem(const std::string& xxItem) {
  std::string wrks = Trim(xxItem);
  if (wrks.empty()) return std::nullopt;
  // UpperCase changes only ASCII letters, so its positions match wrks, and the marker is found in
  // any letter case.
  size_t d = UpperCase(wrks).find(" DIFF:");
  if (d == std::string::npos) return std::nullopt;
  std::string wrkt = Trim(wrks.substr(d + 1));
  wrks = wrks.substr(0, d);
  // Example: in "diff: 3.42" the first space follows the marker, so the final drive is 3.42.
  // "diff:3.42" with no space is refused.
  size_t sp = wrkt.find(' ');
  if (sp == std::string::npos) return std::nullopt;
  TGearSetItem g;
  if (!TryParseDecimal(Trim(wrkt.substr(sp + 1)), g.FinalRatio)) return std::nullopt;
  size_t p = RatioGroupStart(wrks);
  if (p == std::string::npos) return std::nullopt;
  wrks = Trim(wrks.substr(p + 1));

  // The first three ratios each end at a "/"; the fourth, fifth and sixth may end the group.
  for (int k = 1; k <= 3; ++k)
    if (wrks.find('/') == std::string::npos || !TryParseDecimal(TakeRatio(wrks), g.Ratios[k])) return std::nullopt;
  if (!TryParseDecimal(TakeRatio(wrks), g.Ratios[4])) return std::nullopt;
  if (!wrks.empty()) {
    g.nGears = 5;
    if (!TryParseDecimal(TakeRatio(wrks), g.Ratios[5])) return std::nullopt;
  }
  // A group of four ratios leaves nGears at its default of 4. The sixth ratio takes the whole
  // rest, so a seventh "/" makes the item unreadable.
  if (!wrks.empty()) {
    g.nGears = 6;
    if (!TryParseDecimal(wrks, g.Ratios[6])) return std::nullopt;
  }
  return g;
}

std::optional<long double> ReadTireItem(const std::string& xxItem) {
  const std::string wrks = Trim(xxItem);
  if (wrks.empty()) return std::nullopt;
  size_t sp = wrks.find(' ');
  if (sp == std::string::npos) return std::nullopt;
  long double lclDiam;
  // substr(sp) keeps the space and Trim drops it: for "225/45R17 24.9" the diameter is 24.9.
  if (!TryParseDecimal(Trim(wrks.substr(sp)), lclDiam)) return std::nullopt;
  return lclDiam;
}
