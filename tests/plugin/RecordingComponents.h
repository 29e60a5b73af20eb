/*
 * Each recording component holds a reference to the same CallLog, so calls made to different
 * components interleave in one sequence. Lines are built with std::to_string, so one-byte and
 * boolean arguments print as numbers such as "3" or "1"; byte spans print through Hex. A few
 * overrides also forward to the base class, so its behaviour still runs alongside the record.
 * RecordingClient answers the hub's two yes-or-no questions from public fields. AnsweringDialog
 * replaces a waiting dialog with either an immediate answer or one given inside a nested wait.
 */
#pragma once
// Components that write every call the hub makes into one shared log, as
// "Operation(arguments)" lines, so tests can check what reached whom and in what order.

#include "plugin/TCustomPluginAction.h"
#include "plugin/TCustomPluginChat.h"
#include "plugin/TCustomPluginClient.h"
#include "plugin/TCustomPluginDialog.h"
#include "plugin/TCustomPluginEvents.h"
#include "plugin/TCustomPluginOption.h"
#include "plugin/TCustomPluginScore.h"
#include "plugin/TCustomPluginUser.h"

#include <QTimer>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using CallLog = std::vector<std::string>;

// The chat lines of a log, in order.
inline std::vector<std::string> ChatLinesOf(const CallLog &log) {
    // Keeps only lines that begin with the AddLine prefix, so other chat operations such as
    // SetLocked and InsertText are left out.
    std::vector<std::string> lines;
    for (const auto &line : log)
        if (line.starts_with("Chat.AddLine("))
            lines.push_back(line);
    return lines;
}

