#pragma once
// The lobby: every table of the server in a grid (number, four seats, watchers, waiting
// or playing). A double-click on a free or robot seat asks to sit there; the buttons
// watch the chosen table or take the first seat quick play finds.

#include "hall/TLobbyTables.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTableWidget;

class THallLobby final : public QWidget {
    Q_OBJECT

public:
    static constexpr int FirstSeatColumn = 1;

    explicit THallLobby(QWidget *parent = nullptr);

    void SetWelcome(const QString &text);
    void Show(const TLobbyTables &tables);
    QTableWidget *Grid() const { return m_grid; }

signals:
    void SitRequested(uint16_t table, uint8_t seat);
    void WatchRequested(uint16_t table);
    void QuickPlayRequested();

private:
    void CellActivated(int row, int column);

    QLabel *m_welcome;
    QTableWidget *m_grid;
    QPushButton *m_quickPlay;
    QPushButton *m_watch;
    std::vector<HallProto::LobbyTable> m_shown;
};
