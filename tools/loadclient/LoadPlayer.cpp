/*
 * Drives one simulated player against the hall server. It logs in with the plan's nickname and
 * password, takes the plan's table and seat, and bids and plays as GameBot chooses, reporting the
 * time from each sent move to the server's record of it. Bytes go from the socket through Read,
 * the frame reader and Handle to HandleModulePacket, which updates m_table; FollowTurn then arms
 * the thinking timer, whose timeout runs Act. m_awaiting is set by SendRecord and cleared by the
 * echo, a time-out record or a snapshot. While it is set no further move is made. Fail stops
 * everything and emits Failed.
 */
#include "LoadPlayer.h"

#include "cards/VestranoFunc.h"
#include "game/GameBot.h"
#include "room/RoomPackets.h"

#include <QRandomGenerator>

#include <stdexcept>
#include <variant>

using namespace HallProto;
namespace Kind = Protocol::Kind;
namespace Sub = Protocol::Sub;
namespace VF = VestranoFunc;

LoadPlayer::LoadPlayer(const TPlan &plan, QObject *parent)
    : QObject(parent)
    , m_plan(plan)
    , m_table(*this) {
    // Coarse timers would line the players' moves up into bursts that no crowd of people
    // makes; precise ones with a spread keep them apart.
    m_thinking.setSingleShot(true);
    m_thinking.setTimerType(Qt::PreciseTimer);
    m_readyPause.setSingleShot(true);
    m_readyPause.setTimerType(Qt::PreciseTimer);
    connect(&m_thinking, &QTimer::timeout, this, &LoadPlayer::Act);
    // Ready is sent after a random pause: once after login, and again after each game over.
    connect(&m_readyPause, &QTimer::timeout, this, [this] { SendModule(Sub::Ready); });
    connect(&m_socket, &QTcpSocket::connected, this, [this] {
        // A hall's requests are small and wait for their answers: Nagle would hold them.
        m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // The login is sent as soon as the connection is up; everything else waits for the login
        // result.
        Write(EncodeFrame(LoginFrame{m_plan.NickName.toStdString(), m_plan.Password}));
    });
    connect(&m_socket, &QTcpSocket::readyRead, this, &LoadPlayer::Read);
    connect(&m_socket, &QTcpSocket::errorOccurred, this, [this] { Fail(m_socket.errorString()); });
}

void LoadPlayer::Connect(const QHostAddress &address, quint16 port) {
    m_socket.connectToHost(address, port);
}

void LoadPlayer::Fail(const QString &why) {
    m_thinking.stop();
    m_readyPause.stop();
    // Disconnecting this player from the socket before abort keeps any signal the abort raises
    // from reaching Fail or Read again.
    m_socket.disconnect(this);
    m_socket.abort();
    emit Failed(m_plan.NickName + QStringLiteral(": ") + why);
}

void LoadPlayer::Read() {
    m_reader.Append(m_socket.readAll());
    // Each complete payload is decoded and handled in order. When Handle has failed, the socket is
    // no longer connected and the remaining payloads are dropped.
    while (const auto payload = m_reader.TakePayload()) {
        const auto frame = DecodeFrame(std::span<const uint8_t>(
            reinterpret_cast<const uint8_t *>(payload->constData()), size_t(payload->size())));
        if (!frame) {
            Fail(QStringLiteral("malformed frame from the server"));
            return;
        }
        Handle(*frame);
        if (m_socket.state() != QAbstractSocket::ConnectedState)
            return;
    }
    // The reader's failure is checked only after every complete payload has been handled.
    if (m_reader.Failed())
        Fail(QStringLiteral("malformed frame length from the server"));
}

void LoadPlayer::Handle(const HallFrame &frame) {
    if (const auto *result = std::get_if<LoginResultFrame>(&frame)) {
        if (result->Status != LoginStatus::Accepted) {
            Fail(QStringLiteral("login refused (%1)").arg(int(result->Status)));
            return;
        }
        m_userId = result->UserId;
        // The table choice goes first, then a state request so that a snapshot fills m_table, and
        // Ready follows after a pause.
        Write(EncodeFrame(TableChoiceFrame{m_plan.Table, m_plan.Seat}));
        SendModule(Sub::TableStateRequest);
        m_readyPause.start(Pause());
        emit LoggedIn();
    } else if (const auto *packet = std::get_if<TablePacketFrame>(&frame)) {
        HandleModulePacket(packet->Packet);
    } else if (const auto *error = std::get_if<ErrorFrame>(&frame)) {
        Fail(QStringLiteral("refused by the server (error %1)").arg(int(error->Code)));
    }
}

// A record the table refuses (a seat outside it) is a server fault worth failing on.
void LoadPlayer::HandleModulePacket(const std::string &packet) {
    const auto message = RoomPackets::ReadRequest(packet);
    // A packet RoomPackets cannot read is ignored, not failed on.
    if (!message)
        return;
    if (message->Kind == Kind::AuthChallenge) {
        Write(EncodeFrame(
            TablePacketFrame{FrameType::PacketFromModule,
                             std::string(1, char(Kind::AuthAnswer)) + message->Payload}));
        return;
    }
    if (message->Kind != Kind::Table)
        return;
    try {
        switch (message->Sub) {
        case Sub::GameRecord:
            ApplyGameRecord(message->Payload);
            break;
        case Sub::Snapshot:
            // A snapshot replaces the table's state, so it also ends any wait left over from a
            // resync.
            m_awaiting = false;
            m_table.ApplySnapshot(message->Payload);
            break;
        case Sub::GameStart:
            m_table.GameStart();
            break;
        case Sub::GameOver:
            m_table.GameOver();
            m_readyPause.start(Pause());
            break;
        default:
            // Other sub-kinds return before FollowTurn, so they never start a move.
            return;
        }
    } catch (const std::invalid_argument &error) {
        Fail(QString::fromUtf8(error.what()));
        return;
    }
    // After every handled table message the turn is checked again.
    FollowTurn();
}

