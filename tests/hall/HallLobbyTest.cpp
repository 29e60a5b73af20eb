// The hall as a person uses it, against the real server over loopback: the login form, the
// lobby kept current by the server, a seat taken by a double-click, a hand played with the
// clock, the table closed, back in the lobby and a seat at another table.

#include "HallTestSupport.h"
#include "hall/THallLobby.h"
#include "hall/THallLoginForm.h"
#include "hall/THallRequest.h"
#include "hall/THallSettings.h"
#include "hall/THallWindow.h"
#include "net/GameServer.h"
#include "server/HallClient.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>

using namespace HallProto;
using HallTest::GameWindow;

namespace {

// Both the server's table count and the expected row count of the lobby grid use this value.
constexpr int TableCount = 4;

class HallLobbyTest : public HallTest::HallFixture {
protected:
    // Settings go under the fixture's temporary directory, where the first test reads them back.
    // Bot delay 0, 20 ms ticks and one-second bid and play times let the server's clock finish a
    // hand quickly. Port 0 lets the server pick a free port; LogIn replaces the form's default
    // port with it.
    HallLobbyTest() {
        qputenv("XDG_CONFIG_HOME", (dir.path() + "/config").toLocal8Bit());
        ServerOptions serverOptions;
        serverOptions.BotDelayMs = 0;
        serverOptions.TickMs = 20;
        serverOptions.TableCount = TableCount;
        serverOptions.Game.BidTime = 1;
        serverOptions.Game.PlayTime = 1;
        serverOptions.AutoStartMs = 300;
        game = std::make_unique<GameServer>(serverOptions);
        EXPECT_TRUE(game->Listen(QHostAddress::LocalHost, 0));
        options.Lobby = true;
        options.NickName.clear();
        options.Port = 9527;
    }
    // exitCode keeps its earlier value until the session emits Finished.
    void StartHall() {
        session = std::make_unique<THallSession>(options);
        QObject::connect(session.get(), &THallSession::Finished,
                         [this](int code) { exitCode = code; });
        session->Start();
    }
    // Widgets are found by object name anywhere under the hall window; a missing name gives null.
    template <typename T> T *Field(const char *name) const {
        return session->Window().findChild<T *>(QString::fromLatin1(name));
    }
    void LogIn(const QString &nick, const QString &password, uint16_t port) {
        Field<QLineEdit>("LoginNickName")->setText(nick);
        Field<QLineEdit>("LoginPassword")->setText(password);
        Field<QSpinBox>("LoginPort")->setValue(port);
        Field<QPushButton>("LoginButton")->click();
    }
    QString FormMessage() const { return Field<QLabel>("LoginMessage")->text(); }
    // Seat columns start at FirstSeatColumn. A cell with no item reads as an empty string.
    QString SeatText(int table, int seat) const {
        const QTableWidgetItem *item =
            Field<QTableWidget>("LobbyGrid")->item(table, THallLobby::FirstSeatColumn + seat);
        return item ? item->text() : QString();
    }
    // A person's double-click: the view acts on it only after a press on the same cell.
    void DoubleClickSeat(int table, int seat) {
        auto *grid = Field<QTableWidget>("LobbyGrid");
        const QPoint at =
            grid->visualItemRect(grid->item(table, THallLobby::FirstSeatColumn + seat)).center();
        // The events go press, release, double-click, release. A release reports NoButton as the
        // buttons still held, the others LeftButton.
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                        QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(grid->viewport(), &event);
        }
    }
    // A seat counts as taken only when all three agree: the server seats the user there, the
    // session is AtTable, and the game window is visible.
    bool SeatedAt(int table, int seat) const {
        return game->Table(table) && game->Table(table)->SeatOf(session->UserId()) == seat &&
               session->State() == THallSession::TState::AtTable && GameWindow() &&
               GameWindow()->isVisible();
    }
    static void Render(QWidget &window, const QString &name) {
        QDir().mkpath(VESTRANO_RENDER_DIR);
        EXPECT_TRUE(window.grab().save(QStringLiteral(VESTRANO_RENDER_DIR "/") + name));
    }
    // The module asks before it closes a running table; the player confirms.
    static bool CloseGameWindowConfirming() {
        QWidget *window = GameWindow();
        if (!window)
            return false;
        // The timer polls every 20 ms for a visible TCustomPluginDialog and presses Return on the
        // first one it finds. It is started before close() so it is already running when close()
        // brings up the question.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            for (QWidget *child : window->findChildren<QWidget *>())
                if (child->inherits("TCustomPluginDialog") && child->isVisible()) {
                    answer.stop();
                    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                    QApplication::sendEvent(child, &enter);
                    return;
                }
        });
        answer.start(20);
        window->close();
        return true;
    }

    std::unique_ptr<GameServer> game;
};

} // namespace

