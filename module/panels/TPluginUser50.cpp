/*
 * Lists the table's players. m_rows holds one TUserInfo per player in the same order as the tree's
 * top-level items, and every change (add, update, remove, scores, sort) edits both together so
 * that m_rows[i] belongs to item i. The hub is the source: UpdateUser looks the user up there
 * again, and the own user's id decides which row stays on top. Cell texts come from CellText,
 * which masks other players' values. RowPainter draws each row in the panel's eight row colours. A
 * filter on the viewport turns right presses into the user menu and left double clicks into a name
 * inserted in the chat.
 */
#include "panels/TPluginUser50.h"

#include "common/TIniFile.h"
#include "plugin/TCustomPluginShare.h"
#include "widgets/QtText.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cctype>
#include <numeric>

namespace {

// Shown in place of another player's value.
const std::string Hidden = "****";
// The host's grey-text system colour.
const QColor GrayText(0x80, 0x80, 0x80);
constexpr int ListFontPoints = 9;

int CompareNumbers(int64_t a, int64_t b) {
    return a < b ? -1 : a > b ? 1 : 0;
}

// Byte order of the GBK text with ASCII letters folded: the common characters of GBK
// are laid out in pinyin order, so this sorts Chinese names as a reader expects.
int CompareNames(const std::string &a, const std::string &b) {
    // Text that is a prefix of the other sorts first: "Ab" against "abc" matches on "ab" and then
    // gives -1 by length.
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        // The cast keeps bytes above 0x7F, which GBK text is full of, from reaching tolower as
        // negative values, which it is not defined for.
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return CompareNumbers(int64_t(a.size()), int64_t(b.size()));
}

int CompareRows(const TUserInfo &a, const TUserInfo &b, int tag) {
    switch (tag) {
    case TPluginUser50::TagId:
        return CompareNumbers(a.Id, b.Id);
    case TPluginUser50::TagName:
        return CompareNames(a.Name, b.Name);
    case TPluginUser50::TagLevel:
        return CompareNames(a.LevelName, b.LevelName);
    case TPluginUser50::TagBeans:
        return CompareNumbers(a.Beans, b.Beans);
    case TPluginUser50::TagScore:
        return CompareNumbers(a.Score, b.Score);
    // Other tags, the gold column among them, compare as equal, so a stable sort by them keeps the
    // previous order apart from moving the own row.
    default:
        return 0;
    }
}

// Draws every row in the panel's colours: one line per cell, cut with an ellipsis,
// aligned as its column.
class RowPainter final : public QStyledItemDelegate {
public:
    // Parented to the panel, so it is deleted with it.
    explicit RowPainter(TPluginUser50 &panel)
        : QStyledItemDelegate(&panel)
        , m_panel(panel) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        const bool own = m_panel.IsOwnRow(index.row());
        const TCardKepListView &list = *m_panel.UserListView();
        const bool first = FirstShown(list) == index.column();
        QRect fill = option.rect;
        // A selected row's first shown cell begins with a SelectionIndent-wide strip in the list's
        // background colour; the rest of the cell takes the row colour.
        if (selected && first) {
            painter->fillRect(
                QRect(fill.left(), fill.top(), TPluginUser50::SelectionIndent, fill.height()),
                m_panel.UserListColor());
            fill.setLeft(fill.left() + TPluginUser50::SelectionIndent);
        }
        painter->fillRect(fill, m_panel.RowBackColor(own, selected));
        // The first shown cell gets a margin on the left only; the others get one on both sides.
        const QRect text = first ? option.rect.adjusted(TPluginUser50::FirstCellMargin, 0, 0, 0)
                                 : option.rect.adjusted(TPluginUser50::CellMargin, 0,
                                                        -TPluginUser50::CellMargin, 0);
        // A column narrower than its margins shows only its background.
        if (text.width() <= 0)
            return;
        // Only the horizontal part of the header's alignment is used, and vertical centring is
        // always added below. With no alignment set, the text goes to the left.
        Qt::Alignment alignment = Qt::Alignment(list.headerItem()->textAlignment(index.column())) &
                                  Qt::AlignHorizontal_Mask;
        if (!alignment)
            alignment = Qt::AlignLeft;
        painter->setFont(option.font);
        painter->setPen(m_panel.RowFontColor(own, selected));
        const QString caption = index.data(Qt::DisplayRole).toString();
        painter->drawText(text, alignment | Qt::AlignVCenter | Qt::TextSingleLine,
                          option.fontMetrics.elidedText(caption, Qt::ElideRight, text.width()));
    }

private:
    // Walks the columns in visual order, skipping hidden ones. It returns -1 when every column is
    // hidden, and then no cell gets the first-cell treatment.
    static int FirstShown(const TCardKepListView &list) {
        const QHeaderView &header = *list.header();
        for (int visual = 0; visual < header.count(); ++visual)
            if (!header.isSectionHidden(header.logicalIndex(visual)))
                return header.logicalIndex(visual);
        return -1;
    }

