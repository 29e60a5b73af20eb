// The chat panel through its real hub: its parts and layout, the sending rhythm and the
// history, broadcasts, how each kind of line is shown, emoticons, links and the picker.

#include "ChatPanelFixture.h"

#include "platform/ShellOpen.h"
#include "widgets/TPictureView.h"
#include "widgets/TPopupBox.h"

#include <QAbstractItemView>
#include <QScrollBar>
#include <QTextFragment>

using namespace ChatTest;

namespace {

class ChatPanelTest : public ChatPanelFixture {};

} // namespace

TEST_F(ChatPanelTest, ThePanelIsBuiltAndLaidOutFromItsSpaces) {
    TPluginChat50 fresh;
    fresh.show();
    EXPECT_EQ(fresh.size(), QSize(300, 350));
    EXPECT_TRUE(fresh.View()->isReadOnly());
    EXPECT_EQ(fresh.View()->frameShape(), QFrame::NoFrame);
    QComboBox *input = fresh.Input();
    EXPECT_TRUE(input->isEditable());
    EXPECT_FALSE(input->hasFrame());
    EXPECT_EQ(input->completer(), nullptr);
    EXPECT_EQ(input->maxVisibleItems(), 6);
    EXPECT_EQ(input->lineEdit()->maxLength(), 200);
    EXPECT_EQ(input->height(), 20);
    EXPECT_EQ(fresh.ComboxPicture()->size(), QSize(18, 20));
    EXPECT_EQ(fresh.EmotionButton()->toolTip(), Text("表情"));
    EXPECT_EQ(fresh.ActionButton()->toolTip(), Text("特定动作"));
    EXPECT_EQ(fresh.ShoutButton()->toolTip(), Text("大厅广播"));
    EXPECT_EQ(fresh.SayButton()->toolTip(), QString());
    EXPECT_EQ(fresh.PopupBox(), nullptr) << "the picker waits for its first use";

    TImageList buttons;
    buttons.AddStrip(Platform::ResourceImage("KepVestrano_LISTCHAT"), 16);
    fresh.SetButtonSayImages(&buttons);
    fresh.SetViewLeftSpace(4);
    fresh.SetViewTopSpace(6);
    fresh.SetViewRightSpace(8);
    fresh.SetViewBottomSpace(50);
    fresh.SetInputLeftSpace(3);
    fresh.SetInputRightSpace(7);
    fresh.SetInputBottomSpace(26);
    fresh.SetInputHeight(22);
    fresh.SetButtonSayRightSpace(5);
    fresh.SetButtonSayBottomSpace(2);
    // The combox space of 99 does not move the picture: it still ends at the input's right edge, 3
    // + 290 - 18.
    fresh.SetComboxLeftSpace(99);
    // View: width 300-4-8 = 288, height 350-6-50 = 294; input: width 300-3-7 = 290, top 350-26-22
    // = 302; the send button is 22 square, 5 from the right and 2 from the bottom.
    EXPECT_EQ(fresh.View()->geometry(), QRect(4, 6, 288, 294));
    EXPECT_EQ(input->geometry(), QRect(3, 302, 290, 22));
    EXPECT_EQ(fresh.ComboxPicture()->parentWidget()->pos(), QPoint(3 + 290 - 18, 302));
    EXPECT_EQ(fresh.SayButton()->geometry(), QRect(300 - 22 - 5, 350 - 22 - 2, 22, 22));
    // Resizing lays the parts out again from the same spaces: the view becomes 200-12 = 188 by
    // 300-56 = 244.
    fresh.resize(200, 300);
    EXPECT_EQ(fresh.View()->geometry(), QRect(4, 6, 188, 244));
    EXPECT_EQ(fresh.SayButton()->pos(), QPoint(200 - 22 - 5, 300 - 22 - 2));

    // Locking disables the four buttons and the Enter key.
    fresh.SetLocked(true);
    for (auto *button :
         {fresh.EmotionButton(), fresh.ActionButton(), fresh.ShoutButton(), fresh.SayButton()})
        EXPECT_FALSE(button->isEnabled());
    // Locking through the hub reaches the fixture's panel: neither Enter nor the button sends, and
    // the typed text stays.
    hub.SetChatLocked(true);
    Type("locked out");
    PressEnter();
    Click(chat->SayButton());
    EXPECT_TRUE(Said().empty());
    EXPECT_EQ(Typed(), "locked out");
    hub.SetChatLocked(false);
    EXPECT_TRUE(chat->SayButton()->isEnabled());
}

