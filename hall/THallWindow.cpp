/*
 * The hall's top-level widget stacks the login form and the lobby as pages above a status label
 * and a read-only log. The pages stay hidden until ShowLoginForm or ShowLobby first shows one;
 * that first call also enlarges the window and caps the log's height. SetUserId retitles the
 * window and keeps one platform top-level window entry under the same title, converted to GBK.
 * ShowDialog builds the user information and invitation dialogs as modeless children that delete
 * themselves when closed, and UpdateUserInfo finds the open ones again by object name and a stored
 * user id.
 */
#include "hall/THallWindow.h"

#include "common/Gbk.h"
#include "hall/THallLobby.h"
#include "hall/THallLoginForm.h"

#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Below the login form or the lobby the log keeps to a few lines.
constexpr int LogHeightUnderPages = 90;

} // namespace

// Members are initialised in declaration order, so m_pages exists before the login form and the
// lobby take it as their parent.
THallWindow::THallWindow(QWidget *parent)
    : QWidget(parent)
    , m_pages(new QStackedWidget(this))
    , m_loginForm(new THallLoginForm(m_pages))
    , m_lobby(new THallLobby(m_pages))
    , m_status(new QLabel(this))
    , m_log(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("HallWindow"));
    setWindowTitle(QStringLiteral("Vestrano hall"));
    m_pages->addWidget(m_loginForm);
    m_pages->addWidget(m_lobby);
    // While the pages are hidden, the window is only the status and the log at the small size set
    // below.
    m_pages->hide();
    m_status->setObjectName(QStringLiteral("HallStatus"));
    m_status->setWordWrap(true);
    m_log->setReadOnly(true);
    // Once the log holds more than 500 blocks the oldest are dropped, so Messages returns only the
    // most recent lines.
    m_log->setMaximumBlockCount(500);
    auto *layout = new QVBoxLayout(this);
    // The stretch factor of 1 gives all spare height to the pages; the status and the log keep
    // their preferred heights.
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_status);
    layout->addWidget(m_log);
    resize(420, 240);
}

void THallWindow::ShowLoginForm() {
    m_pages->setCurrentWidget(m_loginForm);
    ShowPages();
}

void THallWindow::ShowLobby() {
    m_pages->setCurrentWidget(m_lobby);
    ShowPages();
}

void THallWindow::ShowPages() {
    // Only the first page switch resizes the window and caps the log, so later switches keep any
    // size the user chose.
    if (m_pages->isVisible())
        return;
    m_pages->show();
    m_log->setMaximumHeight(LogHeightUnderPages);
    resize(820, 620);
}

void THallWindow::SetUserId(int64_t userId) {
    const QString title = QStringLiteral("游戏大厅[%1]").arg(userId);
    setWindowTitle(title);
    // The platform entry is created on the first call and only retitled after that, so there is at
    // most one entry per window.
    const std::string gbk = Gbk::FromUtf8(title.toStdString());
    if (m_entry)
        m_entry->SetTitle(gbk);
    else
        m_entry = std::make_unique<Platform::TTopLevelWindowEntry>(WindowClassName, gbk);
}

void THallWindow::SetStatus(const QString &status) {
    m_status->setText(status);
}

QString THallWindow::Status() const {
    return m_status->text();
}

void THallWindow::AddMessage(const QString &text, bool error) {
    m_log->appendPlainText(text);
    if (error)
        SetStatus(text);
}

QStringList THallWindow::Messages() const {
    // Blank lines are not returned, and a message that contained newlines comes back as several
    // entries.
    return m_log->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void THallWindow::ShowUserInfo(const QString &name, int64_t userId, const QString &details) {
    QWidget *dialog =
        ShowDialog(QStringLiteral("UserInfoDialog"), QStringLiteral("User %1").arg(name),
                   QStringLiteral("%1\nUser id: %2\n%3").arg(name).arg(userId).arg(details));
    // UpdateUserInfo matches dialogs by this property, stored as qint64 so toLongLong returns the
    // id unchanged.
    dialog->setProperty("UserId", QVariant::fromValue<qint64>(userId));
}

void THallWindow::UpdateUserInfo(int64_t userId, const QString &details) {
    // Every open dialog for that user is updated, and its whole label becomes `details`, so the
    // name and id lines written by ShowUserInfo are replaced.
    for (QDialog *dialog : findChildren<QDialog *>(QStringLiteral("UserInfoDialog")))
        if (dialog->property("UserId").toLongLong() == userId)
            dialog->findChild<QLabel *>()->setText(details);
}

void THallWindow::ShowInvitation(const QString &invitation) {
    ShowDialog(QStringLiteral("InviteDialog"), QStringLiteral("Invite friends"), invitation);
}

void THallWindow::closeEvent(QCloseEvent *event) {
    // The signal is emitted before the base handler accepts the close.
    emit CloseRequested();
    QWidget::closeEvent(event);
}

QWidget *THallWindow::ShowDialog(const QString &objectName, const QString &title,
                                 const QString &text) {
    // Parenting the dialog to the window lets findChildren reach it. Deleting it on close removes
    // closed dialogs from that search.
    auto *dialog = new QDialog(this);
    dialog->setObjectName(objectName);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    auto *label = new QLabel(text, dialog);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    // Routing the Close button through close() sends the dialog down the close path, so
    // WA_DeleteOnClose frees it.
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(label);
    layout->addWidget(buttons);
    // show() returns at once instead of running a modal loop, so the caller carries on while the
    // dialog stays open.
    dialog->show();
    return dialog;
}
