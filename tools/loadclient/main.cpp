// vestrano-loadclient: simulated players against one or several game servers on this
// machine. Exit status: 0 when the run went through, 1 when a player failed or the time
// limit ran out, 2 for a mistake on the command line.

#include "LoadRun.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <limits>

namespace {

// Parses the arguments into TOptions. On a mistake it returns nothing and leaves the message in
// error, which main prints before exiting with status 2.
std::optional<LoadRun::TOptions> Parse(const QStringList &arguments, QString &error) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Vestrano load client"));
    parser.addHelpOption();
    // Each option is built with a value name, so every one of them takes a value.
    const auto option = [](const char *name, const char *help, const char *value) {
        return QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(help),
                                  QString::fromLatin1(value));
    };
    const auto port = option("port", "A server's port on 127.0.0.1 (repeat for several).", "port");
    const auto players = option("players", "Simulated players (default 4).", "count");
    const auto perTable = option(
        "players-per-table", "Players per table, robots in the other seats (default 4).", "count");
    const auto firstTable = option("first-table", "The first table used (default 0).", "number");
    const auto pace =
        option("pace-ms", "Pause before each bid, play and ready (default 2000).", "ms");
    const auto parallel =
        option("parallel-logins", "Logins under way at once (default 4).", "count");
    const auto measure = option("measure-s", "Seconds measured after the ramp (default 30).", "s");
    const auto hands =
        option("hands", "Run until every player has finished this many hands.", "count");
    const auto limit = option("time-limit-s", "Give up after this long (default 600).", "s");
    const auto prefix =
        option("nick-prefix", "Nicknames are this and a number (default load).", "text");
    const auto password = option("password", "Every player's password.", "text");
    const auto serverPid =
        option("server-pid", "A server process to measure (repeat for several).", "pid");
    const auto report = option("report", "Write the report as JSON here too.", "file");
    parser.addOptions({port, players, perTable, firstTable, pace, parallel, measure, hands, limit,
                       prefix, password, serverPid, report});
    if (!parser.parse(arguments)) {
        error = parser.errorText();
        return std::nullopt;
    }
    // showHelp prints the help and ends the process with status 0.
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);

    LoadRun::TOptions options;
    // Parses text as a 64-bit number, checks that it lies in [low, high] and stores it into a
    // target of any type. Every range passed fits its target, so the cast keeps the value, e.g. a
    // port of 65535 into quint16.
    const auto number = [&](const QString &text, const QCommandLineOption &which, int64_t low,
                            int64_t high, auto &target) {
        bool ok = false;
        const qlonglong value = text.toLongLong(&ok);
        if (!ok || value < low || value > high) {
            error = QStringLiteral("--%1 needs a number from %2 to %3, not \"%4\"")
                        .arg(which.names()[0])
                        .arg(low)
                        .arg(high)
                        .arg(text);
            return false;
        }
        target = static_cast<std::remove_reference_t<decltype(target)>>(value);
        return true;
    };
    const auto single = [&](const QCommandLineOption &which, int64_t low, int64_t high,
                            auto &target) {
        // An option that is not set keeps its default from TOptions and counts as valid.
        return !parser.isSet(which) || number(parser.value(which), which, low, high, target);
    };
    // 2147483: the seconds options are multiplied by 1000 into an int for the timers, and 2147483
    // * 1000 = 2147483000 still fits.
    constexpr int64_t Huge = std::numeric_limits<int32_t>::max() / 1000;
    // The chain stops at the first bad option, so error names that one. --hands starts at 1, so
    // setting it always switches the run to hand mode.
    if (!single(players, 1, 100'000, options.Players) ||
        !single(perTable, 1, 4, options.PlayersPerTable) ||
        !single(firstTable, 0, 65535, options.FirstTable) ||
        !single(pace, 0, Huge, options.PaceMs) ||
        !single(parallel, 1, 1000, options.ParallelLogins) ||
        !single(measure, 1, Huge, options.MeasureSeconds) ||
        !single(hands, 1, 1'000'000, options.Hands) ||
        !single(limit, 1, Huge, options.TimeLimitSeconds))
        return std::nullopt;
    for (const QString &text : parser.values(port)) {
        quint16 value = 0;
        if (!number(text, port, 1, 65535, value))
            return std::nullopt;
        options.Ports.push_back(value);
    }
    // Without --port the run uses the single port 9527, so LoadRun always has at least one port
    // for its table and port arithmetic.
    if (options.Ports.empty())
        options.Ports.push_back(9527);
    for (const QString &text : parser.values(serverPid)) {
        int64_t value = 0;
        if (!number(text, serverPid, 1, std::numeric_limits<int32_t>::max(), value))
            return std::nullopt;
        options.ServerPids.push_back(value);
    }
    if (parser.isSet(prefix))
        options.NickPrefix = parser.value(prefix);
    if (parser.isSet(password))
        options.Password = parser.value(password).toStdString();
    // The value of an unset option is empty, which leaves the JSON report off.
    options.ReportFile = parser.value(report);
    return options;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QString error;
    const auto options = Parse(QCoreApplication::arguments(), error);
    if (!options) {
        std::fprintf(stderr, "vestrano-loadclient: %s (see --help)\n", qPrintable(error));
        return 2;
    }
    LoadRun run(*options);
    // The exit code from Finished becomes the return of exec and so the process status: 0, or 1
    // after a failure or the time limit.
    QObject::connect(&run, &LoadRun::Finished, &app, &QCoreApplication::exit);
    // Start only arms the time limit and begins connecting; everything after that happens in the
    // event loop.
    run.Start();
    return app.exec();
}
