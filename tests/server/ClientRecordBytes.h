/*
 * Rebuilds the bytes a client sends for each kind of client record by reusing the record builders.
 * Play and bid records are built in their broadcast form, and then their first byte is overwritten
 * with the client kind. A pass record is written out by hand.
 */
#pragma once
// What a module sends for a client record: the bytes of its game record (hub sub-kind 1).

#include "game/GameRecords.h"

#include <string>
#include <type_traits>
#include <variant>

inline std::string ClientRecordBytes(const GameRecords::ClientRecord &record) {
    using namespace GameRecords;
    return std::visit(
        [](const auto &r) -> std::string {
            using T = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<T, PlayRequest>) {
                std::string out = Played(r.Seat, r.Cards, r.Faces);
                out[0] = gmPlay;
                return out;
            } else if constexpr (std::is_same_v<T, PassRequest>) {
                // The pass record is two bytes: the client pass kind, then the seat.
                return {char(gmPass), char(r.Seat)};
            } else if constexpr (std::is_same_v<T, BidRequest>) {
                std::string out = BidMade(r.Seat, r.Points);
                out[0] = gmBid;
                return out;
            } else {
                // Any alternative other than play, pass or bid is encoded as a trustee record,
                // with no kind rewrite.
                return Trustee(r.Seat, r.On);
            }
        },
        record);
}
