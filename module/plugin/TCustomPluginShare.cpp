/*
 * Central hub of the table module: it holds the hall's request interface and the table's
 * components, and runs their lifecycles. Call order is `SetInterface`, then component attachment,
 * then `StartPlugin`, then packets, then `StopPlugin`. Each hall packet goes from `ReceivePacket`
 * to `DispatchPacket`, is decoded by `PluginPackets::Decode`, and is routed by `Dispatch` to one
 * handler, which usually passes it on to the game client. Outgoing packets all pass through
 * `Send`, which drops most of them once the table is refused and throws `EHallRequestFailed` when
 * the hall fails a call. Shared state (own seat, game running, chat lock, sound options) lives
 * here so that every component sees the same values.
 */
#include "plugin/TCustomPluginShare.h"

#include "common/CommonFunctions.h"
#include "common/Gbk.h"
#include "common/SoundPlayback.h"
#include "common/TIniFile.h"
#include "common/VersionInfo.h"
#include "platform/ModuleLocation.h"
#include "platform/TickCount.h"
#include "plugin/OutgoingPackets.h"
#include "plugin/RaiseDecodeFailure.h"
#include "plugin/TPlayerMenu.h"
#include "widgets/QtText.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QCursor>
#include <QFileInfo>
#include <QIcon>
#include <QWidget>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>

namespace PP = PluginPackets;

namespace {

// Merges the lambdas below into one visitor so that `std::visit` picks the handler by alternative
// type.
template <typename... Handlers> struct Overloaded : Handlers... { using Handlers::operator()...; };
template <typename... Handlers> Overloaded(Handlers...) -> Overloaded<Handlers...>;

} // namespace

EHallRequestFailed::EHallRequestFailed(HRESULT result)
    : std::runtime_error("the hall refused a request")
    , Result(result) {}

TModuleIdentity TModuleIdentity::OfThisModule() {
    // Computed once per process from the module file's version resource. If that resource cannot
    // be read, only `Folder` is filled and the other fields stay empty.
    static const TModuleIdentity identity = [] {
        TModuleIdentity self;
        self.Folder = Platform::ModuleDirectory();
        TFileVersionInfomation info;
        if (ReadVersionInfo(Platform::ModuleFilePath(), info)) {
            self.ClassIdText = info.Comments;
            self.FileVersion = info.FileVersion;
            self.InternalName = info.InternalName;
            self.ProductName = info.ProductName;
            self.ProductVersion = info.ProductVersion;
        }
        return self;
    }();
    return identity;
}

TModuleIdentity TModuleIdentity::Of(std::string folder, std::string classIdText,
                                    std::string fileVersion, std::string internalName) {
    // Builds an identity without reading any version resource, so the product name and product
    // version stay empty.
    TModuleIdentity identity;
    identity.Folder = std::move(folder);
    identity.ClassIdText = std::move(classIdText);
    identity.FileVersion = std::move(fileVersion);
    identity.InternalName = std::move(internalName);
    return identity;
}

TCustomPluginShare::TCustomPluginShare(QObject *owner)
    : QObject(owner)
    , m_identity(TModuleIdentity::OfThisModule()) {}

TCustomPluginShare::~TCustomPluginShare() = default;
// ---- Components ------------------------------------------------------------------

template <typename Component>
void TCustomPluginShare::Attach(QPointer<Component> &slot, Component *value) {
    // Assigning a null pointer only empties the slot. A non-null component gets this hub as its
    // back-pointer, which is how components reach the hub. Because the `QPointer` empties itself
    // when the component is destroyed, every use below checks it first.
    slot = value;
    if (value)
        value->SetPluginShare(this);
}

