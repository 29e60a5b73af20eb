// The chat panel's own work: a player's line with two emoticons going into a view that
// is one line short of its trim, and a table chat packet from the hall's delivery to the
// line shown in the panel.

#include "../../tests/support/FakeHall.h"
#include "common/Emoticons.h"
#include "panels/TChatTextView.h"
#include "panels/TPluginChat50.h"
#include "platform/ResourceImages.h"
#include "plugin/OutgoingPackets.h"
#include "plugin/TCustomPluginUser.h"
#include "plugin/TPluginShare50.h"
#include "resources/ArtCatalog.h"
#include "resources/Resources.h"
#include "widgets/TImageList.h"

#include <QApplication>
#include <QDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int64_t Me = 5000;
constexpr int64_t Sender = 20001;

// The panel in a shown window, attached to a started hub that knows the sender.
struct Table {
    FakeHall Hall;
    QWidget Window;
    TPluginChat50 *Chat = new TPluginChat50(&Window);
    TCustomPluginUser User;
    TImageList Emoticons;
    TPluginShare50 Hub;

    Table() {
        Resources::Initialize();
        for (int i = 0; i < Emoticons::Count; ++i)
            Emoticons.Add(Platform::ResourceImage(std::string(Resources::kEmoticonPrefix) +
                                                  Emoticons::Code(i).substr(1)));
        Chat->SetEmotionImages(&Emoticons);
        Chat->SetViewBottomSpace(30);
        Chat->SetInputBottomSpace(5);
        const std::string folder = QDir::tempPath().toStdString() + "/";
        Hub.SetIdentity(TModuleIdentity::Of(folder, "{BENCH-CHAT}", "1", "1"));
        User.SetHideInfo(false);
        Hub.SetPluginUser(&User);
        Hub.SetPluginChat(Chat);
        Hub.SetInterface(&Hall);
        TStartInfo start;
        start.UserId = Me;
        Hub.StartPlugin(start);
        STRU_PLUGIN_USERINFO sender;
        sender.UserId = Sender;
        sender.SetNickname("Sender");
        Deliver("\12" + sender.Bytes());
        Window.resize(320, 370);
        Window.show();
        QApplication::processEvents();
    }
    void Deliver(const std::string &packet) {
        Hub.ReceivePacket(static_cast<int>(packet.size()),
                          reinterpret_cast<const uint8_t *>(packet.data()));
    }
};

// Every timed line is the 120th: the view drops its 81 oldest lines each time.
void BM_AddLineWithTwoEmoticonsTrimmingTheView(benchmark::State &state) {
    Table table;
    const std::string line = "good hand /013 well played /079!";
    for (auto _ : state) {
        state.PauseTiming();
        for (int lines = table.Chat->View()->LineCount(); lines < TChatTextView::MaxLines - 1;
             ++lines)
            table.Chat->AddLine("an earlier line of the table's chat", Sender);
        state.ResumeTiming();
        table.Chat->AddLine(line, Sender);
    }
    benchmark::DoNotOptimize(table.Chat->View()->LineCount());
}
BENCHMARK(BM_AddLineWithTwoEmoticonsTrimmingTheView)->Unit(benchmark::kMicrosecond);

// Steady state: the view fills up and is trimmed as at a real table.
void BM_ChatPacketToShownLine(benchmark::State &state) {
    Table table;
    const std::string packet =
        PluginPackets::TextPacket(Sender, 67, "anyone for another hand? /000");
    for (auto _ : state)
        table.Deliver(packet);
    benchmark::DoNotOptimize(table.Chat->View()->LineCount());
}
BENCHMARK(BM_ChatPacketToShownLine)->Unit(benchmark::kMicrosecond);

} // namespace
