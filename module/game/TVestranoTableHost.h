#pragma once
// What the table's rules need from the panel around them: the hub's view of the local
// user, the ways out to the server, the controls that mirror the state and what the
// player should hear of. The game client implements it; tests and benchmarks use quiet
// stand-ins.

#include <cstdint>
#include <string>
#include <string_view>

// What happened at the table that the player hears of.
enum class TTableEvent {
    Played,
    // A bomb or a rocket was played.
    Bombed,
    Passed,
    // The own turn in play has WarningSeconds left.
    ClockWarning,
    // The own player's hand result.
    HandWon,
    HandLost,
};

class TVestranoTableHost {
public:
    virtual bool GameRunning() const = 0;
    virtual void SetGameRunning(bool running) = 0;
    virtual uint8_t OwnSeat() const = 0;
    virtual bool OwnIsPlayer() const = 0;
    virtual int64_t OwnUserId() const = 0;
    // Whether the keyboard focus is inside the main window.
    virtual bool WindowHasFocus() const = 0;

    virtual void SendRecord(std::string_view record) = 0;
    virtual void SendReady() = 0;
    virtual void RequestResync() = 0;

    // What the player sees and hears of the table; a host without a view ignores it.
    virtual void TableEvent(TTableEvent /*event*/) {}
    virtual void ShowNotice(bool /*flash*/, const std::string & /*text*/) {}
    // The player menu is enabled again and the chat unlocked.
    virtual void ReleaseMenuAndChat() {}
    virtual void StopClock() {}
    // The seat's hand was replaced (keepSelection: the own selection survives it).
    virtual void HandReplaced(int /*seat*/, bool /*keepSelection*/) {}
    virtual void CardsRemoved(int /*seat*/, std::string_view /*cards*/) {}
    virtual void CardsMarked(int /*seat*/, std::string_view /*cards*/) {}
    virtual void UpdateTrusteeMark() {}
    virtual void RefreshTable() {}
    // The clock number changed: its digits are drawn again.
    virtual void ClockChanged() {}
    // A play or pass was applied, or play began: the play button starts disabled and the
    // own hint is worked out again when the turn is the own seat's.
    virtual void TurnApplied() {}
    // A snapshot's state is in place, just before the table is refreshed.
    virtual void SnapshotApplied() {}
    // A hand result arrived: the score board is written.
    virtual void ShowHandResult() {}

protected:
    ~TVestranoTableHost() = default;
};
