/*
 * Runs one hall session as a state machine over TState. THallConnection's signals drive Connected,
 * FrameReceived, ConnectionClosed and Fail, and the login form and lobby drive Connect and
 * ChooseTable. For each table, PrepareTable creates a module object with a THallRequest whose
 * handlers turn module output into frames. The first table packet triggers StartTable, and Deliver
 * then passes each packet in and reacts to what TTableWatch saw in it. Every ending (EndTable,
 * PluginFinished, Fail, Quit) ends up in Release, which uses m_callDepth and m_loopLevel to wait
 * until the module is off the stack, then returns to the lobby or closes the connection and
 * reaches Done.
 */
#include "hall/THallSession.h"

#include "common/Gbk.h"
#include "hall/TFaceGallery.h"
#include "hall/TGameWindowWatch.h"
#include "hall/THallLobby.h"
#include "hall/THallLoginForm.h"
#include "hall/THallRequest.h"
#include "hall/THallSettings.h"
#include "hall/THallWindow.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <cstdio>

using namespace HallProto;

namespace {

// How long a closing connection may take to write the last packets.
constexpr int CloseTimeoutMs = 2000;
// How often a release waits for the module's nested loops to end.
constexpr int ReleaseRetryMs = 20;

QString ErrorCodeText(ErrorCode code) {
    switch (code) {
    case ErrorCode::Malformed:
        return QStringLiteral("the server could not read what the hall sent");
    case ErrorCode::NotLoggedIn:
        return QStringLiteral("the hall was not logged in");
    case ErrorCode::NoSuchTable:
        return QStringLiteral("there is no such table");
    case ErrorCode::SeatTaken:
        return QStringLiteral("the seat is taken");
    case ErrorCode::Banned:
        return QStringLiteral("the table is closed to this user for a while (kicked or expelled)");
    }
    // Codes outside the switch, such as a newer server's, still produce readable text, for example
    // "error 9".
    return QStringLiteral("error %1").arg(static_cast<int>(code));
}

QString FromGbk(const std::string &text) {
    // Server text arrives in the encoding Gbk handles and is converted to UTF-8 before Qt sees it;
    // the same conversion is used for nicknames, notices and error details.
    return QString::fromStdString(Gbk::ToUtf8(text));
}

QString UserInfoText(const UserInfoFrame &info) {
    // The server answers unknown ids with Known false; the other fields are then not shown.
    if (!info.Known)
        return QStringLiteral("The server has no record of user %1.").arg(info.UserId);
    return QStringLiteral("%1\nUser id: %2\nScore: %3   Beans: %4   Gold: %5\n"
                          "Won %6, lost %7, drawn %8, left %9 hands early")
        .arg(FromGbk(info.NickName))
        .arg(info.UserId)
        .arg(info.Score)
        .arg(info.Beans)
        .arg(info.Gold)
        .arg(info.Wins)
        .arg(info.Losses)
        .arg(info.Draws)
        .arg(info.Escapes);
}

} // namespace

