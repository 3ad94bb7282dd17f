/*
 * Raises the process's soft limit of open files as far as the hard limit allows, then counts the
 * descriptors in use.
 */
#include "platform/posix/open_file_limit.h"

#include <dirent.h>
#include <sys/resource.h>

namespace tellaris {

namespace {

int OpenDescriptors() {
    DIR* folder = ::opendir("/proc/self/fd");
    if (!folder) return 0;
    // With 0, 1 and 2 open, the listing also shows the folder's own descriptor: 4 - 1 = 3.
    int count = 0;
    while (const dirent* entry = ::readdir(folder)) count += entry->d_name[0] != '.';
    ::closedir(folder);
    return count - 1;  // the folder's own descriptor
}

}  // namespace

OpenFileRoom RaiseOpenFileLimit() {
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0) return {};
    if (files.rlim_cur < files.rlim_max) {
        rlimit raised = files;
        raised.rlim_cur = files.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) files = raised;
    }
    // An unlimited count becomes 0, the same value as a limit that could not be read.
    const long limit = files.rlim_cur == RLIM_INFINITY ? 0 : static_cast<long>(files.rlim_cur);
    return {limit, OpenDescriptors()};
}

}  // namespace tellaris
