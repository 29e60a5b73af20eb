#include "GameServer.h"

#include "plugin/ProtocolNumbers.h"
#include "store/NickNameRule.h"

#include <QDateTime>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <limits>
#include <set>
#include <variant>

using namespace HallProto;
namespace Kind = Protocol::Kind;
namespace Sub = Protocol::Sub;

namespace {

// A connection being closed with a last frame gets this long to take it; one that does not
// read (or never finishes its TLS handshake) is cut off then.
constexpr int LastFrameGraceMs = 2000;

// The room's member records and the hall's user information carry a stored record alike.
template <typename Out> void CopyRecord(const UserRecord &record, Out &out) {
    out.NickName = record.NickName.toLatin1().toStdString();
    out.Score = record.Score;
    out.Beans = record.Beans;
    out.Gold = record.Gold;
    out.Wins = static_cast<int32_t>(record.Wins);
    out.Losses = static_cast<int32_t>(record.Losses);
    out.Draws = static_cast<int32_t>(record.Draws);
    out.Escapes = static_cast<int32_t>(record.Escapes);
}

} // namespace

GameServer::GameServer(const ServerOptions &options, QObject *parent)
    : QObject(parent)
    , m_options(options)
    , m_users(options.DatabasePath)
    , m_throttle(options.LoginDelays)
    , m_limits(options.Connections)
    , m_lobby(static_cast<uint16_t>(std::clamp(options.TableCount, 0, 0xFFFF)))
    , m_stats(options.StatsPath) {
    connect(&m_listener, &QTcpServer::newConnection, this, &GameServer::Accept);
    connect(&m_listener, &QTcpServer::acceptError, this, [this](QAbstractSocket::SocketError) {
        m_listener.pauseAccepting();
        m_acceptPaused = true;
    });
    connect(&m_ticker, &QTimer::timeout, this, &GameServer::Tick);
    m_clock.start();
}

// The sockets are children of the listener; they must not report their disconnection to a
// half-destroyed server. Password checks not yet begun are dropped rather than waited for.
GameServer::~GameServer() {
    for (auto it = m_sessions.begin(); it != m_sessions.end(); ++it) {
        it.key()->disconnect(this);
        if (it->Hashing)
            it->Hashing->cancel();
    }
}

bool GameServer::Listen(const QHostAddress &address, quint16 port) {
    m_listener.SetTls(m_options.Tls);
    if (!m_listener.listen(address, port))
        return false;
    m_ticker.start(m_options.TickMs);
    return true;
}

const TableRoom *GameServer::Room(int number) const {
    const auto found = m_rooms.find(number);
    return found == m_rooms.end() ? nullptr : found->second.get();
}

int64_t GameServer::BotId(int table, int seat) {
    return RoomPackets::FirstBotId + table * GameEngine::SeatCount + seat;
}

// Nicknames travel as the GBK bytes the halls send; Latin-1 keeps those bytes unchanged
// in the store's text column.
RoomPackets::Member GameServer::MemberOf(int64_t userId, uint8_t seat, bool player) const {
    RoomPackets::Member member;
    member.UserId = userId;
    member.Seat = seat;
    member.Player = player;
    member.Face = static_cast<uint16_t>(userId % 12);
    if (const auto record = m_users.Find(userId))
        CopyRecord(*record, member);
    return member;
}

RoomPackets::Member GameServer::Robot(int table, int seat) {
    RoomPackets::Member robot;
    robot.UserId = BotId(table, seat);
    robot.NickName = "Robot " + std::to_string(seat + 1);
    robot.Seat = static_cast<uint8_t>(seat);
    robot.Player = true;
    robot.Face = static_cast<uint16_t>(seat + 1);
    return robot;
}

void GameServer::OpenTable(int table) {
    if (m_tables[table])
        return;
    m_tables[table] = std::make_unique<GameTable>(m_options.Game, ChaChaRandom::SystemKey(),
                                                  m_options.BotDelayMs);
    m_tables[table]->SetAutoStart(m_options.AutoStartMs, m_options.AutoStartPlayers);
    for (int seat = 0; seat < GameEngine::SeatCount; ++seat)
        m_tables[table]->SetRobotId(seat, BotId(table, seat));
    RoomPackets::Rules rules;
    rules.BeanName = "beans";
    rules.ScoreName = "score";
    rules.GoldName = "gold";
    m_rooms[table] = std::make_unique<TableRoom>(rules);
    m_rooms[table]->SetAdministrators(m_options.AdministratorIds);
    m_rooms[table]->SetOwners(m_options.OwnerIds);
    m_rooms[table]->SetList147(m_options.List147);
    for (int seat = 0; seat < GameEngine::SeatCount; ++seat)
        m_rooms[table]->Join(Robot(table, seat));
    m_rooms[table]->TakePackets();
}

