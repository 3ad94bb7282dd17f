#pragma once

#include <cstdint>
#include <string>

namespace tellaris {

struct AppContext;

// Command codes of the logger link.
namespace Command {
constexpr int SetClock = 1;
constexpr int ReadClock = 2;
constexpr int ReadMemory = 3;
constexpr int ReadTodayData = 6;
constexpr int ReadTodaySize = 11;
}  // namespace Command

constexpr unsigned char AckByte = 6;

// A ReceiveBuffer keeps at most this many bytes: far more than the longest reply (16 x 511 + 20), so a
// longer buffer still never matches one, and a peer that never stops sending cannot fill the memory.
constexpr std::size_t ReceiveBufferLimit = 65536;

// The 11-byte command frame with its check byte.
std::string LinkFrame(int Cmd, int D5, int D4, int D3, int D2, int D1, int D0);

// XOR of the bytes from position 2 up to (not including) the last, then XOR 0x8D: the check of a frame.
unsigned char CheckByte(const std::string& frame);

// Sizes ReceiveBuffer, MemoryText and AckSeen for indexes 0..MAXCONNECTIONS + 1.
void SizeSocketTables(AppContext& ctx);

// Creates the socket pool Ws(0..MAXCONNECTIONS - 1) and wires each socket's data arrival; nothing without a socket factory.
void CreateSockets(AppContext& ctx);

bool SendCommand(AppContext& ctx, int Cmd, int D5, int D4, int D3, int D2, int D1, int D0, int Snr);

bool ValidateCheck(AppContext& ctx, const std::string& SXstring, int sRow);

// The data-arrival handler of socket Index.
void OnDataArrival(AppContext& ctx, int Index);

// The lowest free socket index, or -1.
std::int16_t GetSocketNr(AppContext& ctx);

// Closes every socket of the pool that is not closed.
void CloseAllSockets(AppContext& ctx);

}  // namespace tellaris
