#pragma once
// The hub's player menu: a player's details and the actions on that player. It is built
// once and refilled for each target; filling and popping up are separate steps, so the
// filled entries can be read without a menu on screen. Clicks act on the target of the
// last fill, through the hub.

#include <QObject>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class QAction;
class QImage;
class QMenu;
class QPoint;
class TCustomPluginShare;

class TPlayerMenu final : public QObject {
    Q_OBJECT

public:
    // The entries in menu order.
    enum TEntry {
        Name,
        Action,
        Wealth,
        Level,
        Record,
        RateSeparator,
        WinRate,
        EscapeRate,
        Watching,
        Network,
        Kick,
        Kick24Hours,
        KickForGood,
        BlockSeparator,
        Block,
        Mute,
        EntryCount
    };
    // Keys "&1".."&20" of the settings file's section "Action".
    static constexpr int ActionCount = 20;
    static constexpr int FaceSize = 16;

    explicit TPlayerMenu(TCustomPluginShare &hub);
    ~TPlayerMenu() override;

    // Fills every entry and the action sub-menu for `userId` and sets what is visible;
    // false, with nothing changed, when the hub has no record of the user.
    bool Fill(int64_t userId);
    // Shows the filled menu at `at` and returns at once.
    void Popup(const QPoint &at);
    // The closed menu keeps every entry visible, the actions only while chat is open.
    void RestoreEntries();
    void SetActionsVisible(bool visible);

    int64_t Target() const { return m_target; }
    QMenu &Menu() const { return *m_menu; }
    QMenu &ActionMenu() const { return *m_actionMenu; }
    QAction *Entry(TEntry entry) const { return m_entries[entry]; }
    // The user's face from the hall's face folder, at 16 × 16, its bottom-left pixel's
    // colour transparent.
    QImage FacePicture(uint16_t face) const;

private:
    void FillActions(bool self);
    void SetEntryText(TEntry entry, const std::string &gbk);
    void NameClicked();
    void BlockClicked();
    void MuteClicked();
    void ActionClicked(const std::string &command);

    TCustomPluginShare &m_hub;
    std::unique_ptr<QMenu> m_menu;
    QMenu *m_actionMenu;
    std::array<QAction *, EntryCount> m_entries{};
    int64_t m_target = 0;
};
