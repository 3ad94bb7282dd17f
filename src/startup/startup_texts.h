#pragma once

#include <string>

namespace tellaris {

// Messages of start-up and of loading the location book, by LANGUAGE; here German is "DL".
std::string SettingsMarkerMessage(const std::string& language);
std::string DirectoryMessage(const std::string& language, const std::string& path);
std::string BookMarkerMessage(const std::string& language);
std::string BookMessage(const std::string& language);

}  // namespace tellaris
