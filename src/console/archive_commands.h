#pragma once

#include <ostream>

#include "console/cli_arguments.h"
#include "session/program.h"

namespace tellaris {

// tellaris-cli --export FILE [--from DAY] [--to DAY] [--location CODE]...: the counts as CSV, from the
// archive when ARCHIVE names one, else from the DF files of the book's locations. Exit 0 when every day
// asked for was written, 1 when a file or the archive could not be read (each named on standard error),
// 2 when start-up stopped or a day is no YYYY-MM-DD.
int RunExport(Program& ctx, const CliArguments& arguments, std::ostream& out);

// tellaris-cli --archive-import: every DF file of the book's locations into the archive, with a line of
// progress for each location. Exit 0 when every file was read and archived, 1 otherwise, 2 when start-up
// stopped or there is no archive.
int RunArchiveImport(Program& ctx, std::ostream& out);

}  // namespace tellaris
