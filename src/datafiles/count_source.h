#pragma once

#include "core/app_context.h"
#include "datafiles/image_bytes.h"

namespace tellaris {

// Where a writer takes its bytes from: the today-data reply or the downloaded memory image.
enum class CountSource { TodayReply, MemoryImage };

// The bytes of the location's socket, where they lie; throws when the location has no socket table entry.
ImageBytes CountBytes(const AppContext& ctx, int location, CountSource source);

}  // namespace tellaris
