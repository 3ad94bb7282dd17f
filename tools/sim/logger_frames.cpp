/*
 * Builds and checks the byte frames that pass between a logger and its client. Received bytes
 * gather in the reader's buffer, and next() takes at most one command from its front, so a caller
 * repeats it until it returns nothing. FrameCheck seals replies and verifies commands alike.
 */
#include "logger_frames.h"

namespace tellaris::sim {

unsigned char FrameCheck(const std::string& frame) {
    // FF FF 02 followed by zeros gives FF ^ 02 = FD, then FD ^ 8D = 70.
    unsigned char check = 0;
    for (std::size_t i = 1; i + 1 < frame.size(); ++i) check ^= static_cast<unsigned char>(frame[i]);
    return static_cast<unsigned char>(check ^ 0x8D);
}

std::string ReplyFrame(unsigned char second, const std::string& data) {
    std::string reply;
    reply.reserve(data.size() + 3);
    reply.push_back(static_cast<char>(0xFF));
    reply.push_back(static_cast<char>(second));
    reply += data;
    // A placeholder for the check byte: FrameCheck leaves out the last byte, which would otherwise
    // be the last data byte.
    reply.push_back('\0');
    reply.back() = static_cast<char>(FrameCheck(reply));
    return reply;
}

void CommandReader::skip(std::size_t count) {
    buffer_.erase(0, count);
    skipped_ += count;
}

std::optional<CommandFrame> CommandReader::next() {
    for (;;) {
        // Drop what cannot begin a frame, so that a lone stray byte does not hold up the next frame.
        std::size_t junk = 0;
        while (junk < buffer_.size() && static_cast<unsigned char>(buffer_[junk]) != 0xFF) ++junk;
        if (junk > 0) skip(junk);
        if (buffer_.size() >= 2 && static_cast<unsigned char>(buffer_[1]) != 0xFF) {
            skip(1);
            continue;
        }
        if (buffer_.size() < CommandFrameSize) return std::nullopt;
        const std::string frame = buffer_.substr(0, CommandFrameSize);
        if (FrameCheck(frame) != static_cast<unsigned char>(frame.back())) {
            // Just one byte goes, since a true frame may begin within the other ten.
            skip(1);
            continue;
        }
        buffer_.erase(0, CommandFrameSize);
        CommandFrame command;
        command.cmd = static_cast<unsigned char>(frame[2]);
        for (int i = 0; i < 6; ++i) command.d[i] = static_cast<unsigned char>(frame[3 + i]);
        command.bytes = frame;
        return command;
    }
}

}  // namespace tellaris::sim