void TCustomPluginShare::SetPluginUser(TCustomPluginUser *value) {
    Attach(m_pluginUser, value);
}
void TCustomPluginShare::SetPluginChat(TCustomPluginChat *value) {
    Attach(m_pluginChat, value);
}
void TCustomPluginShare::SetPluginClient(TCustomPluginClient *value) {
    Attach(m_pluginClient, value);
}
void TCustomPluginShare::SetPluginScore(TCustomPluginScore *value) {
    Attach(m_pluginScore, value);
}
void TCustomPluginShare::SetPluginAction(TCustomPluginAction *value) {
    Attach(m_pluginAction, value);
}
void TCustomPluginShare::SetPluginDialog(TCustomPluginDialog *value) {
    Attach(m_pluginDialog, value);
}
void TCustomPluginShare::SetPluginOption(TCustomPluginOption *value) {
    Attach(m_pluginOption, value);
}
void TCustomPluginShare::SetPluginEvents(TCustomPluginEvents *value) {
    Attach(m_pluginEvents, value);
}
void TCustomPluginShare::SetPluginAdvice(TCustomPluginAdvice *value) {
    Attach(m_pluginAdvice, value);
}
void TCustomPluginShare::SetPluginTip(TCustomPluginTip *value) {
    Attach(m_pluginTip, value);
}
void TCustomPluginShare::SetLovelyMenu(QObject *value) {
    m_lovelyMenu = value;
}

void TCustomPluginShare::SetRefreshHook(std::function<void(void *)> hook, void *userData) {
    m_refreshHook = std::move(hook);
    m_refreshData = userData;
}

// The lifecycle operations run on the components in this order: player list, chat,
// game client, score, action editor, dialog, options.
enum class TLifecycle { Start, Stop, Options, BeforeStop };

// The visit order here is the lifecycle order. The events, advice and tip components take no part
// in lifecycles.
template <typename Visitor> void TCustomPluginShare::ForEachLifecycle(Visitor &&visit) {
    if (m_pluginUser)
        visit(*m_pluginUser);
    if (m_pluginChat)
        visit(*m_pluginChat);
    if (m_pluginClient)
        visit(*m_pluginClient);
    if (m_pluginScore)
        visit(*m_pluginScore);
    if (m_pluginAction)
        visit(*m_pluginAction);
    if (m_pluginDialog)
        visit(*m_pluginDialog);
    if (m_pluginOption)
        visit(*m_pluginOption);
}

namespace {

template <typename Component> void RunLifecycle(Component &component, TLifecycle which) {
    // The game client has its own hook names; every other component answers to `Initialize`,
    // `Finalize`, `LoadOptions` and `BeforeFinalize`.
    if constexpr (std::is_same_v<Component, TCustomPluginClient>) {
        switch (which) {
        case TLifecycle::Start:
            return component.OnHubStarted();
        case TLifecycle::Stop:
            return component.OnHubClosing();
        case TLifecycle::Options:
            return component.OnOptionsLoaded();
        case TLifecycle::BeforeStop:
            return component.OnHubStopping();
        }
    } else {
        switch (which) {
        case TLifecycle::Start:
            return component.Initialize();
        case TLifecycle::Stop:
            return component.Finalize();
        case TLifecycle::Options:
            return component.LoadOptions();
        case TLifecycle::BeforeStop:
            return component.BeforeFinalize();
        }
    }
}

} // namespace

// ---- Attach, start and stop --------------------------------------------------------

void TCustomPluginShare::SetInterface(INimOpenInterfaceReq *request) {
    // The request is stored and `OnSetInterface` runs before the hall value is read, so a failed
    // read throws with the interface already kept.
    m_request = Platform::ComPtr<INimOpenInterfaceReq>(request);
    if (OnSetInterface)
        OnSetInterface(this);
    if (m_request) {
        const HRESULT result = m_request->ReadHallValue(&m_hallValue);
        if (FAILED(result))
            throw EHallRequestFailed(result);
    }
}

