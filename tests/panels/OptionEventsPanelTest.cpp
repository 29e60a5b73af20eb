/*
 * Tests two panels built on the shared panel frame. The options panel is registered with the hub,
 * and its three callbacks append "config", "accept" and "nochange", so the tests can check which
 * fire, and in what order, when it is shown and closed. Its layout setters must re-place the
 * buttons at once. The events panel is fed announcements through the hub, and their text is split
 * on "@$" into memo text, caption, button caption and address.
 */
#include "PanelTestSupport.h"
#include "panels/TPluginEvents50.h"
#include "panels/TPluginOption50.h"
#include "widgets/TLovelyTextBtn.h"

#include <QPlainTextEdit>

namespace {

using PanelTest::PanelFixture;

class OptionsPanelTest : public PanelFixture {
protected:
    OptionsPanelTest() {
        hub.SetPluginOption(options);
        // Each callback only appends its tag; the panel pointer it receives is ignored.
        options->OnConfigOption = [this](TPluginOption50 *) {
            fired.push_back("config");
        };
        options->OnAcceptOption = [this](TPluginOption50 *) {
            fired.push_back("accept");
        };
        options->OnNoChange = [this](TPluginOption50 *) {
            fired.push_back("nochange");
        };
    }
    void Click(TLovelyButton *button) { button->OnClick(button); }

    TPluginOption50 *options = new TPluginOption50(&window);
    // Tags in the order the callbacks fired.
    std::vector<std::string> fired;
};

TEST_F(OptionsPanelTest, StandsOnTheSharedFrame) {
    EXPECT_TRUE(options->isHidden());
    EXPECT_EQ(options->size(), QSize(250, 200));
    EXPECT_EQ(options->Caption(), QString::fromUtf8("游戏设置"));
    EXPECT_EQ(options->TitleHeight(), 30);
    EXPECT_FALSE(options->LockedPoint()) << "movable";
    auto *ok = options->OkButton();
    auto *cancel = options->CancelButton();
    // OK and Cancel split the width into three equal gaps; with 60-wide buttons, for example, the
    // gap is (250 - 120) / 3 = 43, so OK sits at x 43 and Cancel at 146.
    const int gap = (250 - 2 * ok->width()) / 3;
    EXPECT_EQ(ok->pos(), QPoint(gap, 200 - ok->height() - 8));
    EXPECT_EQ(cancel->pos(), QPoint(2 * gap + ok->width(), 200 - ok->height() - 8));
    auto *close = options->CloseButton();
    EXPECT_EQ(close->pos(), QPoint(250 - close->width() - 10, 6));

    // These setters re-place the buttons at once; no show or resize is needed.
    options->SetButtonBottomSpace(20);
    options->SetCloseTop(2);
    options->SetCloseRight(4);
    EXPECT_EQ(ok->y(), 200 - ok->height() - 20);
    EXPECT_EQ(cancel->y(), ok->y());
    EXPECT_EQ(close->pos(), QPoint(250 - close->width() - 4, 2));

    // Pictures of the window's own: both text buttons take the list and its start index.
    TImageList tall;
    tall.Add(WidgetTest::Solid(QSize(60, 31), 0xFF102030));
    tall.Add(WidgetTest::Solid(QSize(60, 31), 0xFF405060));
    // Both text buttons share the list, and their height follows the picture height, 31 here.
    options->SetButtonImages(&tall);
    options->SetButtonStartIndex(1);
    for (auto *button : {ok, cancel}) {
        EXPECT_EQ(button->Images(), &tall);
        EXPECT_EQ(button->StartIndex(), 1);
        EXPECT_EQ(button->height(), 31);
    }
    // The bottom space of 20 set above still applies after the relayout.
    EXPECT_EQ(ok->y(), 200 - 31 - 20) << "laid out again";
    TImageList closeList;
    closeList.Add(WidgetTest::Solid(QSize(21, 21), 0xFF000000));
    // The close button takes its width from its 21-pixel picture, so x = 250 - 21 - 4 = 225.
    options->SetCloseImages(&closeList);
    options->SetCloseStartIndex(0);
    EXPECT_EQ(close->Images(), &closeList);
    EXPECT_EQ(close->pos(), QPoint(250 - 21 - 4, 2));
}

TEST_F(OptionsPanelTest, AcceptingAndCancellingTellTheWindowAndGiveTheFocusBack) {
    FocusAnInput();
    // Showing fires "config" and takes the focus away from the input.
    hub.ShowOptions();
    EXPECT_EQ(fired, (std::vector<std::string>{"config"}));
    EXPECT_TRUE(options->isVisible());
    EXPECT_NE(QApplication::focusWidget(), input);

    // OK fires "accept", tells the client, hides the panel and hands the focus back to the input.
    Click(options->OkButton());
    EXPECT_EQ(fired, (std::vector<std::string>{"config", "accept"}));
    EXPECT_TRUE(Logged("Client.OptionsAccepted()")) << "the client hears of it";
    EXPECT_TRUE(options->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), input);

