#pragma once
// The hall's own window: the login form and the lobby when the hall has a display, above
// who is connected where, the table's state, and every message of the hall (notices from
// the server, a lost connection, a module's failure). Once logged in its title is
// "游戏大厅[id]", by which the game window's boss key finds it. Its dialogs for user
// information and invitations never block: they are shown and the hall carries on, so they
// also work with no display at all.

#include "platform/TTopLevelWindowEntry.h"

#include <QWidget>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QStackedWidget;
class THallLobby;
class THallLoginForm;

class THallWindow final : public QWidget {
    Q_OBJECT

public:
    explicit THallWindow(QWidget *parent = nullptr);

    void SetStatus(const QString &status);
    QString Status() const;
    // A line in the window's log; an error also becomes the status.
    void AddMessage(const QString &text, bool error = false);
    QStringList Messages() const;
    void ShowUserInfo(const QString &name, int64_t userId, const QString &details);
    void ShowInvitation(const QString &invitation);
    // The open user information dialog of `userId`, if any, shows `details` instead.
    void UpdateUserInfo(int64_t userId, const QString &details);

    THallLoginForm &LoginForm() const { return *m_loginForm; }
    THallLobby &Lobby() const { return *m_lobby; }
    void ShowLoginForm();
    void ShowLobby();
    // The title the boss key looks for, once the user is known.
    void SetUserId(int64_t userId);

    static constexpr const char *WindowClassName = "THallWindow";

signals:
    // The user closed the hall window.
    void CloseRequested();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void ShowPages();
    QWidget *ShowDialog(const QString &objectName, const QString &title, const QString &text);

    QStackedWidget *m_pages;
    THallLoginForm *m_loginForm;
    THallLobby *m_lobby;
    QLabel *m_status;
    QPlainTextEdit *m_log;
    std::unique_ptr<Platform::TTopLevelWindowEntry> m_entry;
};
