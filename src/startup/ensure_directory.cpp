/*
 * Walks an absolute path from the root down, enters each level or makes it, and hands the finished
 * path back only once the last level can be entered.
 */
#include "startup/ensure_directory.h"

namespace tellaris {

bool EnsureDirectory(FileSystem& files, std::string& path, const std::string& baseFolder) {
    if (path.size() <= 1) return true;
    std::string full = path;
    if (full.front() != '/') {
        if (baseFolder.empty()) return true;
        full = baseFolder + (baseFolder.back() == '/' ? "" : "/") + full;
    }
    // With this closing separator the find below never returns npos: "/a/b" becomes "/a/b/" and
    // yields "a", then "b".
    if (full.back() != '/') full += '/';

    std::string reached = "/";
    if (!files.canEnter(reached)) return true;
    std::size_t pos = 1;
    while (pos < full.size()) {
        const std::size_t end = full.find('/', pos);
        const std::string component = full.substr(pos, end - pos);
        pos = end + 1;
        if (component.empty()) continue;  // two separators in a row name the same level
        reached += component + "/";
        if (files.canEnter(reached)) continue;
        if (files.makeFolder(reached) || !files.canEnter(reached)) return true;
    }
    path = reached;
    return false;
}

}  // namespace tellaris
