#pragma once
// What the lobby shows of every table of the server, and which tables have changed since
// the halls in the lobby last heard of them. The server sets each open table as it stands;
// a table never opened shows four free seats. Nicknames are the ones users logged in with.

#include "protocol/HallFrame.h"

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class LobbyBoard final {
public:
    explicit LobbyBoard(uint16_t tableCount);

    void Named(int64_t userId, const std::string &nickName);
    // The table as it stands now; the nicknames of its players are filled in here.
    void Set(HallProto::LobbyTable table);
    const HallProto::LobbyTable &Table(uint16_t number) const { return m_tables.at(number); }
    // Every table: what a hall entering the lobby receives.
    std::vector<HallProto::LobbyTablesFrame> Snapshot() const;
    // The tables that changed since the last call.
    std::vector<HallProto::LobbyTablesFrame> TakeChanges();

private:
    std::vector<HallProto::LobbyTablesFrame> Frames(const std::vector<uint16_t> &numbers) const;

    std::vector<HallProto::LobbyTable> m_tables;
    std::set<uint16_t> m_changed;
    std::unordered_map<int64_t, std::string> m_names;
};
