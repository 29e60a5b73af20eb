#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One seat's part in the current hand, as the table keeps it; indexed by seat number,
// unlike the seat records of TSeatInfo, which the seat order may assign to other seats.
struct TTableSeat {
    // The hand as last sent by the server, and the same less the cards played since.
    std::string Hand;
    std::string LiveHand;
    // The seat's play in the current trick and its faces (TVestranoTable::PassMark: it
    // passed), and those of the play before its current turn.
    std::string TrickPlay;
    std::string TrickFaces;
    std::string PrevPlay;
    std::string PrevFaces;
    // The cards a snapshot asks to mark in the hand.
    std::string Marks;
    int64_t Bid = 0;
    bool HasBid = false;
    // As the server last reported it.
    bool Trustee = false;
    // The own seat's turns in this game and, for each, whether its clock had run out.
    int32_t TurnCount = 0;
    std::vector<bool> TimeoutLog;
    // The pass mark is drawn at once because this seat's pass ended the trick.
    bool TrickEndPass = false;
};
