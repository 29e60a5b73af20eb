/*
 * Implements the boss key for one game window. The constructor registers Alt+Q on the window's
 * native handle, and the destructor releases it only if that registration succeeded. Each key
 * press toggles on the game window's visibility. Hide minimises and hides the hall's window, adds
 * a tray icon where a tray exists, hides the game window and tells the hub. Restore undoes each
 * step. A click on the tray icon is sent to the window as a WM_TRAYICON message; the window passes
 * it back through TrayMessage, so a click and the key both end in Restore.
 */
#include "window/TBossKey.h"

#include "common/Gbk.h"
#include "platform/GlobalHotKey.h"
#include "platform/ResourceImages.h"
#include "plugin/TCustomPluginShare.h"
#include "widgets/QtText.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>

#include <string>

TBossKey::TBossKey(QWidget *window, TCustomPluginShare *hub)
    : QObject(window)
    , m_window(window)
    , m_hub(hub) {
    setObjectName("BossKey");
    // The result is kept so the destructor unregisters only a key that was actually grabbed; a
    // failed registration leaves the object working for tray clicks alone.
    m_registered =
        Platform::RegisterHotKey(Platform::HandleOf(window), HotKeyId, Platform::MOD_ALT, 'Q');
}

TBossKey::~TBossKey() {
    if (m_registered)
        Platform::UnregisterHotKey(Platform::HandleOf(m_window), HotKeyId);
}

// isVisible stays true for a minimised window, so the key hides a minimised game window rather
// than restoring it.
void TBossKey::HotKeyPressed() {
    if (m_window->isVisible())
        Hide();
    else
        Restore();
}

void TBossKey::TrayMessage(Platform::LPARAM mouseMessage) {
    if (mouseMessage == Platform::WM_LBUTTONDOWN)
        Restore();
}

// The hall names its window after the player it has logged in; the window a dialog of
// the hall belongs to is its owner's.
QWidget *TBossKey::FindHallWindow() const {
    // The expected title is a GBK literal plus the decimal user id, converted once; for id 1001 it
    // ends in "[1001]".
    const QString title =
        QtText::FromGbk("游戏大厅["_gbk + std::to_string(m_hub->OwnUserId()) + "]");
    // The game window itself is skipped and the first match wins; a match that has a parent stands
    // for a dialog, so its owner's top-level window is returned instead.
    for (QWidget *candidate : QApplication::topLevelWidgets())
        if (candidate != m_window && candidate->windowTitle() == title)
            return candidate->parentWidget() ? candidate->parentWidget()->window() : candidate;
    return nullptr;
}

void TBossKey::Hide() {
    // Held in a QPointer, so a hall window destroyed while hidden reads as null in Restore and is
    // not shown.
    m_hallWindow = FindHallWindow();
    if (m_hallWindow) {
        m_hallWindow->setWindowState(m_hallWindow->windowState() | Qt::WindowMinimized);
        m_hallWindow->hide();
    }
    // With no tray available no icon is made, but the window is still hidden, leaving only the key
    // to bring it back.
    AddTrayIcon();
    m_window->hide();
    m_hub->SetWindowShown(false);
}

void TBossKey::Restore() {
    if (m_hallWindow)
        m_hallWindow->show();
    // Cleared so a later Hide searches again instead of reusing a stale window.
    m_hallWindow = nullptr;
    // Restoring may run inside the icon's own click signal.
    if (m_tray)
        m_tray->deleteLater();
    // Nulled at once, before the deferred deletion runs, so the next Hide's AddTrayIcon builds a
    // fresh icon instead of returning early.
    m_tray = nullptr;
    m_window->show();
    m_hub->SetWindowShown(true);
}

// The icon's click reaches the window as its tray message, as a test sends it.
void TBossKey::AddTrayIcon() {
    // At most one icon exists at a time.
    if (m_tray || !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    QIcon icon = m_window->windowIcon();
    // The resource picture is used only when the window has no icon of its own.
    if (icon.isNull())
        icon = QIcon(QPixmap::fromImage(Platform::ResourceImage("KepVestrano_TITLELOGO1")));
    m_tray = new QSystemTrayIcon(icon, this);
    m_tray->setToolTip(QtText::FromGbk("Kep游戏"_gbk));
    const Platform::HWND window = Platform::HandleOf(m_window);
    connect(m_tray, &QSystemTrayIcon::activated, this,
            [window](QSystemTrayIcon::ActivationReason reason) {
                // Only a plain click counts; other activation reasons are ignored. SendMessage is
                // synchronous, so Restore runs inside this signal, which is why Restore defers the
                // icon's deletion.
                if (reason == QSystemTrayIcon::Trigger)
                    Platform::SendMessage(window, WM_TRAYICON, 0, Platform::WM_LBUTTONDOWN);
            });
    m_tray->show();
}
