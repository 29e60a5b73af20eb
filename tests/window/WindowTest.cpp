#include "WindowFixture.h"

#include "common/Emoticons.h"
#include "game/TVestranoClient.h"
#include "panels/TPluginAction50.h"
#include "panels/TPluginChat50.h"
#include "panels/TPluginDialog50.h"
#include "panels/TPluginEvents50.h"
#include "panels/TPluginOption50.h"
#include "platform/GlobalHotKey.h"
#include "widgets/TPictureButton.h"
#include "window/TBossKey.h"
#include "window/TPlayerInformation.h"
#include "window/TTitleStrip.h"
#include "window/TTranForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QSystemTrayIcon>

using namespace WindowTest;

namespace {

void SendMouse(QWidget *widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

template <typename T = QWidget> T *Named(QWidget &window, const char *name) {
    return window.findChild<T *>(name);
}

} // namespace

// Both layouts keep the window at the picture's size at the origin; the game area, the
// column and the title buttons follow the layout, and the outline is the picture's frame
// joined with the layout's rectangle.
TEST(WindowLayout, FollowsTheScreenWidth) {
    Resources::Initialize();
    for (const int screen : {1280, 800}) {
        SCOPED_TRACE(screen);
        TFormPluginClient window(nullptr, screen);
        const bool big = screen == 1280;
        EXPECT_EQ(window.BigLayout(), big);
        EXPECT_EQ(window.geometry(), QRect(0, 0, 1024, 734));
        EXPECT_EQ(window.TranForm()->geometry(), QRect(0, 0, 1024, 734));
        EXPECT_EQ(window.PanelClient()->geometry(),
                  big ? QRect(0, 0, 1024, 734) : QRect(0, 0, 620, 566));
        EXPECT_EQ(window.GameClient()->geometry(), window.PanelClient()->rect());
        EXPECT_EQ(Named(window, "PanelPluginUserBox")->pos(),
                  big ? QPoint(811, 38) : QPoint(585, 38));
        EXPECT_EQ(Named(window, "PicButtonSetup")->pos(), big ? QPoint(416, 5) : QPoint(256, 2));
        EXPECT_EQ(Named(window, "PicButtonClose")->pos(), big ? QPoint(990, 5) : QPoint(766, 2));
        EXPECT_EQ(Named(window, "PicButtonMain")->pos(), big ? QPoint(96, 21) : QPoint(96, 16));
        EXPECT_EQ(Named(window, "PluginChat501")->geometry(),
                  big ? QRect(2, 335, 200, 351) : QRect(2, 335, 208, 313));
        EXPECT_EQ(Named(window, "PluginUser501")->geometry(), QRect(9, 98, 186, 102));
        EXPECT_EQ(Named(window, "LabelTitle")->geometry(), QRect(0, 0, 1024, 38));
        EXPECT_EQ(Named(window, "LabelTitleName")->pos(), big ? QPoint(61, 10) : QPoint(50, 10));

        const QRegion outline = window.mask();
        EXPECT_FALSE(outline.contains(QPoint(0, 0))) << "the rounded corner is cut away";
        EXPECT_TRUE(outline.contains(QPoint(512, 1))) << "the frame's top edge";
        EXPECT_TRUE(outline.contains(QPoint(400, 400)));
        EXPECT_TRUE(outline.contains(QPoint(1018, 728)) == big) << "the big rectangle's corner";
        EXPECT_TRUE(outline.contains(QPoint(700, 600)) == big);
        EXPECT_TRUE(outline.contains(QPoint(795, 561)));
        // The painted form covers the frame and the strip; the game shows through it.
        const QRegion clip = window.TranForm()->mask();
        EXPECT_TRUE(clip.contains(QPoint(300, 20)));
        EXPECT_FALSE(clip.contains(QPoint(400, 400)));
        EXPECT_FALSE(clip.contains(QPoint(900, 300)));
    }
}

class Window : public WindowFixture {};

// Every component carries its name, the hub reaches each panel, the panels have their
// captions, the options panel its boxes, and the actions their texts.
TEST_F(Window, NamesAndAttachesEveryComponent) {
    for (const char *name :
         {"PluginShare501",     "PanelClient",          "PanelPluginUserBox",   "ImageUserBack",
          "ImagePhoto",         "LblNickName",          "LblSuccess",           "LblLevel",
          "LblMoney",           "LblGamePoint",         "ImageAdvertise",       "PluginChat501",
          "PluginUser501",      "LabelTitle",           "LabelTitleName",       "LabelTitleName1",
          "PicButtonLogo",      "PicButtonMain",        "PicButtonSetup",       "PicButtonTopic",
          "PicButtonScreen",    "PicButtonAdvice",      "PicButtonHelp",        "PicButtonMin",
          "PicButtonRestore",   "PicButtonMax",         "PicButtonClose",       "PicButtonTip",
          "PluginDialog501",    "PluginOption501",      "PluginAction501",      "PluginEvents501",
          "ActionList",         "LovelyMenu1",          "CheckBoxHaveSound",    "CheckBoxCanLook",
          "CheckBoxNoShowInfo", "CheckBoxNoShowScores", "CheckBoxMuliSelected", "PicButtonBack",
          "GameClient"})
        EXPECT_NE(window->findChild<QObject *>(name), nullptr) << name;
    EXPECT_EQ(hub->PluginUser(), window->PluginUser501());
    EXPECT_EQ(hub->PluginChat(), window->PluginChat501());
    EXPECT_EQ(hub->PluginDialog(), window->PluginDialog501());
    EXPECT_EQ(hub->PluginOption(), window->PluginOption501());
    EXPECT_EQ(hub->PluginEvents(), window->PluginEvents501());
    EXPECT_EQ(hub->PluginAction(), window->PluginAction501());
    EXPECT_EQ(hub->PluginClient(), window->GameClient());
    EXPECT_EQ(hub->LovelyMenu(), window->findChild<QObject *>("LovelyMenu1"));
    EXPECT_EQ(Utf8(window->PluginDialog501()->Caption()), "确认");
    EXPECT_EQ(window->PluginDialog501()->LifeCount(), 30);
    EXPECT_EQ(Utf8(window->PluginAction501()->Caption()), "编辑特定动作");
    EXPECT_EQ(Utf8(window->PluginEvents501()->Caption()), "游戏活动");
    EXPECT_FALSE(window->OptionBox(TFormPluginClient::CheckBoxCanLook)
                     ->isVisibleTo(window->PluginOption501()));
    EXPECT_TRUE(window->OptionBox(TFormPluginClient::CheckBoxHaveSound)->isChecked());
    EXPECT_TRUE(window->OptionBox(TFormPluginClient::CheckBoxMuliSelected)->isChecked());
    EXPECT_EQ(Utf8(window->Action(TFormPluginClient::ActionHelp)->text()), "帮助");
    EXPECT_EQ(window->Action(TFormPluginClient::ActionHelp)->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(Utf8(window->Action(TFormPluginClient::ActionLogo)->text()), "Logo页");
    auto *setup = Named<TPictureButton>(*window, "PicButtonSetup");
    EXPECT_EQ(Gbk::ToUtf8(setup->Hint()), "更改游戏设置");
    EXPECT_TRUE(setup->ShowHint());
    EXPECT_FALSE(setup->CommPicture().isNull());
    EXPECT_FALSE(setup->DownPicture().isNull());
    EXPECT_FALSE(setup->MovePicture().isNull());
    EXPECT_EQ(Gbk::ToUtf8(Emoticons::Names()[45]), "驴");
    EXPECT_EQ(Gbk::ToUtf8(Emoticons::Names()[51]), "大哭");
    EXPECT_FALSE(window->PluginUser501()->ColumnVisible(TPluginUser50::TagId));
    EXPECT_FALSE(window->PluginUser501()->ColumnVisible(TPluginUser50::TagGold));
    EXPECT_FALSE(Named(*window, "PicButtonMax")->isVisible());
    EXPECT_FALSE(Named(*window, "PicButtonRestore")->isVisible());
    // Without "GameAd" and a web view the picture shows and its host stays hidden.
    EXPECT_TRUE(Named(*window, "ImageAdvertise")->isVisible());
    EXPECT_FALSE(Named(*window, "PanelAdvertise")->isVisible());
}

// Another player's details are hidden while the table hides names; the own are not, and
// only the own gold is ever shown. A long nickname is cut without halving a character.
TEST_F(Window, PlayerInformationHidesAndCuts) {
    QImage face(8, 8, QImage::Format_RGB32);
    face.fill(Qt::red);
    face.save(dir.path() + "/hall/Face/0.png");
    face.fill(Qt::blue);
    face.save(dir.path() + "/hall/Face/3.png");
    FillTable();
    HubTest::Configuration rules;
    rules.HideNames = true;
    rules.Roster = {{Me, 0, false}};
    Deliver(PluginPackets::TableHeader(0, 17) + rules.Record());
    const auto photo = [&] {
        return window->findChild<QLabel *>("ImagePhoto")->pixmap().toImage();
    };

    window->PluginUser501()->SelectUser(20031);
    EXPECT_EQ(Utf8(Text("LblNickName")), "昵称：****");
    EXPECT_EQ(Utf8(Text("LblLevel")), "等级：****");
    EXPECT_EQ(Utf8(Text("LblSuccess")), "score：****");
    EXPECT_EQ(Utf8(Text("LblGamePoint")), "beans：****");
    EXPECT_EQ(Utf8(Text("LblMoney")), "gold：****");
    EXPECT_EQ(photo().pixel(0, 0), QColor(Qt::red).rgb()) << "face 0 for a hidden player";

    window->PluginUser501()->SelectUser(Me);
    EXPECT_EQ(Utf8(Text("LblNickName")), "昵称：me");
    EXPECT_EQ(Utf8(Text("LblSuccess")), "score：35");
    EXPECT_EQ(Utf8(Text("LblGamePoint")), "beans：1200");
    EXPECT_EQ(Utf8(Text("LblMoney")), "gold：777");
    EXPECT_EQ(photo().pixel(0, 0), QColor(Qt::blue).rgb());
    // A settlement refreshes the lines of the selected player.
    Platform::ByteWriter settlement;
    settlement.U8(16).U8(2).U32LE(1).Bytes(TSettlementEntry{Me, 5, 40, 10, 1210}.Bytes());
    Deliver(settlement.Take());
    EXPECT_EQ(Utf8(Text("LblSuccess")), "score：40");
    EXPECT_EQ(Utf8(Text("LblGamePoint")), "beans：1210");
    EXPECT_EQ(
        Utf8(window->PluginUser501()->UserListView()->headerItem()->text(TPluginUser50::TagBeans)),
        "beans");

    // Names shown again: twenty single-byte characters keep sixteen bytes and "..".
    rules.HideNames = false;
    Deliver(PluginPackets::TableHeader(0, 17) + rules.Record());
    Enter(HubTest::User(20040, 1, false, "ABCDEFGHIJKLMNOPQRST"));
    window->PluginUser501()->SelectUser(20040);
    EXPECT_EQ(Utf8(Text("LblNickName")), "昵称：ABCDEFGHIJ..");
    EXPECT_EQ(Utf8(Text("LblMoney")), "gold：****") << "another's gold never shows";
    // A two-byte character starting at the sixteenth byte is kept whole, with one dot.
    EXPECT_EQ(Gbk::ToUtf8(TPlayerInformation::CutToLabel("昵称：ABCDEFGHI中文"_gbk)),
              "昵称：ABCDEFGHI中.");
    EXPECT_EQ(Gbk::ToUtf8(TPlayerInformation::CutToLabel("昵称：ABCDEFGHIJK"_gbk)),
              "昵称：ABCDEFGHIJK")
        << "seventeen bytes stay whole";
}

// Alt+Q hides the game window and the hall's window and silences the table; again, it
// shows both. A click on the tray icon restores both; other mouse messages do nothing.
TEST_F(Window, BossKeyHidesAndRestoresBothWindows) {
    QWidget other;
    other.setWindowTitle(QString::fromUtf8("游戏大厅[1]"));
    other.show();
    QWidget hallWindow;
    hallWindow.setWindowTitle(QString::fromUtf8("游戏大厅[%1]").arg(Me));
    hallWindow.show();
    const Platform::HWND handle = Platform::HandleOf(window.get());
    const auto press = [&] {
        Platform::SendMessage(handle, Platform::WM_HOTKEY, 123, 0x00510001);
    };
    const bool tray = QSystemTrayIcon::isSystemTrayAvailable();

    press();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(hallWindow.isVisible());
    EXPECT_TRUE(other.isVisible()) << "another user's hall";
    EXPECT_FALSE(hub->WindowShown()) << "no sound while hidden";
    EXPECT_EQ(window->BossKey()->TrayIcon() != nullptr, tray);
    press();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(hallWindow.isVisible());
    EXPECT_TRUE(hub->WindowShown());
    EXPECT_EQ(window->BossKey()->TrayIcon(), nullptr);

    press();
    Platform::SendMessage(handle, TBossKey::WM_TRAYICON, 0, 0x0200);
    EXPECT_FALSE(window->isVisible()) << "a mouse move over the icon";
    Platform::SendMessage(handle, TBossKey::WM_TRAYICON, 0, Platform::WM_LBUTTONDOWN);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(hallWindow.isVisible());
    EXPECT_TRUE(hub->WindowShown());

    // Another identifier is not the boss key; without the hall's window only the game
    // window hides.
    Platform::SendMessage(handle, Platform::WM_HOTKEY, 124, 0);
    EXPECT_TRUE(window->isVisible());
    hallWindow.setWindowTitle(QStringLiteral("elsewhere"));
    press();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(hallWindow.isVisible());
    press();
    EXPECT_TRUE(window->isVisible());
    // Without an X11 display there is nothing to grab.
    EXPECT_EQ(window->BossKey()->Registered(),
              QGuiApplication::platformName() == QStringLiteral("xcb"));
}

// The title strip drags the window and nothing else; a double click changes nothing. The
// buttons minimise, the invitation goes to the hall with two zeros, and the floating
// panels open centred.
TEST_F(Window, TitleStripAndButtons) {
    auto *title = Named(*window, "LabelTitle");
    const QRect before = window->geometry();
    SendMouse(title, QEvent::MouseButtonDblClick, {300, 20}, Qt::LeftButton);
    SendMouse(title, QEvent::MouseButtonRelease, {300, 20}, Qt::NoButton);
    EXPECT_EQ(window->geometry(), before);
    EXPECT_EQ(window->windowState(), Qt::WindowNoState);
    EXPECT_TRUE(window->isVisible());

    SendMouse(title, QEvent::MouseButtonPress, {300, 20}, Qt::LeftButton);
    SendMouse(title, QEvent::MouseMove, {340, 50}, Qt::LeftButton);
    SendMouse(title, QEvent::MouseButtonRelease, {340, 50}, Qt::NoButton);
    EXPECT_EQ(window->pos(), before.topLeft() + QPoint(40, 30));
    window->move(0, 0);

    window->Action(TFormPluginClient::ActionInvite)->trigger();
    ASSERT_EQ(hall.CountOf(9), 1);
    EXPECT_EQ(hall.Calls.back().TableKey, HubTest::TableKey);
    EXPECT_EQ(hall.Calls.back().Target, 0) << "both arguments zero";

    hub->ShowOptions();
    auto *options = window->PluginOption501();
    EXPECT_TRUE(options->isVisible());
    EXPECT_EQ(options->pos(), QPoint((1024 - options->width()) / 2, (734 - options->height()) / 2));

    auto *minimise = Named<TPictureButton>(*window, "PicButtonMin");
    SendMouse(minimise, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton);
    SendMouse(minimise, QEvent::MouseButtonRelease, {5, 5}, Qt::NoButton);
    EXPECT_TRUE(window->isMinimized());
}
