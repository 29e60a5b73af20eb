/*
 * Turns the server's arguments into a ServerCommandLine. Each option is registered with a
 * QCommandLineParser and the arguments are parsed. Every value that is set is then checked and
 * written over the defaults already held by the structure and its options. Numbers go through one
 * range-checking helper, and timeouts are read in seconds but kept in milliseconds. The TLS pair,
 * the listen address and the database location each get their own check. The first failing check
 * sets the one-line error and yields nothing, so later options are not examined.
 */
#include "ServerCommandLine.h"

#include "store/DatabaseLocation.h"

#include <QCommandLineParser>

#include <type_traits>

namespace {

// Upper bounds of the numeric options: an hour per turn, an hour (3,600,000 ms) for delays, ticks
// and auto-start, and a day (86,400 s) for timeouts.
constexpr int64_t MaxTurnSeconds = 3600;
constexpr int64_t MaxDelayMs = 3'600'000;
constexpr int64_t MaxConnections = 1'000'000;
constexpr int64_t MaxTimeoutSeconds = 86'400;
constexpr int64_t MaxTables = 1000;

} // namespace

std::optional<ServerCommandLine> ServerCommandLine::Parse(const QStringList &arguments,
                                                          QString &error) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Vestrano game server"));
    const QCommandLineOption help = parser.addHelpOption();
    // Every option takes a value; the third argument is the value's name, shown in the help text.
    const auto option = [](const char *name, const char *help, const char *value) {
        return QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(help),
                                  QString::fromLatin1(value));
    };
    const auto port = option("port", "TCP port (default 9527).", "port");
    const auto listen = option("listen", "Address to listen on (default 127.0.0.1).", "address");
    const auto playTime = option("play-time", "Seconds per turn in play (default 30).", "seconds");
    const auto bidTime =
        option("bid-time", "Seconds per turn in the bidding (default 15).", "seconds");
    const auto botDelay =
        option("bot-delay", "Bots' thinking delay in milliseconds (default 800).", "ms");
    const auto tables = option("tables", "Number of tables, 1 to 1000 (default 16).", "count");
    const auto database = option("database",
                                 "The users' records: an SQLite file (default users.sqlite), or "
                                 "a PostgreSQL database as \"postgresql://USER[:PASSWORD]@[HOST]"
                                 "[:PORT]/DBNAME[?host=SOCKET_DIR]\".",
                                 "file|url");
    const auto autoStart = option("auto-start",
                                  "Deal the next hand this many milliseconds after the last, "
                                  "without waiting for ready (unattended play); -1 waits.",
                                  "ms");
    const auto autoStartPlayers =
        option("auto-start-players", "Unattended play deals only when this many users are seated.",
               "count");
    const auto config = option("config",
                               "Settings file: [Administrators] Ids=12,40 Owners=12 List147=40  "
                               "[Announcements] Interval=600 (seconds), Text1=..., Text2=...",
                               "file");
    const auto statsFile = option("stats-file",
                                  "JSON file of per-user counters (table-state requests, "
                                  "refused records, hands and their results), rewritten as "
                                  "they change.",
                                  "file");
    const auto tickMs =
        option("tick-ms", "Milliseconds between clock and bot steps (default 100).", "ms");
    const auto maxPerAddress =
        option("max-per-address", "Connections from one address at most (default 8).", "count");
    const auto maxConnections =
        option("max-connections", "Connections in all at most (default 2000).", "count");
    const auto loginTimeout =
        option("login-timeout", "Close a connection not logged in after this long (default 10).",
               "seconds");
    const auto idleTimeout = option("idle-timeout",
                                    "Close a logged-in connection silent for this long "
                                    "(default 180; halls at a table answer a probe every 10).",
                                    "seconds");
    const auto tlsCert = option("tls-cert",
                                "Speak TLS with this PEM certificate (chain), the server's own "
                                "first; needs --tls-key.",
                                "file");
    const auto tlsKey = option("tls-key", "The PEM private key of --tls-cert.", "file");
    parser.addOptions({port, listen, playTime, bidTime, botDelay, tables, database, autoStart,
                       autoStartPlayers, config, statsFile, tickMs, maxPerAddress, maxConnections,
                       loginTimeout, idleTimeout, tlsCert, tlsKey});
    // Unknown options, and options missing their value, fail here with the parser's own message.
    if (!parser.parse(arguments)) {
        error = parser.errorText();
        return std::nullopt;
    }
    // showHelp prints the usage and exits the process, so Parse does not return when --help is
    // given.
    if (parser.isSet(help))
        parser.showHelp(0);
    if (!parser.positionalArguments().isEmpty()) {
        error = QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments()[0]);
        return std::nullopt;
    }

    // Fields not set below keep the defaults of ServerCommandLine and ServerOptions; only the
    // database path is given its default here.
    ServerCommandLine line;
    line.Options.DatabasePath = QStringLiteral("users.sqlite");
    // Checks one option and writes it to target, whose type may be narrower than int64_t. An unset
    // option leaves target as it is and succeeds. A value that is not a whole number, or lies
    // outside low..high, sets error and fails without writing; for example, --tables 0 gives
    // "--tables needs a number from 1 to 1000, not "0"". The range check runs before the cast, so
    // a port of 65535 fits its uint16_t.
    const auto number = [&](const QCommandLineOption &which, int64_t low, int64_t high,
                            auto &target) {
        if (!parser.isSet(which))
            return true;
        bool ok = false;
        const qlonglong value = parser.value(which).toLongLong(&ok);
        if (!ok || value < low || value > high) {
            error = QStringLiteral("--%1 needs a number from %2 to %3, not \"%4\"")
                        .arg(which.names()[0])
                        .arg(low)
                        .arg(high)
                        .arg(parser.value(which));
            return false;
        }
        target = static_cast<std::remove_reference_t<decltype(target)>>(value);
        return true;
    };
    auto &o = line.Options;
    // The || chain stops at the first failure, whose message is left in error.
    if (!number(port, 1, 65535, line.Port) ||
        !number(playTime, 0, MaxTurnSeconds, o.Game.PlayTime) ||
        !number(bidTime, 0, MaxTurnSeconds, o.Game.BidTime) ||
        !number(botDelay, 0, MaxDelayMs, o.BotDelayMs) ||
        !number(tables, 1, MaxTables, o.TableCount) ||
        !number(autoStart, -1, MaxDelayMs, o.AutoStartMs) ||
        !number(autoStartPlayers, 1, GameEngine::SeatCount, o.AutoStartPlayers) ||
        !number(tickMs, 1, MaxDelayMs, o.TickMs) ||
        !number(maxPerAddress, 1, MaxConnections, o.Connections.MaxPerAddress) ||
        !number(maxConnections, 1, MaxConnections, o.Connections.MaxConnections))
        return std::nullopt;
    // The current value is turned into seconds so that number can leave it alone when the option
    // is unset, and is then scaled back; --idle-timeout 180 stores 180000.
    for (auto [which, target] : {std::pair{&loginTimeout, &o.Connections.LoginTimeoutMs},
                                 std::pair{&idleTimeout, &o.Connections.IdleTimeoutMs}}) {
        int64_t seconds = *target / 1000;
        if (!number(*which, 1, MaxTimeoutSeconds, seconds))
            return std::nullopt;
        *target = seconds * 1000;
    }
    // A certificate without its key, or a key without its certificate, is refused; unset options
    // read as empty strings, so setting neither leaves both file names empty.
    if (parser.isSet(tlsCert) != parser.isSet(tlsKey)) {
        error = QStringLiteral("--tls-cert and --tls-key go together");
        return std::nullopt;
    }
    line.TlsCertificateFile = parser.value(tlsCert);
    line.TlsKeyFile = parser.value(tlsKey);
    // setAddress accepts only a literal IPv4 or IPv6 address, so a host name is refused.
    if (parser.isSet(listen) && !line.Listen.setAddress(parser.value(listen))) {
        error =
            QStringLiteral("--listen needs an IP address, not \"%1\"").arg(parser.value(listen));
        return std::nullopt;
    }
    if (parser.isSet(database)) {
        // DatabaseLocation::Parse validates the text and writes its reason to error, which is then
        // prefixed with the option name; the text itself is stored as given.
        if (!DatabaseLocation::Parse(parser.value(database), error)) {
            error = QStringLiteral("--database: %1").arg(error);
            return std::nullopt;
        }
        o.DatabasePath = parser.value(database);
    }
    o.StatsPath = parser.value(statsFile);
    // An unset --config leaves ConfigFile empty, which means no settings file is read.
    line.ConfigFile = parser.value(config);
    return line;
}