void TCustomPluginShare::StartPlugin(const TStartInfo &start) {
    m_lastShoutTick = Platform::GetTickCount();
    m_start = start;
    m_stopped = false;
    // Own seat and player flag start cleared and are left for later room traffic to set.
    m_room.OwnUserId = start.UserId;
    m_room.OwnSeat = 0;
    m_room.OwnPlayer = false;

    std::string hallFolder;
    if (m_request) {
        // The hall either writes the path into this buffer or hands back another pointer. Only an
        // in-place answer is used, and `strnlen` over size-1 keeps at most `HallPathSize`-1
        // characters even when no terminator was written.
        std::vector<char> buffer(INimOpenInterfaceReq::HallPathSize, '\0');
        char *path = buffer.data();
        const HRESULT result = m_request->GetHallPath(start.TableKey, &path);
        if (FAILED(result))
            throw EHallRequestFailed(result);
        if (path == buffer.data())
            hallFolder.assign(buffer.data(), strnlen(buffer.data(), buffer.size() - 1));
    }
    m_paths = BuildModulePaths(m_identity.Folder, hallFolder, m_identity.ClassIdText);
    // The settings file is reopened only when the path changes, so a restart at the same table
    // keeps the same `TIniFile`.
    if (!m_settings || m_settings->FileName() != m_paths.SettingsFile)
        m_settings = std::make_unique<TIniFile>(m_paths.SettingsFile);
    // `LoadOptions` also runs each component's options hook, so components see their options
    // before their start hook below.
    LoadOptions();

    if (QWidget *window = Platform::WindowFromHandle(start.Window)) {
        const QString icon =
            QString::fromStdString(m_paths.ImageFolder + m_identity.InternalName + ".bmp");
        if (QFileInfo::exists(icon))
            window->setWindowIcon(QIcon(icon));
    }
    m_room.LoadLevels(*m_settings);
    ForEachLifecycle([](auto &component) { RunLifecycle(component, TLifecycle::Start); });
    if (OnInitialize)
        OnInitialize(this);
    // When the guard refuses the table, `StopPlugin` has already run, so no table state is
    // requested.
    if (!PassDuplicateGuard())
        return;
    // The flag is cleared before the state request so that the first configuration of this start
    // sends one acknowledgement.
    m_configAcknowledged = false;
    RequestTableState();
}

// One computer, one seat per table: the guard window's title names the module and the
// table, so a second instance at the same table finds the first one's window.
bool TCustomPluginShare::PassDuplicateGuard() {
    char key[17];
    // A 64-bit key prints as at most 16 hex digits, which with the terminator fits 17 bytes. Key
    // 0x1A2B gives the title "<ClassIdText>-1A2B".
    std::snprintf(key, sizeof key, "%llX", static_cast<unsigned long long>(m_start.TableKey));
    const std::string title = m_identity.ClassIdText + "-" + key;
    // A guard this instance already holds under the same title is kept, so restarting at the same
    // table does not find itself as a duplicate.
    const bool ours = m_guard && m_guard->Title() == title;
    if (!ours && Platform::TTopLevelWindowEntry::Exists(GuardWindowClass, title)) {
        RefuseTable();
        // The warning sound and dialog appear only when a dialog component is attached. The stop
        // after them happens either way.
        if (m_pluginDialog) {
            PlaySound("Public_Error.wav");
            AskDialog("作弊嫌疑"_gbk, 0, "同一桌不可启动两个号,您不能坐在这里！"_gbk, 10);
        }
        StopPlugin();
        return false;
    }
    if (!ours) {
        m_guard = std::make_unique<Platform::TTopLevelWindowEntry>(GuardWindowClass, title);
        m_guardTitle = title;
    }
    return true;
}

// A guard that could not be written (no runtime folder to write in) has no title to
// lose: the table plays on unguarded rather than stopping at the first ready packet.
void TCustomPluginShare::RecheckGuard() {
    // The table stops only when a registered guard's title no longer matches the title it was
    // created with.
    if (m_guard && m_guard->Registered() && m_guard->Title() != m_guardTitle)
        StopPlugin();
}

void TCustomPluginShare::StopPlugin() {
    // `m_stopped` is set before the hall is called, so a throw from this stop does not let a
    // second call run it again.
    if (m_stopped)
        return;
    PlaySound("Public_Exit.wav");
    m_stopped = true;
    // A stop runs only once, so a hall that refuses the leave notices must not cut it
    // short: the components still stop and the hall still hears of the end, and the
    // first refusal is reported afterwards.
    std::exception_ptr refusal;
    if (m_request) {
        try {
            // The leave-seat packet goes only to a seated player whose client is attached or whose
            // game is running. Both packets are sent exempt, so they go out even from a refused
            // table.
            const bool seated = OwnIsPlayer() && (m_pluginClient || m_gameRunning);
            if (seated)
                Send(PP::TableHeader(OwnUserId(), PP::Sub::LeaveSeat), 0, true);
            Send(PP::UserPacket(PP::Kind::Leave, OwnUserId()), 0, true);
        } catch (const EHallRequestFailed &) {
            refusal = std::current_exception();
        }
    }
    NotifyBeforeStop();
    ForEachLifecycle([](auto &component) { RunLifecycle(component, TLifecycle::Stop); });
    if (OnFinialize)
        OnFinialize(this);
    if (m_request) {
        const HRESULT result = m_request->PluginFinished(m_start.TableKey);
        // A failed finish is reported only when no leave packet failed first, so the first refusal
        // is the one rethrown.
        if (FAILED(result) && !refusal)
            refusal = std::make_exception_ptr(EHallRequestFailed(result));
    }
    if (refusal)
        std::rethrow_exception(refusal);
}

