#pragma once

#include "platform/open_file_room.h"

namespace tellaris {

// Raises the soft limit of open files to the hard limit where it is lower, as network daemons do: a run
// holds a socket per connection beside its saves. Returns the limit then in force and the files open now.
OpenFileRoom RaiseOpenFileLimit();

}  // namespace tellaris