TEST_F(ChatPanelTest, TheRhythmKeepsSeparateTimesForTheButtonAndTheEnterKey) {
    Type("  hello\t");
    Click(chat->SayButton());
    EXPECT_EQ(Said(), std::vector<std::string>{"hello"}) << "sent without the blanks";
    EXPECT_EQ(Typed(), QString());
    clock.Advance(1000);
    Type("again");
    Click(chat->SayButton());
    EXPECT_EQ(Said().size(), 1u) << "within two seconds the button does nothing";
    EXPECT_EQ(Typed(), "again");
    // Counts the view's lines so the next refusal can be shown to add none.
    const int lines = chat->View()->LineCount();
    clock.Advance(1000);
    Click(chat->SayButton());
    EXPECT_EQ(Said().size(), 1u) << "exactly two seconds is still too soon";
    EXPECT_EQ(chat->View()->LineCount(), lines) << "and shows nothing";
    // Enter has not sent yet in this test, so its own wait has not started and it sends the text
    // left in the input.
    PressEnter();
    EXPECT_EQ(Said().back(), "again") << "the Enter key keeps its own time";

    // Enter's two-second wait is over, but "again" went out 2.5 s ago and a repeat needs more than
    // three seconds, so the line is refused and kept.
    clock.Advance(2500);
    Type("again");
    PressEnter();
    EXPECT_EQ(Said().size(), 2u);
    EXPECT_EQ(LastLine(), Text("3秒内不能发重复消息!"));
    EXPECT_EQ(LastColor(), QColor(0x808080)) << "a notice";
    EXPECT_EQ(Typed(), "again");
    clock.Advance(600);
    PressEnter();
    EXPECT_EQ(Said().size(), 3u) << "after 3.1 seconds the same line goes";

    // After the 146 packet listing 5000, the fixture's own id, the button sends nothing even five
    // seconds on; a notice shows and the text stays.
    Deliver(PluginPackets::TableHeader(0, 146) + "5000,");
    clock.Advance(5000);
    Type("muted");
    Click(chat->SayButton());
    EXPECT_EQ(Said().size(), 3u);
    EXPECT_EQ(LastLine(), Text("您已被管理员禁言"));
    EXPECT_EQ(Typed(), "muted");
}

TEST_F(ChatPanelTest, TheHistoryKeepsFiftyDistinctLinesNewestFirst) {
    // Each send waits 3001 ms, past both the two-second wait and the three-second repeat rule, so
    // only the history's own rules decide.
    const auto send = [&](const QString &text) {
        clock.Advance(3001);
        Type(text);
        PressEnter();
    };
    send(" Word ");
    send("other");
    // "WORD" matches "Word" ignoring case; the entry moves up but keeps its first spelling.
    send("WORD");
    EXPECT_EQ(chat->History(), (QStringList{"Word", "other"}))
        << "a line already there moves to the top, whatever its case";
    hall.AllowWords = false;
    send("rude");
    EXPECT_EQ(chat->History().front(), "rude") << "kept even when the hub refuses it";
    EXPECT_EQ(LastLine(), Text("[提示]：非法词汇,请重新输入!"));
    hall.AllowWords = true;
    for (int i = 0; i < 50; ++i)
        send(QString("line %1").arg(i));
    EXPECT_EQ(chat->History().size(), 50);
    EXPECT_EQ(chat->History().front(), "line 49");
    EXPECT_EQ(chat->History().back(), "line 0");

    chat->Input()->lineEdit()->insert(QString(250, u'x'));
    EXPECT_EQ(Typed().size(), 200) << "typing stops at 200 characters";
    chat->Initialize();
    EXPECT_TRUE(chat->History().isEmpty());
}