void TCustomPluginShare::NotifyBeforeStop() {
    ForEachLifecycle([](auto &component) { RunLifecycle(component, TLifecycle::BeforeStop); });
}

void TCustomPluginShare::LoadOptions() {
    if (m_settings) {
        // Both options default to on when the key is missing. Without a settings file, the
        // previous values stay.
        m_haveSound = m_settings->ReadBool("Option", "HaveSound", true);
        m_needShout = m_settings->ReadBool("Option", "NeedShout", true);
    }
    ForEachLifecycle([](auto &component) { RunLifecycle(component, TLifecycle::Options); });
}

// The window never closes by itself: leaving runs through the stop, after which the
// hall releases the module.
void TCustomPluginShare::CloseQuery(QObject *, bool &canClose) {
    // The hall is always told not to close. Only `StopPlugin` ends the table.
    canClose = false;
    // Without a dialog to ask through or a client to judge penalties, the table stops at once
    // without asking.
    if (!m_pluginDialog || !m_pluginClient) {
        StopPlugin();
        return;
    }
    // A second close request while the question is open, or while another dialog is busy, is
    // ignored.
    if (m_closeQuerying || DialogBusy())
        return;
    std::string text = "您确定真的要退出游戏吗？"_gbk;
    std::string caption = "确认"_gbk;
    const std::string penalty =
        "\r\n将会扣除您的"_gbk + ScoreName() + "或"_gbk + BeanName() + "! "_gbk;
    const TRulesBlock &rules = m_pluginClient->Rules();
    // Leaving is free for a watcher, when the client allows it, or outside a match when both leave
    // penalties are zero.
    const bool free =
        !OwnIsPlayer() || m_pluginClient->CanLeaveFreely() ||
        (!rules.MatchFlag && rules.LeavePenaltyScore == 0 && rules.LeavePenaltyBeans == 0);
    if (!free) {
        if (rules.MatchFlag) {
            text = "正在比赛中，您确定要退出比赛吗？"_gbk;
            caption = "警告"_gbk;
        } else if (!m_gameRunning || rules.RoundsRuleInPlay) {
            if (!m_pluginClient->HasPlayedEnough(OwnUserId())) {
                text = "您已经玩"_gbk + std::to_string(m_pluginClient->RoundsPlayed(OwnUserId())) +
                       "局,未玩满"_gbk + std::to_string(m_pluginClient->RoundsRequired()) +
                       "局,退出"_gbk + penalty;
                caption = "警告"_gbk;
            }
        } else {
            text = "正在游戏中,如果您现在退出,"_gbk + penalty;
            caption = "警告"_gbk;
        }
    }
    m_closeQuerying = true;
    bool accepted = false;
    try {
        accepted = AskDialog(caption, 1, text, 30);
    } catch (...) {
        m_closeQuerying = false;
        throw;
    }
    m_closeQuerying = false;
    if (accepted)
        StopPlugin();
}

// ---- Intake and dispatch -----------------------------------------------------------

void TCustomPluginShare::ReceivePacket(int len, const uint8_t *data) {
    if (len <= 0 || !data)
        return;
    // The hook sees the raw bytes before any decoding.
    if (OnPrepCommand)
        OnPrepCommand(this, len, data);
    // The packet is only parked here. `DispatchPacket` reads it and clears it whichever way it is
    // reached.
    m_pendingLength = len;
    m_pendingData = data;
    // Without a main window yet, the packet is dispatched here rather than lost.
    if (Platform::WindowFromHandle(m_start.Window))
        Platform::SendMessage(m_start.Window, WM_DISPATCHPACKET, 0, 0);
    else
        DispatchPacket();
}

