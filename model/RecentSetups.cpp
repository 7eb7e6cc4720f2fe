/*
 * Reads, updates and writes the recent-setup list and builds its menu captions. The list is a
 * vector of paths read from the settings lookup. WithRecentSetup and WithoutRecentSetup change it
 * by value. RecentSetupTexts writes it back as one text per key.
 */
#include "model/RecentSetups.h"

#include <algorithm>

#include "model/Numbers.h"
#include "model/Quote.h"
#include "model/Setup.h"

namespace {

std::string RecentKey(int xxI) { return SettingName(TSettingKey::RecentSetup, IntToStr(xxI)); }

// A menu takes "&" as the mark of the next letter's key.
std::string MenuText(const std::string& xxText) {
  std::string wrk;
  // Example: "R&D" becomes "R&&D", which the menu shows as "R&D".
  for (char c : xxText) wrk += c == '&' ? std::string("&&") : std::string(1, c);
  return wrk;
}

}  // namespace

std::vector<std::string> ReadRecentSetups(const TSettingsLookup& xxLookup) {
  std::vector<std::string> wrk;
  for (int i = 1; i <= kRecentSetups; ++i) {
    const std::string path = xxLookup(RecentKey(i));
    if (!path.empty() && std::find(wrk.begin(), wrk.end(), path) == wrk.end()) wrk.push_back(path);
  }
  return wrk;
}

std::vector<std::string> WithRecentSetup(std::vector<std::string> xxList, const std::string& xxPath) {
  // Removing the path first moves an entry already listed to the front, so it never appears twice.
  xxList = WithoutRecentSetup(std::move(xxList), xxPath);
  xxList.insert(xxList.begin(), xxPath);
  if (xxList.size() > size_t(kRecentSetups)) xxList.resize(size_t(kRecentSetups));
  return xxList;
}

std::vector<std::string> WithoutRecentSetup(std::vector<std::string> xxList, const std::string& xxPath) {
  // Removes every entry equal to xxPath; a path that is not listed leaves the list as it was.
  std::erase(xxList, xxPath);
  return xxList;
}

std::vector<TSettingText> RecentSetupTexts(const std::vector<std::string>& xxList) {
  std::vector<TSettingText> wrk;
  for (int i = 1; i <= kRecentSetups; ++i)
    wrk.push_back({RecentKey(i), size_t(i) <= xxList.size() ? xxList[size_t(i) - 1] : std::string()});
  return wrk;
}

std::string RecentSetupCaption(int xxI, const std::string& xxPath) {
  const size_t slash = xxPath.find_last_of('/');
  // The folder is the path before its last "/", kept as "/" for a file at the root: for "/a" slash
  // is 0, and max makes the length 1.
  const std::string folder = slash == std::string::npos ? "" : xxPath.substr(0, std::max<size_t>(slash, 1));
  const std::string name = Shortened(SetupName(xxPath));
  std::string wrk = IntToStr(xxI);
  // The single "&" before the number makes the number the item's key. MenuText doubles only the
  // "&"s in the name and folder.
  wrk.insert(0, 1, '&');
  wrk += ' ';
  wrk += MenuText(folder.empty() ? name : name + " \xE2\x80\x94 " + Shortened(folder, 60));
  return wrk;
}