// A user takes a seat from its bot.
void GameServer::TakeSeat(int table, int64_t userId, uint8_t seat) {
    TableRoom &room = *m_rooms[table];
    room.Leave(BotId(table, seat));
    if (room.Find(userId))
        room.Seat(userId, seat, true);
    else
        room.Join(MemberOf(userId, seat, true));
}

const GameTable *GameServer::Table(int number) const {
    const auto found = m_tables.find(number);
    return found == m_tables.end() ? nullptr : found->second.get();
}

void GameServer::Accept() {
    while (QTcpSocket *socket = m_listener.nextPendingConnection()) {
        if (m_limits.Admit(socket, socket->peerAddress(), Now()) !=
            ConnectionLimits::Admission::Admitted) {
            TurnAway(socket);
            continue;
        }
        Session session;
        const ServerOptions::FloodLimits &limits = m_options.Limits;
        session.Snapshots = RateLimit(limits.Snapshots);
        session.Chat = RateLimit(limits.Chat);
        session.Broadcast = RateLimit(limits.Broadcast);
        session.Ready = RateLimit(limits.Ready);
        session.Trustee = RateLimit(limits.Trustee);
        m_sessions.insert(socket, session);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { Dropped(socket); });
    }
}

void GameServer::Read(QTcpSocket *socket) {
    auto found = m_sessions.find(socket);
    if (found == m_sessions.end() || found->Closing)
        return;
    m_limits.Heard(socket, Now());
    found->Reader.Append(socket->readAll());
    while (!found->HeldLogin && !found->Hashing) {
        const auto payload = found->Reader.TakePayload();
        if (!payload)
            break;
        const auto frame = DecodeFrame(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t *>(payload->constData()),
                                     static_cast<size_t>(payload->size())));
        if (!frame) {
            Refuse(socket, *found, ErrorCode::Malformed);
            return;
        }
        Handle(socket, *found, *frame);
        if (found->Closing)
            return;
    }
    if (found->Reader.Failed())
        Refuse(socket, *found, ErrorCode::Malformed);
}

void GameServer::Handle(QTcpSocket *socket, Session &session, const HallFrame &frame) {
    if (const auto *login = std::get_if<LoginFrame>(&frame)) {
        Login(socket, session, *login);
        return;
    }
    if (session.UserId == 0) {
        Refuse(socket, session, ErrorCode::NotLoggedIn);
        return;
    }
    // Hearing it was the point.
    if (std::holds_alternative<PongFrame>(frame))
        return;
    if (const auto *choice = std::get_if<TableChoiceFrame>(&frame)) {
        if (choice->Table >= m_options.TableCount) {
            Refuse(socket, session, ErrorCode::NoSuchTable);
            return;
        }
        if (IsBanned(choice->Table, session.UserId)) {
            Refuse(socket, session, ErrorCode::Banned);
            return;
        }
        // Choosing a table leaves the one before, and its seat.
        Detach(session, Departure::Left);
        OpenTable(choice->Table);
        GameTable &table = *m_tables[choice->Table];
        // A user still seated from before its connection dropped goes back to that seat.
        const int kept = table.SeatOf(session.UserId);
        const uint8_t seat = kept >= 0 ? static_cast<uint8_t>(kept) : choice->Seat;
        // A robot plays its running hand to the end; the newcomer watches that seat meanwhile.
        const bool waiting = kept < 0 && seat < GameEngine::SeatCount && table.HandRunning() &&
                             table.UserAt(seat) == 0;
        if (seat != WatcherSeat && !waiting && !table.Sit(seat, session.UserId)) {
            // Someone else was quicker; a hall in the lobby chooses again.
            if (session.InLobby)
                Write(socket, session, EncodeFrame(ErrorFrame{ErrorCode::SeatTaken, {}}));
            else
                Refuse(socket, session, ErrorCode::SeatTaken);
            return;
        }
        session.Table = choice->Table;
        session.Watching = seat == WatcherSeat || waiting;
        session.PendingSeat = waiting ? seat : -1;
        session.NextProbeAt = Now();
        if (waiting)
            m_rooms[choice->Table]->Join(MemberOf(session.UserId, seat, false));
        else if (seat == WatcherSeat)
            m_rooms[choice->Table]->Join(MemberOf(session.UserId, 0, false));
        else if (kept >= 0)
            m_rooms[choice->Table]->Join(MemberOf(session.UserId, seat, true));
        else
            TakeSeat(choice->Table, session.UserId, seat);
        Deliver(session.Table);
        return;
    }
    if (std::holds_alternative<LobbyEnterFrame>(frame)) {
        EnterLobby(socket, session);
        return;
    }
    if (const auto *request = std::get_if<UserInfoRequestFrame>(&frame)) {
        Write(socket, session, EncodeFrame(UserInfo(request->UserId)));
        return;
    }
    if (const auto *packet = std::get_if<TablePacketFrame>(&frame);
        packet && packet->Type == FrameType::PacketFromModule) {
        // A module taken off its table (kicked, expelled) may still say goodbye.
        if (session.Table >= 0)
            HandleModulePacket(session, packet->Packet);
        return;
    }
    Refuse(socket, session, ErrorCode::Malformed);
}

