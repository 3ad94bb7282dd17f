#include "datafiles/download_buffer.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace tellaris {

void FillDownloadBuffer(const RunContext& ctx, int location, CountSource source) {
    const Connection* connection = ctx.run.session(location).connection.get();
    if (!connection) throw std::out_of_range("location " + std::to_string(location) + " has no socket (-1)");
    const std::string& text = source == CountSource::TodayReply ? connection->ReceiveBuffer : connection->MemoryText;
    if (text.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw std::length_error("count data of " + std::to_string(text.size()) + " bytes is too long");
    }
    ctx.run.DownloadSize = static_cast<std::int32_t>(text.size());
    // Every writer call fills it afresh, up to a hundred times per memory image: one block copy, not
    // a byte loop that the compiler cannot widen (a byte store may alias the vector's own pointers).
    ctx.run.DownloadBuffer.resize(text.size() + 1);
    ctx.run.DownloadBuffer[0] = 0;
    if (!text.empty()) std::memcpy(ctx.run.DownloadBuffer.data() + 1, text.data(), text.size());
}

}  // namespace tellaris
