/*
 * Checks the plugin dialog, which starts at 300 by 150: where SetKind places the OK and cancel
 * buttons and the choice list, which button caption SetLife writes its countdown into, and where
 * text lines sit. It also checks how Execute returns after a double-click or the close button,
 * that text is painted, that only the title strip drags it, and that a picture can enlarge it.
 * Each test builds its own dialog. Timers fired inside Execute's event loop act in place of the
 * user.
 */
#include "WidgetTestSupport.h"
#include "common/Gbk.h"
#include "panels/TPluginDialog50.h"
#include "resources/Resources.h"
#include "widgets/TLovelyTextBtn.h"

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QTimer>

#include <gtest/gtest.h>

TEST(PluginDialog, LaysOutItsButtonsByKind) {
    TPluginDialog50 dialog;
    ASSERT_EQ(dialog.size(), QSize(300, 150));
    auto *ok = dialog.OkButton();
    auto *cancel = dialog.CancelButton();
    dialog.SetKind(0);
    // Kind 0: a single OK button, centred and 10 pixels above the bottom, with no cancel button
    // and no list.
    EXPECT_EQ(ok->x(), (300 - ok->width()) / 2);
    EXPECT_EQ(ok->y(), 150 - ok->height() - 10);
    EXPECT_TRUE(cancel->isHidden());
    EXPECT_TRUE(dialog.ChoiceList()->isHidden());
    dialog.SetKind(2);
    // Kind 2 shows both buttons with three equal gaps: gap = (300 - 2w) / 3.
    const int gap = (300 - 2 * ok->width()) / 3;
    EXPECT_EQ(ok->x(), gap);
    EXPECT_EQ(cancel->x(), 2 * gap + ok->width());
    EXPECT_FALSE(cancel->isHidden());
    EXPECT_FALSE(dialog.ChoiceList()->isHidden());
    // The list starts at x 9 and y 24 + 4, leaves 9 + 5 on the right, and ends 5 pixels above the
    // buttons' top.
    EXPECT_EQ(dialog.ChoiceList()->geometry(),
              QRect(9, 24 + 4, 300 - 9 - 9 - 5, 150 - 28 - ok->height() - 10 - 5));
    // The close button sits 3 pixels in from the top right corner.
    EXPECT_EQ(dialog.CloseButton()->x(), 300 - dialog.CloseButton()->width() - 3);
    EXPECT_EQ(dialog.CloseButton()->y(), 3);
}

TEST(PluginDialog, CountsDownOnTheButtonThatTheTimeOutStandsFor) {
    TPluginDialog50 dialog;
    // With kind 1 the countdown is on the cancel button; a life of 0 drops the number.
    dialog.SetKind(1);
    dialog.SetLife(30);
    EXPECT_EQ(dialog.CancelButton()->Caption(), "取消(30)"_gbk);
    dialog.SetLife(29);
    EXPECT_EQ(dialog.CancelButton()->Caption(), "取消(29)"_gbk);
    dialog.SetLife(0);
    EXPECT_EQ(dialog.CancelButton()->Caption(), "取消"_gbk);
    // Kind 0 moves the countdown to OK, and cancel goes back to its plain caption.
    dialog.SetKind(0);
    dialog.SetLife(3);
    EXPECT_EQ(dialog.OkButton()->Caption(), "确定(3)"_gbk);
    EXPECT_EQ(dialog.CancelButton()->Caption(), "取消"_gbk);
}

TEST(PluginDialog, ThreeLinesSitSixteenPixelsApartAroundTheMiddle) {
    TPluginDialog50 dialog;
    const QRect middle = dialog.TextLineRect(1, 3);
    EXPECT_EQ(dialog.TextLineRect(0, 3).center().y(), middle.center().y() - 16);
    EXPECT_EQ(dialog.TextLineRect(2, 3).center().y(), middle.center().y() + 16);
    EXPECT_EQ(dialog.TextLineRect(0, 1), middle);
}

