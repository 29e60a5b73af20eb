/*
 * Turns the socket's byte stream into frames and reports the connection's life as signals. Arrived
 * only appends bytes to the shared reader and queues at most one Pump; Pump takes payloads in
 * order, answers pings itself, and gives up the connection through Break on a malformed frame, a
 * hall-only frame or a failed reader. Ended is the one place Closed is emitted, and
 * m_closedReported makes that happen once per Open, whichever of disconnect, socket error, Close,
 * Abort or Break gets there first. Open resets the flags, the reader and the refusal, so the same
 * object can connect again.
 */
#include "hall/THallConnection.h"

#include <QMetaObject>
#include <QSslConfiguration>

#include <span>

using namespace HallProto;

namespace {

// Frames only a hall sends.
bool FromHall(const HallFrame &frame) {
    if (std::holds_alternative<LoginFrame>(frame) ||
        std::holds_alternative<TableChoiceFrame>(frame) ||
        std::holds_alternative<LobbyEnterFrame>(frame) ||
        std::holds_alternative<PongFrame>(frame) ||
        std::holds_alternative<UserInfoRequestFrame>(frame))
        return true;
    // A table packet counts as hall-only just when its type is PacketFromModule; other table
    // packet types go on to FrameReceived.
    const auto *packet = std::get_if<TablePacketFrame>(&frame);
    return packet && packet->Type == FrameType::PacketFromModule;
}

} // namespace

THallConnection::THallConnection(QObject *parent)
    : QObject(parent) {
    // Over TLS `connected` fires before the handshake, so Connected is left to `encrypted` below
    // and is emitted once either way.
    connect(&m_socket, &QSslSocket::connected, this, [this] {
        if (!m_tls)
            emit Connected();
    });
    connect(&m_socket, &QSslSocket::encrypted, this, &THallConnection::Connected);
    connect(&m_socket, &QSslSocket::sslErrors, this, &THallConnection::Refuse);
    connect(&m_socket, &QTcpSocket::readyRead, this, &THallConnection::Arrived);
    connect(&m_socket, &QTcpSocket::disconnected, this, &THallConnection::Ended);
    // A failed connect never reaches `disconnected`, so Ended is called here; an error on a socket
    // that is still connected is not an end. A second call after `disconnected` does nothing
    // because of m_closedReported.
    connect(&m_socket, &QTcpSocket::errorOccurred, this, [this] {
        if (m_socket.state() != QAbstractSocket::ConnectedState)
            Ended();
    });
}

// The socket must not report its own end to a half-destroyed connection.
THallConnection::~THallConnection() {
    // m_socket is destroyed after this body runs, and its `disconnected` would otherwise reach
    // Ended on an object already partly torn down.
    m_socket.disconnect(this);
}

void THallConnection::Open(const QString &host, uint16_t port, bool useTls, const QString &caFile) {
    m_closedReported = false;
    m_broken = false;
    m_reader = HallProto::HallFrameReader();
    m_refusal.clear();
    m_tls = useTls;
    if (!useTls) {
        m_socket.connectToHost(host, port);
        return;
    }
    // The default configuration carries the system's CA store; a CA file, when given, replaces it.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!caFile.isEmpty()) {
        const QList<QSslCertificate> authorities = QSslCertificate::fromPath(caFile);
        // An unreadable or empty file lands here too. Ended is queued rather than called so that
        // Closed reaches the caller after Open returns, the same way a failed connect reports.
        if (authorities.isEmpty()) {
            m_refusal = QStringLiteral("the CA file %1 holds no PEM certificate").arg(caFile);
            QMetaObject::invokeMethod(this, &THallConnection::Ended, Qt::QueuedConnection);
            return;
        }
        tls.setCaCertificates(authorities);
    }
    m_socket.setSslConfiguration(tls);
    m_socket.connectToHostEncrypted(host, port);
}

// Nothing was sent yet; the handshake ends with the socket's error, and Closed names the
// certificate's faults instead.
void THallConnection::Refuse(const QList<QSslError> &errors) {
    QStringList reasons;
    for (const QSslError &error : errors)
        reasons << error.errorString();
    m_refusal = QStringLiteral("the server's certificate is refused: %1")
                    .arg(reasons.join(QStringLiteral("; ")));
}

bool THallConnection::IsOpen() const {
    // m_broken is set in Break before Broken is emitted, so handlers of Broken already see the
    // connection as closed while the socket is still connected.
    return !m_broken && m_socket.state() == QAbstractSocket::ConnectedState;
}

bool THallConnection::Send(const HallFrame &frame) {
    if (!IsOpen())
        return false;
    return m_socket.write(EncodeFrame(frame)) >= 0;
}

void THallConnection::Close() {
    // An unconnected socket emits no `disconnected`, so Ended is called directly to keep the
    // promise that Closed follows.
    if (m_socket.state() == QAbstractSocket::UnconnectedState)
        Ended();
    else
        m_socket.disconnectFromHost();
}

void THallConnection::Abort() {
    m_socket.abort();
    Ended();
}

void THallConnection::Arrived() {
    if (m_broken)
        return;
    // Bytes are read at once so none wait in the socket; repeated readyRead before the queued Pump
    // runs only append.
    m_reader.Append(m_socket.readAll());
    if (m_pumpQueued)
        return;
    m_pumpQueued = true;
    QMetaObject::invokeMethod(this, &THallConnection::Pump, Qt::QueuedConnection);
}

// Each payload is taken before it is handled, so a nested loop inside a handler may run
// Pump again and the frames still come out in order.
void THallConnection::Pump() {
    // Cleared first: bytes that arrive while this Pump runs, or while a handler's nested loop
    // runs, queue a fresh Pump instead of being stranded.
    m_pumpQueued = false;
    while (!m_broken) {
        const auto payload = m_reader.TakePayload();
        if (!payload)
            break;
        const auto frame = DecodeFrame(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t *>(payload->constData()),
                                     static_cast<size_t>(payload->size())));
        if (!frame) {
            Break(QStringLiteral("the server sent a malformed frame"));
            return;
        }
        if (FromHall(*frame)) {
            Break(QStringLiteral("the server sent a frame only a hall sends"));
            return;
        }
        if (std::holds_alternative<PingFrame>(*frame)) {
            Send(PongFrame{});
            continue;
        }
        emit FrameReceived(*frame);
    }
    // Checked only after the loop, so every whole frame before the bad length is still delivered.
    if (m_reader.Failed())
        Break(QStringLiteral("the server sent a frame of an impossible length (at most %1 "
                             "bytes are allowed)")
                  .arg(MaxFramePayload));
}

// Whatever arrived before the end is handed out first: an error frame explains the end.
void THallConnection::Ended() {
    if (m_closedReported)
        return;
    m_closedReported = true;
    // After Break, bytes still buffered are dropped instead of handed out.
    if (!m_broken) {
        m_reader.Append(m_socket.readAll());
        Pump();
    }
    // A refused certificate or CA file wins; a remote close or an unknown error reads as the
    // server closing; anything else uses the socket's own message.
    const QString reason = !m_refusal.isEmpty() ? m_refusal
                           : m_socket.error() == QAbstractSocket::RemoteHostClosedError ||
                                   m_socket.error() == QAbstractSocket::UnknownSocketError
                               ? QStringLiteral("the server closed the connection")
                               : m_socket.errorString();
    emit Closed(reason);
}

void THallConnection::Break(const QString &reason) {
    if (m_broken)
        return;
    m_broken = true;
    emit Broken(reason);
    // Abort before Ended, so the reason read from the socket is the abort's and Closed comes after
    // Broken.
    m_socket.abort();
    Ended();
}
