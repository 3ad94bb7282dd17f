#pragma once

namespace tellaris {

// Room for open files: the limit of the process and the files it holds open already.
struct OpenFileRoom {
    long limit = 0;  // 0: not known
    int openNow = 0;
};

}  // namespace tellaris
