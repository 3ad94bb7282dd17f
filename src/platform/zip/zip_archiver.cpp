/*
 * Builds the archive under a ".tmp" name and renames it once libzip has closed it without error. A
 * failed step removes the partial file, and an archive already at the final name stays as it was.
 */
#include "platform/zip/zip_archiver.h"

#include <zip.h>

#include <filesystem>
#include <set>
#include <system_error>

namespace tellaris {

namespace {

// Writes every file into a new archive at path; false (and nothing left at path) on any failure.
bool WriteArchive(const std::string& path, const std::vector<std::string>& files) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) return false;
    std::set<std::string> names;
    for (const std::string& file : files) {
        const std::string name = std::filesystem::path(file).filename().string();
        zip_source_t* source = names.insert(name).second ? zip_source_file(archive, file.c_str(), 0, -1) : nullptr;
        if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_GUESS) < 0) {
            // The archive owns the source only once zip_file_add succeeds; until then it must be
            // freed here.
            if (source) zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    // libzip reads the files and writes the archive only here, so they must exist until now. A
    // failed close leaves the handle open, hence the discard.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return false;
    }
    return true;
}

}  // namespace

bool ZipArchiver::createArchive(const std::string& archivePath, const std::vector<std::string>& files) {
    if (files.empty()) return false;
    const std::string partial = archivePath + ".tmp";
    std::error_code ec;
    std::filesystem::remove(partial, ec);
    if (!WriteArchive(partial, files)) {
        std::filesystem::remove(partial, ec);
        return false;
    }
    std::filesystem::rename(partial, archivePath, ec);
    if (ec) {
        std::filesystem::remove(partial, ec);
        return false;
    }
    return true;
}

}  // namespace tellaris