TEST(PluginDialog, AChoiceIsMadeByDoubleClickOrEnter) {
    TPluginDialog50 dialog;
    dialog.SetKind(2);
    dialog.SetItems(std::vector<std::string>{"阻碍游戏"_gbk, "说脏话"_gbk, "有作弊嫌疑"_gbk});
    // Setting items selects index 0.
    EXPECT_EQ(dialog.SelectedIndex(), 0);
    // The timer fires inside Execute's event loop; the double-click on item 2 ends it with 1, and
    // the close button later ends it with 3.
    QTimer::singleShot(10, [&] {
        dialog.SetSelectedIndex(2);
        emit dialog.ChoiceList()->itemDoubleClicked(dialog.ChoiceList()->item(2));
    });
    EXPECT_EQ(dialog.Execute(), 1);
    EXPECT_EQ(dialog.SelectedIndex(), 2);
    QTimer::singleShot(10, [&] { dialog.CloseButton()->OnClick(dialog.CloseButton()); });
    EXPECT_EQ(dialog.Execute(), 3);
    // nullopt empties the choice list.
    dialog.SetItems(std::nullopt);
    EXPECT_EQ(dialog.ChoiceList()->count(), 0);
}

// With VESTRANO_SHOTS set, the question as the player sees it is saved for review.
TEST(PluginDialog, DrawsItsTextTitleAndButtons) {
    Resources::Initialize();
    TPluginDialog50 dialog;
    dialog.SetCaption(QString::fromUtf8("警告"));
    dialog.SetKind(1);
    dialog.SetText("正在游戏中,如果您现在退出,\r\n将会扣除您的积分或游戏豆! "_gbk);
    dialog.SetLife(30);
    const QImage shot = dialog.grab().toImage();
    ASSERT_EQ(shot.size(), QSize(300, 150));
    // Counts pixels darker than grey 80 between x 20 and 279, from the first line's top to the
    // second line's bottom.
    int dark = 0;
    for (int y = dialog.TextLineRect(0, 2).top(); y < dialog.TextLineRect(1, 2).bottom(); ++y)
        for (int x = 20; x < 280; ++x)
            dark += qGray(shot.pixel(x, y)) < 80;
    EXPECT_GT(dark, 100) << "the two lines of text are drawn";
    // The render is saved only when the variable names a folder.
    if (const QByteArray dir = qgetenv("VESTRANO_SHOTS"); !dir.isEmpty())
        shot.save(QString::fromLocal8Bit(dir) + "/dialog.png");
}

// The dialog is moved by its title strip like a window by its caption, and only by that.
TEST(PluginDialog, MovesByItsTitleStripOnly) {
    WidgetTest::Table table(0xFF2E6B3A);
    table.resize(800, 600);
    auto *dialog = new TPluginDialog50(&table);
    dialog->move(100, 100);
    dialog->show();
    table.show();
    // Press, move by the global offset, then release; a dialog that follows ends up shifted by
    // exactly that offset.
    const auto drag = [&](QPoint from, QPoint by) {
        const QPointF global = dialog->mapToGlobal(QPointF(from));
        QMouseEvent press(QEvent::MouseButtonPress, from, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(dialog, &press);
        QMouseEvent move(QEvent::MouseMove, from, global + by, Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(dialog, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, from, global + by, Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(dialog, &release);
    };
    // A press at y equal to TitleHeight still counts as the strip: (100, 100) + (40, 25) = (140,
    // 125). One pixel lower, nothing moves.
    drag(QPoint(150, dialog->TitleHeight()), QPoint(40, 25));
    EXPECT_EQ(dialog->pos(), QPoint(140, 125));
    drag(QPoint(150, dialog->TitleHeight() + 1), QPoint(40, 25));
    EXPECT_EQ(dialog->pos(), QPoint(140, 125)) << "below the title strip";
}

TEST(PluginDialog, APictureEnlargesTheDialogButNeverShrinksIt) {
    TPluginDialog50 dialog;
    // Width becomes max(300, 420) = 420 and height stays max(150, 120) = 150; the close button
    // follows the new right edge.
    dialog.SetPicture(WidgetTest::Solid(QSize(420, 120), 0xFF336699));
    EXPECT_EQ(dialog.size(), QSize(420, 150));
    EXPECT_EQ(dialog.CloseButton()->x(), 420 - dialog.CloseButton()->width() - 3);
    // A smaller picture leaves 420 by 150 unchanged; a taller one raises the height to 260, and
    // the buttons move to 10 pixels above the new bottom.
    dialog.SetPicture(WidgetTest::Solid(QSize(100, 90), 0xFF336699));
    EXPECT_EQ(dialog.size(), QSize(420, 150));
    dialog.SetPicture(WidgetTest::Solid(QSize(200, 260), 0xFF336699));
    EXPECT_EQ(dialog.size(), QSize(420, 260));
    EXPECT_EQ(dialog.OkButton()->y(), 260 - dialog.OkButton()->height() - 10);
}