TEST_F(ChatPanelTest, ABroadcastGoesAsTypedAndStaysWhenRefused) {
    clock.Advance(5000);
    Type(" all of you ");
    Click(chat->ShoutButton());
    // A broadcast keeps its blanks and goes out as a 66 text packet from Me, with the nickname in
    // brackets before the text.
    EXPECT_EQ(hall.Sent().back(), PluginPackets::TextPacket(Me, 66, "[Me]: all of you "));
    EXPECT_EQ(Typed(), QString());
    EXPECT_TRUE(chat->History().isEmpty()) << "broadcasts stay out of the history";
    // The same text again, with no time passing, is refused with a notice and left in the input.
    Type(" all of you ");
    Click(chat->ShoutButton());
    EXPECT_EQ(Typed(), " all of you ") << "refused: kept for correction";
    EXPECT_EQ(LastLine(), Text("[提示]：不可重复相同广播信息,请重新输入!"));
    // After the 146 packet listing Me, a broadcast sends nothing even five seconds on.
    Deliver(PluginPackets::TableHeader(0, 146) + "5000,");
    const size_t sent = hall.Sent().size();
    clock.Advance(5000);
    Type("later");
    Click(chat->ShoutButton());
    EXPECT_EQ(hall.Sent().size(), sent);
    EXPECT_EQ(LastLine(), Text("您已被管理员禁言"));
}

TEST_F(ChatPanelTest, EveryKindOfLineHasItsTextAndItsColourInBothSchemes) {
    struct Expected {
        int64_t Kind;
        const char *Line;
        QRgb Light, Dark;
    };
    // Each row gives the prefix added before the text and the colour in the light (0) and dark (1)
    // scheme; only kinds 0, 7 and 9 keep one colour in both.
    const Expected table[] = {
        {0, "[系统消息]: t", 0x0000FF, 0x0000FF},
        {1, "t", 0xFF0000, 0xFF8040},
        {2, "[管理员]: t", 0x008000, 0xFFFF00},
        {6, "t", 0x0000FF, 0xFF8040},
        {7, "[提示]：t", 0x800000, 0x800000},
        {8, "t", 0x808080, 0xA8A8A8},
        {9, "t", 0xC0C0C0, 0xC0C0C0},
        {10, "t", 0x008080, 0x004080},
        {11, "t", 0x008000, 0xFFFF00},
    };
    // In the light scheme a player's line takes the view's palette text colour.
    const QColor plain = chat->View()->palette().color(QPalette::Text);
    // After the 145 packet listing Boss, his lines take 0x008000 in the light scheme and 0xFFFF00
    // in the dark, the colours of kinds 2 and 11, and in the light scheme a bracketed prefix
    // before his name.
    Deliver(PluginPackets::TableHeader(0, 145) + "20077,");
    for (int scheme : {0, 1}) {
        chat->SetFontColorType(scheme);
        for (const auto &expected : table) {
            chat->AddLine("t", expected.Kind);
            EXPECT_EQ(LastLine(), Text(expected.Line)) << expected.Kind;
            EXPECT_EQ(LastColor(), QColor(scheme ? expected.Dark : expected.Light))
                << "kind " << expected.Kind << " scheme " << scheme;
        }
        // (1 << 32) + 7 has 7 in its low 32 bits, so it gets kind 7's prefix.
        chat->AddLine("t", (int64_t(1) << 32) + 7);
        EXPECT_EQ(LastLine(), Text("[提示]：t")) << "only the low 32 bits make a kind";
        // 4 is taken as a user id; no seated user has it, so the id in angle brackets stands in
        // the name's place.
        chat->AddLine("t", 4);
        EXPECT_EQ(LastLine(), Text("<4>：t")) << "3, 4 and 5 are user ids";
        chat->AddLine("hi", You);
        EXPECT_EQ(LastLine(), Text("You：hi"));
        EXPECT_EQ(LastColor(), scheme ? QColor(0xE8E8E8) : plain);
        chat->AddLine("hi", Boss);
        EXPECT_EQ(LastLine(), scheme ? Text("Boss：hi") : Text("[管理员]Boss：hi"));
        EXPECT_EQ(LastColor(), QColor(scheme ? 0xFFFF00 : 0x008000));
        // A line starting with \a is an action: the \a is dropped and no name is added, and it
        // takes 0x800000, except Boss's in the light scheme.
        chat->AddLine("\aYou waves(You)", You);
        EXPECT_EQ(LastLine(), "You waves(You)");
        EXPECT_EQ(LastColor(), QColor(0x800000));
        chat->AddLine("\aBoss waves(Boss)", Boss);
        EXPECT_EQ(LastColor(), QColor(scheme ? 0x800000 : 0x008000));
    }
    const QTextCharFormat format = Document()->lastBlock().begin().fragment().charFormat();
    EXPECT_EQ(format.font().family(), chat->font().family());
    EXPECT_EQ(format.font().pixelSize(), 12) << "9 points on the host's 96 dpi screen";

    TPluginChat50 alone;
    alone.AddLine("hi", You);
    EXPECT_EQ(alone.View()->document()->lastBlock().text(), "20031：hi") << "no hub: the id";
}

