// The game window's own work: creating it with every panel and picture, the boss key
// hiding and showing it, and a full repaint of the window at a table in play.

#include "../../tests/support/FakeHall.h"
#include "platform/WindowMessages.h"
#include "plugin/PluginPackets.h"
#include "plugin/TPluginShare50.h"
#include "resources/Resources.h"
#include "window/TBossKey.h"
#include "window/TFormPluginClient.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int64_t Me = 5000;

// The window started at a table with four players, shown.
struct Table {
    QTemporaryDir Dir;
    FakeHall Hall;
    std::unique_ptr<TFormPluginClient> Window;

    Table() {
        Resources::Initialize();
        qputenv("VESTRANO_WINDOW_DIR", (Dir.path() + "/windows").toLocal8Bit());
        Hall.HallPath = Dir.path().toStdString() + "/hall/";
        Window = std::make_unique<TFormPluginClient>(nullptr, 1280);
        TPluginShare50 *hub = Window->PluginShare501();
        hub->SetIdentity(TModuleIdentity::Of(Dir.path().toStdString() + "/",
                                             "{0031F69A-3715-4F10-8A9D-E0EA7B3AD7D7}"));
        hub->SetInterface(&Hall);
        TStartInfo start;
        start.TableKey = 1;
        start.UserId = Me;
        hub->StartPlugin(start);
        for (uint8_t seat = 0; seat < 4; ++seat) {
            STRU_PLUGIN_USERINFO user;
            user.UserId = seat == 0 ? Me : 20000 + seat;
            user.SetNickname("player" + std::to_string(seat));
            user.Seat = seat;
            user.Player = 1;
            const std::string packet = "\12" + user.Bytes();
            hub->ReceivePacket(int(packet.size()),
                               reinterpret_cast<const uint8_t *>(packet.data()));
        }
        Window->show();
        QApplication::processEvents();
    }
};

void WindowCreation(benchmark::State &state) {
    Resources::Initialize();
    for (auto _ : state) {
        TFormPluginClient window(nullptr, 1280);
        benchmark::DoNotOptimize(&window);
    }
}
BENCHMARK(WindowCreation)->Unit(benchmark::kMillisecond);

void BossKeyHideAndShow(benchmark::State &state) {
    Table table;
    const Platform::HWND handle = Platform::HandleOf(table.Window.get());
    for (auto _ : state) {
        Platform::SendMessage(handle, Platform::WM_HOTKEY, TBossKey::HotKeyId, 0);
        Platform::SendMessage(handle, Platform::WM_HOTKEY, TBossKey::HotKeyId, 0);
    }
    if (!table.Window->isVisible())
        state.SkipWithError("the window stayed hidden");
}
BENCHMARK(BossKeyHideAndShow)->Unit(benchmark::kMillisecond);

// Every child of the window painted into one picture of the window's size.
void FullRepaint(benchmark::State &state) {
    Table table;
    QImage picture(table.Window->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&picture);
        table.Window->render(&painter);
    }
}
BENCHMARK(FullRepaint)->Unit(benchmark::kMillisecond);

} // namespace