    // The cast gives both elements one type, so the braced list can deduce TLovelyButton *. Cancel
    // and the title close button behave alike: "nochange" after "config", and no acceptance
    // reaches the client.
    for (auto *button :
         {static_cast<TLovelyButton *>(options->CancelButton()), options->CloseButton()}) {
        fired.clear();
        log.clear();
        hub.ShowOptions();
        Click(button);
        EXPECT_EQ(fired, (std::vector<std::string>{"config", "nochange"}));
        EXPECT_FALSE(Logged("Client.OptionsAccepted()"));
        EXPECT_TRUE(options->isHidden());
        EXPECT_EQ(QApplication::focusWidget(), input);
    }
}

class EventsPanelTest : public PanelFixture {
protected:
    EventsPanelTest() { hub.SetPluginEvents(panel); }
    // Puts the table header in front of the text, the form in which the events panel receives
    // announcements.
    void Announce(const std::string &text) { Deliver(PluginPackets::TableHeader(0, 65) + text); }

    TPluginEvents50 *panel = new TPluginEvents50(&window);
};

TEST_F(EventsPanelTest, AnAnnouncementFromTheServerFillsThePanelAndOpensItsPage) {
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(panel->Caption(), QString::fromUtf8("游戏活动"));
    EXPECT_EQ(panel->DetailsButton()->Caption(), "活动详情"_gbk);
    EXPECT_EQ(panel->HideButton()->Caption(), "关闭"_gbk);
    // The memo fills the 250 by 200 frame less the four spacing values.
    EXPECT_EQ(panel->Memo()->geometry(),
              QRect(panel->MemoLeftSpace(), panel->MemoTopSpace(),
                    250 - panel->MemoLeftSpace() - panel->MemoRightSpace(),
                    200 - panel->MemoTopSpace() - panel->MemoBottomSpace()));

    // Four fields separated by "@$": memo text, caption, button caption and address.
    Announce("@$周末双倍积分@$周末活动@$去看看@$www.example.org/weekend"_gbk);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->Memo()->toPlainText(), QString::fromUtf8("周末双倍积分"));
    EXPECT_EQ(panel->Caption(), QString::fromUtf8("周末活动"));
    EXPECT_EQ(panel->DetailsButton()->Caption(), "去看看"_gbk);
    EXPECT_EQ(panel->EventsAddress(), "www.example.org/weekend");
    EXPECT_TRUE(ChatLines().empty()) << "an announcement is no chat line";

    panel->DetailsButton()->OnClick(panel->DetailsButton());
    EXPECT_EQ(opened, (std::vector<QString>{"http://www.example.org/weekend"}));
    EXPECT_TRUE(panel->isVisible()) << "the page opens beside the panel";

    // A second announcement replaces the first; the memo holds one line only.
    Announce("@$second@$t2@$b2@$https://example.org/2");
    EXPECT_EQ(panel->Memo()->toPlainText(), "second");
    panel->DetailsButton()->OnClick(panel->DetailsButton());
    EXPECT_EQ(opened.back(), "https://example.org/2");

    panel->HideButton()->OnClick(panel->HideButton());
    EXPECT_TRUE(panel->isHidden());
    // With only the text field given, the missing fields are empty, and a hidden panel opens
    // again.
    Announce("@$third");
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->EventsAddress(), "") << "fields that are missing are empty";
    panel->CloseButton()->OnClick(panel->CloseButton());
    EXPECT_TRUE(panel->isHidden());
}

// The address comes from the server: only a web page may be opened from it.
TEST_F(EventsPanelTest, AnAddressThatIsNoWebPageIsNotOpened) {
    // A file URL, a bare path, a script URL, an empty string and blanks are each announced and
    // clicked, and none of them reaches the shell hook.
    for (const std::string address :
         {"file:///etc/passwd", "/usr/bin/xterm", "javascript:alert(1)", "", "  "}) {
        Announce("@$text@$title@$button@$" + address);
        panel->DetailsButton()->OnClick(panel->DetailsButton());
    }
    EXPECT_TRUE(opened.empty());
}

} // namespace