void TCustomPluginShare::DispatchPacket() {
    // With nothing pending, for example on a second dispatch message for the same packet, nothing
    // happens.
    if (!m_pendingData || m_pendingLength <= 0)
        return;
    // The hall's buffer is only lent for this one dispatch: a later dispatch message
    // must not read it again once ReceivePacket has returned.
    const std::span<const uint8_t> bytes(m_pendingData, static_cast<size_t>(m_pendingLength));
    m_pendingData = nullptr;
    m_pendingLength = 0;
    if (const auto packet = PP::Decode(bytes))
        Dispatch(*packet);
    else
        RaiseDecodeFailure(TDecodedInput::HubPacket, packet.Failure());
}

void TCustomPluginShare::Dispatch(const PP::Packet &packet) {
    std::visit(
        Overloaded{
            [](const PP::Ignored &) {},
            [this](const PP::GameRecord &p) { ReceiveGameRecord(p.Payload, p.Sender); },
            [this](const PP::TableSnapshot &p) { ReceiveTableSnapshot(p.Payload); },
            [this](const PP::SeatReady &p) {
                // Every seat-ready packet rechecks the guard, even one reporting not ready.
                RecheckGuard();
                if (!p.Ready)
                    return;
                const auto *user = m_room.FindUser(p.UserId);
                // A user not in the room reports seat 0.
                SeatReady(user ? user->Seat : 0);
            },
            [this](const PP::ExpelNotice &p) {
                // The handler takes the target before the initiator, the reverse of the packet's
                // order.
                ExpelNotice(p.Phase, p.Reason, p.Target, p.Initiator);
            },
            [this](const PP::SafeBoxReply &p) { SafeBoxReply(p.Payload); },
            [this](const PP::WatchPermission &p) {
                // Permission packets addressed to another user are ignored, so
                // `m_watcherMaySeeCards` only tracks this user's own permission.
                if (p.Target == OwnUserId())
                    WatchPermissionReceived(p.Allowed);
            },
            [this](const PP::GameStart &) { GameStarted(); },
            [this](const PP::GameOver &) { GameOver(); },
            [this](const PP::TableText &p) { HandleTableText(p); },
            [this](const PP::AdminNotice &p) { AdminNotice(p.Byte, p.Text, p.UserId); },
            [this](const PP::Mood &p) { MoodReceived(p.Seat, p.Text, p.UserId, p.Target); },
            [this](const PP::GameChannel &p) {
                if (p.Channel == 0)
                    GameChannel0(p.Value, p.UserId);
                else if (p.Channel == 1)
                    GameChannel1(p.Value, p.UserId);
                else
                    GameChannel2(p.Value, p.Data, p.UserId);
            },
            [this](const PP::RightsChange &p) { RightsChanged(p.Level, p.UserId); },
            [this](const PP::UserList &p) {
                if (!p.Overflow) {
                    UserListReceived(p.Records);
                    return;
                }
                // More than a list may hold: the first 200 join, then the handling ends
                // without telling the panels.
                for (const auto &record : p.Records)
                    AddListedUser(record);
                // Records already added stay in the room when this throws.
                throw EUserListOverflow();
            },
            [this](const PP::UserEnter &p) { UserEntered(p.Record); },
            [this](const PP::UserLeave &p) { UserLeft(p.UserId); },
            [this](const PP::SeatChange &p) { SeatChanged(p.Seat, p.Player, p.Valid, p.UserId); },
            [this](const PP::Settlement &p) { SettlementReceived(p.Phase, p.Entries); },
            [this](const PP::KickNotice &p) { KickNotice(p.Type, p.Reason, p.Target, p.Operator); },
            [this](const PP::NetDelay &p) { NetDelayReceived(p.Delay, p.UserId); },
            [this](const PP::RelayText &p) { RelayChatLine(p.Text, p.SenderOrKind); },
            [this](const PP::AuthChallenge &p) { AnswerChallenge(p); },
        },
        packet);
}