// A wrong password changes nothing but the delay before the next attempt. The password
// goes no further than the store's hash check.
void GameServer::Login(QTcpSocket *socket, Session &session, const LoginFrame &login) {
    if (!IsAcceptableNickName(login.NickName)) {
        Write(socket, session, EncodeFrame(LoginResultFrame{LoginStatus::NameRefused, 0}));
        return;
    }
    const QByteArray name = QByteArray::fromStdString(login.NickName);
    const QString address = socket->peerAddress().toString();
    if (const int64_t allowedAt = m_throttle.AllowedAt(name, address, Now()); allowedAt > Now()) {
        session.HeldLogin = login;
        m_limits.LoginHeldUntil(socket, allowedAt);
        QTimer::singleShot(allowedAt - Now(), this,
                           [this, socket = QPointer(socket)] { ResumeLogin(socket); });
        return;
    }
    // The frames behind the login wait until its password is checked.
    const UserStore::PendingLogin pending =
        m_users.PrepareLogin(QString::fromLatin1(login.NickName));
    session.Hashing = QtConcurrent::run(&m_hashing, [pending, password = login.Password] {
        return UserStore::CheckPassword(pending, password);
    });
    session.Hashing->then(this, [this, socket = QPointer(socket), login,
                                 pending](const UserStore::PasswordCheck &check) {
        if (socket)
            FinishLogin(socket, login, pending, check);
    });
}

// The connection may have gone, or been replaced, while its password was checked: then
// nothing is logged in.
void GameServer::FinishLogin(QTcpSocket *socket, const LoginFrame &login,
                             const UserStore::PendingLogin &pending,
                             const UserStore::PasswordCheck &check) {
    const auto found = m_sessions.find(socket);
    if (found == m_sessions.end() || found->Closing || !found->Hashing)
        return;
    Session &session = *found;
    session.Hashing.reset();
    const QByteArray name = QByteArray::fromStdString(login.NickName);
    const QString address = socket->peerAddress().toString();
    const auto result = m_users.FinishLogin(pending, check);
    switch (result.Outcome) {
    case UserStore::LoginOutcome::Accepted:
        break;
    case UserStore::LoginOutcome::WrongPassword:
        // Another first login made the account meanwhile: the password is checked again,
        // against the one that won.
        if (!check.NewHash.empty())
            return Login(socket, session, login);
        m_throttle.Failed(name, address, Now());
        [[fallthrough]];
    case UserStore::LoginOutcome::PasswordTooShort:
        Write(socket, session, EncodeFrame(LoginResultFrame{LoginStatus::BadPassword, 0}));
        return Read(socket);
    case UserStore::LoginOutcome::Failed:
        Write(socket, session, EncodeFrame(LoginResultFrame{LoginStatus::ServerFull, 0}));
        return Read(socket);
    }
    m_throttle.Succeeded(name);
    m_limits.LoggedIn(socket);
    const int64_t userId = result.Record.UserId;
    // Logging in again replaces an older connection, which leaves its table as a dropped
    // one does; so does the user this connection served before.
    for (auto it = m_sessions.begin(); it != m_sessions.end(); ++it)
        if (it.key() != socket && it->UserId == userId && !it->Closing) {
            Detach(*it, Departure::Replaced);
            Refuse(it.key(), *it, ErrorCode::NotLoggedIn);
        }
    Detach(session, Departure::Replaced);
    session.UserId = userId;
    m_stats.Named(session.UserId, login.NickName);
    m_lobby.Named(session.UserId, login.NickName);
    Write(socket, session, EncodeFrame(LoginResultFrame{LoginStatus::Accepted, session.UserId}));
    Read(socket);
}

