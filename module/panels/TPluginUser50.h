#pragma once
// The player list: one row per user at the table, players and watchers, with the
// user's id, name, level, beans, score and gold in six columns addressed by tag. The
// hub owns the user records; the rows keep what they show. The own row stays on top;
// a header click sorts; a right click asks the hub for the player menu and a double
// click puts the player's name into the chat input.

#include "controls/TCardKepListView.h"
#include "panels/TUserInfo.h"
#include "plugin/TCustomPluginUser.h"

#include <array>
#include <functional>
#include <vector>

class QTreeWidgetItem;

class TPluginUser50 final : public TCustomPluginUser {
    Q_OBJECT

public:
    // Column tags: a column keeps its tag when others are hidden.
    enum TColumnTag { TagId, TagName, TagLevel, TagBeans, TagScore, TagGold, ColumnCount };
    static constexpr int InitialWidth = 242;
    static constexpr int InitialHeight = 160;
    static constexpr int InitialColumnWidth = 50;
    // Margins of a drawn cell: before the text of the first shown cell, and on both
    // sides of the others; a selected row's fill starts this far in.
    static constexpr int FirstCellMargin = 2;
    static constexpr int CellMargin = 6;
    static constexpr int SelectionIndent = 2;

    explicit TPluginUser50(QWidget *parent = nullptr);
    ~TPluginUser50() override;

    void SetHideInfo(bool flag) override;
    int64_t SelectedUserId() override;
    void SelectUser(int64_t userId) override;
    void AddUsers(std::span<const STRU_PLUGIN_USERINFO> records) override;
    void UpdateUser(const STRU_PLUGIN_USERINFO &record) override;
    void RemoveUser(int64_t userId) override;
    void SetScores(uint8_t phase, std::span<const TSettlementEntry> entries) override;
    void ConfigurationApplied() override;
    void Initialize() override;
    void LoadOptions() override;

    // For the main window. A hidden column takes no caption and no width.
    void SetColumnCaption(int tag, const std::string &caption);
    void HideColumn(int tag);
    void SetColumnWidth(int tag, int width);
    bool ColumnVisible(int tag) const;

    // The header click: ignored while information is hidden; otherwise sorts by `tag`,
    // each click on a tag turning its direction, and puts the own row back on top.
    void SortBy(int tag);
    // -1 until the first sort.
    int SortTag() const { return m_sortTag; }

    TCardKepListView *UserListView() const { return m_list; }
    const std::vector<TUserInfo> &Rows() const { return m_rows; }
    int64_t OwnUserId() const { return m_ownUserId; }
    // What a cell shows: "****" for every cell of another user's row while information
    // is hidden, and always for another user's gold.
    std::string CellText(const TUserInfo &row, int tag) const;

    // Fired when a row becomes selected.
    std::function<void(QObject *Sender)> OnSelectChange;

    QColor SelfInfoBackColor() const { return m_rowColors[SelfBack]; }
    void SetSelfInfoBackColor(const QColor &color) { SetRowColor(SelfBack, color); }
    QColor SelfInfoFontColor() const { return m_rowColors[SelfFont]; }
    void SetSelfInfoFontColor(const QColor &color) { SetRowColor(SelfFont, color); }
    QColor ListItemBackColor() const { return m_rowColors[ItemBack]; }
    void SetListItemBackColor(const QColor &color) { SetRowColor(ItemBack, color); }
    QColor ListItemFontColor() const { return m_rowColors[ItemFont]; }
    void SetListItemFontColor(const QColor &color) { SetRowColor(ItemFont, color); }
    QColor SelfSelectBackColor() const { return m_rowColors[SelfSelectBack]; }
    void SetSelfSelectBackColor(const QColor &color) { SetRowColor(SelfSelectBack, color); }
    QColor SelfSelectFontColor() const { return m_rowColors[SelfSelectFont]; }
    void SetSelfSelectFontColor(const QColor &color) { SetRowColor(SelfSelectFont, color); }
    QColor SelectBackColor() const { return m_rowColors[SelectBack]; }
    void SetSelectBackColor(const QColor &color) { SetRowColor(SelectBack, color); }
    QColor SelectFontColor() const { return m_rowColors[SelectFont]; }
    void SetSelectFontColor(const QColor &color) { SetRowColor(SelectFont, color); }
    QColor UserListColor() const;
    void SetUserListColor(const QColor &color);

    // The colours a row is drawn in.
    QColor RowBackColor(bool own, bool selected) const;
    QColor RowFontColor(bool own, bool selected) const;
    bool IsOwnRow(int row) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    enum TRowColor {
        SelfBack,
        SelfFont,
        ItemBack,
        ItemFont,
        SelfSelectBack,
        SelfSelectFont,
        SelectBack,
        SelectFont,
        RowColorCount
    };

    TUserInfo InfoOf(const STRU_PLUGIN_USERINFO &user) const;
    void FillItem(QTreeWidgetItem &item, const TUserInfo &row) const;
    void RedrawRows();
    int RowOf(int64_t userId) const;
    QTreeWidgetItem *Item(int row) const;
    void SelectRow(int row);
    void SetRowColor(TRowColor which, const QColor &color);
    void RightButtonPressed();
    void InsertSelectedName();

    TCardKepListView *m_list;
    std::vector<TUserInfo> m_rows;
    int64_t m_ownUserId = 0;
    std::array<bool, ColumnCount> m_columnVisible{};
    int m_sortTag = -1;
    std::array<bool, ColumnCount> m_descending{};
    std::array<QColor, RowColorCount> m_rowColors;
    // The list's own handling of a right press runs first, then the menu.
    bool m_inRightPress = false;
    // A sort puts the selected row back where it went; that is no new selection.
    bool m_resorting = false;
};