void TCustomPluginShare::HandleTableText(const PP::TableText &text) {
    switch (text.Sub) {
    case PP::Sub::ServerText:
        return ServerText(text.Text);
    case PP::Sub::Broadcast:
        // A broadcast is shown when shouting is on, and is always shown to its own sender.
        if (m_needShout || text.Sender == OwnUserId())
            BroadcastReceived(text.Text);
        return;
    case PP::Sub::Chat:
        // Chat echoed from this user, or sent by a blocked user, is not shown.
        if (text.Sender != OwnUserId() && !m_room.IsBlocked(text.Sender))
            ChatLineReceived(text.Text, text.Sender);
        return;
    case PP::Sub::ColoredText:
        return ColoredText(text.Text);
    case PP::Sub::AdminList:
        return AdminListReceived(text.Text, text.Sender);
    case PP::Sub::MutedList:
        return MutedListReceived(text.Text, text.Sender);
    case PP::Sub::List147:
        return ListReceived147(text.Text, text.Sender);
    default:
        return;
    }
}

// The answer proves the client: a digest of the challenge and the client's own data.
void TCustomPluginShare::AnswerChallenge(const PP::AuthChallenge &challenge) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The digest covers the 16 challenge bytes and then the client's two auth strings, which are
    // empty in the base client. Without a client, only the challenge is hashed.
    hash.addData(QByteArrayView(challenge.Challenge.data(), challenge.Challenge.size()));
    if (m_pluginClient) {
        hash.addData(QByteArray::fromStdString(m_pluginClient->GetAuthData1()));
        hash.addData(QByteArray::fromStdString(m_pluginClient->GetAuthData2()));
    }
    const QByteArray digest = hash.result();
    std::array<uint8_t, PP::AuthBlockSize> answer{};
    // Only the first 16 of the 32 SHA-256 bytes are sent. The answer is exempt, so a refused table
    // still answers.
    std::memcpy(answer.data(), digest.constData(), answer.size());
    Send(PP::AuthAnswerPacket(answer), 0, true);
}

// ---- Game traffic --------------------------------------------------------------------

void TCustomPluginShare::GameChannel0(int32_t value, int64_t userId) {
    if (m_pluginClient)
        m_pluginClient->OnGameChannel0(value, userId);
}

void TCustomPluginShare::GameChannel1(int32_t value, int64_t userId) {
    if (m_pluginClient)
        m_pluginClient->OnGameChannel1(value, userId);
}

void TCustomPluginShare::GameChannel2(int32_t value, std::span<const uint8_t> data,
                                      int64_t userId) {
    if (m_pluginClient)
        m_pluginClient->OnGameChannel2(value, data, userId);
}

void TCustomPluginShare::ReceiveGameRecord(std::span<const uint8_t> record, int64_t sender) {
    // Game records stop once the table is refused, while the snapshot below still reaches the
    // client.
    if (!m_refused && m_pluginClient)
        m_pluginClient->OnGameRecord(record, sender);
}

void TCustomPluginShare::ReceiveTableSnapshot(std::span<const uint8_t> snapshot) {
    if (m_pluginClient)
        m_pluginClient->OnSnapshot(snapshot);
}

void TCustomPluginShare::SeatReady(int seat) {
    // The ready sound plays even when no client is attached.
    PlaySound("Ready.wav");
    if (m_pluginClient)
        m_pluginClient->OnSeatReady(seat);
}

void TCustomPluginShare::WatchPermissionReceived(bool flag) {
    m_watcherMaySeeCards = flag;
    if (m_pluginClient)
        m_pluginClient->OnWatchPermission(flag);
}

void TCustomPluginShare::SafeBoxReply(std::span<const uint8_t> payload) {
    if (m_pluginClient)
        m_pluginClient->OnSafeBoxReply(payload);
}

void TCustomPluginShare::GameStarted() {
    // The start line and sound appear only on the change from idle to running, so a repeated start
    // packet stays quiet.
    if (!m_gameRunning) {
        RelayChatLine("****游戏开始****"_gbk, LineSystem);
        PlaySound("Start.wav");
    }
    m_gameRunning = true;
    if (m_pluginClient)
        m_pluginClient->OnGameStart();
    if (m_pluginScore)
        m_pluginScore->hide();
}

