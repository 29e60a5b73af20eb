/*
 * Renders each of the four panels offscreen, saves every image as a PNG in a renders folder beside
 * the test program, and checks its pixels. Each title strip must show light caption text. In the
 * action panel, the grid's second row must show its border lines, its grey corner and text in the
 * template colour.
 */
#include "PanelTestSupport.h"
#include "panels/TPluginAction50.h"
#include "panels/TPluginDialog50.h"
#include "panels/TPluginEvents50.h"
#include "panels/TPluginOption50.h"
#include "widgets/QtText.h"

#include <QCheckBox>
#include <QDir>
#include <QTableWidget>

#include <cstdlib>

namespace {

// Every panel as the player sees it, saved beside the test program for review.
class PanelRenderTest : public PanelTest::PanelFixture {
protected:
    static QImage Render(QWidget &panel, const QString &name) {
        const QImage shot = WidgetTest::Shot(panel);
        const QString dir = QCoreApplication::applicationDirPath() + "/renders";
        // mkpath also succeeds when the folder exists, so renders from earlier runs are
        // overwritten.
        QDir().mkpath(dir);
        shot.save(dir + "/" + name + ".png");
        return shot;
    }
    // The caption, white over the blue title strip.
    static void ExpectTitle(const QImage &shot, int titleHeight) {
        int white = 0;
        // Counts pixels with a grey level above 170 in columns 50 to 149 of the title rows; more
        // than 20 means caption text was drawn.
        for (int y = 0; y < titleHeight; ++y)
            for (int x = 50; x < 150; ++x)
                white += qGray(shot.pixel(x, y)) > 170;
        EXPECT_GT(white, 20);
    }
};

TEST_F(PanelRenderTest, EachPanelDrawsItsTitleButtonsAndContents) {
    TPluginDialog50 dialog;
    dialog.SetCaption(QString::fromUtf8("确认"));
    dialog.SetKind(2);
    dialog.SetItems(std::vector<std::string>{"阻碍游戏"_gbk, "说脏话"_gbk});
    dialog.SetText("请选择踢人的理由"_gbk);
    dialog.SetLife(30);
    ExpectTitle(Render(dialog, "dialog"), dialog.TitleHeight());

    TPluginOption50 options;
    (new QCheckBox(QString::fromUtf8("音效"), &options))->move(20, 45);
    ExpectTitle(Render(options, "options"), options.TitleHeight());

    TPluginEvents50 events;
    events.ShowEvent("@$本周末所有对局积分加倍！@$周末活动@$去看看@$www.example.org"_gbk);
    ExpectTitle(Render(events, "events"), events.TitleHeight());

    TPluginAction50 action;
    const QImage shot = Render(action, "action");
    ExpectTitle(shot, action.TitleHeight());
    // The second row: the first is under the editor.
    const QRect secondCell(5, 34 + 19, 257, 19);
    EXPECT_EQ(shot.pixel(secondCell.left(), secondCell.center().y()), 0xFF000000) << "black line";
    EXPECT_EQ(shot.pixel(secondCell.left() + 1, secondCell.center().y()), 0xFFFFFFFF)
        << "white line";
    EXPECT_EQ(shot.pixel(secondCell.right() - 2, secondCell.bottom() - 1), 0xFF999999);
    // Counts pixels whose red, green and blue differences from 0x19, 0x43 and 0x59 add up to less
    // than 60.
    int text = 0;
    for (int x = secondCell.left() + 2; x < secondCell.right(); ++x)
        for (int y = secondCell.top() + 2; y < secondCell.bottom(); ++y)
            text += std::abs(qRed(shot.pixel(x, y)) - 0x19) +
                        std::abs(qGreen(shot.pixel(x, y)) - 0x43) +
                        std::abs(qBlue(shot.pixel(x, y)) - 0x59) <
                    60;
    EXPECT_GT(text, 20) << "the template in its colour";
}

} // namespace
