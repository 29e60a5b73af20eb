#pragma once
// The hall's copy of the server's lobby: every table with its seats, watchers and state,
// as the server's lobby frames last told. A person may take a free seat or a robot's.

#include "protocol/HallFrame.h"

#include <cstdint>
#include <optional>
#include <vector>

class TLobbyTables final {
public:
    struct TSeatChoice {
        uint16_t Table = 0;
        uint8_t Seat = 0;
        bool operator==(const TSeatChoice &) const = default;
    };

    // A table count other than the one known resizes the lobby (the server restarted with
    // another count): tables beyond it go, new ones start with free seats.
    void Apply(const HallProto::LobbyTablesFrame &frame);
    const std::vector<HallProto::LobbyTable> &Tables() const { return m_tables; }
    // The first seat a person may take, in table order.
    std::optional<TSeatChoice> QuickPlaySeat() const;

    static bool Takeable(const HallProto::LobbySeat &seat);

private:
    std::vector<HallProto::LobbyTable> m_tables;
};
