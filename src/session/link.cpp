/*
 * Builds and sends the command frames, gathers the bytes that answer them, and moves connections
 * between sessions and the pool. SendCommand empties the buffer and AckSeen, OnDataArrival fills
 * them as bytes come in, and the session steps read them, so a connection can carry one unanswered
 * command at a time.
 */
#include "session/link.h"

#include <algorithm>
#include <stdexcept>

#include "session/run_context.h"
#include "platform/error_rule.h"
#include "report/session_log.h"

namespace tellaris {

namespace {

// Without the check the cast would wrap, 256 becoming 0. SendCommand catches the exception,
// reports it and returns false.
unsigned char ByteValue(int value, const char* name) {
    if (value < 0 || value > 255)
        throw std::out_of_range(std::string(name) + " outside 0..255: " + std::to_string(value));
    return static_cast<unsigned char>(value);
}

}  // namespace

// XOR of the bytes between the first and the last, then with 0x8D. A LinkFrame with Cmd 1 and zero
// data gives 0xFF ^ 0x01 ^ 0x8D = 0x73. Below three bytes the loop does not run and the result is
// 0x8D.
unsigned char CheckByte(const std::string& frame) {
    unsigned char check = 0;
    for (std::size_t i = 1; i + 1 < frame.size(); ++i) check ^= static_cast<unsigned char>(frame[i]);
    return check ^ 0x8D;
}

std::string LinkFrame(int Cmd, int D5, int D4, int D3, int D2, int D1, int D0) {
    std::string frame(11, '\0');
    frame[0] = static_cast<char>(0xFF);
    frame[1] = static_cast<char>(0xFF);
    frame[2] = static_cast<char>(ByteValue(Cmd, "Cmd"));
    frame[3] = static_cast<char>(ByteValue(D5, "D5"));
    frame[4] = static_cast<char>(ByteValue(D4, "D4"));
    frame[5] = static_cast<char>(ByteValue(D3, "D3"));
    frame[6] = static_cast<char>(ByteValue(D2, "D2"));
    frame[7] = static_cast<char>(ByteValue(D1, "D1"));
    frame[8] = static_cast<char>(ByteValue(D0, "D0"));
    frame[9] = 0;
    // Filled last, since the sum covers the bytes at 1 to 9.
    frame[10] = static_cast<char>(CheckByte(frame));
    return frame;
}

void CreateSockets(const RunContext& ctx) {
    // At least one socket is made, even when MAXCONNECTIONS is zero or less.
    ctx.run.Ws.create(
        *ctx.platform.sockets, std::max<int>(ctx.settings.MAXCONNECTIONS, 1),
        [ctx](Connection& connection) { OnDataArrival(ctx, connection); });  // the context is a view: copied
}

bool SendCommand(const RunContext& ctx, Connection& Snr, int Cmd, int D5, int D4, int D3, int D2, int D1, int D0) {
    try {
        // Emptied before sending, so that what arrives afterwards belongs to this command; this
        // holds even when the send then fails.
        Snr.AckSeen = false;
        Snr.ReceiveBuffer.clear();
        const std::string frame = LinkFrame(Cmd, D5, D4, D3, D2, D1, D0);
        if (!Snr.socket || Snr.socket->state() != Socket::StateConnected) return false;
        return Snr.socket->send(frame);
    } catch (const std::exception& e) {
        ReportError(ctx, std::string("SendCommand: ") + e.what());
        return false;
    }
}

// A lone 0xFF fails too, as its check would be 0x8D.
bool ValidateCheck(const std::string& SXstring) {
    if (SXstring.empty()) return false;
    if (static_cast<unsigned char>(SXstring[0]) != 0xFF) return false;
    // A damaged reply is asked again by the session steps, within their retry limits.
    return CheckByte(SXstring) == static_cast<unsigned char>(SXstring.back());
}

void OnDataArrival(const RunContext& ctx, Connection& Index) {
    std::string& buffer = Index.ReceiveBuffer;
    try {
        if (!Index.socket) return;
        Socket& socket = *Index.socket;
        if (socket.bytesReceived() == 0) return;
        const std::string bytes = socket.takeReceived();
        // Bytes beyond the limit are dropped: with room for 10, an arrival of 25 adds its first
        // 10. The min keeps the unsigned subtraction from wrapping.
        buffer.append(bytes, 0, ReceiveBufferLimit - std::min(buffer.size(), ReceiveBufferLimit));
    } catch (const std::exception& e) {
        ReportError(ctx, std::string("Ws_DataArrival: ") + e.what());
        return;
    }
    // Only the buffer's first byte counts, so the same value inside a reply is not taken for an
    // acknowledge.
    if (!buffer.empty() && static_cast<unsigned char>(buffer[0]) == AckByte) Index.AckSeen = true;
    ctx.platform.events->processEvents();
}

std::int16_t GetSocketNr(const RunContext& ctx) { return ctx.run.Ws.GetSocketNr(ctx.settings.MAXCONNECTIONS); }

void ReleaseConnection(const RunContext& ctx, LocationSession& session) {
    ctx.run.Ws.giveBack(std::move(session.connection));
}

void CloseAllSockets(const RunContext& ctx) {
    for (LocationSession& ses : ctx.run.sessions) {
        // Handed back first because closeAll reaches only the connections in the pool.
        if (ses.connection) ReleaseConnection(ctx, ses);
    }
    ctx.run.Ws.closeAll();
}

}  // namespace tellaris
