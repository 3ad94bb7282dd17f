/*
 * Sorts the content of a receive buffer into a reply state and turns the bytes of a whole reply
 * into values. The decoders check neither frame nor check byte, so they rely on ClassifyReply
 * having found the reply Sound.
 */
#include "session/replies.h"

#include "session/link.h"

namespace tellaris {

namespace {

// Byte k of a reply, counted from 1 as the protocol counts them.
int Byte(const std::string& reply, std::size_t k) { return static_cast<unsigned char>(reply.at(k - 1)); }

}  // namespace

ReplyState ClassifyReply(const std::string& buffer, std::size_t length) {
    // A length of 0 ends here too, so the first-byte test below never meets an empty buffer.
    if (length == 0 || buffer.size() != length) return ReplyState::Incomplete;
    if (static_cast<unsigned char>(buffer[0]) != 0xFF) return ReplyState::NotFF;
    return ValidateCheck(buffer) ? ReplyState::Sound : ReplyState::Damaged;
}

int ReplyWord(const std::string& reply) { return 256 * Byte(reply, 3) + Byte(reply, 4); }

LoggerClock DecodeClock(const std::string& reply) {
    return {Byte(reply, 7), Byte(reply, 6), Byte(reply, 5), Byte(reply, 3), Byte(reply, 4)};
}

TodaySize DecodeTodaySize(const std::string& reply) {
    TodaySize size;
    // Byte 10 = 44 with byte 12 = 16 gives 300; with byte 12 = 15 it stays 44.
    size.count = Byte(reply, 10) + (Byte(reply, 12) > 15 ? 256 : 0);
    size.startHour = Byte(reply, 6);
    size.startMinute = Byte(reply, 7);
    size.endHour = Byte(reply, 8);
    size.endMinute = Byte(reply, 9);
    size.intervalMinutes = Byte(reply, 11);
    return size;
}

std::string_view MemoryBytes(const std::string& reply) {
    if (reply.size() < 3) return {};
    // The view points into reply and is valid only while that string lives unchanged.
    return std::string_view(reply).substr(2, reply.size() - 3);
}

}  // namespace tellaris