// The held login is tried again (and may be held again, after another failure meanwhile);
// the frames that came behind it follow once it is answered.
void GameServer::ResumeLogin(QTcpSocket *socket) {
    const auto found = m_sessions.find(socket);
    if (!socket || found == m_sessions.end() || found->Closing || !found->HeldLogin)
        return;
    const LoginFrame login = *std::exchange(found->HeldLogin, std::nullopt);
    Login(socket, *found, login);
    Read(socket);
}

// Game traffic (kind 3 sub-kinds 1, 2 and 3) goes to the game table, the rest to the
// room; a seat request is decided here, where tables and rooms meet. A watcher's module
// asks for a seat by itself as soon as it sees it only watches: whoever came to watch
// keeps watching.
void GameServer::HandleModulePacket(Session &session, const std::string &packet) {
    const int number = session.Table;
    const auto request = RoomPackets::ReadRequest(packet);
    if (!request)
        return;
    const bool game =
        request->Kind == GameTable::TableMessageKind &&
        (request->Sub == GameTable::SubGameRecordIn ||
         request->Sub == GameTable::SubTableStateRequest || request->Sub == GameTable::SubReady);
    if (game) {
        if (request->Sub == GameTable::SubTableStateRequest)
            m_stats.StateRequested(session.UserId);
        const auto record = std::span(reinterpret_cast<const uint8_t *>(request->Payload.data()),
                                      request->Payload.size());
        const auto id = GameRecords::DecodeRecordId(record);
        const bool trustee =
            request->Sub == GameTable::SubGameRecordIn && id && *id == GameRecords::gmTrustee;
        if ((request->Sub == GameTable::SubTableStateRequest && !session.Snapshots.Take(Now())) ||
            (request->Sub == GameTable::SubReady && !session.Ready.Take(Now())) ||
            (trustee && !session.Trustee.Take(Now())))
            return;
        const bool mayResync = session.Snapshots.Available(Now());
        const bool accepted =
            m_tables[number]->HandlePacket(session.UserId, packet, Now(), mayResync);
        if (request->Sub == GameTable::SubGameRecordIn && !accepted && mayResync)
            session.Snapshots.Take(Now());
        if (request->Sub == GameTable::SubGameRecordIn && !accepted)
            m_stats.Refused(session.UserId);
        else if (request->Sub == GameTable::SubGameRecordIn)
            // The table accepts only a record that decodes.
            if (const auto decoded = GameRecords::DecodeClientRecord(record))
                m_stats.Accepted(session.UserId, *decoded);
    } else if (request->Kind == Kind::AuthAnswer) {
        ProbeAnswered(session);
    } else if (request->Kind == Kind::SeatRequest) {
        const auto seat = RoomPackets::DecodeSeatRequest(request->Payload);
        if (seat && seat->Sit && !session.Watching &&
            m_tables[number]->SeatOf(session.UserId) < 0 &&
            m_tables[number]->Sit(seat->Seat, session.UserId))
            TakeSeat(number, session.UserId, seat->Seat);
    } else if (request->Kind == Kind::Leave) {
        Detach(session, Departure::Left);
        return;
    } else {
        if (request->Kind == GameTable::TableMessageKind && request->Sub == Sub::Chat &&
            !session.Chat.Take(Now()))
            return;
        m_rooms[number]->Handle(session.UserId, *request, Now());
        // A broadcast the room let through reaches every table of the server, at its rate.
        for (const auto &[sender, text] : m_rooms[number]->TakeBroadcasts()) {
            if (!session.Broadcast.Take(Now()))
                continue;
            const QByteArray frame = EncodeFrame(
                TablePacketFrame{FrameType::PacketToModule,
                                 RoomPackets::TableMessage(sender, Sub::Broadcast, text)});
            for (auto it = m_sessions.begin(); it != m_sessions.end(); ++it)
                if (it->Table >= 0)
                    Write(it.key(), *it, frame);
        }
    }
    RemoveUsers(number);
    Deliver(number);
}

