#pragma once
// The server's command line:
//   vestrano-server [--listen ADDRESS] [--port N] [--play-time S] [--bid-time S]
//                   [--bot-delay MS] [--tables N] [--database FILE|URL] [--auto-start MS]
//                   [--auto-start-players N] [--config FILE] [--stats-file FILE] [--tick-ms MS]
//                   [--max-per-address N] [--max-connections N] [--login-timeout S]
//                   [--idle-timeout S] [--tls-cert FILE --tls-key FILE]

#include "GameServer.h"

#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

struct ServerCommandLine {
    ServerOptions Options;
    QHostAddress Listen{QHostAddress::LocalHost};
    uint16_t Port = 9527;
    // The settings file to read over the options; empty: none.
    QString ConfigFile;
    // Both set or both empty; read at start-up into Options.Tls.
    QString TlsCertificateFile;
    QString TlsKeyFile;

    // The command line of `arguments` (the program name first), or nothing with `error`
    // set to a one-line message for the user. --help prints and exits.
    static std::optional<ServerCommandLine> Parse(const QStringList &arguments, QString &error);
};