    TPluginUser50 &m_panel;
};

} // namespace

TPluginUser50::TPluginUser50(QWidget *parent)
    : TCustomPluginUser(parent)
    , m_list(new TCardKepListView(this)) {
    setObjectName("PluginUser501");
    // Indexed by TRowColor; RowBackColor and RowFontColor pick from these eight.
    m_rowColors = {QColor(0x00, 0x00, 0xFF), QColor(0xFF, 0x00, 0x00), GrayText,
                   QColor(0x00, 0x00, 0x00), QColor(0x00, 0x00, 0xFF), QColor(0xFF, 0xFF, 0xFF),
                   QColor(0x00, 0x00, 0xFF), QColor(0xFF, 0xFF, 0xFF)};
    m_columnVisible.fill(true);
    // The first click on a header sorts ascending.
    m_descending.fill(true);
    SetTitleHeight(0);

    m_list->setObjectName("UserListView");
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setUniformRowHeights(true);
    m_list->setIndentation(0);
    m_list->setFont(QtText::FontOfPointSize(QStringLiteral("宋体"), ListFontPoints));
    m_list->setItemDelegate(new RowPainter(*this));
    m_list->setColumnCount(ColumnCount);
    // The captions stay empty until SetColumnCaption fills them.
    m_list->setHeaderLabels(QStringList(ColumnCount, QString()));
    for (int tag = 0; tag < ColumnCount; ++tag)
        m_list->header()->resizeSection(tag, InitialColumnWidth);
    m_list->header()->setSectionsClickable(true);
    m_list->header()->setSectionsMovable(false);
    m_list->SetHeaderBgColor(QColor(0x00, 0x00, 0xFF));
    m_list->SetHeaderFontColor(QColor(0xFF, 0xFF, 0xFF));
    m_list->SetHeaderSplitColor(QColor(0xFF, 0x00, 0x00));
    m_list->Loaded();
    // Mouse presses go to the viewport, not to the tree widget itself, so the filter watches the
    // viewport.
    m_list->viewport()->installEventFilter(this);
    // Sections cannot be moved, so the clicked logical index is also the column tag that SortBy
    // expects.
    connect(m_list->header(), &QHeaderView::sectionClicked, this, [this](int tag) { SortBy(tag); });
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection &selected) {
                // Stays silent while SortBy restores the current item, and when the selection is
                // only cleared.
                if (!m_resorting && !selected.isEmpty() && OnSelectChange)
                    OnSelectChange(this);
            });
    resize(InitialWidth, InitialHeight);
}

TPluginUser50::~TPluginUser50() = default;

void TPluginUser50::resizeEvent(QResizeEvent *event) {
    TCustomPluginUser::resizeEvent(event);
    m_list->setGeometry(rect());
}

// ---- Rows ------------------------------------------------------------------------------

bool TPluginUser50::IsOwnRow(int row) const {
    // Range-checked, because the painter asks about whatever row it is drawing.
    return row >= 0 && size_t(row) < m_rows.size() && m_rows[size_t(row)].Id == m_ownUserId;
}

