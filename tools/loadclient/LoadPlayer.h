#pragma once
// One simulated player: it logs in over TCP, takes its seat, keeps the table's state with
// the game client's own rules and, on its turns, bids and plays what the server's robots
// would, after a pause that stands for a person thinking. It answers the server's
// round-trip probes like a module and times each of its requests until the server's record
// of it comes back.

#include "game/TVestranoTable.h"
#include "protocol/HallFrame.h"
#include "protocol/HallFrameReader.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTcpSocket>
#include <QTimer>

#include <cstdint>
#include <string>

class LoadPlayer final : public QObject, private TVestranoTableHost {
    Q_OBJECT

public:
    struct TPlan {
        QString NickName;
        std::string Password;
        uint16_t Table = 0;
        uint8_t Seat = 0;
        // The pause before each own bid, play and ready, on average.
        int PaceMs = 2000;
    };

    LoadPlayer(const TPlan &plan, QObject *parent = nullptr);

    void Connect(const QHostAddress &address, quint16 port);
    const TPlan &Plan() const { return m_plan; }
    int64_t UserId() const { return m_userId; }
    int HandsPlayed() const { return m_hands; }
    // What the hand results gave this player, summed.
    int64_t ScoreWon() const { return m_scoreWon; }
    int64_t BeansWon() const { return m_beansWon; }

signals:
    void LoggedIn();
    void Failed(const QString &why);
    void RoundTrip(double ms);
    void HandFinished();

private:
    void Read();
    void Handle(const HallProto::HallFrame &frame);
    void HandleModulePacket(const std::string &packet);
    void ApplyGameRecord(std::string_view record);
    void Write(const QByteArray &frame);
    void SendModule(uint8_t sub, std::string_view payload = {});
    void Fail(const QString &why);
    // Schedules the own move when the turn is the own seat's.
    void FollowTurn();
    void Act();
    bool OwnTurn() const;
    int Pause() const;

    // TVestranoTableHost: a player without a window.
    bool GameRunning() const override { return m_running; }
    void SetGameRunning(bool running) override { m_running = running; }
    uint8_t OwnSeat() const override { return m_plan.Seat; }
    bool OwnIsPlayer() const override { return true; }
    int64_t OwnUserId() const override { return m_userId; }
    bool WindowHasFocus() const override { return true; }
    void SendRecord(std::string_view record) override;
    void SendReady() override;
    void RequestResync() override;
    void ShowHandResult() override;

    TPlan m_plan;
    QTcpSocket m_socket;
    HallProto::HallFrameReader m_reader;
    TVestranoTable m_table;
    QTimer m_thinking;
    QTimer m_readyPause;
    QElapsedTimer m_sentAt;
    bool m_running = false;
    // A request is out and its record not yet back.
    bool m_awaiting = false;
    int64_t m_userId = 0;
    int m_hands = 0;
    int64_t m_scoreWon = 0;
    int64_t m_beansWon = 0;
};
