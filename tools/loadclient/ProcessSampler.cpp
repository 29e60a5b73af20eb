#include "ProcessSampler.h"

#include <QFile>
#include <QString>

#include <unistd.h>

namespace {

QByteArray ProcFile(int64_t pid, const char *name) {
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// "VmRSS:     1234 kB" in /proc/<pid>/status.
int64_t StatusKiB(const QByteArray &status, const QByteArray &key) {
    for (const QByteArray &line : status.split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

} // namespace

// The command name in stat may hold spaces and parentheses: the fields after it count from
// its last ')'; utime and stime are fields 14 and 15 of the whole line.
std::optional<ProcessSampler::TSample> ProcessSampler::Sample() const {
    const QByteArray stat = ProcFile(m_pid, "stat");
    const qsizetype end = stat.lastIndexOf(')');
    if (end < 0)
        return std::nullopt;
    const QList<QByteArray> fields = stat.mid(end + 2).split(' ');
    constexpr qsizetype UserTime = 14 - 3;
    constexpr qsizetype SystemTime = 15 - 3;
    if (fields.size() <= SystemTime)
        return std::nullopt;
    bool userOk = false, systemOk = false;
    const double ticks = double(fields[UserTime].toLongLong(&userOk)) +
                         double(fields[SystemTime].toLongLong(&systemOk));
    if (!userOk || !systemOk)
        return std::nullopt;
    const QByteArray status = ProcFile(m_pid, "status");
    TSample sample;
    sample.CpuSeconds = ticks / double(sysconf(_SC_CLK_TCK));
    sample.RssKiB = StatusKiB(status, "VmRSS:");
    sample.PeakRssKiB = StatusKiB(status, "VmHWM:");
    return sample;
}