TEST_F(ChatPanelTest, EmoticonCodesBecomeTheirPicturesAndTheViewKeepsItsNewestLines) {
    // /005 and /089 become pictures even right after a word; /090 lies past the 90 pictures (0 to
    // 89) and /05 has two digits, so both stay as text.
    chat->AddLine("cry/005 and /089 but not /090 or /05", You);
    QStringList pictures;
    QString text;
    for (auto it = Document()->lastBlock().begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.charFormat().isImageFormat())
            pictures << fragment.charFormat().toImageFormat().name();
        else
            text += fragment.text();
    }
    EXPECT_EQ(pictures, (QStringList{"5", "89"}));
    EXPECT_EQ(text, "You：cry and  but not /090 or /05");
    const QImage five =
        Document()->resource(QTextDocument::ImageResource, QUrl("5")).value<QImage>();
    ASSERT_EQ(five.size(), QSize(24, 24));
    // The face is converted to the premultiplied format before its pixels are compared with the
    // document's image.
    const QImage face = emoticons.Image(5).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(five.pixel(12, 12), face.pixel(12, 12));
    EXPECT_EQ(qAlpha(five.pixel(0, 0)), qAlpha(face.pixel(0, 0)))
        << "the key colour around the face is not shown";

    for (int i = chat->View()->LineCount(); i < 119; ++i)
        chat->AddLine("line " + std::to_string(i), 8);
    EXPECT_EQ(chat->View()->LineCount(), 119);
    chat->AddLine("line 119", 8);
    EXPECT_EQ(chat->View()->LineCount(), 39);
    EXPECT_EQ(Document()->firstBlock().text(), "line 81");
    EXPECT_EQ(LastLine(), "line 119");
    // After trimming, the cursor sits at the end and the scroll bar at its maximum, so the newest
    // line is in view.
    EXPECT_EQ(chat->View()->textCursor().position(), Document()->characterCount() - 1);
    EXPECT_EQ(chat->View()->verticalScrollBar()->value(),
              chat->View()->verticalScrollBar()->maximum());
    // "a" and "two-line result" count as two lines: 39 + 2 = 41.
    chat->AddLine("a\rtwo-line result", 6);
    EXPECT_EQ(chat->View()->LineCount(), 41) << "a carriage return starts a line";
}

TEST_F(ChatPanelTest, ATableChatPacketIsShownWithItsSenderAndActionsWithoutTheirCode) {
    // A 67 text packet from You is shown with You's nickname, and /005 becomes one object
    // character in the block text.
    Deliver(PluginPackets::TextPacket(You, 67, "look /005"));
    EXPECT_EQ(LastLine(), QString("You：look ") + QChar::ObjectReplacementCharacter);
    // The action's trailing "&3 5000" part is not shown.
    Deliver(PluginPackets::TextPacket(You, 67, "\aYou waves at Me(You)&3 5000"));
    EXPECT_EQ(LastLine(), "You waves at Me(You)");
    Deliver(PluginPackets::TableHeader(You, 146) + "20031,");
    EXPECT_EQ(LastLine(), Text("\"You\"已被管理员禁言"));
    // Once the room has You blocked, his chat adds no line: the last line is still the earlier
    // notice.
    hub.Room().SetBlocked(You, true);
    Deliver(PluginPackets::TextPacket(You, 67, "blocked"));
    EXPECT_EQ(LastLine(), Text("\"You\"已被管理员禁言"));
}

