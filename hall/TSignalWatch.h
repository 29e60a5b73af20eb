#pragma once
// SIGTERM and SIGINT (kill, Ctrl+C) delivered as a Qt signal on the GUI thread, so the hall
// can leave its table before it exits. The handler only writes the signal's number to a
// pipe that the event loop reads; a second signal of the same kind ends the process at once.

#include <QObject>

#include <memory>

class QSocketNotifier;

class TSignalWatch final : public QObject {
    Q_OBJECT

public:
    // One per process: it owns the two signals' handlers while it lives.
    explicit TSignalWatch(QObject *parent = nullptr);
    ~TSignalWatch() override;

signals:
    void Received(int signalNumber);

private:
    void Read();

    std::unique_ptr<QSocketNotifier> m_notifier;
};
