#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace tellaris::sim {

constexpr std::size_t CommandFrameSize = 11;

// XOR of every byte from the second up to (not including) the last, then XOR 0x8D.
unsigned char FrameCheck(const std::string& frame);

// FF, the second byte, the data, the check byte.
std::string ReplyFrame(unsigned char second, const std::string& data);

// One command as the logger received it.
struct CommandFrame {
    int cmd = 0;
    std::array<int, 6> d{};  // D5, D4, D3, D2, D1, D0
    std::string bytes;       // the 11 bytes as received

    int D5() const { return d[0]; }
    int D4() const { return d[1]; }
    int D3() const { return d[2]; }
    int D2() const { return d[3]; }
    int D1() const { return d[4]; }
    int D0() const { return d[5]; }
};

// Collects received bytes and cuts them into command frames. Frames may arrive split or several
// at once; bytes that do not begin an 11-byte frame with FF FF and a right check byte are skipped.
class CommandReader {
public:
    void feed(const std::string& bytes) { buffer_ += bytes; }
    std::optional<CommandFrame> next();
    std::size_t skippedBytes() const { return skipped_; }
    std::size_t waitingBytes() const { return buffer_.size(); }

private:
    void skip(std::size_t count);

    std::string buffer_;
    std::size_t skipped_ = 0;
};

}  // namespace tellaris::sim
