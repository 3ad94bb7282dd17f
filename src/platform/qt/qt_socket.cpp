#include "platform/qt/qt_socket.h"

#include <QByteArray>
#include <QMetaObject>
#include <QString>
#include <sys/ioctl.h>
#include <sys/socket.h>

namespace tellaris {

QtSocket::QtSocket() {
    // Qt reads no further while this much is unread; the system's window then holds the peer back.
    socket_.setReadBufferSize(static_cast<qint64>(UnreadLimit));
    // A session that lost its logger keeps its socket busy until it closes it itself; a socket that
    // fell back to 0 would be handed to another location while the failed session still holds it.
    QObject::connect(&socket_, &QAbstractSocket::errorOccurred, &socket_, [this](QAbstractSocket::SocketError) {
        if (!closing_) failed_ = true;
    });
    QObject::connect(&socket_, &QAbstractSocket::disconnected, &socket_, [this] {
        if (!closing_) failed_ = true;
    });
    QObject::connect(&socket_, &QIODevice::readyRead, &socket_, [this] { deliverArrivals(); });
}

QtSocket::~QtSocket() {
    // The socket outlives the members its signals reach; cut those links before it closes.
    QObject::disconnect(&socket_, nullptr, &socket_, nullptr);
    socket_.abort();
}

int QtSocket::state() const {
    if (failed_) return StateError;
    switch (socket_.state()) {
        case QAbstractSocket::UnconnectedState: return StateClosed;
        case QAbstractSocket::ConnectedState: return StateConnected;
        case QAbstractSocket::BoundState: return 1;
        case QAbstractSocket::ListeningState: return 2;
        case QAbstractSocket::HostLookupState: return 4;
        case QAbstractSocket::ConnectingState: return 6;
        case QAbstractSocket::ClosingState: return 8;
    }
    return StateError;
}

void QtSocket::connectTo(const std::string& host, int port) {
    if (socket_.state() != QAbstractSocket::UnconnectedState) close();
    failed_ = false;
    if (port < 0 || port > 65535) {
        failed_ = true;
        return;
    }
    socket_.connectToHost(QString::fromStdString(host), static_cast<quint16>(port));
}

bool QtSocket::send(const std::string& bytes) {
    if (socket_.state() != QAbstractSocket::ConnectedState) return false;
    // A command fits the system's send buffer: with nothing queued in Qt's, it goes straight to the
    // socket. Qt's own path would switch a write notifier on and off for every command, and each switch
    // wakes the event loop.
    std::size_t sent = 0;
    if (socket_.bytesToWrite() == 0) {
        const ssize_t n = ::send(static_cast<int>(socket_.socketDescriptor()), bytes.data(), bytes.size(),
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) sent = static_cast<std::size_t>(n);
        if (sent == bytes.size()) return true;
    }
    // The rest, or an error, takes Qt's path, which queues what the system cannot take yet and reports
    // a broken connection as it always does.
    const qint64 rest = static_cast<qint64>(bytes.size() - sent);
    if (socket_.write(bytes.data() + sent, rest) != rest) return false;
    // Hand the bytes to the system now: the caller may wait without letting events run.
    socket_.flush();
    return true;
}

std::size_t QtSocket::bytesReceived() const { return static_cast<std::size_t>(socket_.bytesAvailable()); }

std::string QtSocket::takeReceived() {
    ++reads_;
    const QByteArray bytes = socket_.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void QtSocket::close() {
    closing_ = true;
    socket_.abort();
    closing_ = false;
    failed_ = false;
}

void QtSocket::onDataArrival(std::function<void()> handler) { handler_ = std::move(handler); }

bool QtSocket::bytesWaiting() const {
    if (socket_.state() != QAbstractSocket::ConnectedState) return false;
    int waiting = 0;
    return ::ioctl(static_cast<int>(socket_.socketDescriptor()), FIONREAD, &waiting) == 0 && waiting > 0;
}

void QtSocket::deliverArrivals() {
    if (!handler_) return;
    // A delivery that comes up while the handler lets events run waits for the handler's return:
    // handlers never nest.
    if (delivering_) return;
    const unsigned long readsBefore = reads_;
    delivering_ = true;
    handler_();
    delivering_ = false;
    // Bytes read while the handler let events run raise no second readyRead; they get a delivery of
    // their own from the event queue, never one nested in this. A handler that took nothing gets none.
    if (reads_ != readsBefore && socket_.bytesAvailable() > 0)
        QMetaObject::invokeMethod(
            &socket_, [this] { deliverArrivals(); }, Qt::QueuedConnection);
}

std::unique_ptr<Socket> QtSocketFactory::createSocket() { return std::make_unique<QtSocket>(); }

}  // namespace tellaris