// Bob sits at table 2, seat 1 before the hall starts, so the lobby is only current once it shows
// him.
TEST_F(HallLobbyTest, LogInSitPlayAHandLeaveAndSitAtAnotherTable) {
    HallClient bob(game->Port());
    ASSERT_NE(bob.Login("bob"), 0);
    bob.Send(TableChoiceFrame{2, 1});

    StartHall();
    ASSERT_TRUE(RunUntil([&] { return Field<QWidget>("LoginForm")->isVisible(); }));
    EXPECT_EQ(session->State(), THallSession::TState::LoggedOut);
    Field<QLineEdit>("LoginServer")->setText("127.0.0.1");
    Field<QLineEdit>("LoginNickName")->setText("alice");
    Render(session->Window(), "login-form.png");

    LogIn("alice", "alice-password", game->Port());
    ASSERT_TRUE(RunUntil([&] { return SeatText(2, 1) == "bob"; })) << "the lobby, kept current";
    EXPECT_EQ(session->State(), THallSession::TState::InLobby);
    EXPECT_TRUE(Field<QWidget>("Lobby")->isVisible());
    EXPECT_EQ(Field<QTableWidget>("LobbyGrid")->rowCount(), TableCount);
    EXPECT_EQ(SeatText(0, 0), "free");
    EXPECT_EQ(SeatText(2, 0), "Robot 1");
    EXPECT_EQ(session->Window().windowTitle(),
              QStringLiteral("游戏大厅[%1]").arg(session->UserId()));
    // The settings file must hold the nickname and the real port but not the password.
    QFile settings(THallSettings::FileName());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray remembered = settings.readAll();
    EXPECT_TRUE(remembered.contains("alice"));
    EXPECT_TRUE(remembered.contains(QByteArray::number(game->Port())));
    EXPECT_FALSE(remembered.contains("alice-password")) << "never the password";
    Render(session->Window(), "lobby-on-entry.png");

    DoubleClickSeat(0, 0);
    ASSERT_TRUE(RunUntil([&] { return SeatedAt(0, 0); }));
    // The module's two requests that show something of the hall: an invitation with a seat
    // a friend may take, and the user's record as the server keeps it.
    INimOpenInterfaceReq *hall = const_cast<THallRequest *>(session->Request());
    ASSERT_EQ(hall->InviteFriends(session->TableKey(), 0, 0), S_OK);
    const auto *invitation = session->Window().findChild<QWidget *>("InviteDialog");
    ASSERT_NE(invitation, nullptr);
    EXPECT_TRUE(invitation->findChild<QLabel *>()->text().contains(
        QStringLiteral("vestrano-hall --server 127.0.0.1 --port %1 --table 0 --seat 1")
            .arg(game->Port())));
    ASSERT_EQ(hall->ShowUserInfo(session->TableKey(), session->UserId()), S_OK);
    const auto *info = session->Window().findChild<QWidget *>("UserInfoDialog");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(RunUntil([&] { return info->findChild<QLabel *>()->text().contains("Score: 0"); }))
        << "the server's record";
    // Nobody plays for the user here. The server's one-second clock moves the hand along, and the
    // three-minute limit covers the whole hand.
    ASSERT_TRUE(RunUntil([&] { return Transcript().contains("hand 1 ended"); }, 180000))
        << "the server's clock plays the hand through";
    ASSERT_TRUE(session->Lobby().Tables().at(0).Seats[0].State == SeatState::Player);

    // Closing the running table goes through the module's confirmation. Afterwards the seat is
    // left to a robot and the session returns to the lobby.
    ASSERT_TRUE(CloseGameWindowConfirming());
    ASSERT_TRUE(RunUntil([&] { return session->State() == THallSession::TState::InLobby; }));
    EXPECT_EQ(GameWindow(), nullptr);
    EXPECT_TRUE(Field<QWidget>("Lobby")->isVisible());
    ASSERT_TRUE(RunUntil([&] { return SeatText(0, 0) == "Robot 1"; })) << "a robot took over";
    ASSERT_TRUE(RunUntil([&] { return session->Lobby().Tables().at(2).Playing; }));
    Render(session->Window(), "lobby.png");

    DoubleClickSeat(3, 2);
    ASSERT_TRUE(RunUntil([&] { return SeatedAt(3, 2); }));
    // The low 16 bits of the table key hold the table index, 3 here.
    EXPECT_EQ(session->TableKey() & 0xFFFF, 3);
    session->Quit("the test is over");
    ASSERT_TRUE(Ended());
    EXPECT_EQ(exitCode, 0);
}