void TCustomPluginShare::GameOver() {
    // The end line needs a running game, but the game-over sound plays on every game-over packet.
    if (m_gameRunning)
        RelayChatLine("****游戏结束****"_gbk, LineSystem);
    PlaySound("GameOver.wav");
    m_gameRunning = false;
    if (m_pluginClient)
        m_pluginClient->OnGameOver();
}

void TCustomPluginShare::ConfigurationReceived(const TRulesBlock &rules) {
    if (m_pluginUser)
        m_pluginUser->SetHideInfo(rules.HideNames);
    // The match flag overrides the configured chat lock. The menu is disabled only here, and
    // nothing in this file enables it again.
    SetChatLocked(rules.ChatLocked);
    if (rules.MatchFlag) {
        m_menuEnabled = false;
        SetChatLocked(true);
    }
    // One acknowledgement per start, since `StartPlugin` clears the flag.
    if (!m_configAcknowledged) {
        Send(PP::UserPacket(PP::Kind::ConfigAck, OwnUserId()), 0, true);
        m_configAcknowledged = true;
    }
    if (m_pluginUser)
        m_pluginUser->ConfigurationApplied();
}

void TCustomPluginShare::SetChatLocked(bool locked) {
    m_chatLocked = locked;
    if (m_pluginChat)
        m_pluginChat->SetLocked(locked);
    // The menu's actions follow the chat lock only once the menu has been built.
    if (m_playerMenu)
        m_playerMenu->SetActionsVisible(!locked);
}

// ---- Sending -----------------------------------------------------------------------

void TCustomPluginShare::Send(std::string_view packet, int64_t target, bool exempt) {
    // Without a hall interface, sending does nothing. A refused table drops every packet that is
    // not exempt.
    if (!m_request || (m_refused && !exempt))
        return;
    const HRESULT result =
        m_request->SendData(m_start.TableKey, target, static_cast<int32_t>(packet.size()),
                            reinterpret_cast<const uint8_t *>(packet.data()));
    // A hall failure throws, ending the calling handler's work.
    if (FAILED(result))
        throw EHallRequestFailed(result);
}

void TCustomPluginShare::RequestTableState() {
    Send(PP::TableHeader(OwnUserId(), PP::Sub::TableStateRequest));
}

void TCustomPluginShare::SendReady() {
    if (m_pluginScore)
        m_pluginScore->hide();
    Send(PP::TableHeader(OwnUserId(), PP::Sub::Ready));
}

void TCustomPluginShare::SendGameRecord(std::string_view record, int64_t target) {
    Send(PP::GameRecordPacket(OwnUserId(), record), target);
}

void TCustomPluginShare::SendExpel(uint8_t phase, const std::string &reason, int64_t target) {
    // The reason is cut to `ExpelReasonSize` (40) by GBK characters before packing.
    Send(PP::ExpelPacket(OwnUserId(), target, phase,
                         Gbk::LeftCharacters(reason, PP::ExpelReasonSize)));
}

void TCustomPluginShare::SendAdminNotice(const std::string &text) {
    Send(PP::AdminNoticePacket(OwnUserId(), text));
}

void TCustomPluginShare::RequestSeat(uint8_t seat, bool sit) {
    // A request for the seat and role this user already has is not sent. For example, a player at
    // seat 2 asking to sit at seat 2 sends nothing.
    if (m_refused || (sit == OwnIsPlayer() && seat == OwnSeat()))
        return;
    Send(PP::SeatRequestPacket(seat, sit));
}

void TCustomPluginShare::WatchPermission(bool flag, int64_t userId) {
    Send(PP::WatchPermissionPacket(OwnUserId(), userId, flag));
}

// The third argument plays no part in the packet.
void TCustomPluginShare::SendMood(uint8_t seat, const std::string &mood, int64_t, int64_t target) {
    Send(PP::MoodPacket(OwnUserId(), target, seat, mood));
}

void TCustomPluginShare::SendKick(uint8_t type, const std::string &reason, int64_t target) {
    Send(PP::KickPacket(type, target, reason));
}

// ---- Panels ------------------------------------------------------------------------

void TCustomPluginShare::ShowActions() {
    if (m_pluginAction)
        m_pluginAction->ShowActions();
}

