/*
 * Picks the text buffer that holds a location's count data: the session table gives the socket
 * index, and the source decides which buffer list it indexes.
 */
#include "datafiles/count_source.h"

#include <stdexcept>

namespace tellaris {

ImageBytes CountBytes(const AppContext& ctx, int location, CountSource source) {
    const int s = ctx.table.sessions.at(static_cast<std::size_t>(location)).SocketIndex;
    const std::vector<std::string>& texts = source == CountSource::TodayReply ? ctx.ReceiveBuffer : ctx.MemoryText;
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (s < 0 || static_cast<std::size_t>(s) >= texts.size()) {
        throw std::out_of_range("location " + std::to_string(location) + " has no socket (" + std::to_string(s) + ")");
    }
    return BytesOf(texts[static_cast<std::size_t>(s)]);
}

}  // namespace tellaris