THallSession::THallSession(THallOptions options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_tableNumber(m_options.Table)
    , m_seat(m_options.Seat)
    , m_window(std::make_unique<THallWindow>())
    , m_gameWindow(std::make_unique<TGameWindowWatch>()) {
    // These four connection signals are the only way network events reach the session; the
    // destructor disconnects them first.
    connect(&m_connection, &THallConnection::Connected, this, &THallSession::Connected);
    connect(&m_connection, &THallConnection::FrameReceived, this, &THallSession::FrameReceived);
    connect(&m_connection, &THallConnection::Broken, this, &THallSession::Fail);
    connect(&m_connection, &THallConnection::Closed, this, &THallSession::ConnectionClosed);
    // Closing the hall window ends the whole run in lobby mode, but only the table otherwise,
    // which then ends the run anyway since there is no lobby to return to.
    connect(m_window.get(), &THallWindow::CloseRequested, this, [this] {
        if (m_options.Lobby)
            Quit(QStringLiteral("the hall window was closed"));
        else
            EndTable(QStringLiteral("the hall window was closed"));
    });
    connect(&m_window->LoginForm(), &THallLoginForm::LoginRequested, this, [this] {
        // Only a logged-out hall reacts, so a second click while connecting cannot open a second
        // connection.
        if (m_state != TState::LoggedOut)
            return;
        // The form's fields overwrite the options before connecting, so Connect uses what the user
        // just typed.
        m_window->LoginForm().Apply(m_options);
        Connect();
    });
    connect(&m_window->Lobby(), &THallLobby::SitRequested, this, &THallSession::ChooseTable);
    connect(&m_window->Lobby(), &THallLobby::WatchRequested, this,
            [this](uint16_t table) { ChooseTable(table, WatcherSeat); });
    connect(&m_window->Lobby(), &THallLobby::QuickPlayRequested, this, &THallSession::QuickPlay);
    connect(m_gameWindow.get(), &TGameWindowWatch::HandPainted, this, [this] {
        const QString line = QStringLiteral("table painted: dealt hand shown (%1 ms after start)")
                                 .arg(m_transcript.Elapsed());
        std::printf("%s\n", qPrintable(line));
        std::fflush(stdout);
        m_transcript.Write(line);
    });
    m_quitTimer.setSingleShot(true);
    connect(&m_quitTimer, &QTimer::timeout, this,
            [this] { Quit(QStringLiteral("%1 ms have passed").arg(m_options.QuitAfterMs)); });
    m_closeTimer.setSingleShot(true);
    // If the server has not closed within CloseTimeoutMs after a graceful Close, the connection is
    // dropped by force.
    connect(&m_closeTimer, &QTimer::timeout, &m_connection, &THallConnection::Abort);
}

THallSession::~THallSession() {
    // Signals are cut first so a Closed or Broken emitted during teardown cannot call back into a
    // half-destroyed session.
    m_connection.disconnect(this);
    // The game window watcher goes before the module object is released.
    m_gameWindow.reset();
    m_module.ReleaseObject();
}

// Each table of each server has its own key, so a second hall of this machine at the
// same table is recognised by the module.
int64_t THallSession::TableKey() const {
    // Port 9527 and table 3 give (9527 << 16) | 3 = 624361475; the low 16 bits hold the table and
    // the rest hold the port.
    return (static_cast<int64_t>(m_options.Port) << 16) | m_tableNumber;
}

QString THallSession::SeatText() const {
    return m_seat == WatcherSeat ? QStringLiteral("watching")
                                 : QStringLiteral("seat %1").arg(m_seat);
}

void THallSession::Start() {
    // This is the loop depth of the normal event loop; any deeper level seen later belongs to a
    // loop the module runs, which Release waits out.
    m_loopLevel = QThread::currentThread()->loopLevel();
    m_state = TState::Connecting;
    // A failure before the first connection ends the hall even with the lobby: a login
    // form cannot mend a missing module or data folder.
    m_endHall = true;
    QString error;
    // A transcript that cannot be opened fails the run before the window is shown.
    if (!m_options.TranscriptFile.isEmpty() && !m_transcript.Open(m_options.TranscriptFile, error))
        return Fail(error);
    m_window->show();
    if (m_options.QuitAfterMs > 0)
        m_quitTimer.start(m_options.QuitAfterMs);

    const QString dataDir = QDir(m_options.DataDir).absolutePath();
    // Missing face images or word list only produce warnings; the run continues.
    if (!TFaceGallery::Provide(dataDir + QStringLiteral("/Face"), error))
        Note(QStringLiteral("warning: ") + error);
    if (!m_words.Load(QString::fromLatin1(TWordFilter::BuiltInList)))
        Note(QStringLiteral("warning: the hall's word list is missing; chat is not filtered"));
    m_hallPath = QFile::encodeName(dataDir + QLatin1Char('/')).toStdString();
    // The path needs one spare byte within HallPathSize, so at most HallPathSize - 1 bytes are
    // accepted, as the message says.
    if (m_hallPath.size() >= INimOpenInterfaceReq::HallPathSize)
        return Fail(QStringLiteral("the data folder's path %1 is longer than %2 bytes")
                        .arg(dataDir)
                        .arg(INimOpenInterfaceReq::HallPathSize - 1));
    if (!m_module.Load(TModuleHost::VestranoClassId, m_options.ModulePath, error))
        return Fail(error);
    if (m_module.Registered())
        Note(QStringLiteral("registered the game module %1").arg(m_module.ModulePath()));

    // From here on a failure may return to the login form instead of ending the hall.
    m_endHall = false;
    if (m_options.Lobby) {
        THallSettings::Load(m_options);
        // A lobby hall connects straight away only when saved settings or the command line supply
        // both nickname and password.
        if (m_options.NickName.isEmpty() || m_options.Password.isEmpty())
            return ShowLogin({});
    }
    Connect();
}

void THallSession::ShowLogin(const QString &message) {
    m_state = TState::LoggedOut;
    m_window->LoginForm().Fill(m_options);
    m_window->LoginForm().SetMessage(message);
    m_window->LoginForm().SetBusy(false);
    m_window->ShowLoginForm();
    m_window->SetStatus(QStringLiteral("Not logged in."));
}

void THallSession::Connect() {
    m_state = TState::Connecting;
    // The nickname is converted once here and reused for login, StartPlugin and UpdateUserInfo.
    m_nickGbk = Gbk::FromUtf8(m_options.NickName.toStdString());
    // Cleared for each attempt, so Release after a fresh connection does not jump straight to
    // Done.
    m_connectionClosed = false;
    m_window->LoginForm().SetBusy(true);
    const QString where = QStringLiteral("%1:%2").arg(m_options.Server).arg(m_options.Port);
    m_window->SetStatus(QStringLiteral("Connecting to %1 as %2…").arg(where, m_options.NickName));
    m_connection.Open(m_options.Server, m_options.Port, m_options.UseTls, m_options.CaFile);
}

// A new object for each table: the module's window lives as long as its object.
bool THallSession::PrepareTable() {
    QString error;
    if (!m_module.CreateObject(error)) {
        Fail(error);
        return false;
    }
    THallRequest::THandlers handlers;
    // The request's handlers are the module's way back into the hall: its packets become
    // PacketFromModule frames on the connection.
    handlers.SendData = [this](int64_t, std::string_view packet) {
        return SendPacket(packet);
    };
    handlers.ShowUserInfo = [this](int64_t userId) {
        // Before the table watch exists, the bare id is shown in place of a name.
        const QString name = m_table ? m_table->NameOf(userId) : QString::number(userId);
        Note(QStringLiteral("user information of %1").arg(name));
        m_window->ShowUserInfo(name, userId,
                               QStringLiteral("At table %1 of %2:%3")
                                   .arg(m_tableNumber)
                                   .arg(m_options.Server)
                                   .arg(m_options.Port));
        // The dialog opens at once, and the server's UserInfoFrame fills it in later through
        // UpdateUserInfo.
        m_connection.Send(UserInfoRequestFrame{userId});
    };
    handlers.InviteFriends = [this] {
        Note(QStringLiteral("invitation shown"));
        m_window->ShowInvitation(Invitation());
    };
    handlers.PluginFinished = [this] {
        PluginFinished();
    };
    m_request = std::make_unique<THallRequest>(TableKey(), m_hallPath, m_words, handlers);
    // m_callDepth is raised around every call into the module so Release never frees the object
    // while one is on the stack.
    ++m_callDepth;
    const HRESULT attached = m_module.Object()->SetRequestInterface(m_request.get());
    --m_callDepth;
    if (FAILED(attached)) {
        Fail(m_module.Failure("SetRequestInterface", attached));
        return false;
    }
    return true;
}

// The friend's hall sits at a seat the lobby shows free or robot-played, or watches. The
// own seat is never offered, even before the lobby has heard that it is taken.
QString THallSession::Invitation() const {
    QString place = QStringLiteral(" --watch");
    // Without lobby data for this table, the invitation falls back to watching.
    if (m_tableNumber < m_lobby.Tables().size()) {
        const auto &seats = m_lobby.Tables()[m_tableNumber].Seats;
        for (size_t seat = 0; seat < seats.size(); ++seat)
            if (seat != m_seat && TLobbyTables::Takeable(seats[seat])) {
                place = QStringLiteral(" --seat %1").arg(seat);
                break;
            }
    }
    const QString command =
        QStringLiteral("vestrano-hall --server %1 --port %2 --table %3%4%5")
            .arg(m_options.Server)
            .arg(m_options.Port)
            .arg(m_tableNumber)
            .arg(place, m_options.UseTls ? QStringLiteral(" --tls") : QString());
    return QStringLiteral("Ask your friends to join table %1 of %2:%3.\n"
                          "They paste this line into a terminal:\n\n%4")
        .arg(m_tableNumber)
        .arg(m_options.Server)
        .arg(m_options.Port)
        .arg(command);
}

void THallSession::Connected() {
    // A late Connected after failing or quitting is ignored.
    if (m_state != TState::Connecting)
        return;
    m_state = TState::LoggingIn;
    Note(QStringLiteral("connected to %1:%2").arg(m_options.Server).arg(m_options.Port));
    m_connection.Send(LoginFrame{m_nickGbk, m_options.Password.toStdString()});
}

void THallSession::FrameReceived(const HallFrame &frame) {
    if (const auto *login = std::get_if<LoginResultFrame>(&frame)) {
        LoginAnswered(*login);
    } else if (const auto *packet = std::get_if<TablePacketFrame>(&frame)) {
        // The first packet for the chosen table both starts the module and is delivered in the
        // same call; while Ending, remaining packets still reach the module until it is released.
        if (m_state == TState::ChoosingTable)
            StartTable();
        if (m_state == TState::AtTable || m_state == TState::Ending)
            Deliver(packet->Packet);
    } else if (const auto *notice = std::get_if<HallNoticeFrame>(&frame)) {
        HallNotice(notice->Text);
    } else if (const auto *tables = std::get_if<LobbyTablesFrame>(&frame)) {
        m_lobby.Apply(*tables);
        m_window->Lobby().Show(m_lobby);
    } else if (const auto *info = std::get_if<UserInfoFrame>(&frame)) {
        m_window->UpdateUserInfo(info->UserId, UserInfoText(*info));
    } else if (const auto *error = std::get_if<ErrorFrame>(&frame);
               error && error->Code == ErrorCode::SeatTaken && m_options.Lobby &&
               m_state == TState::ChoosingTable) {
        SeatTaken();
    } else if (error) {
        QString text = QStringLiteral("the server refused: ") + ErrorCodeText(error->Code);
        if (!error->Text.empty())
            text += QStringLiteral(" (%1)").arg(FromGbk(error->Text));
        Fail(text);
    }
}

void THallSession::LoginAnswered(const LoginResultFrame &result) {
    // Answers arriving in any other state, such as after a failure, are dropped.
    if (m_state != TState::LoggingIn)
        return;
    switch (result.Status) {
    case LoginStatus::Accepted:
        break;
    case LoginStatus::BadPassword:
        return Fail(QStringLiteral("the server refused the login of %1: wrong password (a new "
                                   "nickname needs one of at least 6 characters)")
                        .arg(m_options.NickName));
    case LoginStatus::ServerFull:
        return Fail(QStringLiteral("the server refused the login of %1: it is full, or has as "
                                   "many connections from this address as it takes")
                        .arg(m_options.NickName));
    case LoginStatus::NameRefused:
        return Fail(QStringLiteral("the server refused the nickname %1").arg(m_options.NickName));
    }
    m_userId = result.UserId;
    m_window->SetUserId(m_userId);
    Note(QStringLiteral("logged in as %1 (user %2)").arg(m_options.NickName).arg(m_userId));
    // Without the lobby, the command line's table and seat are taken at once, and the settings
    // file is not written.
    if (!m_options.Lobby)
        return ChooseTable(m_options.Table, m_options.Seat);
    THallSettings::Save(m_options);
    m_state = TState::InLobby;
    m_window->Lobby().SetWelcome(QStringLiteral("Welcome, %1 — choose a seat at %2:%3")
                                     .arg(m_options.NickName, m_options.Server)
                                     .arg(m_options.Port));
    m_window->ShowLobby();
    m_window->SetStatus(QStringLiteral("In the lobby."));
    m_connection.Send(LobbyEnterFrame{});
    // exchange clears the flag so only the first login goes straight to the given table; after a
    // failure and a new login, the hall stays in the lobby.
    if (std::exchange(m_options.TableGiven, false))
        ChooseTable(m_options.Table, m_options.Seat);
}

void THallSession::ChooseTable(uint16_t table, uint8_t seat) {
    if (m_state == TState::AtTable)
        return m_window->SetStatus(
            QStringLiteral("Close the game window to choose another table."));
    // Table choices are accepted only right after a non-lobby login or from the lobby; while
    // choosing or ending they are ignored.
    if (m_state != TState::LoggingIn && m_state != TState::InLobby)
        return;
    m_tableNumber = table;
    m_seat = seat;
    // A failure here has already gone through Fail, so the state is not touched.
    if (!PrepareTable())
        return;
    m_table = std::make_unique<TTableWatch>(m_userId);
    m_state = TState::ChoosingTable;
    m_connection.Send(TableChoiceFrame{table, seat});
}

void THallSession::QuickPlay() {
    if (const auto choice = m_lobby.QuickPlaySeat())
        ChooseTable(choice->Table, choice->Seat);
    else
        m_window->SetStatus(QStringLiteral("Every seat of every table is taken; watch a table."));
}

// The server answers a table choice with the table's packets; the first of them says the
// seat is ours.
void THallSession::StartTable() {
    m_state = TState::AtTable;
    Note(m_seat == WatcherSeat
             ? QStringLiteral("watching table %1").arg(m_tableNumber)
             : QStringLiteral("seated at table %1, seat %2").arg(m_tableNumber).arg(m_seat));
    m_window->SetStatus(QStringLiteral("%1 at table %2 of %3:%4, %5")
                            .arg(m_options.NickName)
                            .arg(m_tableNumber)
                            .arg(m_options.Server)
                            .arg(m_options.Port)
                            .arg(SeatText()));
    const std::string title = "Vestrano table " + std::to_string(m_tableNumber);
    // StartPlugin may run nested event loops; packets arriving meanwhile find m_state already
    // AtTable and m_started still false, so Deliver queues them in m_early.
    ++m_callDepth;
    const HRESULT result = m_module.Object()->StartPlugin(
        TableKey(), title.c_str(), &m_userId, m_nickGbk.c_str(), m_options.Face, 0, 0, 0);
    --m_callDepth;
    if (FAILED(result))
        return Fail(m_module.Failure("StartPlugin", result));
    m_started = true;
    // The queue is emptied by exchange before delivering, so the loop walks a moved-out copy.
    for (const std::string &packet : std::exchange(m_early, {}))
        Deliver(packet);
}

void THallSession::Deliver(const std::string &packet) {
    // Once the module has reported its end, or its object is gone, packets are dropped.
    if (m_finishing || m_released || !m_module.Object())
        return;
    // Packets that come while the module is still starting (a nested loop) wait for it.
    if (!m_started) {
        m_early.push_back(packet);
        return;
    }
    // The packet is observed before the module sees it, but the event is acted on only after the
    // module has handled it.
    const TTableWatch::TEvent event = m_table->Observe(packet);
    ++m_callDepth;
    // Check logs a failed delivery without ending the table.
    Check("DeliverPacket",
          m_module.Object()->DeliverPacket(static_cast<int32_t>(packet.size()),
                                           reinterpret_cast<const uint8_t *>(packet.data())));
    --m_callDepth;
    switch (event) {
    // When the table's user list first includes this user, the module is told the own nickname and
    // face again.
    case TTableWatch::TEvent::OwnUserListed:
        ++m_callDepth;
        Check("UpdateUserInfo", m_module.Object()->UpdateUserInfo(&m_userId, m_nickGbk.c_str(),
                                                                  m_options.Face, 0, 0));
        --m_callDepth;
        break;
    case TTableWatch::TEvent::Snapshot:
        m_gameWindow->ExpectDealtHand();
        break;
    case TTableWatch::TEvent::HandOver:
        HandOver();
        break;
    case TTableWatch::TEvent::None:
        break;
    }
}

void THallSession::HandOver() {
    // HandsOver counts finished hands, so with Hands 3 the third HandOver ends the run.
    const int hand = m_table->HandsOver();
    const QString settlement = m_table->HandSettlement();
    Note(settlement.isEmpty() ? QStringLiteral("hand %1 ended").arg(hand)
                              : QStringLiteral("hand %1 ended: %2").arg(hand).arg(settlement));
    if (!m_options.ScreenshotDir.isEmpty()) {
        const QString file = QStringLiteral("%1/hand-%2.png")
                                 .arg(m_options.ScreenshotDir)
                                 .arg(hand, 3, 10, QLatin1Char('0'));
        QString error;
        if (m_gameWindow->Screenshot(file, error))
            m_transcript.Write(QStringLiteral("screenshot %1").arg(file));
        else
            Note(QStringLiteral("warning: ") + error);
    }
    if (m_options.Hands > 0 && hand >= m_options.Hands)
        QTimer::singleShot(0, this, [this, hand] {
            m_endHall = true;
            EndTable(QStringLiteral("%1 hands have been played").arg(hand));
        });
}

void THallSession::HallNotice(const std::string &gbkText) {
    const QString text = FromGbk(gbkText);
    Note(QStringLiteral("notice: ") + text);
    // Notices before the module starts, or after its release, go only to the hall's own log.
    if (!m_started || m_released)
        return;
    ++m_callDepth;
    Check("ShowHallMessage",
          m_module.Object()->ShowHallMessage(static_cast<int32_t>(Gbk::CharacterCount(gbkText)),
                                             gbkText.c_str()));
    --m_callDepth;
}

void THallSession::ConnectionClosed(const QString &reason) {
    m_connectionClosed = true;
    m_closeTimer.stop();
    // After Release has closed the connection, its close is the expected last step.
    if (m_released)
        return Done();
    if (m_state == TState::Connecting)
        return Fail(QStringLiteral("cannot connect to the server at %1:%2: %3")
                        .arg(m_options.Server)
                        .arg(m_options.Port)
                        .arg(reason));
    const QString text = QStringLiteral("the connection to the server was lost: ") + reason;
    // At a table, the module is told about the loss before the table ends.
    if (m_started && !m_released && m_state == TState::AtTable) {
        const std::string line = Gbk::FromUtf8(text.toStdString());
        ++m_callDepth;
        m_module.Object()->ShowHallMessage(static_cast<int32_t>(Gbk::CharacterCount(line)),
                                           line.c_str());
        --m_callDepth;
    }
    Fail(text);
}

void THallSession::Quit(const QString &why) {
    if (m_state == TState::Ending || m_state == TState::Done)
        return;
    m_endHall = true;
    if (m_state == TState::AtTable)
        return EndTable(why);
    // Between connecting and reaching a table there is nothing to close cleanly, so quitting then
    // counts as a failure.
    if (m_state != TState::InLobby && m_state != TState::LoggedOut)
        return Fail(why + QStringLiteral(" and the hall is not at its table"));
    Note(QStringLiteral("closing the hall: ") + why);
    m_state = TState::Ending;
    Release();
}

void THallSession::EndTable(const QString &why) {
    if (m_state == TState::Ending || m_state == TState::Done)
        return;
    // Read before m_state changes; an unstarted object never had StartPlugin called and can be
    // released directly.
    const bool started = m_started;
    m_state = TState::Ending;
    Note(QStringLiteral("closing the table: ") + why);
    if (!started || !m_module.Object())
        return Release();
    ++m_callDepth;
    const HRESULT result = m_module.Object()->StopPlugin(0);
    --m_callDepth;
    if (FAILED(result))
        Fail(m_module.Failure("StopPlugin", result));
    // A module that does not report its end is released all the same.
    if (!m_finishing)
        PluginFinished();
}

// A guard makes a second report (from the module's handler and from EndTable) a no-op.
void THallSession::PluginFinished() {
    if (m_finishing)
        return;
    m_finishing = true;
    if (m_state != TState::Ending && m_state != TState::Done) {
        m_state = TState::Ending;
        Note(QStringLiteral("the module ended the table"));
    }
    // Never from inside the module's own call: the object must outlive it.
    QTimer::singleShot(0, this, &THallSession::Release);
}

// Waits for every call into the module and every loop it runs to return, then releases
// the object (its window goes with it) and closes the connection after the module's
// last packets.
void THallSession::Release() {
    if (m_released)
        return;
    // For example, while a module dialog's loop is open, the current loop level exceeds
    // m_loopLevel and the release is retried every 20 ms until it closes.
    if (m_callDepth > 0 || QThread::currentThread()->loopLevel() > m_loopLevel) {
        QTimer::singleShot(ReleaseRetryMs, this, &THallSession::Release);
        return;
    }
    m_released = true;
    m_state = TState::Ending;
    // Captured before release, because ReleaseObject clears Object().
    const bool atTable = m_module.Object() != nullptr;
    // The lobby keeps the module loaded for the next table.
    m_module.ReleaseObject(!m_options.Lobby || m_endHall);
    if (atTable)
        Note(QStringLiteral("left the table"));
    // A lobby hall that did not fail and still has a connection keeps it and returns to the lobby.
    if (m_options.Lobby && !m_endHall && m_failure.isEmpty() && m_connection.IsOpen())
        return BackToLobby();
    if (m_connectionClosed)
        return Done();
    // A connection that is no longer open is aborted rather than closed gracefully.
    if (!m_connection.IsOpen())
        return m_connection.Abort();
    // The timer bounds how long Close may take to flush the module's last packets.
    m_closeTimer.start(CloseTimeoutMs);
    m_connection.Close();
}

// The server keeps a lobby's connection when the seat went to someone else a moment
// before; the object made for the table was never started.
void THallSession::SeatTaken() {
    // false keeps the module loaded; only the unstarted object is dropped.
    m_module.ReleaseObject(false);
    ResetTable();
    m_state = TState::InLobby;
    Note(QStringLiteral("seat %1 of table %2 was just taken").arg(m_seat).arg(m_tableNumber));
    m_window->SetStatus(QStringLiteral("That seat was just taken; choose another."));
}

// The table is over and the connection stays: the player chooses again.
void THallSession::BackToLobby() {
    ResetTable();
    m_state = TState::InLobby;
    m_window->ShowLobby();
    m_window->SetStatus(QStringLiteral("In the lobby."));
    Note(QStringLiteral("back in the lobby"));
}

void THallSession::ResetTable() {
    // Clears all per-table state, including m_released, so the next table's Deliver and Release
    // work from scratch.
    m_request.reset();
    m_table.reset();
    m_early.clear();
    m_started = false;
    m_finishing = false;
    m_released = false;
}

// With the lobby a failure leads back to the login form, with the reason, unless the hall
// is to end.
void THallSession::Done() {
    if (m_state == TState::Done)
        return;
    // In lobby mode a failure is shown on the login form and no longer counts toward the exit
    // code, so a later clean quit still exits with 0.
    if (m_options.Lobby && !m_endHall) {
        const QString reason = std::exchange(m_failure, {});
        m_exitCode = 0;
        ResetTable();
        // The old table list is cleared so the lobby shows nothing stale after the next login.
        m_lobby = {};
        m_window->Lobby().Show(m_lobby);
        return ShowLogin(reason);
    }
    m_state = TState::Done;
    m_window->SetStatus(m_failure.isEmpty() ? QStringLiteral("The table has ended.") : m_failure);
    emit Finished(m_exitCode);
}

void THallSession::Fail(const QString &message) {
    // Only the first failure is recorded and printed; later calls just move the ending along.
    if (m_failure.isEmpty()) {
        m_failure = message;
        m_exitCode = 1;
        std::fprintf(stderr, "vestrano-hall: %s\n", qPrintable(message));
        std::fflush(stderr);
        m_transcript.Write(QStringLiteral("error: ") + message);
        m_window->AddMessage(message, true);
    }
    if (m_state == TState::AtTable)
        return EndTable(message);
    // Outside a table, the release is queued so the caller finishes before the session starts
    // ending.
    if (m_state != TState::Ending && m_state != TState::Done) {
        m_state = TState::Ending;
        QTimer::singleShot(0, this, &THallSession::Release);
    }
}

void THallSession::Note(const QString &line) {
    m_transcript.Write(line);
    m_window->AddMessage(line);
    // Lines starting with "warning: " also go to stderr; all other notes go only to the transcript
    // and window.
    if (line.startsWith(QLatin1String("warning: "))) {
        std::fprintf(stderr, "vestrano-hall: %s\n", qPrintable(line));
        std::fflush(stderr);
    }
}

bool THallSession::Check(const char *method, HRESULT result) {
    if (SUCCEEDED(result))
        return true;
    // Unlike Fail, a failed module call is only reported, and callers here do not end the table on
    // it.
    const QString text = m_module.Failure(method, result);
    std::fprintf(stderr, "vestrano-hall: %s\n", qPrintable(text));
    std::fflush(stderr);
    m_transcript.Write(QStringLiteral("error: ") + text);
    m_window->AddMessage(text, true);
    return false;
}

bool THallSession::SendPacket(std::string_view packet) {
    // Every packet from the module is copied into its own frame and sent as it comes.
    return m_connection.Send(TablePacketFrame{FrameType::PacketFromModule, std::string(packet)});
}
