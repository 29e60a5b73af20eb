#pragma once
// The hall's connection to the game server: a TCP socket cut into frames by the shared
// frame reader. Frames are handed out from the event loop, never from inside the
// socket's readyRead, so that a module which opens a nested loop while it handles a
// packet (a dialog) keeps receiving the packets after it. A frame that is malformed,
// oversized or that a server never sends closes the connection for good. Over TLS the
// server's certificate must be trusted (by the system's store, or by the one CA file given)
// and name the host connected to; otherwise nothing is sent and Closed says why.

#include "protocol/HallFrame.h"
#include "protocol/HallFrameReader.h"

#include <QObject>
#include <QSslSocket>

#include <string>

class THallConnection final : public QObject {
    Q_OBJECT

public:
    explicit THallConnection(QObject *parent = nullptr);
    ~THallConnection() override;

    // caFile (PEM): the certificates trusted instead of the system's store.
    void Open(const QString &host, uint16_t port, bool useTls = false, const QString &caFile = {});
    bool IsOpen() const;
    // Queues one frame; false when the connection is not open.
    bool Send(const HallProto::HallFrame &frame);
    // Closes once everything queued has been written; Closed follows.
    void Close();
    // Closes at once, dropping what is queued; Closed follows.
    void Abort();

signals:
    void Connected();
    void FrameReceived(const HallProto::HallFrame &frame);
    // The stream carried something no server sends; the connection is closed.
    void Broken(const QString &reason);
    // The connection could not be made, or it has ended (after any frames it carried).
    void Closed(const QString &reason);

private:
    void Arrived();
    void Pump();
    void Ended();
    void Break(const QString &reason);
    void Refuse(const QList<QSslError> &errors);

    QSslSocket m_socket;
    bool m_tls = false;
    // Why the connection was given up before it was made (a certificate refused).
    QString m_refusal;
    HallProto::HallFrameReader m_reader;
    bool m_pumpQueued = false;
    bool m_broken = false;
    bool m_closedReported = false;
};
