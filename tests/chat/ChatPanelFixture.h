/*
 * Builds one chat panel per test inside a 400 by 400 window and loads every emoticon picture, in
 * index order, into the list the panel draws from. It attaches the panel, a user and a fake hall
 * to a hub that is then started, with its identity kept in a temporary folder. Entry records for
 * Me, You and Boss go in through the hub's packet path, and the hall's recorded calls are then
 * cleared so each test sees only what it causes. The helpers type into the input and press Enter,
 * and read back the lines sent to the hall and the text and colour of the view's lines.
 */
#pragma once
// The chat panel in a test window, attached to a real hub as its PluginChat, with the
// window's 90 emoticon pictures, a fake hall and a settings file of its own.

#include "ChatTestSupport.h"
#include "support/FakeHall.h"

#include "common/Emoticons.h"
#include "common/Gbk.h"
#include "panels/TChatTextView.h"
#include "panels/TPluginChat50.h"
#include "platform/ResourceImages.h"
#include "plugin/OutgoingPackets.h"
#include "plugin/TCustomPluginUser.h"
#include "plugin/TPluginShare50.h"
#include "resources/ArtCatalog.h"
#include "resources/Resources.h"
#include "widgets/QtText.h"
#include "widgets/TImageList.h"
#include "widgets/TLovelyButton.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace ChatTest {

// Me is the id the hub is started with, and Said() keeps only packets headed with it; You and Boss
// are seated beside it in seats 1 and 2.
constexpr int64_t Me = 5000;
constexpr int64_t You = 20031;
constexpr int64_t Boss = 20077;
inline const std::string ClassId = "{0031F69A-3715-4F10-8A9D-E0EA7B3AD7D7}";

inline STRU_PLUGIN_USERINFO User(int64_t id, uint8_t seat, const std::string &name) {
    STRU_PLUGIN_USERINFO user;
    user.UserId = id;
    user.SetNickname(name);
    user.Seat = seat;
    user.Player = 1;
    return user;
}

// Sends a left press and then a release at a point in the widget's own coordinates; the release
// reports no buttons still held.
inline void Click(QWidget *widget, QPoint at) {
    const QPointF local(at);
    const QPointF global(widget->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

inline void Click(QWidget *widget) {
    Click(widget, widget->rect().center());
}

class ChatPanelFixture : public testing::Test {
protected:
    ChatPanelFixture() {
        Resources::Initialize();
        // Points the window folder into this test's temporary directory, so files kept there do
        // not outlive the test.
        qputenv("VESTRANO_WINDOW_DIR", (dir.path() + "/windows").toLocal8Bit());
        // Index i of the list is emoticon i: each picture is named from the resource prefix and
        // the emoticon's code without its first character.
        for (int i = 0; i < Emoticons::Count; ++i)
            emoticons.Add(Platform::ResourceImage(std::string(Resources::kEmoticonPrefix) +
                                                  Emoticons::Code(i).substr(1)));
        window.resize(400, 400);
        chat->move(50, 40);
        chat->SetEmotionImages(&emoticons);
        hub.SetIdentity(TModuleIdentity::Of(dir.path().toStdString() + "/", ClassId));
        user.SetHideInfo(false);
        hub.SetPluginUser(&user);
        hub.SetPluginChat(chat);
        hub.SetInterface(&hall);
        TStartInfo start;
        start.UserId = Me;
        hub.StartPlugin(start);
        // Entries go through Deliver, the same path a packet from the hall takes; the hall calls
        // they cause are cleared below.
        Enter(User(Me, 0, "Me"));
        Enter(User(You, 1, "You"));
        Enter(User(Boss, 2, "Boss"));
        hall.Calls.clear();
        window.show();
    }

    void Deliver(const std::string &packet) {
        hub.ReceivePacket(static_cast<int>(packet.size()),
                          reinterpret_cast<const uint8_t *>(packet.data()));
    }
    void Enter(const STRU_PLUGIN_USERINFO &record) { Deliver("\12" + record.Bytes()); }
    void Type(const QString &text) { chat->Input()->setEditText(text); }
    QString Typed() const { return chat->Input()->currentText(); }
    void PressEnter() {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(chat->Input()->lineEdit(), &press);
    }
    // The chat lines that went to the hall, as texts.
    std::vector<std::string> Said() const {
        std::vector<std::string> said;
        // Only packets that begin with the table header for Me and 67 count, and the header is cut
        // off to leave the sent line.
        const std::string header = PluginPackets::TableHeader(Me, 67);
        for (const auto &packet : hall.Sent())
            if (packet.starts_with(header))
                said.push_back(packet.substr(header.size()));
        return said;
    }
    QTextDocument *Document() const { return chat->View()->document(); }
    QString LastLine() const { return Document()->lastBlock().text(); }
    static QColor ColorOf(const QTextBlock &block) {
        return block.begin().fragment().charFormat().foreground().color();
    }
    QColor LastColor() const { return ColorOf(Document()->lastBlock()); }
    static QString Text(const char *utf8) { return QString::fromUtf8(utf8); }

    TestClock clock;
    QTemporaryDir dir;
    FakeHall hall;
    QWidget window;
    TPluginChat50 *chat = new TPluginChat50(&window);
    TCustomPluginUser user;
    TImageList emoticons;
    // Declared last so it is destroyed first, before the panel, user, hall and image list it was
    // handed; the window, declared earlier, deletes the panel it owns.
    TPluginShare50 hub;
};

} // namespace ChatTest
