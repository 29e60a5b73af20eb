/*
 * Builds the TLS configuration from PEM files and hands each accepted descriptor to the server as
 * an encrypting socket when TLS is set. LoadTls stops at the first failure and leaves its reason
 * in `error`. incomingConnection is called by QTcpServer for each accepted descriptor; without TLS
 * the base class makes a plain socket, otherwise the socket is queued before its handshake begins.
 */
#include "HallListener.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>

#include <unistd.h>

std::optional<QSslConfiguration> HallListener::LoadTls(const QString &certificateFile,
                                                       const QString &keyFile, QString &error) {
    // Checked first, so the error names the missing back end rather than failing later on the
    // certificate or key.
    if (!QSslSocket::supportsSsl()) {
        error = QStringLiteral("TLS is not available: Qt found no TLS back end (%1)")
                    .arg(QSslSocket::activeBackend());
        return std::nullopt;
    }
    QFile certificates(certificateFile);
    if (!certificates.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read the certificate file %1: %2")
                    .arg(certificateFile, certificates.errorString());
        return std::nullopt;
    }
    const QList<QSslCertificate> chain = QSslCertificate::fromData(certificates.readAll());
    // PEM data with no certificate block yields an empty list.
    if (chain.isEmpty() || chain.first().isNull()) {
        error =
            QStringLiteral("the certificate file %1 holds no PEM certificate").arg(certificateFile);
        return std::nullopt;
    }
    QFile keyData(keyFile);
    if (!keyData.open(QIODevice::ReadOnly)) {
        error =
            QStringLiteral("cannot read the key file %1: %2").arg(keyFile, keyData.errorString());
        return std::nullopt;
    }
    const QByteArray pem = keyData.readAll();
    QSslKey key;
    // Each algorithm is tried in turn and the first that parses wins; an encrypted key parses to
    // null under all three because no passphrase is given.
    for (const QSsl::KeyAlgorithm algorithm : {QSsl::Rsa, QSsl::Ec, QSsl::Dsa})
        if (key = QSslKey(pem, algorithm, QSsl::Pem, QSsl::PrivateKey); !key.isNull())
            break;
    if (key.isNull()) {
        error = QStringLiteral("the key file %1 holds no unencrypted PEM private key (RSA, EC "
                               "or DSA)")
                    .arg(keyFile);
        return std::nullopt;
    }
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificateChain(chain);
    tls.setPrivateKey(key);
    // Halls show no certificate of their own.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    return tls;
}

void HallListener::incomingConnection(qintptr descriptor) {
    if (!m_tls) {
        QTcpServer::incomingConnection(descriptor);
        return;
    }
    auto *socket = new QSslSocket(this);
    // If the descriptor cannot be adopted, it is closed here directly, since no socket object owns
    // it.
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        ::close(static_cast<int>(descriptor));
        return;
    }
    socket->setSslConfiguration(*m_tls);
    // The socket stays parented to the listener until the server takes it from the pending queue;
    // encryption starts only after it is queued.
    addPendingConnection(socket);
    socket->startServerEncryption();
}
