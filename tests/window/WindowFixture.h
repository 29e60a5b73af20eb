#pragma once
// The game window started at a table through a fake hall, with four players and a
// watcher entering, the hall's folder (faces included) and the module's settings in the
// test's own folder.

#include "../plugin/HubTestSupport.h"
#include "support/FakeHall.h"

#include "panels/TPluginUser50.h"
#include "plugin/TPluginShare50.h"
#include "resources/Resources.h"
#include "window/TFormPluginClient.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace WindowTest {

using HubTest::Me;

constexpr int64_t Watcher = 20090;

class WindowFixture : public testing::Test {
protected:
    explicit WindowFixture(int screenWidth = 1280) {
        Resources::Initialize();
        qputenv("VESTRANO_WINDOW_DIR", (dir.path() + "/windows").toLocal8Bit());
        hall.HallPath = dir.path().toStdString() + "/hall/";
        QDir().mkpath(dir.path() + "/hall/Face");
        window = std::make_unique<TFormPluginClient>(nullptr, screenWidth);
        hub = window->PluginShare501();
        hub->SetIdentity(TModuleIdentity::Of(dir.path().toStdString() + "/", HubTest::ClassId,
                                             "2.101.0.111", "4002"));
        hub->SetInterface(&hall);
        TStartInfo start;
        start.TableKey = HubTest::TableKey;
        start.UserId = Me;
        start.Nickname = "me";
        hub->StartPlugin(start);
        window->show();
        hall.Calls.clear();
    }

    void Deliver(const std::string &packet) {
        hub->ReceivePacket(static_cast<int>(packet.size()),
                           reinterpret_cast<const uint8_t *>(packet.data()));
    }
    void Enter(const STRU_PLUGIN_USERINFO &record) { Deliver("\12" + record.Bytes()); }
    // The own player at seat 0, three more players and a watcher of seat 2.
    void FillTable() {
        auto me = HubTest::User(Me, 0, true, "me");
        me.Gold = 777;
        me.Beans = 1200;
        me.Score = 35;
        Enter(me);
        Enter(HubTest::User(20031, 1, true, "Lanlan"));
        Enter(HubTest::User(20032, 2, true, "Mingming"));
        Enter(HubTest::User(20033, 3, true, "Xiaohong"));
        Enter(HubTest::User(Watcher, 2, false, "watcher"));
    }
    QString Text(const char *label) const { return window->findChild<QLabel *>(label)->text(); }
    static std::string Utf8(const QString &text) { return text.toStdString(); }

    QTemporaryDir dir;
    FakeHall hall;
    std::unique_ptr<TFormPluginClient> window;
    TPluginShare50 *hub = nullptr;
};

} // namespace WindowTest