TEST_F(ChatPanelTest, ALinkOpensThroughTheShellAndInsertedTextReplacesTheSelection) {
    std::vector<QUrl> opened;
    // Catches the shell open call; the hook is cleared before the checks, so no later test opens
    // through it.
    Platform::SetShellOpenHook([&](const QUrl &url) { opened.push_back(url); });
    chat->AddLine("see www.example.com/a?b=1 now", You);
    const QTextBlock block = Document()->lastBlock();
    const int at = block.position() + int(block.text().indexOf("example"));
    QTextCursor cursor(Document());
    cursor.setPosition(at);
    const QRect rect = chat->View()->cursorRect(cursor);
    Click(chat->View()->viewport(), rect.center() + QPoint(2, 0));
    Platform::SetShellOpenHook({});
    EXPECT_EQ(opened, std::vector<QUrl>{QUrl("http://www.example.com/a?b=1")});

    Type("abc");
    // With false the whole input "abc" gives way to "Tom"; with true the inserted code replaces
    // only the selected "o".
    chat->InsertText("Tom", false);
    EXPECT_EQ(Typed(), "Tom");
    chat->Input()->lineEdit()->setSelection(1, 1);
    chat->InsertText("/005", true);
    EXPECT_EQ(Typed(), "T/005m");
}

TEST_F(ChatPanelTest, ThePickerOpensAboveTheInputAndPutsTheCodeInIt) {
    // With no right space on the view and 40 on the input, the input's right edge stops 40 short
    // of the view's.
    chat->SetViewRightSpace(0);
    chat->SetInputRightSpace(40);
    chat->SetInputBottomSpace(30);
    Type("I am :)");
    // Selects ":)", which the picked code then replaces.
    chat->Input()->lineEdit()->setSelection(5, 2);
    Click(chat->EmotionButton());
    TPopupBox *box = chat->PopupBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->windowFlags().testFlags(Qt::Tool | Qt::FramelessWindowHint |
                                             Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(box->testAttribute(Qt::WA_ShowWithoutActivating));
    TPictureView *picker = chat->PictureView();
    EXPECT_EQ(picker->size(), QSize(24 * 15, 24 * 6));
    EXPECT_EQ(box->size(), picker->size());
    EXPECT_EQ(picker->CellCount(), 90);
    const QPoint inputTop = chat->Input()->mapToGlobal(QPoint(0, 0));
    // x: the input's right edge - 360 + 40 puts the box's right edge at the view's; y: 144 above
    // the input's top, so the box sits on the input.
    EXPECT_EQ(box->pos(),
              QPoint(inputTop.x() + chat->Input()->width() - 360 + 40, inputTop.y() - 144))
        << "its right edge level with the view's";

    // Hovering over cell 5 shows that emoticon's name as a tooltip, and clicking it puts "/005" in
    // place of the selection.
    const QPoint cell = picker->CellRect(5).center();
    QMouseEvent move(QEvent::MouseMove, QPointF(cell), QPointF(picker->mapToGlobal(cell)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(picker, &move);
    EXPECT_EQ(picker->toolTip(), Text("流泪"));
    Click(picker, cell);
    EXPECT_EQ(Typed(), "I am /005");
    EXPECT_TRUE(box->isVisible()) << "picking keeps the picker open";

    // Sent straight to the line edit, a focus-out on its own closes the picker.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(chat->Input()->lineEdit(), &out);
    EXPECT_FALSE(box->isVisible()) << "the input lost the focus";
    Click(chat->EmotionButton());
    EXPECT_TRUE(box->isVisible());
    Click(chat->View()->viewport());
    EXPECT_FALSE(box->isVisible()) << "a click elsewhere";
}

TEST_F(ChatPanelTest, TheFocusAndTheDropDownPictureLeadToTheInput) {
    // The window is made active so that setFocus gives the input real focus.
    QApplication::setActiveWindow(&window);
    chat->setFocus();
    EXPECT_TRUE(chat->Input()->hasFocus()) << "the panel passes the focus on";
    window.setFocus();
    // Sends a line first so the history has an entry to drop down.
    Type("one");
    PressEnter();
    Click(chat->ComboxPicture());
    EXPECT_TRUE(chat->Input()->view()->isVisible()) << "the history drops down";
    chat->Input()->hidePopup();
}
