#pragma once
// The boss key: Alt+Q hides the game window and the hall's window, leaving an icon in the
// system tray where there is one, and keeps the table silent while hidden; the key again,
// or a click on the icon, brings both back. The window forwards its WM_HOTKEY and tray
// messages here.

#include "platform/WindowMessages.h"

#include <QObject>
#include <QPointer>

class QSystemTrayIcon;
class QWidget;
class TCustomPluginShare;

class TBossKey final : public QObject {
    Q_OBJECT

public:
    static constexpr int HotKeyId = 123;
    // The message the tray icon sends the window; LParam is the mouse message.
    static constexpr uint32_t WM_TRAYICON = Platform::WM_USER + 20;

    TBossKey(QWidget *window, TCustomPluginShare *hub);
    ~TBossKey() override;

    // Whether the platform grabbed Alt+Q for the window.
    bool Registered() const { return m_registered; }
    void HotKeyPressed();
    void TrayMessage(Platform::LPARAM mouseMessage);

    QSystemTrayIcon *TrayIcon() const { return m_tray; }
    // The hall's window that the key hid, while it is hidden.
    QWidget *HiddenHallWindow() const { return m_hallWindow; }

private:
    QWidget *FindHallWindow() const;
    void Hide();
    void Restore();
    void AddTrayIcon();

    QWidget *m_window;
    TCustomPluginShare *m_hub;
    QPointer<QWidget> m_hallWindow;
    QSystemTrayIcon *m_tray = nullptr;
    bool m_registered = false;
};
