#pragma once
// The listening socket for halls, plain or TLS. A TLS connection is handed to the server
// as soon as it is accepted, before its handshake, so that the connection limits and the
// login deadline count it from the start (a client that never finishes the handshake holds
// a descriptor as much as one that never logs in).

#include <QSslConfiguration>
#include <QTcpServer>

#include <optional>

class HallListener final : public QTcpServer {
    Q_OBJECT

public:
    using QTcpServer::QTcpServer;

    // The server's certificate chain (PEM, the server's own first) and its private key
    // (PEM, RSA or EC, unencrypted), or nothing with `error` saying what is wrong.
    static std::optional<QSslConfiguration> LoadTls(const QString &certificateFile,
                                                    const QString &keyFile, QString &error);
    void SetTls(std::optional<QSslConfiguration> tls) { m_tls = std::move(tls); }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    std::optional<QSslConfiguration> m_tls;
};
