#pragma once

#include <cstdint>
#include <string>

namespace tellaris {

struct RunContext;
struct Connection;
struct LocationSession;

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

// Creates the socket pool Ws(0..MAXCONNECTIONS - 1) and wires each socket's data arrival; nothing without a socket
// factory. The run does this when it starts; sockets made before are kept.
void CreateSockets(const RunContext& ctx);

// Sends the frame on the connection's socket; its ReceiveBuffer and AckSeen are cleared first, sent or not.
bool SendCommand(const RunContext& ctx, Connection& Snr, int Cmd, int D5, int D4, int D3, int D2, int D1, int D0);

// The reply check: not empty, 0xFF first, and the last byte is the check byte of the rest.
bool ValidateCheck(const std::string& SXstring);

// The data-arrival handler of a socket.
void OnDataArrival(const RunContext& ctx, Connection& Index);

// The lowest free socket index, or -1.
std::int16_t GetSocketNr(const RunContext& ctx);

// The session's connection goes back to the pool as it is, open or closed; SocketIndex is then -1.
void ReleaseConnection(const RunContext& ctx, LocationSession& session);

// Closes every socket that is not closed, also those the sessions hold, which go back to the pool.
void CloseAllSockets(const RunContext& ctx);

}  // namespace tellaris
