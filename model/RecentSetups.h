// File > Recent Setups: the setups opened or saved last, newest first, as the settings file keeps
// them (recent1 .. recent8).
#pragma once
#include <string>
#include <vector>

#include "model/Settings.h"
#include "model/UndoHistory.h"

inline constexpr int kRecentSetups = 8;

// The list the file holds: empty keys skipped, a path listed twice kept at its first place.
std::vector<std::string> ReadRecentSetups(const TSettingsLookup& xxLookup);
// xxPath first, its older place dropped, the list cut after kRecentSetups.
std::vector<std::string> WithRecentSetup(std::vector<std::string> xxList, const std::string& xxPath);
std::vector<std::string> WithoutRecentSetup(std::vector<std::string> xxList, const std::string& xxPath);
// Every key of the list, the unused ones empty, so a shorter list leaves no stale entry behind.
std::vector<TSettingText> RecentSetupTexts(const std::vector<std::string>& xxList);
// The menu's item for the xxI-th (from 1): "&3 mine — /home/me/cars", a "&" of the path doubled.
std::string RecentSetupCaption(int xxI, const std::string& xxPath);
