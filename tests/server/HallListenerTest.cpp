// The server's TLS: what start-up says of unusable certificate and key files, and a login
// over TLS next to a plaintext hall that gets nothing.
#include "../support/TestCertificate.h"
#include "HallClient.h"
#include "net/GameServer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSslSocket>
#include <QTemporaryDir>

using namespace HallProto;

TEST(HallListener, UnusableFilesAreNamedAtStartAndHallsLogInOverTls) {
    // Sockets need the application object, so the call is made only to create it.
    QCoreApplication &app = TestApp();
    (void)app;
    QTemporaryDir folder;
    const TestCertificate made = TestCertificate::Make(folder.path());
    // A certificate that cannot be made skips the test instead of failing it.
    if (!made.Error.isEmpty())
        GTEST_SKIP() << made.Error.toStdString();
    const QString missing = folder.filePath(QStringLiteral("missing.pem"));
    QString error;
    EXPECT_FALSE(HallListener::LoadTls(missing, made.KeyFile, error));
    EXPECT_TRUE(error.contains(missing)) << error.toStdString();
    // The key file is passed as the certificate, and each refusal's message says what was wrong.
    EXPECT_FALSE(HallListener::LoadTls(made.KeyFile, made.KeyFile, error));
    EXPECT_TRUE(error.contains(QStringLiteral("no PEM certificate"))) << error.toStdString();
    EXPECT_FALSE(HallListener::LoadTls(made.CertificateFile, made.CertificateFile, error));
    EXPECT_TRUE(error.contains(QStringLiteral("no unencrypted PEM private key")))
        << error.toStdString();

    ServerOptions options;
    options.TickMs = 5;
    options.Tls = HallListener::LoadTls(made.CertificateFile, made.KeyFile, error);
    ASSERT_TRUE(options.Tls) << error.toStdString();
    GameServer server(options);
    // Port 0 lets the system choose a port, and Port reports the one bound.
    ASSERT_TRUE(server.Listen(QHostAddress::LocalHost, 0));

    QSslSocket secure;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // Trusting the made certificate as a CA lets the handshake verify the server.
    tls.setCaCertificates(QSslCertificate::fromPath(made.CertificateFile));
    secure.setSslConfiguration(tls);
    secure.connectToHostEncrypted(QStringLiteral("localhost"), server.Port());
    ASSERT_TRUE(RunUntil([&] { return secure.isEncrypted(); }, 20'000))
        << secure.errorString().toStdString();
    secure.write(EncodeFrame(LoginFrame{"secure", TestPassword}));
    HallFrameReader reader;
    std::optional<QByteArray> answer;
    // Reads only until one payload is whole, so later bytes are not taken.
    ASSERT_TRUE(RunUntil([&] {
        if (!answer) {
            reader.Append(secure.readAll());
            answer = reader.TakePayload();
        }
        return answer.has_value();
    }));
    const auto frame = DecodeFrame(std::span(reinterpret_cast<const uint8_t *>(answer->constData()),
                                             static_cast<size_t>(answer->size())));
    ASSERT_TRUE(frame && std::holds_alternative<LoginResultFrame>(*frame));
    EXPECT_EQ(std::get<LoginResultFrame>(*frame).Status, LoginStatus::Accepted);

    HallClient plain(server.Port());
    plain.Send(LoginFrame{"plain", TestPassword});
    // Its login is no TLS handshake: the server closes at once.
    RunUntil([] { return false; }, 500);
    EXPECT_FALSE(plain.Connected());
    EXPECT_TRUE(plain.Frames.empty());
}