// The server here publishes lobby changes only once a minute, so the hall's lobby still
// shows a seat free that someone has just taken.
TEST_F(HallLobbyTest, RefusalsAreExplainedAndTheHallAsksAgain) {
    // With a one-minute tick, lobby updates lag far behind the seats actually taken. The first
    // login with a password sets the password for "alice"; the connection is then closed so the
    // hall can log in as her.
    ServerOptions slowOptions;
    slowOptions.TickMs = 60'000;
    slowOptions.TableCount = TableCount;
    game = std::make_unique<GameServer>(slowOptions);
    ASSERT_TRUE(game->Listen(QHostAddress::LocalHost, 0));
    HallClient owner(game->Port());
    ASSERT_NE(owner.Login("alice", "the-right-one"), 0);
    owner.Close();
    options.NickName = "alice";
    StartHall();
    ASSERT_TRUE(RunUntil([&] { return Field<QWidget>("LoginForm")->isVisible(); }))
        << "a nickname without a password: the form asks for the password";
    EXPECT_EQ(Field<QLineEdit>("LoginNickName")->text(), "alice");
    EXPECT_TRUE(Field<QLineEdit>("LoginPassword")->text().isEmpty());

    // With no password given, the form answers at once and sends nothing.
    Field<QPushButton>("LoginButton")->click();
    EXPECT_EQ(FormMessage(), "Give the password.") << "nothing is sent without one";

    LogIn("alice", "a-wrong-one", game->Port());
    ASSERT_TRUE(RunUntil([&] { return FormMessage().contains("wrong password"); }));
    EXPECT_EQ(session->State(), THallSession::TState::LoggedOut);

    // Listening on port 0 finds a free port. Closing the listener leaves nothing at that port, so
    // the connect must fail.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const uint16_t deadPort = closed.serverPort();
    closed.close();
    LogIn("alice", "the-right-one", deadPort);
    ASSERT_TRUE(RunUntil([&] { return FormMessage().contains("cannot connect"); }));

    LogIn("alice", "the-right-one", game->Port());
    ASSERT_TRUE(RunUntil([&] { return SeatText(1, 0) == "free"; }));

    // Carl takes table 1, seat 0 on the server while the lobby still shows it free. The hall's
    // double-click on it is therefore refused with "just taken", and the session stays in the
    // lobby.
    HallClient carl(game->Port());
    const int64_t carlId = carl.Login("carl");
    carl.Send(TableChoiceFrame{1, 0});
    ASSERT_TRUE(RunUntil([&] { return game->Table(1) && game->Table(1)->UserAt(0) == carlId; }));
    ASSERT_EQ(SeatText(1, 0), "free") << "the lobby has not heard yet";
    DoubleClickSeat(1, 0);
    ASSERT_TRUE(RunUntil([&] { return session->Window().Status().contains("just taken"); }));
    EXPECT_EQ(session->State(), THallSession::TState::InLobby);
    EXPECT_EQ(GameWindow(), nullptr);
    // The next seat request goes over the same logged-in connection, with no new login.
    DoubleClickSeat(1, 1);
    ASSERT_TRUE(RunUntil([&] {
        return game->Table(1)->SeatOf(session->UserId()) == 1 &&
               session->State() == THallSession::TState::AtTable;
    })) << "the same connection sits elsewhere";
    // -1 shows that Finished never reported another code while the refusals were handled.
    EXPECT_EQ(exitCode, -1) << "the hall carried on through every refusal";
}
