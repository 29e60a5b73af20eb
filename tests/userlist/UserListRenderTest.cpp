// The player list as the main window sets it up, with four players and a watcher and
// another player's row selected, rendered to userlist-renders/ in the build tree and
// checked for the colours of the rows and the header.
#include "UserListFixture.h"

#include <QDir>

using namespace UserListTest;

namespace {

const QRgb Blue = qRgb(0, 0, 255);
const QRgb Red = qRgb(255, 0, 0);
const QRgb White = qRgb(255, 255, 255);
const QRgb Grey = qRgb(0x80, 0x80, 0x80);

template <typename Test> int CountOf(const QImage &image, QRect area, Test test) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += test(image.pixel(x, y));
    return count;
}

int CountOf(const QImage &image, QRect area, QRgb colour) {
    return CountOf(image, area, [colour](QRgb pixel) { return pixel == colour; });
}

// Text is drawn smoothed: its core pixels lean to the font colour.
bool Reddish(QRgb pixel) {
    return qRed(pixel) > 150 && qGreen(pixel) < 90;
}
bool Dark(QRgb pixel) {
    return qGray(pixel) < 60;
}

class UserListRender : public UserListFixture {};

} // namespace

TEST_F(UserListRender, FourPlayersAndAWatcherWithOneRowSelected) {
    Configure({});
    Deliver(UserListPacket({Player(Me, 0, true, "我自己"_gbk, 40, 300),
                            Player(6001, 1, true, "张三"_gbk, 150, 1200),
                            Player(6002, 2, true, "LongerNameHere", -5, 80),
                            Player(6003, 3, true, "王五"_gbk, 520, 3000),
                            Player(6100, 1, false, "旁观者"_gbk, 0, 10)}));
    panel->HideColumn(TPluginUser50::TagId);
    panel->HideColumn(TPluginUser50::TagGold);
    panel->SetColumnWidth(TPluginUser50::TagLevel, 40);
    panel->SetColumnWidth(TPluginUser50::TagBeans, 48);
    panel->SetColumnWidth(TPluginUser50::TagScore, 48);
    panel->SetColumnCaption(TPluginUser50::TagName, "昵称"_gbk);
    panel->SetColumnCaption(TPluginUser50::TagLevel, "等级"_gbk);
    panel->SetColumnCaption(TPluginUser50::TagBeans, "beans");
    panel->SetColumnCaption(TPluginUser50::TagScore, "score");
    panel->SelectUser(6002);
    panel->SetUserListColor(White);
    panel->show();
    QApplication::processEvents();

    const QImage screen = panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString dir = QStringLiteral(VESTRANO_RENDER_DIR);
    QDir().mkpath(dir);
    EXPECT_TRUE(screen.save(dir + "/userlist-five-rows.png"));
    EXPECT_EQ(screen.size(), QSize(242, 160));

    const QPoint origin = List().viewport()->mapTo(panel, QPoint(0, 0));
    const auto rowRect = [&](int row) {
        return List().visualItemRect(List().topLevelItem(row)).translated(origin);
    };
    const QRect own = rowRect(0), selected = rowRect(2), other = rowRect(1), watcher = rowRect(4);
    const int rowsWidth = 40 + 40 + 48 + 48 + 50;
    // The selected row is filled from 2 pixels in and written in white.
    EXPECT_EQ(screen.pixel(selected.left(), selected.center().y()), White);
    EXPECT_EQ(screen.pixel(selected.left() + 1, selected.top()), White);
    EXPECT_EQ(screen.pixel(selected.left() + 2, selected.top()), Blue);
    EXPECT_GT(CountOf(screen, selected, White), 20);
    // The own row in red on blue, the others in black on grey.
    EXPECT_EQ(screen.pixel(own.left(), own.top()), Blue);
    EXPECT_GT(CountOf(screen, own, Reddish), 20);
    EXPECT_EQ(screen.pixel(other.left(), other.top()), Grey);
    EXPECT_GT(CountOf(screen, other, Dark), 20);
    EXPECT_EQ(CountOf(screen, other, Reddish), 0);
    EXPECT_EQ(screen.pixel(watcher.left() + 1, watcher.top()), Grey);
    EXPECT_EQ(screen.pixel(rowsWidth + 10, other.center().y()), White) << "beyond the columns";
    // The header: blue with red separators.
    const int headerY = List().header()->mapTo(panel, QPoint(0, 5)).y();
    EXPECT_EQ(screen.pixel(screen.width() - 5, headerY), Blue);
    EXPECT_EQ(CountOf(screen, QRect(0, headerY, 242, 1), Red), 3) << "between four columns";
}
