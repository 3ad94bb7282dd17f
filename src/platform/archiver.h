#pragma once

#include <string>
#include <vector>

namespace tellaris {

// Packs files into one zip archive, in process; an archive of the same name is replaced.
class Archiver {
public:
    virtual ~Archiver() = default;
    // False when the archive could not be started or written.
    virtual bool createArchive(const std::string& archivePath, const std::vector<std::string>& files) = 0;
};

}  // namespace tellaris
