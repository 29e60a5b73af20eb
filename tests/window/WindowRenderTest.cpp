// The whole window as the player sees it, in both layouts, with a hand in play, chat lines
// of several kinds, four players and a watcher in the list, and each floating panel open.
// The renders are written to window-renders/ in the build tree for a look; the test checks
// where the frame, the strip, the table and the column must show.

#include "WindowFixture.h"

#include "../game/GameTestSupport.h"
#include "cards/VestranoFunc.h"
#include "game/TVestranoClient.h"
#include "panels/TPluginAction50.h"
#include "panels/TPluginDialog50.h"
#include "panels/TPluginEvents50.h"
#include "panels/TPluginOption50.h"
#include "plugin/PluginPackets.h"
#include "window/TTranForm.h"

#include <QApplication>
#include <QDir>

using namespace WindowTest;

namespace {

class WindowRender : public WindowFixture {
protected:
    explicit WindowRender(int screenWidth = 1280)
        : WindowFixture(screenWidth) {
        FillTable();
        hub->RelayChatLine("欢迎来到Vestrano"_gbk, 0);
        hub->RelayChatLine("请文明游戏，不要说脏话"_gbk, 7);
        hub->RelayChatLine("[Lanlan]:大家好 /000"_gbk, 10);
        hub->ChatLineReceived("出牌快点 /005"_gbk, 20031);
        Deliver(PluginPackets::TableHeader(0, PluginPackets::Sub::GameStart));
        const std::string deck =
            std::string(VestranoFunc::CardChars) + std::string(VestranoFunc::CardChars);
        Deliver(PluginPackets::TableHeader(0, PluginPackets::Sub::Snapshot) +
                GameTest::PlayingTable({deck.substr(0, 20), deck.substr(25, 18),
                                        deck.substr(50, 21), deck.substr(75, 17)},
                                       0, 3, deck.substr(100, 2))
                    .Join());
        window->PluginUser501()->SelectUser(Me);
    }

    QImage Save(const char *name) {
        QApplication::processEvents();
        const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QString dir = QStringLiteral(VESTRANO_RENDER_DIR);
        QDir().mkpath(dir);
        EXPECT_TRUE(shot.save(dir + "/" + name + ".png"));
        return shot;
    }
    // The painted form's strip and frame, the table inside and the column's picture.
    void ExpectWindowDrawn(const QImage &shot, QPoint column) {
        const QImage &back = window->TranForm()->Picture();
        EXPECT_EQ(shot.pixel(200, 30), back.pixel(200, 30)) << "title strip";
        EXPECT_EQ(shot.pixel(2, 400), back.pixel(2, 400)) << "left frame";
        const QImage &table = window->GameClient()->Background();
        EXPECT_EQ(shot.pixel(400, 300), table.pixel(400, 300)) << "the table shows through";
        EXPECT_NE(shot.pixel(column), table.pixel(column)) << "the column lies over the table";
    }
};

class SmallWindowRender : public WindowRender {
protected:
    SmallWindowRender()
        : WindowRender(800) {}
};

} // namespace

TEST_F(WindowRender, BigLayoutMidHand) {
    ExpectWindowDrawn(Save("window-big"), {900, 60});
    EXPECT_EQ(window->PluginUser501()->Rows().size(), 5u);

    hub->ShowOptions();
    Save("window-options");
    window->PluginOption501()->hide();
    hub->ShowEventsText("@$本周末所有对局积分加倍！@$周末活动@$去看看@$www.example.org"_gbk);
    Save("window-events");
    window->PluginEvents501()->hide();
    hub->ShowActions();
    Save("window-actions");
    window->PluginAction501()->hide();
    auto *dialog = window->PluginDialog501();
    dialog->SetKind(1);
    dialog->SetText("确定要离开游戏吗?"_gbk);
    dialog->SetLife(30);
    dialog->show();
    dialog->raise();
    const QImage shot = Save("window-dialog");
    EXPECT_EQ(dialog->pos(), QPoint((1024 - dialog->width()) / 2, (734 - dialog->height()) / 2));
    dialog->hide();
}

TEST_F(SmallWindowRender, SmallLayoutMidHand) {
    ExpectWindowDrawn(Save("window-small"), {650, 60});
}
