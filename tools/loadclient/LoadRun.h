#pragma once
// A load run: players log in a few at a time (Argon2id makes logins slow), four to a table
// or fewer beside robots, spread over one or several servers; once all are in, the steady
// state is measured for a while, or the run goes on until every player has finished its
// hands. The report gives hands per second, the median and 99th percentile of the request
// round trips, and each server's CPU and memory.

#include "LoadPlayer.h"
#include "ProcessSampler.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

class LoadRun final : public QObject {
    Q_OBJECT

public:
    struct TOptions {
        QHostAddress Host{QHostAddress::LocalHost};
        // Table t of the run is table FirstTable + t / n of server t % n.
        std::vector<quint16> Ports;
        int Players = 4;
        int PlayersPerTable = 4;
        int FirstTable = 0;
        int PaceMs = 2000;
        int ParallelLogins = 4;
        int MeasureSeconds = 30;
        // > 0: run until every player has finished this many hands instead of measuring.
        int Hands = 0;
        int TimeLimitSeconds = 600;
        QString NickPrefix = QStringLiteral("load");
        std::string Password = "load-password";
        std::vector<int64_t> ServerPids;
        // The report as JSON too; empty: stdout only.
        QString ReportFile;
    };

    explicit LoadRun(const TOptions &options, QObject *parent = nullptr);

    void Start();

signals:
    void Finished(int exitCode);

private:
    void LoginNext();
    void LoggedIn();
    void PlayerFailed(const QString &why);
    void HandFinished(const LoadPlayer *player);
    void BeginMeasuring();
    void Finish(const QString &why);
    void Report(double seconds);

    TOptions m_options;
    std::vector<std::unique_ptr<LoadPlayer>> m_players;
    std::vector<ProcessSampler> m_servers;
    std::vector<std::optional<ProcessSampler::TSample>> m_startSamples;
    // The client's own CPU: past a core, the round trips it measures include its own queue.
    ProcessSampler m_self;
    std::optional<ProcessSampler::TSample> m_selfStart;
    size_t m_nextLogin = 0;
    int m_loggedIn = 0;
    QStringList m_failures;
    QElapsedTimer m_clock;
    double m_rampSeconds = 0;
    bool m_measuring = false;
    bool m_finished = false;
    int m_hands = 0;
    std::vector<double> m_roundTrips;
    QTimer m_measureEnd;
    QTimer m_timeLimit;
};
