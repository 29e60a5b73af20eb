/*
 * Builds the login widgets and moves values between them and THallOptions. Fill and Apply are the
 * only bridge to the options; Submit checks the fields against what a login frame can carry and
 * emits LoginRequested only when every check passes, leaving the caller to Apply the fields and
 * connect. SetBusy disables the button, and Submit tests that same enabled state, so pressing
 * Enter in a field cannot start a second login while one is under way.
 */
#include "hall/THallLoginForm.h"

#include "common/Gbk.h"
#include "protocol/HallFrame.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

THallLoginForm::THallLoginForm(QWidget *parent)
    : QWidget(parent)
    , m_server(new QLineEdit(this))
    , m_port(new QSpinBox(this))
    , m_nick(new QLineEdit(this))
    , m_password(new QLineEdit(this))
    , m_tls(new QCheckBox(QStringLiteral("Encrypted connection"), this))
    , m_login(new QPushButton(QStringLiteral("Log in"), this))
    , m_message(new QLabel(this)) {
    setObjectName(QStringLiteral("LoginForm"));
    m_server->setObjectName(QStringLiteral("LoginServer"));
    m_port->setObjectName(QStringLiteral("LoginPort"));
    m_nick->setObjectName(QStringLiteral("LoginNickName"));
    m_password->setObjectName(QStringLiteral("LoginPassword"));
    m_tls->setObjectName(QStringLiteral("LoginTls"));
    m_login->setObjectName(QStringLiteral("LoginButton"));
    m_message->setObjectName(QStringLiteral("LoginMessage"));
    // The same range the command line's --port accepts, so Apply's cast to uint16_t always fits.
    m_port->setRange(1, 65535);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setPlaceholderText(QStringLiteral("at least 6 characters for a new nickname"));
    // As the default button it is pressed by Enter in the form.
    m_login->setDefault(true);
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("color: #b22222;"));

    auto *title = new QLabel(QStringLiteral("Vestrano"), this);
    title->setStyleSheet(
        QStringLiteral("font-size: 26px; font-weight: bold; color: #1d5e3a; padding: 4px;"));
    auto *subtitle = new QLabel(QStringLiteral("Log in to find a table"), this);
    subtitle->setStyleSheet(QStringLiteral("color: #555;"));

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Server"), m_server);
    fields->addRow(QStringLiteral("Port"), m_port);
    fields->addRow(QStringLiteral("Nickname"), m_nick);
    fields->addRow(QStringLiteral("Password"), m_password);
    fields->addRow(QString(), m_tls);

    auto *box = new QWidget(this);
    box->setMaximumWidth(380);
    auto *inner = new QVBoxLayout(box);
    inner->addWidget(title, 0, Qt::AlignHCenter);
    inner->addWidget(subtitle, 0, Qt::AlignHCenter);
    inner->addSpacing(12);
    inner->addLayout(fields);
    inner->addWidget(m_message);
    inner->addWidget(m_login);

    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(box, 0, Qt::AlignHCenter);
    layout->addStretch();

    connect(m_login, &QPushButton::clicked, this, &THallLoginForm::Submit);
    // Return in each text field submits too; the port spin box and the check box are not
    // connected.
    for (QLineEdit *field : {m_server, m_nick, m_password})
        connect(field, &QLineEdit::returnPressed, this, &THallLoginForm::Submit);
}

void THallLoginForm::Fill(const THallOptions &options) {
    m_server->setText(options.Server);
    m_port->setValue(options.Port);
    m_nick->setText(options.NickName);
    m_password->setText(options.Password);
    m_tls->setChecked(options.UseTls);
    (options.NickName.isEmpty() ? m_nick : m_password)->setFocus();
}

void THallLoginForm::Apply(THallOptions &options) const {
    // Only the server address is trimmed; spaces in the nickname or password are kept.
    options.Server = m_server->text().trimmed();
    options.Port = static_cast<uint16_t>(m_port->value());
    options.NickName = m_nick->text();
    options.Password = m_password->text();
    options.UseTls = m_tls->isChecked();
}

void THallLoginForm::SetMessage(const QString &text) {
    m_message->setText(text);
}

QString THallLoginForm::Message() const {
    return m_message->text();
}

void THallLoginForm::SetBusy(bool busy) {
    m_login->setEnabled(!busy);
}

// The same limits as the command line's, said before anything is sent.
void THallLoginForm::Submit() {
    // Guards the Return path, which reaches Submit even while SetBusy has disabled the button.
    if (!m_login->isEnabled())
        return;
    if (m_server->text().trimmed().isEmpty())
        return SetMessage(QStringLiteral("Give the server's address."));
    // The nickname is measured in GBK bytes, the encoding the frame carries: a Chinese character
    // takes 2 bytes there against 3 in UTF-8, so ten of them make 20 bytes.
    const std::string nick = Gbk::FromUtf8(m_nick->text().toStdString());
    if (nick.empty())
        return SetMessage(QStringLiteral("Give a nickname."));
    if (nick.size() > HallProto::NickNameSize)
        return SetMessage(
            QStringLiteral("The nickname is longer than %1 bytes.").arg(HallProto::NickNameSize));
    if (m_password->text().isEmpty())
        return SetMessage(QStringLiteral("Give the password."));
    // The password, unlike the nickname, is measured in UTF-8 bytes.
    if (m_password->text().toUtf8().size() > qsizetype(HallProto::PasswordSize))
        return SetMessage(
            QStringLiteral("The password is longer than %1 bytes.").arg(HallProto::PasswordSize));
    // Clears any earlier failure before the login is asked for.
    SetMessage({});
    emit LoginRequested();
}