// A connection that leaves its output unread past the cap is closed: it would otherwise
// hold the server's memory.
void GameServer::Write(QTcpSocket *socket, Session &session, const QByteArray &frame) {
    if (session.Closing)
        return;
    if (socket->bytesToWrite() + frame.size() > m_options.Limits.MaxQueuedBytes) {
        session.Closing = true;
        QMetaObject::invokeMethod(socket, &QTcpSocket::abort, Qt::QueuedConnection);
        return;
    }
    socket->write(frame);
}

void GameServer::Refuse(QTcpSocket *socket, Session &session, ErrorCode code) {
    session.Closing = true;
    socket->write(EncodeFrame(ErrorFrame{code, {}}));
    QMetaObject::invokeMethod(socket, &QTcpSocket::disconnectFromHost, Qt::QueuedConnection);
}

// Beyond the limits a connection is answered as a login to a full server would be, before
// the hall has even asked, and closed.
void GameServer::TurnAway(QTcpSocket *socket) {
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(LastFrameGraceMs, socket, &QTcpSocket::abort);
    socket->write(EncodeFrame(LoginResultFrame{LoginStatus::ServerFull, 0}));
    socket->disconnectFromHost();
}

// A connection that did not log in in time hears why; a quiet one is asked for a sign of
// life, and one that stays silent is simply cut off.
void GameServer::CloseExpired() {
    for (QTcpSocket *socket : m_limits.TakeQuiet(Now()))
        if (const auto found = m_sessions.find(socket); found != m_sessions.end())
            Write(socket, *found, EncodeFrame(PingFrame{}));
    for (const auto &expired : m_limits.TakeExpired(Now())) {
        QTcpSocket *socket = expired.Connection;
        const auto found = m_sessions.find(socket);
        if (found == m_sessions.end())
            continue;
        QTimer::singleShot(LastFrameGraceMs, socket, &QTcpSocket::abort);
        if (expired.Why == ConnectionLimits::Expiry::LoginTimedOut && !found->Closing) {
            Refuse(socket, *found, ErrorCode::NotLoggedIn);
        } else {
            found->Closing = true;
            QMetaObject::invokeMethod(socket, &QTcpSocket::abort, Qt::QueuedConnection);
        }
    }
    if (m_acceptPaused) {
        m_acceptPaused = false;
        m_listener.resumeAccepting();
    }
}

// Sub-kind 73 carries "n@text" lines, sub-kind 65 notices and "@$" events.
void GameServer::Announce() {
    if (m_options.Announcements.empty() || Now() < m_nextAnnouncementAt)
        return;
    m_nextAnnouncementAt = Now() + m_options.AnnouncementIntervalMs;
    const std::string &text =
        m_options.Announcements[m_nextAnnouncement++ % m_options.Announcements.size()];
    const bool colored = !text.starts_with("@$") && text.find('@') != std::string::npos &&
                         text.find_first_not_of("0123456789") == text.find('@');
    const QByteArray frame = EncodeFrame(TablePacketFrame{
        FrameType::PacketToModule,
        RoomPackets::TableMessage(0, colored ? Sub::ColoredText : Sub::ServerText, text)});
    for (auto it = m_sessions.begin(); it != m_sessions.end(); ++it)
        if (it->Table >= 0)
            Write(it.key(), *it, frame);
}

void GameServer::Tick() {
    CloseExpired();
    Announce();
    Probe();
    for (auto &[number, table] : m_tables) {
        table->Tick(Now());
        m_rooms[number]->Tick(Now());
        RemoveUsers(number);
        Deliver(number);
    }
    PublishLobby();
    m_stats.Flush();
}