std::string TPluginUser50::CellText(const TUserInfo &row, int tag) const {
    const bool own = row.Id == m_ownUserId;
    // The own row always shows its values. For another player, gold always reads ****, and under
    // HideInfo every column does, the name included.
    if (!own && (HideInfo() || tag == TagGold))
        return Hidden;
    switch (tag) {
    case TagId:
        return std::to_string(row.Id);
    case TagName:
        return row.Name;
    case TagLevel:
        return row.LevelName;
    case TagBeans:
        return std::to_string(row.Beans);
    case TagScore:
        return std::to_string(row.Score);
    default:
        return std::to_string(row.Gold);
    }
}

// The level name comes from the hub's rule for beans and score; with no hub it is empty.
TUserInfo TPluginUser50::InfoOf(const STRU_PLUGIN_USERINFO &user) const {
    const auto *hub = PluginShare();
    return {user.UserId,
            user.NicknameText(),
            hub ? hub->LevelName(user.Beans, user.Score) : std::string(),
            user.Score,
            user.Beans,
            user.Gold};
}

void TPluginUser50::FillItem(QTreeWidgetItem &item, const TUserInfo &row) const {
    for (int tag = 0; tag < ColumnCount; ++tag)
        item.setText(tag, QtText::FromGbk(CellText(row, tag)));
}

// Relies on tree item i belonging to m_rows[i], which every change in this file keeps.
void TPluginUser50::RedrawRows() {
    for (size_t row = 0; row < m_rows.size(); ++row)
        FillItem(*Item(int(row)), m_rows[row]);
}

int TPluginUser50::RowOf(int64_t userId) const {
    for (size_t row = 0; row < m_rows.size(); ++row)
        if (m_rows[row].Id == userId)
            return int(row);
    return -1;
}

QTreeWidgetItem *TPluginUser50::Item(int row) const {
    return m_list->topLevelItem(row);
}

void TPluginUser50::SelectRow(int row) {
    if (QTreeWidgetItem *item = Item(row))
        m_list->setCurrentItem(item);
}

// ---- The hub's operations ---------------------------------------------------------------

void TPluginUser50::SetHideInfo(bool flag) {
    TCustomPluginUser::SetHideInfo(flag);
    RedrawRows();
}

int64_t TPluginUser50::SelectedUserId() {
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return 0;
    const int row = m_list->indexOfTopLevelItem(selected.first());
    // Selection is single, so the first selected item is the only one. The result is 0 when
    // nothing is selected.
    return row >= 0 ? m_rows[size_t(row)].Id : 0;
}

void TPluginUser50::SelectUser(int64_t userId) {
    SelectRow(RowOf(userId));
}

void TPluginUser50::AddUsers(std::span<const STRU_PLUGIN_USERINFO> records) {
    for (const auto &record : records)
        UpdateUser(record);
    // Puts the selection back on the own row after the batch. When the own user is absent, RowOf
    // gives -1, topLevelItem returns null and the selection stays as it is.
    SelectUser(m_ownUserId);
}

// The own row goes first, every other row at the end.
void TPluginUser50::UpdateUser(const STRU_PLUGIN_USERINFO &record) {
    TCustomPluginUser::UpdateUser(record);
    const auto *hub = PluginShare();
    // The hub's current record is used, not the one passed in. A user the hub does not know is
    // skipped.
    const STRU_PLUGIN_USERINFO *user = hub ? hub->FindUser(record.UserId) : nullptr;
    if (!user)
        return;
    const int row = RowOf(user->UserId);
    if (row >= 0) {
        // An existing row is refreshed where it stands; even the own row is not moved.
        m_rows[size_t(row)] = InfoOf(*user);
        FillItem(*Item(row), m_rows[size_t(row)]);
    } else {
        const TUserInfo info = InfoOf(*user);
        auto *item = new QTreeWidgetItem;
        FillItem(*item, info);
        if (info.Id == m_ownUserId) {
            m_rows.insert(m_rows.begin(), info);
            m_list->insertTopLevelItem(0, item);
        } else {
            m_rows.push_back(info);
            m_list->addTopLevelItem(item);
        }
    }
    // Whenever exactly one row is left after the update, that row is selected.
    if (m_rows.size() == 1)
        SelectRow(0);
}

