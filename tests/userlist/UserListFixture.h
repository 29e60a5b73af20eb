#pragma once
// The hub of the plugin tests with the real player list attached in place of the
// recording one, started at a table whose settings file has a level table; users reach
// the hub as the server sends them.

#include "panels/TPluginUser50.h"
#include "platform/ByteWriter.h"
#include "plugin/HubTestSupport.h"
#include "plugin/TPlayerMenu.h"
#include "widgets/QtText.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>

namespace UserListTest {

using HubTest::Configuration;
using HubTest::Me;

// A user record with results and money.
inline STRU_PLUGIN_USERINFO Player(int64_t id, uint8_t seat, bool player, const std::string &name,
                                   int64_t score = 0, int64_t beans = 0) {
    STRU_PLUGIN_USERINFO user = HubTest::User(id, seat, player, name);
    user.Score = score;
    user.Beans = beans;
    user.Gold = id * 10;
    return user;
}

inline std::string UserListPacket(const std::vector<STRU_PLUGIN_USERINFO> &users) {
    Platform::ByteWriter out;
    out.U8(9).U32LE(static_cast<uint32_t>(users.size()));
    for (const auto &user : users)
        out.Bytes(user.Bytes());
    return out.Take();
}

inline std::string Utf8(const QString &text) {
    return text.toStdString();
}

class UserListFixture : public HubTest::HubFixture {
protected:
    UserListFixture() {
        TIniFile settings = Settings();
        settings.WriteInteger("Level", "LevelCount", 2);
        settings.WriteString("Level", "Level1Name", "新手"_gbk);
        settings.WriteString("Level", "Level2Score", "100");
        settings.WriteString("Level", "Level2Name", "高手"_gbk);
        hub.SetPluginUser(panel);
        hall.HallPath = dir.path().toStdString() + "/hall/";
        Start();
        panel->show();
        QApplication::processEvents();
    }
    ~UserListFixture() override { delete panel; }

    TCardKepListView &List() const { return *panel->UserListView(); }
    // The texts of a row's six cells, as the list shows them.
    std::vector<std::string> Cells(int row) const {
        std::vector<std::string> cells;
        for (int tag = 0; tag < TPluginUser50::ColumnCount; ++tag)
            cells.push_back(Utf8(List().topLevelItem(row)->text(tag)));
        return cells;
    }
    // The ids of the rows, top to bottom, checked against the list's own rows.
    std::vector<int64_t> Order() const {
        std::vector<int64_t> ids;
        for (const auto &row : panel->Rows())
            ids.push_back(row.Id);
        for (int row = 0; row < List().topLevelItemCount(); ++row)
            EXPECT_EQ(Utf8(List().topLevelItem(row)->text(TPluginUser50::TagId)),
                      panel->CellText(panel->Rows()[size_t(row)], TPluginUser50::TagId));
        return ids;
    }
    QPoint RowPoint(int row) const {
        return List().visualItemRect(List().topLevelItem(row)).center();
    }
    void Mouse(QWidget *target, QEvent::Type type, QPoint at, Qt::MouseButton button) {
        QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    void ClickHeader(int tag) {
        QWidget *header = List().header()->viewport();
        const QPoint at(List().header()->sectionViewportPosition(tag) + 10, 5);
        Mouse(header, QEvent::MouseButtonPress, at, Qt::LeftButton);
        Mouse(header, QEvent::MouseButtonRelease, at, Qt::LeftButton);
    }
    void DoubleClick(int row) {
        QWidget *viewport = List().viewport();
        Mouse(viewport, QEvent::MouseButtonPress, RowPoint(row), Qt::LeftButton);
        Mouse(viewport, QEvent::MouseButtonRelease, RowPoint(row), Qt::LeftButton);
        Mouse(viewport, QEvent::MouseButtonDblClick, RowPoint(row), Qt::LeftButton);
        Mouse(viewport, QEvent::MouseButtonRelease, RowPoint(row), Qt::LeftButton);
        QApplication::processEvents();
    }

    TPluginUser50 *panel = new TPluginUser50;
};

} // namespace UserListTest