// Writes two upper-case hex digits per byte, high nibble first, so bytes 0A FF become "0AFF" and
// an empty span gives an empty string.
inline std::string Hex(std::span<const uint8_t> bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Logs each user-list override; UpdateUser and SetUserSeat also reach the base class.
class RecordingUser : public TCustomPluginUser {
public:
    explicit RecordingUser(CallLog &log)
        : m_log(log) {}
    void UserRightsChanged(uint8_t level, int64_t id) override {
        Log("User.RightsChanged(" + std::to_string(level) + "," + std::to_string(id) + ")");
    }
    // Only the number of records is logged, not their contents.
    void AddUsers(std::span<const STRU_PLUGIN_USERINFO> records) override {
        Log("User.AddUsers(" + std::to_string(records.size()) + ")");
    }
    // Logs the id, then lets the base class handle the record as well.
    void UpdateUser(const STRU_PLUGIN_USERINFO &record) override {
        Log("User.UpdateUser(" + std::to_string(record.UserId) + ")");
        TCustomPluginUser::UpdateUser(record);
    }
    void RemoveUser(int64_t id) override { Log("User.RemoveUser(" + std::to_string(id) + ")"); }
    // Logs all four values, then hands the seat change to the base class too.
    void SetUserSeat(uint8_t seat, uint8_t player, uint8_t valid, int64_t id) override {
        Log("User.SetUserSeat(" + std::to_string(seat) + "," + std::to_string(player) + "," +
            std::to_string(valid) + "," + std::to_string(id) + ")");
        TCustomPluginUser::SetUserSeat(seat, player, valid, id);
    }
    void SetScores(uint8_t phase, std::span<const TSettlementEntry> entries) override {
        Log("User.SetScores(" + std::to_string(phase) + "," + std::to_string(entries.size()) + ")");
    }
    void UserNetDelayChanged(int32_t delay, int64_t id) override {
        Log("User.NetDelay(" + std::to_string(delay) + "," + std::to_string(id) + ")");
    }
    void AdminListChanged(const std::string &text, int64_t id) override {
        Log("User.AdminList(" + text + "," + std::to_string(id) + ")");
    }
    void List147Changed(const std::string &text, int64_t id) override {
        Log("User.List147(" + text + "," + std::to_string(id) + ")");
    }
    void ConfigurationApplied() override { Log("User.ConfigurationApplied()"); }
    void Initialize() override { Log("User.Initialize()"); }
    void Finalize() override { Log("User.Finalize()"); }
    void LoadOptions() override { Log("User.LoadOptions()"); }
    void BeforeFinalize() override { Log("User.BeforeFinalize()"); }

private:
    // Appends to the shared log by reference, so lines stay in call order across components.
    void Log(std::string line) { m_log.push_back(std::move(line)); }
    CallLog &m_log;
};

// Logs each chat override; only SetLocked also reaches the base class.
class RecordingChat : public TCustomPluginChat {
public:
    explicit RecordingChat(CallLog &log)
        : m_log(log) {}
    // The base lock is applied before the line is logged, the reverse of the order in the user
    // overrides.
    void SetLocked(bool flag) override {
        TCustomPluginChat::SetLocked(flag);
        m_log.push_back("Chat.SetLocked(" + std::to_string(flag) + ")");
    }
    void AddLine(const std::string &text, int64_t kind) override {
        m_log.push_back("Chat.AddLine(" + text + "," + std::to_string(kind) + ")");
    }
    void InsertText(const std::string &text, bool keep) override {
        m_log.push_back("Chat.InsertText(" + text + "," + std::to_string(keep) + ")");
    }
    void Initialize() override { m_log.push_back("Chat.Initialize()"); }
    void Finalize() override { m_log.push_back("Chat.Finalize()"); }
    void LoadOptions() override { m_log.push_back("Chat.LoadOptions()"); }
    void BeforeFinalize() override { m_log.push_back("Chat.BeforeFinalize()"); }

private:
    CallLog &m_log;
};

// Logs each client override; only OnGameRecord and OnHubStarted also reach the base class.
class RecordingClient : public TCustomPluginClient {
public:
    explicit RecordingClient(CallLog &log)
        : m_log(log) {}
    void OnGameChannel0(int32_t value, int64_t id) override {
        Log("Client.Channel0(" + std::to_string(value) + "," + std::to_string(id) + ")");
    }
    void OnGameChannel1(int32_t value, int64_t id) override {
        Log("Client.Channel1(" + std::to_string(value) + "," + std::to_string(id) + ")");
    }
    // Channel data is logged in hex between the value and the id.
    void OnGameChannel2(int32_t value, std::span<const uint8_t> data, int64_t id) override {
        Log("Client.Channel2(" + std::to_string(value) + "," + Hex(data) + "," +
            std::to_string(id) + ")");
    }
    // Logged before the base class receives the record.
    void OnGameRecord(std::span<const uint8_t> record, int64_t sender) override {
        Log("Client.GameRecord(" + Hex(record) + "," + std::to_string(sender) + ")");
        TCustomPluginClient::OnGameRecord(record, sender);
    }
    void OnSeatReady(int seat) override { Log("Client.SeatReady(" + std::to_string(seat) + ")"); }
    void OnWatchPermission(bool flag) override {
        Log("Client.WatchPermission(" + std::to_string(flag) + ")");
    }
    void OnMood(uint8_t seat, const std::string &mood, int64_t id, int64_t target) override {
        Log("Client.Mood(" + std::to_string(seat) + "," + mood + "," + std::to_string(id) + "," +
            std::to_string(target) + ")");
    }
    void OnGameStart() override { Log("Client.GameStart()"); }
    void OnGameOver() override { Log("Client.GameOver()"); }
    void OnChatLine(const std::string &text, int64_t kind) override {
        Log("Client.ChatLine(" + text + "," + std::to_string(kind) + ")");
    }
    void OnSafeBoxReply(std::span<const uint8_t> payload) override {
        Log("Client.SafeBox(" + Hex(payload) + ")");
    }
    void OnServerText(const std::string &text) override { Log("Client.ServerText(" + text + ")"); }
    void OnOptionsAccepted() override { Log("Client.OptionsAccepted()"); }
    void OnExpelNotice(uint8_t phase, const std::string &reason, int64_t target,
                       int64_t initiator) override {
        Log("Client.Expel(" + std::to_string(phase) + "," + reason + "," + std::to_string(target) +
            "," + std::to_string(initiator) + ")");
    }
    void OnAdminNotice(uint8_t byte, const std::string &text, int64_t id) override {
        Log("Client.AdminNotice(" + std::to_string(byte) + "," + text + "," + std::to_string(id) +
            ")");
    }
    void OnRightsChanged(uint8_t level, int64_t id) override {
        Log("Client.RightsChanged(" + std::to_string(level) + "," + std::to_string(id) + ")");
    }
    void OnUserListReceived(std::span<const STRU_PLUGIN_USERINFO> records) override {
        Log("Client.UserList(" + std::to_string(records.size()) + ")");
    }
    void OnUserEntered(const STRU_PLUGIN_USERINFO &record) override {
        Log("Client.UserEntered(" + std::to_string(record.UserId) + ")");
    }
    void OnUserLeft(int64_t id) override { Log("Client.UserLeft(" + std::to_string(id) + ")"); }
    void OnSeatChanged(uint8_t seat, uint8_t player, uint8_t valid, int64_t id) override {
        Log("Client.SeatChanged(" + std::to_string(seat) + "," + std::to_string(player) + "," +
            std::to_string(valid) + "," + std::to_string(id) + ")");
    }
    void OnSettlement(uint8_t phase, std::span<const TSettlementEntry> entries) override {
        Log("Client.Settlement(" + std::to_string(phase) + "," + std::to_string(entries.size()) +
            ")");
    }
    void OnNetDelay(int32_t delay, int64_t id) override {
        Log("Client.NetDelay(" + std::to_string(delay) + "," + std::to_string(id) + ")");
    }
    // Type, target and op print as numbers, and the reason text is inserted unchanged.
    void OnKickNotice(uint8_t type, const std::string &reason, int64_t target,
                      int64_t op) override {
        Log("Client.Kick(" + std::to_string(type) + "," + reason + "," + std::to_string(target) +
            "," + std::to_string(op) + ")");
    }
    void OnSnapshot(std::span<const uint8_t> snapshot) override {
        Log("Client.Snapshot(" + Hex(snapshot) + ")");
    }
    // Face is a uint16_t and seat a uint8_t; both print as numbers.
    void OnSeatTaken(const std::string &name, uint16_t face, uint8_t seat, int64_t id) override {
        Log("Client.SeatTaken(" + name + "," + std::to_string(face) + "," + std::to_string(seat) +
            "," + std::to_string(id) + ")");
    }
    void OnSeatLeft(uint8_t seat, int64_t id) override {
        Log("Client.SeatLeft(" + std::to_string(seat) + "," + std::to_string(id) + ")");
    }
    // Logs, then runs the base start handling.
    void OnHubStarted() override {
        Log("Client.OnHubStarted()");
        TCustomPluginClient::OnHubStarted();
    }
    void OnHubClosing() override { Log("Client.OnHubClosing()"); }
    void OnOptionsLoaded() override { Log("Client.OnOptionsLoaded()"); }
    void OnHubStopping() override { Log("Client.OnHubStopping()"); }
    // Both answers come from the public fields below, which tests can set before the hub asks.
    bool ShowResultsInChat() override { return ShowResults; }
    bool CanLeaveFreely() override { return LeaveFreely; }

    // By default results are shown in chat and leaving freely is refused.
    bool ShowResults = true;
    bool LeaveFreely = false;

private:
    void Log(std::string line) { m_log.push_back(std::move(line)); }
    CallLog &m_log;
};

// Logs only the phase and entry count of each score update.
class RecordingScore : public TCustomPluginScore {
public:
    explicit RecordingScore(CallLog &log)
        : m_log(log) {}
    void SetScores(uint8_t phase, std::span<const TSettlementEntry> entries) override {
        m_log.push_back("Score.SetScores(" + std::to_string(phase) + "," +
                        std::to_string(entries.size()) + ")");
    }
    void Initialize() override { m_log.push_back("Score.Initialize()"); }
    void Finalize() override { m_log.push_back("Score.Finalize()"); }
    void LoadOptions() override { m_log.push_back("Score.LoadOptions()"); }
    void BeforeFinalize() override { m_log.push_back("Score.BeforeFinalize()"); }

private:
    CallLog &m_log;
};

// Logs each event text as given.
class RecordingEvents : public TCustomPluginEvents {
public:
    explicit RecordingEvents(CallLog &log)
        : m_log(log) {}
    void ShowEvent(const std::string &text) override {
        m_log.push_back("Events.ShowEvent(" + text + ")");
    }

private:
    CallLog &m_log;
};

// A dialog that answers at once with a chosen result instead of waiting.
class AnsweringDialog : public TCustomPluginDialog {
public:
    explicit AnsweringDialog(CallLog &log)
        : m_log(log) {}
    // Logs the caption, kind and life count, and keeps the current text in Texts before answering,
    // so tests can read every message shown.
    int Execute() override {
        m_log.push_back("Dialog.Execute(" + Caption().toStdString() + "," + std::to_string(Kind()) +
                        "," + std::to_string(LifeCount()) + ")");
        Texts.push_back(Text());
        // In nested mode the answer comes from inside the base Execute's wait. A zero-delay timer
        // runs WhileOpen and then closes the dialog with Answer, and the base result is returned.
        if (Nested) {
            // The real nested wait: the dialog is busy while WhileOpen runs from the loop.
            QTimer::singleShot(0, this, [this] {
                // std::exchange clears WhileOpen before calling it, so an Execute started from
                // within that work does not rerun it.
                if (auto work = std::exchange(WhileOpen, nullptr))
                    work();
                // If the work already ended the dialog, its result stands instead of Answer.
                if (Running())
                    SetModalResult(Answer);
            });
            return TCustomPluginDialog::Execute();
        }
        // Without nesting, WhileOpen runs synchronously and is kept, so it runs again on every
        // later Execute.
        if (WhileOpen)
            WhileOpen();
        // The text is cleared only on this non-nested path.
        SetText({});
        return Answer;
    }
    int SelectedIndex() override { return Selected; }
    void Initialize() override { m_log.push_back("Dialog.Initialize()"); }
    void Finalize() override { m_log.push_back("Dialog.Finalize()"); }
    void LoadOptions() override { m_log.push_back("Dialog.LoadOptions()"); }
    void BeforeFinalize() override { m_log.push_back("Dialog.BeforeFinalize()"); }

    // Returned by each non-nested Execute and set as the modal result in nested mode.
    int Answer = 1;
    // Value reported by SelectedIndex; -1 unless a test sets it.
    int Selected = -1;
    // Runs TLovelyPanel's own nested wait, so that the dialog reports itself busy.
    bool Nested = false;
    // Runs while the dialog is "open", as packets would in the nested wait.
    std::function<void()> WhileOpen;
    // One entry per Execute, in order, holding the text that was shown.
    std::vector<std::string> Texts;

private:
    CallLog &m_log;
};