// The halls already in the lobby hear of the changes before the newcomer's snapshot, so
// that nobody misses one.
void GameServer::EnterLobby(QTcpSocket *socket, Session &session) {
    PublishLobby();
    UpdateLobby();
    session.InLobby = true;
    for (const LobbyTablesFrame &frame : m_lobby.Snapshot())
        Write(socket, session, EncodeFrame(frame));
}

void GameServer::PublishLobby() {
    const bool listened = std::any_of(m_sessions.cbegin(), m_sessions.cend(),
                                      [](const Session &s) { return s.InLobby && !s.Closing; });
    if (!listened)
        return;
    UpdateLobby();
    for (const LobbyTablesFrame &changes : m_lobby.TakeChanges()) {
        const QByteArray frame = EncodeFrame(changes);
        for (auto it = m_sessions.begin(); it != m_sessions.end(); ++it)
            if (it->InLobby)
                Write(it.key(), *it, frame);
    }
}

// A seated user without a connection at the table has dropped out; everyone else at the
// table who is not seated watches.
void GameServer::UpdateLobby() {
    std::set<std::pair<int, int64_t>> present;
    std::map<int, uint16_t> watchers;
    for (const Session &session : std::as_const(m_sessions))
        if (session.Table >= 0 && !session.Closing &&
            present.insert({session.Table, session.UserId}).second &&
            m_tables[session.Table]->SeatOf(session.UserId) < 0)
            ++watchers[session.Table];
    for (const auto &[number, game] : m_tables) {
        LobbyTable table;
        table.Number = static_cast<uint16_t>(number);
        const auto phase = game->Game().CurrentPhase();
        table.Playing = phase == GameEngine::Phase::Bidding || phase == GameEngine::Phase::Playing;
        table.Watchers = watchers[number];
        for (int seat = 0; seat < GameEngine::SeatCount; ++seat) {
            LobbySeat &entry = table.Seats[static_cast<size_t>(seat)];
            entry.UserId = game->UserAt(seat);
            if (entry.UserId == 0) {
                entry.State = SeatState::Robot;
                entry.UserId = BotId(number, seat);
                entry.NickName = Robot(number, seat).NickName;
            } else {
                entry.State = present.contains({number, entry.UserId}) ? SeatState::Player
                                                                       : SeatState::Dropped;
            }
        }
        m_lobby.Set(table);
    }
}

// Robots have records of their own making: a name and nothing else.
UserInfoFrame GameServer::UserInfo(int64_t userId) const {
    UserInfoFrame info;
    info.UserId = userId;
    if (const auto record = m_users.Find(userId)) {
        info.Known = true;
        CopyRecord(*record, info);
    } else if (const int64_t robot = userId - RoomPackets::FirstBotId;
               robot >= 0 && robot < int64_t{m_options.TableCount} * GameEngine::SeatCount) {
        info.Known = true;
        info.NickName = Robot(0, static_cast<int>(robot % GameEngine::SeatCount)).NickName;
    }
    return info;
}

// Kind 52 carries sixteen random bytes; the module answers with kind 53 at once, so the
// time to the answer is the round trip through the hall and the module.
void GameServer::Probe() {
    for (auto it = m_sessions.begin(); it != m_sessions.end(); ++it) {
        if (it->Table < 0 || it->Closing || it->ProbeSentAt >= 0 || Now() < it->NextProbeAt)
            continue;
        std::array<uint8_t, 16> challenge{};
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(challenge.data()),
                                              challenge.size() / sizeof(quint32));
        it->ProbeSentAt = Now();
        Write(it.key(), *it,
              EncodeFrame(
                  TablePacketFrame{FrameType::PacketToModule, RoomPackets::Challenge(challenge)}));
    }
}

void GameServer::ProbeAnswered(Session &session) {
    if (session.ProbeSentAt < 0)
        return;
    const auto delay = static_cast<int32_t>(Now() - session.ProbeSentAt);
    session.ProbeSentAt = -1;
    session.NextProbeAt = Now() + m_options.DelayProbeMs;
    m_rooms[session.Table]->SetNetDelay(session.UserId, delay);
}

void GameServer::CountEscape(int table, int64_t userId) {
    const auto phase = m_tables[table]->Game().CurrentPhase();
    if (m_tables[table]->SeatOf(userId) >= 0 &&
        (phase == GameEngine::Phase::Bidding || phase == GameEngine::Phase::Playing))
        m_users.AddEscape(userId);
}

