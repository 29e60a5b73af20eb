// The player list with 200 users known to the hub, nothing painted: filling an empty
// list, refreshing one present row, and a header click's sort.

#include "../../tests/support/FakeHall.h"
#include "common/TIniFile.h"
#include "panels/TPluginUser50.h"
#include "plugin/TCustomPluginShare.h"

#include <QApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int64_t Me = 5000;
constexpr int Users = 200;

struct Table {
    FakeHall Hall;
    TCustomPluginShare Hub;
    std::unique_ptr<TPluginUser50> Panel;
    std::vector<STRU_PLUGIN_USERINFO> Records;

    Table() {
        const std::string folder = QDir::tempPath().toStdString() + "/";
        {
            TIniFile settings(folder + "{BENCHUSERS}.ini");
            // The level table written here is read through the "{BENCHUSERS}" identity set below,
            // so the users' scores fall into three named levels.
            settings.WriteInteger("Level", "LevelCount", 3);
            settings.WriteString("Level", "Level2Score", "100");
            settings.WriteString("Level", "Level3Score", "1000");
            for (int level = 1; level <= 3; ++level)
                settings.WriteString("Level", "Level" + std::to_string(level) + "Name",
                                     "Level " + std::to_string(level));
        }
        Hub.SetIdentity(TModuleIdentity::Of(folder, "{BENCHUSERS}", "1", "1"));
        Hub.SetInterface(&Hall);
        for (int i = 0; i < Users; ++i) {
            STRU_PLUGIN_USERINFO user;
            // Ids are 10000 plus i*7919 mod 100000, for example i = 1 gives 17919; 7919 shares no
            // factor with 100000, so the 199 ids stay distinct, while i = 100 gets Me.
            user.UserId = i == Users / 2 ? Me : 10000 + (i * 7919) % 100000;
            user.SetNickname((i % 3 ? "player" : "Player") + std::to_string((i * 31) % 997));
            user.Seat = uint8_t(i % 4);
            // Scores run from -500 to 1499; i = 1 gives 1919 - 500 = 1419.
            user.Score = (i * 7919) % 2000 - 500;
            user.Beans = (i * 104729) % 50000;
            user.Gold = i;
            Records.push_back(user);
            // Each user goes both into Records, which feeds AddUsers, and into the hub's room,
            // which UpdateUser's lookup reads.
            Hub.Room().AddUser(user);
        }
        // The panel is made and attached to the hub before StartPlugin runs.
        NewPanel();
        TStartInfo start;
        start.UserId = Me;
        Hub.StartPlugin(start);
    }
    // Each call replaces the panel with an empty one and attaches it as the hub's user component.
    void NewPanel() {
        Panel = std::make_unique<TPluginUser50>();
        Hub.SetPluginUser(Panel.get());
        Panel->Initialize();
    }
};

void BM_AddUsersIntoAnEmptyList(benchmark::State &state) {
    Table table;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh panel is made outside the timing, so every timed AddUsers fills an empty list.
        table.NewPanel();
        state.ResumeTiming();
        table.Panel->AddUsers(table.Records);
    }
    state.counters["rows"] = double(table.Panel->Rows().size());
}
BENCHMARK(BM_AddUsersIntoAnEmptyList)->Unit(benchmark::kMillisecond);

// A present row in the middle, its score changed each time so its cells are rewritten.
void BM_UpdatePresentUser(benchmark::State &state) {
    Table table;
    table.Panel->AddUsers(table.Records);
    // Index 77 is neither the first nor the own user's row at 100; the pointer is into the hub's
    // room data, so the change below is made there.
    STRU_PLUGIN_USERINFO *user = table.Hub.Room().FindUser(table.Records[77].UserId);
    for (auto _ : state) {
        user->Score += 1;
        table.Panel->UpdateUser(*user);
    }
    benchmark::DoNotOptimize(table.Panel->Rows().data());
}
BENCHMARK(BM_UpdatePresentUser)->Unit(benchmark::kMicrosecond);

// Each click on the same header turns the order, so every sort moves every row.
void BM_SortTwoHundredRows(benchmark::State &state) {
    Table table;
    table.Panel->AddUsers(table.Records);
    // A row is selected so the sorts run with a selection present.
    table.Panel->SelectUser(table.Records[10].UserId);
    const int tag = int(state.range(0));
    for (auto _ : state)
        table.Panel->SortBy(tag);
    benchmark::DoNotOptimize(table.Panel->Rows().data());
}
BENCHMARK(BM_SortTwoHundredRows)
    ->ArgName("tag")
    ->Arg(TPluginUser50::TagName)
    ->Arg(TPluginUser50::TagScore)
    ->Unit(benchmark::kMillisecond);

} // namespace
