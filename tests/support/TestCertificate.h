#pragma once
// A throwaway self-signed server certificate for TLS tests, made by the openssl command:
// an EC key and a certificate for the name "localhost" only, valid for two days.

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

struct TestCertificate {
    QString CertificateFile;
    QString KeyFile;
    // Empty when the files were made; else why not.
    QString Error;

    static TestCertificate Make(const QString &folder) {
        TestCertificate made;
        made.CertificateFile = QDir(folder).filePath(QStringLiteral("server-cert.pem"));
        made.KeyFile = QDir(folder).filePath(QStringLiteral("server-key.pem"));
        const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
        if (openssl.isEmpty()) {
            made.Error =
                QStringLiteral("the openssl command is missing (scripts/deps.sh installs it)");
            return made;
        }
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(openssl,
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                       QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                       QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=DNS:localhost"), QStringLiteral("-keyout"),
                       made.KeyFile, QStringLiteral("-out"), made.CertificateFile});
        if (!process.waitForFinished(30'000) || process.exitCode() != 0)
            made.Error =
                QStringLiteral("openssl failed: ") + QString::fromLocal8Bit(process.readAll());
        return made;
    }
};