// The seat stays for the user's return.
void GameServer::Dropped(QTcpSocket *socket) {
    Session session = m_sessions.take(socket);
    m_limits.Closed(socket);
    if (session.Hashing)
        session.Hashing->cancel();
    socket->deleteLater();
    Detach(session, Departure::Dropped);
}

// Every way of leaving a table comes here, so that the room forgets the connection and a
// running hand left counts an escape. A dropped connection keeps its seat for the user's
// return (the others see it empty, "dropped") until the hand is over, a replaced one for
// the new connection; one that leaves or goes to another table gives it to a robot.
void GameServer::Detach(Session &session, Departure departure) {
    const int table = session.Table;
    if (table < 0)
        return;
    CountEscape(table, session.UserId);
    m_rooms[table]->Leave(session.UserId);
    m_tables[table]->ForgetWatcher(session.UserId);
    if (departure == Departure::Left)
        LeaveTable(session);
    session.Table = -1;
    session.Watching = false;
    session.PendingSeat = -1;
    if (departure == Departure::Dropped)
        FreeDroppedSeats(table);
    Deliver(table);
}

// Users who came while a robot played their seat's hand sit down once it is over.
void GameServer::SeatWaitingUsers(int table) {
    for (auto it = m_sessions.begin(); it != m_sessions.end(); ++it) {
        if (it->Table != table || it->PendingSeat < 0 || it->Closing)
            continue;
        const auto seat = static_cast<uint8_t>(it->PendingSeat);
        it->PendingSeat = -1;
        if (!m_tables[table]->Sit(seat, it->UserId))
            continue;
        it->Watching = false;
        m_tables[table]->ForgetWatcher(it->UserId);
        TakeSeat(table, it->UserId, seat);
    }
}

GameServer::Session *GameServer::SessionOf(int table, int64_t userId) {
    for (auto it = m_sessions.begin(); it != m_sessions.end(); ++it)
        if (it->Table == table && it->UserId == userId && !it->Closing)
            return &*it;
    return nullptr;
}

void GameServer::FreeDroppedSeats(int table) {
    GameTable &game = *m_tables[table];
    const auto phase = game.Game().CurrentPhase();
    if (phase == GameEngine::Phase::Bidding || phase == GameEngine::Phase::Playing)
        return;
    for (int seat = 0; seat < GameEngine::SeatCount; ++seat) {
        const int64_t user = game.UserAt(seat);
        if (user != 0 && !SessionOf(table, user)) {
            game.Leave(user);
            m_rooms[table]->Join(Robot(table, seat));
        }
    }
}

bool GameServer::IsBanned(int table, int64_t userId) const {
    const auto atTable = m_tableBans.find({table, userId});
    return (atTable != m_tableBans.end() && Now() < atTable->second) ||
           QDateTime::currentMSecsSinceEpoch() < m_users.BannedUntil(userId);
}

// Kicked users go at once. An expelled player's module stays through a running hand, so
// the player goes when the hand is over.
void GameServer::RemoveUsers(int table) {
    TableRoom &room = *m_rooms[table];
    std::vector<TableRoom::Removal> removals = std::exchange(m_deferredRemovals[table], {});
    for (const auto &removal : room.TakeRemovals())
        removals.push_back(removal);
    for (const auto &removal : removals) {
        const auto phase = m_tables[table]->Game().CurrentPhase();
        const bool running =
            phase == GameEngine::Phase::Bidding || phase == GameEngine::Phase::Playing;
        if (removal.Expelled && running && m_tables[table]->SeatOf(removal.UserId) >= 0) {
            m_deferredRemovals[table].push_back(removal);
            continue;
        }
        if (removal.Expelled) {
            m_tableBans[{table, removal.UserId}] = Now() + ExpelBanMs;
        } else if (removal.KickType == 0) {
            m_tableBans[{table, removal.UserId}] = Now() + KickBanMs;
        } else {
            // Bans from the server hold on every server sharing its database.
            m_users.Ban(removal.UserId, removal.KickType == 1
                                            ? QDateTime::currentMSecsSinceEpoch() + DayBanMs
                                            : std::numeric_limits<int64_t>::max());
        }
        CountEscape(table, removal.UserId);
        room.Leave(removal.UserId);
        // The user hears of its own departure before it is detached from the table.
        Deliver(table);
        if (Session *session = SessionOf(table, removal.UserId)) {
            LeaveTable(*session);
            session->Table = -1;
        } else if (const int seat = m_tables[table]->SeatOf(removal.UserId); seat >= 0) {
            m_tables[table]->Leave(removal.UserId);
            room.Join(Robot(table, seat));
        }
    }
}