void TCustomPluginShare::ShowOptions() {
    if (m_pluginOption)
        m_pluginOption->ShowOptions();
}

void TCustomPluginShare::OptionsAccepted() {
    if (m_pluginClient)
        m_pluginClient->OnOptionsAccepted();
}

void TCustomPluginShare::InsertChatText(const std::string &text, bool keepSelection) {
    if (m_pluginChat)
        m_pluginChat->InsertText(text, keepSelection);
}

void TCustomPluginShare::PlaySound(const std::string &fileName) {
    // Sound needs three things: the option on, the window shown, and a known sound folder.
    if (m_haveSound && m_windowShown && !m_paths.SoundFolder.empty())
        PlayModuleSound(m_paths.SoundFolder, fileName);
}

void TCustomPluginShare::ShowUserMenu(int64_t userId) {
    // Nothing is emitted or shown when the menu is disabled or cannot be filled for the user.
    if (!m_menuEnabled || !PlayerMenu().Fill(userId))
        return;
    emit UserMenuRequested(userId);
    PlayerMenu().Popup(QCursor::pos());
}

TPlayerMenu &TCustomPluginShare::PlayerMenu() {
    // Built on first use, so menu settings such as the chat lock reach it only from then on.
    if (!m_playerMenu)
        m_playerMenu = std::make_unique<TPlayerMenu>(*this);
    return *m_playerMenu;
}

void TCustomPluginShare::ShowUserInfo(int64_t userId) {
    if (!m_request)
        return;
    const HRESULT result = m_request->ShowUserInfo(m_start.TableKey, userId);
    if (FAILED(result))
        throw EHallRequestFailed(result);
}

void TCustomPluginShare::InviteFriends() {
    if (!m_request)
        return;
    const HRESULT result = m_request->InviteFriends(m_start.TableKey, 0, 0);
    if (FAILED(result))
        throw EHallRequestFailed(result);
}

// ---- Look-ups ----------------------------------------------------------------------

const STRU_PLUGIN_USERINFO *TCustomPluginShare::FindUser(int64_t userId) const {
    return m_room.FindUser(userId);
}

bool TCustomPluginShare::NamesHidden() const {
    // Names count as hidden when no player list is attached.
    return !m_pluginUser || m_pluginUser->HideInfo();
}

std::string TCustomPluginShare::FilteredName(const STRU_PLUGIN_USERINFO &record) const {
    return KeepChars(record.NicknameText(), PrintableChars());
}

bool TCustomPluginShare::NameHidden(int64_t userId) const {
    return NamesHidden() && userId != OwnUserId();
}

std::string TCustomPluginShare::UserDisplayName(int64_t userId) const {
    // Fallback order: hidden mask, room record, roster name, then the id in angle brackets. For
    // example, unknown user 42 with no client gives "<42>", and the user's own name is never
    // masked.
    if (NameHidden(userId))
        return "****";
    if (const auto *user = m_room.FindUser(userId))
        return FilteredName(*user);
    if (m_pluginClient)
        return KeepChars(m_pluginClient->RosterName(userId), PrintableChars());
    return "<" + std::to_string(userId) + ">";
}

bool TCustomPluginShare::IsAdministrator(int64_t userId) const {
    return TRoomState::OnList(m_room.AdminIds, userId);
}

bool TCustomPluginShare::IsMuted(int64_t userId) const {
    return TRoomState::OnList(m_room.MutedIds, userId);
}

bool TCustomPluginShare::IsOnList147(int64_t userId) const {
    return TRoomState::OnList(m_room.List147, userId);
}

std::string TCustomPluginShare::LevelName(int64_t beans, int64_t score) const {
    return m_room.LevelName(beans, score);
}

std::string TCustomPluginShare::BeanName() const {
    // Without a client, the currency and score names fall back to fixed GBK defaults.
    return m_pluginClient ? m_pluginClient->BeanName() : "游戏豆"_gbk;
}

std::string TCustomPluginShare::GoldName() const {
    return m_pluginClient ? m_pluginClient->GoldName() : "Kep币"_gbk;
}

std::string TCustomPluginShare::ScoreName() const {
    return m_pluginClient ? m_pluginClient->ScoreName() : "积分"_gbk;
}
