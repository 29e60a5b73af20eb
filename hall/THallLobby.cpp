/*
 * Shows a snapshot of the server's tables in a read-only grid and turns clicks into requests. Show
 * copies the tables into m_shown and rebuilds every row, so grid row i stands for m_shown[i] until
 * the next Show; both the double-click and the Watch button look tables up by row in that copy.
 * Seat cells take a text, colour and font from the seat's state, and TLobbyTables::Takeable
 * decides both which seats get the sit tooltip and which double-clicks emit SitRequested, so the
 * two always agree.
 */
#include "hall/THallLobby.h"

#include "common/Gbk.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace HallProto;

namespace {

// Column 0 holds the table number, the seats follow from FirstSeatColumn, then watchers and state.
// With FirstSeatColumn 1 and four seats: watchers 5, state 6, seven columns, one per header label
// set in the constructor.
constexpr int WatchersColumn = THallLobby::FirstSeatColumn + SeatCount;
constexpr int StateColumn = WatchersColumn + 1;
constexpr int ColumnCount = StateColumn + 1;

// Background tints, one per seat state, matching the four cases of SeatCell.
const QColor FreeColor(0xE8, 0xF5, 0xE9);
const QColor RobotColor(0xEC, 0xEF, 0xF1);
const QColor PlayerColor(0xFF, 0xF3, 0xD6);
const QColor DroppedColor(0xFD, 0xE2, 0xE0);

QFont Bold() {
    QFont bold;
    bold.setBold(true);
    return bold;
}

// Cells are enabled and selectable but not editable. The default, invalid colour leaves the grid's
// own background.
QTableWidgetItem *Cell(const QString &text, const QColor &background = QColor()) {
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(Qt::AlignCenter);
    if (background.isValid())
        item->setBackground(background);
    return item;
}

QTableWidgetItem *SeatCell(const LobbySeat &seat) {
    // Nicknames arrive as GBK bytes and are converted to UTF-8 for Qt; a free seat shows "free"
    // instead of a name.
    const QString name = QString::fromStdString(Gbk::ToUtf8(seat.NickName));
    QTableWidgetItem *item = nullptr;
    switch (seat.State) {
    case SeatState::Free:
        item = Cell(QStringLiteral("free"), FreeColor);
        item->setForeground(QColor(0x2E, 0x7D, 0x32));
        break;
    case SeatState::Robot:
        item = Cell(name, RobotColor);
        item->setForeground(QColor(0x60, 0x7D, 0x8B));
        item->setFont([] {
            QFont italic;
            italic.setItalic(true);
            return italic;
        }());
        break;
    case SeatState::Player:
        item = Cell(name, PlayerColor);
        item->setFont(Bold());
        break;
    case SeatState::Dropped:
        item = Cell(name + QStringLiteral(" (dropped)"), DroppedColor);
        item->setForeground(QColor(0xB7, 0x1C, 0x1C));
        break;
    }
    if (TLobbyTables::Takeable(seat))
        item->setToolTip(QStringLiteral("Double-click to sit here"));
    return item;
}

} // namespace

