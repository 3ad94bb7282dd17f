#pragma once

#include <cstddef>
#include <string>

namespace tellaris {

// A file read beside the data (a record, a note, the settings, the book, a day file, the log), or why not.
// Anyone who can write the program folder can put a FIFO, a device or a huge file under such a name; none
// of them may hang, abort or flood a run.
struct FileRead {
    enum class Kind { Read, Missing, NotAFile, TooLarge, Failed };
    Kind kind = Kind::Read;
    std::string bytes;    // Read: the whole file
    std::string problem;  // otherwise: why it was not read, in words ("not a regular file", the system's error)

    bool read() const { return kind == Kind::Read; }
};

// Opens path without blocking (a FIFO or a device opens at once), reads it only when it is a regular file,
// and then only up to limit bytes: a larger file is TooLarge, as a file of its kind is never that large.
FileRead ReadFileWithin(const std::string& path, std::size_t limit);

// The first headBytes and the last tailBytes of a regular file, opened as ReadFileWithin opens it: for a
// look at a file's first and last lines without reading it whole. A file no longer than headBytes is
// all head, and its tail is empty.
struct FileEnds {
    FileRead head;  // its kind says whether the file was read
    std::string tail;
};
FileEnds ReadFileEnds(const std::string& path, std::size_t headBytes, std::size_t tailBytes);

}  // namespace tellaris