void TPluginUser50::RemoveUser(int64_t userId) {
    const int row = RowOf(userId);
    if (row < 0)
        return;
    QTreeWidgetItem *item = Item(row);
    // Read before the item is deleted. Deleting the item also takes it out of the tree, keeping
    // the items in line with m_rows.
    const bool wasSelected = item->isSelected();
    m_rows.erase(m_rows.begin() + row);
    delete item;
    // The selection falls back to the top row, which is the own row when it is present.
    if (wasSelected && !m_rows.empty())
        SelectRow(0);
}

void TPluginUser50::SetScores(uint8_t, std::span<const TSettlementEntry> entries) {
    const auto *hub = PluginShare();
    for (const auto &entry : entries) {
        // Users without a row are skipped, and updated rows keep their place until the next
        // SortBy.
        const int row = RowOf(entry.UserId);
        if (row < 0)
            continue;
        TUserInfo &info = m_rows[size_t(row)];
        info.Score = entry.NewScore;
        info.Beans = entry.NewBeans;
        info.LevelName = hub ? hub->LevelName(info.Beans, info.Score) : std::string();
        FillItem(*Item(row), info);
    }
}

void TPluginUser50::ConfigurationApplied() {
    // Fired whether or not a row is selected.
    if (OnSelectChange)
        OnSelectChange(this);
}

void TPluginUser50::Initialize() {
    // UpdateUser decides which row goes on top by this id, so it has to be set before users
    // arrive. Without a hub it keeps its previous value.
    if (const auto *hub = PluginShare())
        m_ownUserId = hub->OwnUserId();
}

void TPluginUser50::LoadOptions() {
    const auto *hub = PluginShare();
    const TIniFile *settings = hub ? hub->Settings() : nullptr;
    // Looking is allowed when there is no hub, no settings or no stored value.
    SetCanLook(settings ? settings->ReadBool("Option", "CanLook", true) : true);
}

// ---- Columns ----------------------------------------------------------------------------

bool TPluginUser50::ColumnVisible(int tag) const {
    // Also false for a tag out of range, so the column setters ignore bad tags and hidden columns
    // alike.
    return tag >= 0 && tag < ColumnCount && m_columnVisible[size_t(tag)];
}

void TPluginUser50::SetColumnCaption(int tag, const std::string &caption) {
    if (ColumnVisible(tag))
        m_list->headerItem()->setText(tag, QtText::FromGbk(caption));
}

void TPluginUser50::HideColumn(int tag) {
    if (!ColumnVisible(tag))
        return;
    // No method here sets the flag back, so a hidden column's caption and width stop changing for
    // good.
    m_columnVisible[size_t(tag)] = false;
    m_list->setColumnHidden(tag, true);
    RedrawRows();
}

void TPluginUser50::SetColumnWidth(int tag, int width) {
    // A width of 0 leaves the column as it is.
    if (ColumnVisible(tag) && width != 0)
        m_list->header()->resizeSection(tag, width);
}

// ---- Sorting ----------------------------------------------------------------------------