// Every widget is created with this as parent, so Qt frees them with the lobby.
THallLobby::THallLobby(QWidget *parent)
    : QWidget(parent)
    , m_welcome(new QLabel(this))
    , m_grid(new QTableWidget(0, ColumnCount, this))
    , m_quickPlay(new QPushButton(QStringLiteral("Quick play"), this))
    , m_watch(new QPushButton(QStringLiteral("Watch table"), this)) {
    // Object names let findChild and style sheets reach these widgets by name.
    setObjectName(QStringLiteral("Lobby"));
    m_grid->setObjectName(QStringLiteral("LobbyGrid"));
    m_quickPlay->setObjectName(QStringLiteral("QuickPlayButton"));
    m_watch->setObjectName(QStringLiteral("WatchButton"));
    m_welcome->setStyleSheet(
        QStringLiteral("font-size: 18px; font-weight: bold; color: #ffffff; background: #1d5e3a;"
                       " padding: 10px; border-radius: 4px;"));
    auto *hint = new QLabel(
        QStringLiteral("Double-click a free or robot seat to sit down, or press Quick play."),
        this);
    hint->setStyleSheet(QStringLiteral("color: #555;"));

    m_grid->setHorizontalHeaderLabels({QStringLiteral("Table"), QStringLiteral("Seat 1"),
                                       QStringLiteral("Seat 2"), QStringLiteral("Seat 3"),
                                       QStringLiteral("Seat 4"), QStringLiteral("Watchers"),
                                       QStringLiteral("State")});
    m_grid->verticalHeader()->hide();
    // Rows are 34 pixels high; the vertical header is hidden, so rows carry no numbers of their
    // own.
    m_grid->verticalHeader()->setDefaultSectionSize(34);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Number, watchers and state take only the width their contents need; the seat columns share
    // what is left.
    for (int column : {0, WatchersColumn, StateColumn})
        m_grid->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    // Whole-row, single selection makes currentRow name one table for the Watch button.
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setShowGrid(false);
    m_quickPlay->setStyleSheet(
        QStringLiteral("QPushButton { background: #2e7d32; color: white; font-weight: bold;"
                       " padding: 6px 18px; border-radius: 4px; }"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(hint);
    buttons->addStretch();
    buttons->addWidget(m_watch);
    buttons->addWidget(m_quickPlay);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_welcome);
    layout->addWidget(m_grid);
    layout->addLayout(buttons);

    connect(m_grid, &QTableWidget::cellDoubleClicked, this, &THallLobby::CellActivated);
    connect(m_quickPlay, &QPushButton::clicked, this, &THallLobby::QuickPlayRequested);
    connect(m_watch, &QPushButton::clicked, this, [this] {
        // With nothing selected currentRow is -1 and the bounds check turns the click into
        // nothing; the check also covers a row left over from an earlier Show.
        const int row = m_grid->currentRow();
        if (row >= 0 && row < static_cast<int>(m_shown.size()))
            emit WatchRequested(m_shown[static_cast<size_t>(row)].Number);
    });
}

void THallLobby::SetWelcome(const QString &text) {
    m_welcome->setText(text);
}

void THallLobby::Show(const TLobbyTables &tables) {
    // The copy keeps clicks tied to the tables as shown, whatever newer state the caller holds.
    m_shown = tables.Tables();
    // setRowCount drops surplus rows or adds empty ones; setItem below then replaces every cell of
    // every row, and the grid deletes each item it replaces.
    m_grid->setRowCount(static_cast<int>(m_shown.size()));
    for (size_t i = 0; i < m_shown.size(); ++i) {
        const LobbyTable &table = m_shown[i];
        const int row = static_cast<int>(i);
        auto *number = Cell(QString::number(table.Number));
        number->setFont(Bold());
        m_grid->setItem(row, 0, number);
        for (int seat = 0; seat < SeatCount; ++seat)
            m_grid->setItem(row, FirstSeatColumn + seat,
                            SeatCell(table.Seats[static_cast<size_t>(seat)]));
        m_grid->setItem(row, WatchersColumn, Cell(QString::number(table.Watchers)));
        auto *state = Cell(table.Playing ? QStringLiteral("playing") : QStringLiteral("waiting"));
        state->setForeground(table.Playing ? QColor(0xE6, 0x51, 0x00) : QColor(0x2E, 0x7D, 0x32));
        m_grid->setItem(row, StateColumn, state);
    }
}

void THallLobby::CellActivated(int row, int column) {
    // Columns map to seats by offset: column 1 is seat 0, column 4 seat 3; the number, watchers
    // and state columns give -1, 4 and 5 and are ignored.
    const int seat = column - FirstSeatColumn;
    if (row < 0 || row >= static_cast<int>(m_shown.size()) || seat < 0 || seat >= SeatCount)
        return;
    const LobbyTable &table = m_shown[static_cast<size_t>(row)];
    if (TLobbyTables::Takeable(table.Seats[static_cast<size_t>(seat)]))
        emit SitRequested(table.Number, static_cast<uint8_t>(seat));
}
