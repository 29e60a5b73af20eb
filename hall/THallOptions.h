#pragma once
// The hall's command line:
//   vestrano-hall --server 127.0.0.1 --port 9527 --nick NAME [--password P] [--face N]
//                 [--table N] [--seat S|--watch] [--module PATH] [--data-dir DIR]
//                 [--hands N] [--screenshots DIR] [--transcript FILE] [--quit-after-ms MS]
//                 [--tls [--ca-file FILE]]
// With a display the hall is a lobby: the nickname may be left to the login form, and the
// table and seat, when given, are taken at once after the login.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

struct THallOptions {
    QString Server = QStringLiteral("127.0.0.1");
    uint16_t Port = 9527;
    QString NickName;
    QString Password;
    // Over TLS the server's certificate is checked against the system's store, or against
    // the certificates of CaFile (PEM) when it is set.
    bool UseTls = false;
    QString CaFile;
    uint16_t Face = 1;
    uint16_t Table = 0;
    // 0..3, or HallProto::WatcherSeat to watch.
    uint8_t Seat = 0;
    QString ModulePath;
    QString DataDir;
    // 0: play on until the table is closed.
    int Hands = 0;
    QString ScreenshotDir;
    QString TranscriptFile;
    // 0: no time limit.
    int QuitAfterMs = 0;
    // The hall shows its login form and lobby, and returns to the lobby from a table.
    bool Lobby = false;
    // --table, --seat or --watch was given: the hall goes to that table without asking.
    bool TableGiven = false;

    bool Watching() const;

    // The options of `arguments` (the program name first), or nothing with `error` set
    // to a message for the user. --help and --version print and exit. For the lobby the
    // nickname is not required.
    static std::optional<THallOptions> Parse(const QStringList &arguments, QString &error,
                                             bool lobby = false);
    // The folder of the hall's own data when --data-dir is not given.
    static QString DefaultDataDir();
};
