/*
 * Holds one LobbyTable per table number, fills in nicknames as tables are set, and records which
 * numbers changed. Snapshot and TakeChanges both cut their lists into frames through Frames.
 * TakeChanges empties the changed set, so each change goes out once.
 */
#include "LobbyBoard.h"

using namespace HallProto;

LobbyBoard::LobbyBoard(uint16_t tableCount)
    : m_tables(tableCount) {
    for (uint16_t number = 0; number < tableCount; ++number)
        m_tables[number].Number = number;
}

void LobbyBoard::Named(int64_t userId, const std::string &nickName) {
    m_names[userId] = nickName;
}

void LobbyBoard::Set(LobbyTable table) {
    // Numbers past the board's size are ignored.
    if (table.Number >= m_tables.size())
        return;
    for (LobbySeat &seat : table.Seats)
        if (seat.State == SeatState::Player || seat.State == SeatState::Dropped) {
            const auto name = m_names.find(seat.UserId);
            // Only occupied seats get a name; a user id never named gets an empty one.
            seat.NickName = name == m_names.end() ? std::string() : name->second;
        }
    // Compared after the names are filled in, so setting an unchanged table marks nothing.
    if (m_tables[table.Number] == table)
        return;
    m_changed.insert(table.Number);
    m_tables[table.Number] = std::move(table);
}

std::vector<LobbyTablesFrame> LobbyBoard::Snapshot() const {
    std::vector<uint16_t> numbers(m_tables.size());
    for (size_t i = 0; i < numbers.size(); ++i)
        numbers[i] = static_cast<uint16_t>(i);
    return Frames(numbers);
}

std::vector<LobbyTablesFrame> LobbyBoard::TakeChanges() {
    const std::vector<uint16_t> numbers(m_changed.begin(), m_changed.end());
    m_changed.clear();
    return Frames(numbers);
}

std::vector<LobbyTablesFrame> LobbyBoard::Frames(const std::vector<uint16_t> &numbers) const {
    std::vector<LobbyTablesFrame> frames;
    for (size_t i = 0; i < numbers.size(); ++i) {
        // With 25 numbers and a limit of 10, new frames start at i 0, 10 and 20 and hold 10, 10
        // and 5 tables; each frame carries the board's full table count. No numbers give no
        // frames.
        if (i % MaxLobbyTables == 0)
            frames.push_back(LobbyTablesFrame{static_cast<uint16_t>(m_tables.size()), {}});
        frames.back().Tables.push_back(m_tables[numbers[i]]);
    }
    return frames;
}
