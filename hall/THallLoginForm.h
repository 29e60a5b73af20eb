#pragma once
// The login form: server, port, nickname, password and an encrypted connection. It checks
// what a login frame can carry before it asks for the login, and shows why a login failed.

#include "hall/THallOptions.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class THallLoginForm final : public QWidget {
    Q_OBJECT

public:
    explicit THallLoginForm(QWidget *parent = nullptr);

    // The fields from `options`; the password field stays as the options give it.
    void Fill(const THallOptions &options);
    // The fields into `options`.
    void Apply(THallOptions &options) const;
    void SetMessage(const QString &text);
    QString Message() const;
    // While a login is under way the form cannot be sent again.
    void SetBusy(bool busy);

signals:
    void LoginRequested();

private:
    void Submit();

    QLineEdit *m_server;
    QSpinBox *m_port;
    QLineEdit *m_nick;
    QLineEdit *m_password;
    QCheckBox *m_tls;
    QPushButton *m_login;
    QLabel *m_message;
};
