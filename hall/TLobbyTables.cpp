/*
 * Apply keeps the table vector at the latest frame's count and overwrites only the tables the
 * frame carries. QuickPlaySeat then scans that vector.
 */
#include "hall/TLobbyTables.h"

using namespace HallProto;

bool TLobbyTables::Takeable(const LobbySeat &seat) {
    return seat.State == SeatState::Free || seat.State == SeatState::Robot;
}

void TLobbyTables::Apply(const LobbyTablesFrame &frame) {
    const size_t known = m_tables.size();
    // Tables added beyond the old size take their index as their number, with the remaining fields
    // false, zero and empty, until a frame describes them.
    m_tables.resize(frame.TableCount);
    for (size_t number = known; number < m_tables.size(); ++number)
        m_tables[number] = LobbyTable{static_cast<uint16_t>(number), false, 0, {}};
    for (const LobbyTable &table : frame.Tables)
        if (table.Number < m_tables.size())
            m_tables[table.Number] = table;
}

// In table order, so that people who press quick play meet at the same table.
std::optional<TLobbyTables::TSeatChoice> TLobbyTables::QuickPlaySeat() const {
    for (const LobbyTable &table : m_tables)
        for (size_t seat = 0; seat < table.Seats.size(); ++seat)
            if (Takeable(table.Seats[seat]))
                return TSeatChoice{table.Number, static_cast<uint8_t>(seat)};
    return std::nullopt;
}
