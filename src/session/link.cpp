#include "session/link.h"

#include <algorithm>
#include <stdexcept>

#include "core/app_context.h"
#include "core/error_rule.h"
#include "report/session_log.h"

namespace tellaris {

namespace {

unsigned char ByteValue(int value, const char* name) {
    if (value < 0 || value > 255) throw std::out_of_range(std::string(name) + " outside 0..255: " + std::to_string(value));
    return static_cast<unsigned char>(value);
}

bool ValidSocketIndex(const AppContext& ctx, int index) {
    return index >= 0 && index < static_cast<int>(ctx.Ws.size()) && ctx.Ws[index] != nullptr;
}

}  // namespace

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
    frame[10] = static_cast<char>(CheckByte(frame));
    return frame;
}

void SizeSocketTables(AppContext& ctx) {
    const std::size_t n = static_cast<std::size_t>(std::max<int>(ctx.settings.MAXCONNECTIONS, 0)) + 2;
    ctx.ReceiveBuffer.assign(n, std::string());
    ctx.MemoryText.assign(n, std::string());
    ctx.AckSeen.assign(n, false);
}

void CreateSockets(AppContext& ctx) {
    if (!ctx.platform.sockets) return;  // a context without a network, as in tests of the list
    const int count = std::max<int>(ctx.settings.MAXCONNECTIONS, 1);
    while (static_cast<int>(ctx.Ws.size()) < count) {
        const int index = static_cast<int>(ctx.Ws.size());
        auto socket = ctx.platform.sockets->createSocket();
        socket->onDataArrival([&ctx, index] { OnDataArrival(ctx, index); });
        ctx.Ws.push_back(std::move(socket));
    }
}

bool SendCommand(AppContext& ctx, int Cmd, int D5, int D4, int D3, int D2, int D1, int D0, int Snr) {
    try {
        if (Snr < 0 || Snr >= static_cast<int>(ctx.ReceiveBuffer.size()))
            throw std::out_of_range("socket index outside the table: " + std::to_string(Snr));
        ctx.AckSeen[Snr] = false;
        ctx.ReceiveBuffer[Snr].clear();
        const std::string frame = LinkFrame(Cmd, D5, D4, D3, D2, D1, D0);
        if (!ValidSocketIndex(ctx, Snr) || ctx.Ws[Snr]->state() != Socket::StateConnected) return false;
        return ctx.Ws[Snr]->send(frame);
    } catch (const std::exception& e) {
        ReportError(ctx, std::string("SendCommand: ") + e.what());
        return false;
    }
}

bool ValidateCheck(AppContext&, const std::string& SXstring, int) {
    if (SXstring.empty()) return false;
    if (static_cast<unsigned char>(SXstring[0]) != 0xFF) return false;
    // A damaged reply is asked again by the session steps, within their retry limits.
    return CheckByte(SXstring) == static_cast<unsigned char>(SXstring.back());
}

void OnDataArrival(AppContext& ctx, int Index) {
    try {
        if (!ValidSocketIndex(ctx, Index) || Index >= static_cast<int>(ctx.ReceiveBuffer.size())) return;
        Socket& socket = *ctx.Ws[Index];
        if (socket.bytesReceived() == 0) return;
        const std::string bytes = socket.takeReceived();
        std::string& buffer = ctx.ReceiveBuffer[Index];
        buffer.append(bytes, 0, ReceiveBufferLimit - std::min(buffer.size(), ReceiveBufferLimit));
    } catch (const std::exception& e) {
        ReportError(ctx, std::string("Ws_DataArrival: ") + e.what());
        return;
    }
    const std::string& buffer = ctx.ReceiveBuffer[Index];
    if (!buffer.empty() && static_cast<unsigned char>(buffer[0]) == AckByte) ctx.AckSeen[Index] = true;
    if (ctx.platform.events) ctx.platform.events->processEvents();
}

std::int16_t GetSocketNr(AppContext& ctx) {
    for (int i = 0; i < ctx.settings.MAXCONNECTIONS && i < static_cast<int>(ctx.Ws.size()); ++i) {
        if (ctx.Ws[i] && ctx.Ws[i]->state() == Socket::StateClosed) return static_cast<std::int16_t>(i);
    }
    return -1;
}

void CloseAllSockets(AppContext& ctx) {
    for (auto& socket : ctx.Ws) {
        if (socket && socket->state() != Socket::StateClosed) socket->close();
    }
}

}  // namespace tellaris
