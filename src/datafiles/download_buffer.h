#pragma once

#include "session/run_context.h"

namespace tellaris {

// Where a writer takes its bytes from: the today-data reply or the downloaded memory image.
enum class CountSource { TodayReply, MemoryImage };

// Re-creates DownloadBuffer from the bytes of the connection the location's session holds: position i holds byte i of the source text,
// position 0 holds no data. Throws when the location has no socket table entry.
void FillDownloadBuffer(const RunContext& ctx, int location, CountSource source);

}  // namespace tellaris