// The module stopped: the user leaves the table and a robot takes the seat back.
void GameServer::LeaveTable(Session &session) {
    GameTable &table = *m_tables[session.Table];
    const int seat = table.SeatOf(session.UserId);
    if (seat >= 0) {
        table.Leave(session.UserId);
        m_rooms[session.Table]->Join(Robot(session.Table, seat));
    }
}

void GameServer::RecordFinishedHand(int table) {
    const GameEngine &game = m_tables[table]->Game();
    int &recorded = m_recordedHands[table];
    if (recorded == game.HandsFinished())
        return;
    recorded = game.HandsFinished();
    const GameOptions &options = m_options.Game;
    TableRoom &room = *m_rooms[table];
    std::vector<RoomPackets::SettlementEntry> entries;
    std::vector<UserStore::Settlement> changes;
    m_stats.HandFinished();
    for (int seat = 0; seat < GameEngine::SeatCount; ++seat) {
        const auto &result = game.LastResult()[static_cast<size_t>(seat)];
        RoomPackets::SettlementEntry entry;
        const bool robot = result.UserId == 0 || result.UserId == BotId(table, seat);
        entry.UserId = robot ? BotId(table, seat) : result.UserId;
        entry.ScoreChange = result.Value1 * options.ResultScale1;
        entry.BeanChange = result.Value2 * options.ResultScale2;
        if (!robot) {
            changes.push_back({result.UserId, entry.ScoreChange, entry.BeanChange});
            m_stats.HandPlayed(result.UserId, entry.ScoreChange, entry.BeanChange);
        }
        if (const auto *member = room.Find(entry.UserId)) {
            entry.NewScore = member->Score + entry.ScoreChange;
            entry.NewBeans = member->Beans + entry.BeanChange;
        }
        entries.push_back(entry);
    }
    // The stored totals also hold what the users won on other servers sharing the database.
    if (const auto totals = m_users.Settle(changes)) {
        size_t next = 0;
        for (auto &entry : entries)
            if (next < changes.size() && entry.UserId == changes[next].UserId) {
                entry.NewScore = (*totals)[next].Score;
                entry.NewBeans = (*totals)[next].Beans;
                ++next;
            }
    }
    room.HandFinished(entries);
    FreeDroppedSeats(table);
    SeatWaitingUsers(table);
}

// A watcher sees the watched seat's cards only while that seat's player lets it.
void GameServer::UpdateWatcherViews(int table) {
    GameTable &game = *m_tables[table];
    const TableRoom &room = *m_rooms[table];
    for (auto it = m_sessions.begin(); it != m_sessions.end(); ++it) {
        if (it->Table != table || it->Closing || game.SeatOf(it->UserId) >= 0)
            continue;
        const auto *member = room.Find(it->UserId);
        game.SetWatcherView(
            it->UserId, member && room.MaySeeCards(it->UserId) ? member->Seat : NoHandView, Now());
    }
}

void GameServer::Deliver(int table) {
    RecordFinishedHand(table);
    UpdateWatcherViews(table);
    auto packets = m_rooms[table]->TakePackets();
    for (auto &packet : m_tables[table]->TakePackets())
        packets.push_back(std::move(packet));
    if (packets.empty())
        return;
    for (auto it = m_sessions.begin(); it != m_sessions.end(); ++it) {
        if (it->Table != table || it->Closing)
            continue;
        const int view = m_tables[table]->ViewOf(it->UserId);
        for (const auto &packet : packets)
            if ((packet.Target == 0 || packet.Target == it->UserId) &&
                (packet.View == EveryView || packet.View == view))
                Write(it.key(), *it,
                      EncodeFrame(TablePacketFrame{FrameType::PacketToModule, packet.Packet}));
    }
}
