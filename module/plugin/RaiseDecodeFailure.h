#pragma once
// The one place that decides what becomes of input the hub cannot decode. Most of it is
// dropped whole, as if it had never arrived; the table's records and snapshot that name a
// seat or a bid the table cannot hold end the packet's handling with std::invalid_argument.
// Header-only, so the table's rules library uses it without linking the hub.

#include "platform/TDecoded.h"

#include <stdexcept>

enum class TDecodedInput { HubPacket, TableConfiguration, GameRecord, TableSnapshot };

// Returns when the failure is to be dropped; throws the caller's exception otherwise.
inline void RaiseDecodeFailure(TDecodedInput input, const Platform::TDecodeFailure &failure) {
    using enum Platform::TDecodeReason;
    struct TRaised {
        TDecodedInput Input;
        Platform::TDecodeReason Reason;
        const char *Message;
    };
    static constexpr TRaised Raised[] = {
        {TDecodedInput::GameRecord, BadSeat, "game record names a seat outside the table"},
        {TDecodedInput::GameRecord, OutOfRange, "game record bids more than 32 bits hold"},
        {TDecodedInput::TableSnapshot, BadSeat, "table snapshot names a seat outside the table"},
    };
    for (const auto &raised : Raised)
        if (raised.Input == input && raised.Reason == failure.Reason)
            throw std::invalid_argument(raised.Message);
}
