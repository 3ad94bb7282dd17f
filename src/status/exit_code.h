#pragma once

namespace tellaris {

// The exit statuses of both programs.
namespace ExitCode {
constexpr int Done = 0;            // every called location ended "OK"
constexpr int NotAllOk = 1;        // a called location did not end "OK", none could be called, a mail failed, or the
                                   // book held more locations than a run takes
constexpr int StartUpStopped = 2;  // settings marker, a data folder, the location book, or the folder in use
}  // namespace ExitCode

}  // namespace tellaris
