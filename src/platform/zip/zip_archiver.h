#pragma once

#include "platform/archiver.h"

namespace tellaris {

// The archiver on libzip: the archive is written beside its final name and renamed into place, so a
// half-written archive never stands under that name; an archive of the same name is replaced.
// Each file is stored under its file name alone.
class ZipArchiver : public Archiver {
public:
    bool createArchive(const std::string& archivePath, const std::vector<std::string>& files) override;
};

}  // namespace tellaris
