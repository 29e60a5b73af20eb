/*
 * A test double for the table host that needs no widgets. Its getters answer from public fields
 * that a test sets before building a table. Each callback the table makes is recorded as a pushed
 * entry or a bumped counter, so a test can read afterwards what the table asked for, in order. Raw
 * sent records are kept in Sent, and SentRecords decodes them.
 */
#pragma once
// A table host for the rules without any widget: answers the hub's questions from its
// fields and records everything the table asks of it.

#include "game/GameRecordCodec.h"
#include "game/TVestranoTableHost.h"

#include <span>
#include <string>
#include <vector>

class FakeTableHost final : public TVestranoTableHost {
public:
    // Each query returns the matching public field unchanged, so a test sets the seat, role, user
    // id and focus before building the table. SetGameRunning writes the same field that
    // GameRunning reads.
    bool GameRunning() const override { return Running; }
    void SetGameRunning(bool running) override { Running = running; }
    uint8_t OwnSeat() const override { return Seat; }
    bool OwnIsPlayer() const override { return Player; }
    int64_t OwnUserId() const override { return UserId; }
    bool WindowHasFocus() const override { return Focus; }

    void TableEvent(TTableEvent event) override { Events.push_back(event); }
    // A flashing notice goes to Flashes and any other notice goes to Notices, so a test can tell
    // the two kinds apart.
    void ShowNotice(bool flash, const std::string &text) override {
        (flash ? Flashes : Notices).push_back(text);
    }
    // Keeps the raw bytes of each record in send order; SentRecords decodes them later.
    void SendRecord(std::string_view record) override { Sent.emplace_back(record); }
    void SendReady() override { ++ReadySent; }
    void RequestResync() override { ++Resyncs; }
    void ReleaseMenuAndChat() override { ++Releases; }
    void StopClock() override { ++ClockStops; }
    // Hand replacement and card removal are ignored, so tests read hands from the table rather
    // than from the host.
    void HandReplaced(int, bool) override {}
    void CardsRemoved(int, std::string_view) override {}
    void CardsMarked(int seat, std::string_view cards) override {
        // Stored as "seat:cards", for example "2:AB", so one string comparison checks both the
        // seat and the cards.
        Marked.push_back(std::to_string(seat) + ":" + std::string(cards));
    }
    void UpdateTrusteeMark() override {}
    void RefreshTable() override { ++Refreshes; }
    void ClockChanged() override { ++ClockChanges; }
    void TurnApplied() override { ++TurnsApplied; }
    void SnapshotApplied() override {}
    void ShowHandResult() override { ++ResultsShown; }

    // The records sent, decoded.
    std::vector<GameRecordCodec::TGameRecord> SentRecords() const {
        // Dereferences each decode result without checking it, so it relies on every sent record
        // decoding.
        std::vector<GameRecordCodec::TGameRecord> records;
        for (const auto &bytes : Sent)
            records.push_back(*GameRecordCodec::Decode(
                std::span(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size())));
        return records;
    }

    // By default the host is a player at seat 0 with user id 5000, its window has focus, and no
    // game is running.
    bool Running = false;
    uint8_t Seat = 0;
    bool Player = true;
    int64_t UserId = 5000;
    bool Focus = true;
    std::vector<TTableEvent> Events;
    std::vector<std::string> Notices;
    std::vector<std::string> Flashes;
    std::vector<std::string> Sent;
    std::vector<std::string> Marked;
    int ReadySent = 0;
    int Resyncs = 0;
    int Releases = 0;
    int ClockStops = 0;
    int Refreshes = 0;
    int ClockChanges = 0;
    int TurnsApplied = 0;
    int ResultsShown = 0;
};