// The rows and their items move together, so the selection stays with its user.
void TPluginUser50::SortBy(int tag) {
    if (HideInfo() || tag < 0 || tag >= ColumnCount)
        return;
    m_sortTag = tag;
    // The direction flips before it is used, and each column keeps its own flag, so a second click
    // on the same column reverses that column's order.
    const bool descending = m_descending[size_t(tag)] = !m_descending[size_t(tag)];
    std::vector<size_t> order(m_rows.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int compare = CompareRows(m_rows[a], m_rows[b], tag);
        return descending ? compare > 0 : compare < 0;
    });
    const auto own = std::find_if(order.begin(), order.end(),
                                  [&](size_t row) { return m_rows[row].Id == m_ownUserId; });
    if (own != order.end())
        std::rotate(order.begin(), own, own + 1);

    QTreeWidgetItem *current = m_list->currentItem();
    QTreeWidgetItem *root = m_list->invisibleRootItem();
    // takeChildren detaches the items without deleting them, still in the old order, so items[i]
    // belongs to the old m_rows[i].
    const QList<QTreeWidgetItem *> items = root->takeChildren();
    std::vector<TUserInfo> rows;
    QList<QTreeWidgetItem *> sorted;
    rows.reserve(order.size());
    sorted.reserve(qsizetype(order.size()));
    for (size_t row : order) {
        // Moving out of the old rows is harmless because m_rows is replaced right after the loop.
        rows.push_back(std::move(m_rows[row]));
        sorted.push_back(items[qsizetype(row)]);
    }
    m_rows = std::move(rows);
    root->addChildren(sorted);
    m_resorting = true;
    // The current item is set again after the items are re-added, while m_resorting keeps
    // OnSelectChange quiet.
    if (current)
        m_list->setCurrentItem(current);
    m_resorting = false;
}

// ---- Colours ----------------------------------------------------------------------------

void TPluginUser50::SetRowColor(TRowColor which, const QColor &color) {
    m_rowColors[which] = color;
    // Repaints the rows in the new colour at once.
    m_list->viewport()->update();
}

QColor TPluginUser50::RowBackColor(bool own, bool selected) const {
    if (selected)
        return m_rowColors[own ? SelfSelectBack : SelectBack];
    return m_rowColors[own ? SelfBack : ItemBack];
}

QColor TPluginUser50::RowFontColor(bool own, bool selected) const {
    if (selected)
        return m_rowColors[own ? SelfSelectFont : SelectFont];
    return m_rowColors[own ? SelfFont : ItemFont];
}

QColor TPluginUser50::UserListColor() const {
    return m_list->palette().color(QPalette::Base);
}

// Also the colour of the strip that RowPainter draws at the start of a selected row.
void TPluginUser50::SetUserListColor(const QColor &color) {
    QPalette palette = m_list->palette();
    palette.setColor(QPalette::Base, color);
    m_list->setPalette(palette);
}

// ---- Mouse ------------------------------------------------------------------------------

bool TPluginUser50::eventFilter(QObject *watched, QEvent *event) {
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool doubleClick = event->type() == QEvent::MouseButtonDblClick;
    // Everything except presses and double clicks on the viewport goes straight to the base.
    if (watched != m_list->viewport() || (!press && !doubleClick))
        return TCustomPluginUser::eventFilter(watched, event);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    // sendEvent passes the same press through this filter again. m_inRightPress makes that inner
    // pass fall through to the list, which selects the row under the mouse before the menu is
    // asked for. Returning true keeps the list from handling the press a second time.
    if (press && mouse->button() == Qt::RightButton && !m_inRightPress) {
        // The list selects the row under the mouse first, as the host's list does.
        m_inRightPress = true;
        QCoreApplication::sendEvent(watched, event);
        m_inRightPress = false;
        RightButtonPressed();
        return true;
    }
    if (doubleClick && mouse->button() == Qt::LeftButton)
        QMetaObject::invokeMethod(
            this, [this] { InsertSelectedName(); }, Qt::QueuedConnection);
    return TCustomPluginUser::eventFilter(watched, event);
}

void TPluginUser50::RightButtonPressed() {
    if (m_list->selectedItems().size() != 1)
        return;
    const int64_t userId = SelectedUserId();
    if (userId > 0)
        ShowUserMenu(userId);
}

// Goes in at the chat input's caret, the way the player sees the name in the list.
void TPluginUser50::InsertSelectedName() {
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    const int row = m_list->indexOfTopLevelItem(selected.first());
    if (row >= 0)
        InsertChatText(CellText(m_rows[size_t(row)], TagName), true);
}