// The server's record of the own play, pass or bid ends the request's round trip; a
// time-out record for the own seat ends it unanswered.
void LoadPlayer::ApplyGameRecord(std::string_view record) {
    const auto bytes =
        std::span<const uint8_t>(reinterpret_cast<const uint8_t *>(record.data()), record.size());
    // Byte 0 of a record is its id and byte 1 its seat. Records for other seats, or that arrive
    // while nothing is awaited, only update the table.
    if (bytes.size() >= 2 && bytes[1] == m_plan.Seat && m_awaiting) {
        const auto id = bytes[0];
        if (id == Protocol::gmPlayed || id == Protocol::gmPassed || id == Protocol::gmBidMade) {
            m_awaiting = false;
            // Nanoseconds divided by 1e6 give milliseconds: 2 500 000 ns reports 2.5.
            emit RoundTrip(double(m_sentAt.nsecsElapsed()) / 1e6);
        } else if (id == Protocol::gmTimeoutPlayed || id == Protocol::gmTimeoutPassed) {
            m_awaiting = false;
        }
    }
    m_table.ApplyRecord(bytes);
}

// The pace on average, each pause drawn from three quarters to five quarters of it.
int LoadPlayer::Pause() const {
    const int spread = m_plan.PaceMs / 2;
    // With PaceMs 1000 the spread is 500: 1000 - 250 plus bounded(501), which is 0 to 500, gives
    // 750 to 1250. With PaceMs 1 the spread is 0 and the pause is always 1.
    return m_plan.PaceMs - spread / 2 + int(QRandomGenerator::global()->bounded(spread + 1));
}

bool LoadPlayer::OwnTurn() const {
    const auto phase = m_table.Phase();
    return m_table.CurrentSeat() == m_plan.Seat &&
           (phase == TVestranoTable::TPhase::Bidding || phase == TVestranoTable::TPhase::Playing);
}

void LoadPlayer::FollowTurn() {
    // A running timer is left alone, so repeated table messages do not push the move back.
    if (OwnTurn() && !m_awaiting && !m_thinking.isActive())
        m_thinking.start(Pause());
}

// What a robot in this seat would do, seen from this seat alone.
void LoadPlayer::Act() {
    // The table may have moved on during the pause, so the turn is checked again.
    if (!OwnTurn() || m_awaiting)
        return;
    const int own = m_plan.Seat;
    if (m_table.Phase() == TVestranoTable::TPhase::Bidding) {
        m_table.SendBid(own, GameBot::BidFor(m_table.LiveHand(own), m_table.HighestBid()));
        return;
    }
    GameBot::TView view;
    view.Hand = m_table.LiveHand(own);
    // Leading means every other seat passed since this seat last played, so there is nothing to
    // beat.
    view.Leading = m_table.LastPlayer() == own;
    view.PlayToBeat = view.Leading ? std::string() : m_table.PlayToBeat();
    // Two seats are partners only when neither is the banker; the banker is nobody's partner.
    const auto partners = [&](int a, int b) {
        return a != m_table.Banker() && b != m_table.Banker();
    };
    view.PartnerLeads = !view.Leading && partners(own, m_table.LastPlayer());
    for (int other = 0; other < TVestranoTable::SeatCount; ++other)
        if (other != own && !partners(own, other) &&
            m_table.LiveHand(other).size() <= GameBot::DangerCards)
            view.OpponentNearlyOut = true;
    const auto choice = GameBot::ChooseFrom(view);
    if (!choice) {
        // The pass is applied locally first and sent only if the table takes it. A refusal means
        // the local state is out of step, so a resync is requested instead.
        if (m_table.ApplyPass(own))
            m_table.SendPass(own);
        else
            RequestResync();
    } else if (m_table.ApplyPlay(own, choice->Cards, choice->Faces) == VF::pcOk) {
        m_table.SendPlay(own, choice->Cards, choice->Faces);
    } else {
        RequestResync();
    }
}

// Out at once rather than on the next turn of the event loop, so that a round trip does not
// include the client's own queue.
void LoadPlayer::Write(const QByteArray &frame) {
    m_socket.write(frame);
    m_socket.flush();
}

void LoadPlayer::SendModule(uint8_t sub, std::string_view payload) {
    Write(EncodeFrame(TablePacketFrame{FrameType::PacketFromModule,
                                       RoomPackets::TableMessage(m_userId, sub, payload)}));
}

void LoadPlayer::SendRecord(std::string_view record) {
    // The wait and the clock start before the send, so that an echo handled later always finds
    // them set.
    m_awaiting = true;
    m_sentAt.start();
    SendModule(Sub::GameRecordOut, record);
}

void LoadPlayer::SendReady() {
    SendModule(Sub::Ready);
}

void LoadPlayer::RequestResync() {
    SendModule(Sub::TableStateRequest);
}

void LoadPlayer::ShowHandResult() {
    for (const auto &entry : m_table.Result().Entries)
        if (entry.UserId == m_userId && m_userId != 0) {
            m_scoreWon += entry.Value1 * m_table.ResultScale1();
            m_beansWon += entry.Value2 * m_table.ResultScale2();
        }
    ++m_hands;
    emit HandFinished();
}
