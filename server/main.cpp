// vestrano-server: tables of four seats, the room and game protocol, bots and records.
// Exit status: 0 after a normal end, 1 when the settings file, the database, the TLS certificate
// or key cannot be read or the port cannot be listened on, 2 for a mistake on the command line.

#include "net/GameServer.h"
#include "net/ServerCommandLine.h"
#include "net/ServerSettings.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vestrano-server"));
    QString error;
    auto line = ServerCommandLine::Parse(QCoreApplication::arguments(), error);
    if (!line) {
        std::fprintf(stderr, "vestrano-server: %s (see --help)\n", qPrintable(error));
        return 2;
    }
    if (!line->ConfigFile.isEmpty() && !ServerSettings::Read(line->ConfigFile, line->Options)) {
        std::fprintf(stderr, "vestrano-server: cannot read %s\n", qPrintable(line->ConfigFile));
        return 1;
    }
    if (!line->TlsCertificateFile.isEmpty()) {
        line->Options.Tls =
            HallListener::LoadTls(line->TlsCertificateFile, line->TlsKeyFile, error);
        if (!line->Options.Tls) {
            std::fprintf(stderr, "vestrano-server: %s\n", qPrintable(error));
            return 1;
        }
    }
    // Connections are refused while descriptors remain to answer them with.
    const int64_t descriptors =
        ConnectionLimits::RaiseDescriptorLimit() - ConnectionLimits::ReservedDescriptors;
    int &maxConnections = line->Options.Connections.MaxConnections;
    if (descriptors < maxConnections) {
        maxConnections = static_cast<int>(std::max<int64_t>(descriptors, 1));
        std::fprintf(stderr,
                     "vestrano-server: the descriptor limit allows %d connections at most\n",
                     maxConnections);
    }
    GameServer server(line->Options);
    if (!server.Users().IsOpen()) {
        std::fprintf(stderr, "vestrano-server: cannot open the database: %s\n",
                     qPrintable(server.Users().OpenError()));
        return 1;
    }
    if (!server.Listen(line->Listen, line->Port)) {
        std::fprintf(stderr, "vestrano-server: cannot listen on %s:%u\n",
                     qPrintable(line->Listen.toString()), unsigned(line->Port));
        return 1;
    }
    return app.exec();
}
