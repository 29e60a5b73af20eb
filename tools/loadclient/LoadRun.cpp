/*
 * Drives a whole load run: the constructor builds every player with its table and seat, Start logs
 * them in a few at a time, and each completed login frees a slot for the next one. Once the last
 * player is in, BeginMeasuring drops what the ramp collected, takes the first CPU samples and
 * restarts the clock, so round trips, hands and CPU all cover the same span. Finish can be reached
 * by the measuring timer, the time limit, a failure in hand mode or every player reaching its hand
 * count; it runs once, prints the report and emits the exit code.
 */
#include "LoadRun.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The value below which `fraction` of the sorted samples lie (nearest rank).
double Percentile(const std::vector<double> &sorted, double fraction) {
    // With no samples, as when nothing was measured, both percentiles print as 0.
    if (sorted.empty())
        return 0;
    // E.g. 10 samples: 0.5 gives rank 5, so sorted[4]; 0.99 gives ceil(9.9) = 10, the largest
    // sample. The clamp lifts rank 0, from a fraction of 0, to the first sample.
    const auto rank = static_cast<size_t>(std::ceil(fraction * double(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

} // namespace

LoadRun::LoadRun(const TOptions &options, QObject *parent)
    : QObject(parent)
    , m_options(options)
    , m_self(QCoreApplication::applicationPid()) {
    const auto servers = options.Ports.size();
    for (int i = 0; i < options.Players; ++i) {
        // Consecutive players fill one run table seat by seat. With 3 ports and 4 players per
        // table, player 13 is run table 3, seat 1, and lands on table FirstTable + 1 of the first
        // port's server, since LoginNext picks port 3 % 3.
        const int table = i / options.PlayersPerTable;
        LoadPlayer::TPlan plan;
        plan.NickName = QStringLiteral("%1%2").arg(options.NickPrefix).arg(i);
        plan.Password = options.Password;
        plan.Table = static_cast<uint16_t>(options.FirstTable + table / int(servers));
        plan.Seat = static_cast<uint8_t>(i % options.PlayersPerTable);
        plan.PaceMs = options.PaceMs;
        auto player = std::make_unique<LoadPlayer>(plan);
        // The raw pointer stays valid after the unique_ptr moves into m_players, because the
        // object itself does not move; the vector owns every player for the run's life.
        const LoadPlayer *raw = player.get();
        connect(raw, &LoadPlayer::LoggedIn, this, &LoadRun::LoggedIn);
        connect(raw, &LoadPlayer::Failed, this, &LoadRun::PlayerFailed);
        connect(raw, &LoadPlayer::RoundTrip, this, [this](double ms) {
            // In hand mode samples are kept before measuring starts too, though BeginMeasuring
            // clears them once all players are in.
            if (m_measuring || m_options.Hands > 0)
                m_roundTrips.push_back(ms);
        });
        connect(raw, &LoadPlayer::HandFinished, this, [this, raw] { HandFinished(raw); });
        m_players.push_back(std::move(player));
    }
    for (const int64_t pid : options.ServerPids)
        m_servers.emplace_back(pid);
    m_measureEnd.setSingleShot(true);
    m_timeLimit.setSingleShot(true);
    connect(&m_measureEnd, &QTimer::timeout, this, [this] { Finish({}); });
    connect(&m_timeLimit, &QTimer::timeout, this,
            [this] { Finish(QStringLiteral("the time limit ran out")); });
}

void LoadRun::Start() {
    m_clock.start();
    // The limit covers ramp and measuring together and is never restarted.
    m_timeLimit.start(m_options.TimeLimitSeconds * 1000);
    // Each later login starts only when one completes, so at most ParallelLogins are under way at
    // once.
    for (int i = 0; i < m_options.ParallelLogins; ++i)
        LoginNext();
}

void LoadRun::LoginNext() {
    // Calls made after the last player has been started do nothing.
    if (m_nextLogin >= m_players.size())
        return;
    const size_t index = m_nextLogin++;
    const size_t table = index / size_t(m_options.PlayersPerTable);
    m_players[index]->Connect(m_options.Host, m_options.Ports[table % m_options.Ports.size()]);
}

void LoadRun::LoggedIn() {
    ++m_loggedIn;
    if (m_loggedIn == int(m_players.size()))
        BeginMeasuring();
    else
        LoginNext();
}

void LoadRun::PlayerFailed(const QString &why) {
    // Outside hand mode a failure is only recorded and the run goes on to its timers; it still
    // makes the exit code 1.
    m_failures << why;
    if (m_options.Hands > 0)
        Finish(why);
}

// Every table has a player in its first seat: that player counts the table's hands.
void LoadRun::HandFinished(const LoadPlayer *player) {
    if (player->Plan().Seat == 0 && m_measuring)
        ++m_hands;
    // Every player is checked on each hand end, so the run stops when the slowest player reaches
    // the count.
    if (m_options.Hands > 0 && std::ranges::all_of(m_players, [&](const auto &p) {
            return p->HandsPlayed() >= m_options.Hands;
        }))
        Finish({});
}

void LoadRun::BeginMeasuring() {
    // The ramp is the time from Start to the last login.
    m_rampSeconds = double(m_clock.elapsed()) / 1000;
    std::fprintf(stderr, "all %d players in after %.1f s; measuring\n", m_loggedIn, m_rampSeconds);
    m_measuring = true;
    // Samples and hands gathered during the ramp are dropped and the clock restarts, so Report's
    // seconds is the measured span alone.
    m_roundTrips.clear();
    m_hands = 0;
    m_startSamples.clear();
    for (const auto &server : m_servers)
        m_startSamples.push_back(server.Sample());
    m_selfStart = m_self.Sample();
    m_clock.restart();
    // In hand mode only the hand counts, a failure or the time limit end the run.
    if (m_options.Hands <= 0)
        m_measureEnd.start(m_options.MeasureSeconds * 1000);
}

void LoadRun::Finish(const QString &why) {
    // Several triggers can fire, e.g. the time limit after a failure; only the first one reports.
    if (m_finished)
        return;
    m_finished = true;
    m_measureEnd.stop();
    m_timeLimit.stop();
    if (!why.isEmpty())
        m_failures << why;
    // Before measuring, seconds is 0, which makes Report print no rates and no CPU.
    Report(m_measuring ? double(m_clock.elapsed()) / 1000 : 0);
    emit Finished(m_failures.isEmpty() ? 0 : 1);
}

void LoadRun::Report(double seconds) {
    std::ranges::sort(m_roundTrips);
    const double median = Percentile(m_roundTrips, 0.5);
    const double p99 = Percentile(m_roundTrips, 0.99);
    const double handRate = seconds > 0 ? m_hands / seconds : 0;
    std::printf("players %zu, logged in %d, failed %lld; ramp %.1f s, measured %.1f s\n",
                m_players.size(), m_loggedIn, static_cast<long long>(m_failures.size()),
                m_rampSeconds, seconds);
    std::printf("hands %d (%.3f per second)\n", m_hands, handRate);
    std::printf("round trip: %zu requests, median %.2f ms, p99 %.2f ms\n", m_roundTrips.size(),
                median, p99);
    // CPU as a percentage of one core: e.g. 15 CPU seconds over a 30 s measurement prints 50.0 %.
    if (const auto self = m_self.Sample(); self && m_selfStart && seconds > 0)
        std::printf("load client: CPU %.1f %% of a core\n",
                    100 * (self->CpuSeconds - m_selfStart->CpuSeconds) / seconds);
    QJsonArray servers;
    for (size_t i = 0; i < m_servers.size(); ++i) {
        const auto end = m_servers[i].Sample();
        // m_startSamples is empty if measuring never began; a missing start or end sample, or no
        // measured time, prints the server as not measured and leaves it out of the JSON.
        const auto &start = i < m_startSamples.size() ? m_startSamples[i] : std::nullopt;
        if (!end || !start || seconds <= 0) {
            std::printf("server %lld: not measured\n", static_cast<long long>(m_servers[i].Pid()));
            continue;
        }
        const double cpu = 100 * (end->CpuSeconds - start->CpuSeconds) / seconds;
        std::printf("server %lld: CPU %.1f %% of a core, memory %.1f MiB (peak %.1f MiB)\n",
                    static_cast<long long>(m_servers[i].Pid()), cpu, double(end->RssKiB) / 1024,
                    double(end->PeakRssKiB) / 1024);
        servers.append(QJsonObject{{"pid", qint64(m_servers[i].Pid())},
                                   {"cpu_percent", cpu},
                                   {"rss_kib", qint64(end->RssKiB)},
                                   {"peak_rss_kib", qint64(end->PeakRssKiB)}});
    }
    for (const QString &failure : m_failures)
        std::printf("failure: %s\n", qPrintable(failure));
    std::fflush(stdout);
    // The JSON file comes in addition to stdout; failing to write it is reported on stderr but
    // does not change the exit code.
    if (m_options.ReportFile.isEmpty())
        return;
    QJsonArray players;
    for (const auto &player : m_players)
        players.append(QJsonObject{{"nick", player->Plan().NickName},
                                   {"id", qint64(player->UserId())},
                                   {"hands", player->HandsPlayed()},
                                   {"score", qint64(player->ScoreWon())},
                                   {"beans", qint64(player->BeansWon())}});
    const QJsonObject report{{"players", players},
                             {"servers", servers},
                             {"hands_per_second", handRate},
                             {"round_trips", qint64(m_roundTrips.size())},
                             {"round_trip_median_ms", median},
                             {"round_trip_p99_ms", p99},
                             {"failures", QJsonArray::fromStringList(m_failures)}};
    QFile file(m_options.ReportFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(QJsonDocument(report).toJson()) < 0)
        std::fprintf(stderr, "cannot write %s\n", qPrintable(m_options.ReportFile));
}
