#pragma once

#include <string>

namespace tellaris {

constexpr int VersionMajor = TELLARIS_VERSION_MAJOR;
constexpr int VersionMinor = TELLARIS_VERSION_MINOR;
constexpr int VersionRevision = TELLARIS_VERSION_PATCH;

// major.minor.revision without leading zeros, as the log header and the splash show it.
inline std::string VersionText() {
    return std::to_string(VersionMajor) + "." + std::to_string(VersionMinor) + "." + std::to_string(VersionRevision);
}

// The maker banner of the session log and the analysis report.
inline const std::string MakerBanner = "Tellaris count collection - made by the Tellaris developers";

}  // namespace tellaris
