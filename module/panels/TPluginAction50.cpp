/*
 * Builds the action editor as a two-column grid: a zero-width first column holds each row's key,
 * and the second holds its template, drawn and edited through the cell delegate below. Reload
 * fills the templates from section "Action" of the shared settings, falling back to the default
 * lines. Save and RestoreDefaults write them back, and both clear the m_modified flag that the
 * grid's itemChanged sets. The current value cell always has a persistent editor open. A
 * double-click on a row, in the grid or inside that editor, hides the panel and puts the row's key
 * into the chat input.
 */
#include "panels/TPluginAction50.h"

#include "common/DefaultActions.h"
#include "common/Gbk.h"
#include "common/TIniFile.h"
#include "plugin/TCustomPluginShare.h"
#include "widgets/QtText.h"
#include "widgets/TLovelyTextBtn.h"

#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace {

constexpr int InitialWidth = 317;
constexpr int InitialHeight = 379;
// The grid's fixed place inside the panel; LayOut moves only the buttons, never the grid.
constexpr QRect GridPlace(5, 34, 260, 304);
constexpr int KeyColumn = 0;
constexpr int ValueColumn = 1;
constexpr int ValueColumnWidth = 257;
constexpr int RowHeight = 19;
constexpr int TextMargin = 2;
// Also the grid palette's Base colour, set through SetEditorColor, so the open editor matches the
// painted cells.
constexpr QRgb CellColor = 0xFF999999;
constexpr QRgb CellTextColor = 0xFF194359;
// Button placement used by LayOut: the first two buttons run from the left, and the save button
// keeps SaveRight pixels from the right edge.
constexpr int MoreLeft = 5;
constexpr int RestoreGap = 14;
constexpr int SaveRight = 8;
// The page of further actions when the settings file names none.
constexpr char DefaultActionUrl[] = "https://vestrano.example.org/actions";

// Draws the cells in the panel's colours and gives the current value an editor of at
// most MaxTemplateLength characters that writes every keystroke through, so the grid's
// contents (and the panel's modified flag) always follow what is typed. A double-click
// in the editor counts as a double-click on its row.
class TActionCellDelegate final : public QStyledItemDelegate {
public:
    // The callback receives the row of the editor that was double-clicked.
    TActionCellDelegate(QObject *parent, std::function<void(int)> rowDoubleClicked)
        : QStyledItemDelegate(parent)
        , m_rowDoubleClicked(std::move(rowDoubleClicked)) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        const QRect cell = option.rect;
        // The whole cell gets one colour whatever its selection or focus state, and the text is
        // inset by TextMargin at the left and top only.
        painter->fillRect(cell, QColor::fromRgb(CellColor));
        painter->setPen(QColor::fromRgb(CellTextColor));
        painter->setFont(option.font);
        painter->drawText(cell.adjusted(TextMargin, TextMargin, 0, 0),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          index.data().toString());
        // A black line on the cell's left edge and a white one just right of it separate the
        // cells, since the grid's own lines are turned off.
        painter->setPen(Qt::black);
        painter->drawLine(cell.left(), cell.top(), cell.left(), cell.bottom());
        painter->setPen(Qt::white);
        painter->drawLine(cell.left() + 1, cell.top(), cell.left() + 1, cell.bottom());
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &index) const override {
        auto *editor = new QLineEdit(parent);
        editor->setMaxLength(TPluginAction50::MaxTemplateLength);
        editor->setFrame(false);
        // Keeping the row on the editor lets eventFilter report it without a model index.
        editor->setProperty("row", index.row());
        // createEditor is const, so the delegate has to be cast to install itself as the filter
        // and as the receiver of the connection.
        editor->installEventFilter(const_cast<TActionCellDelegate *>(this));
        auto *self = const_cast<TActionCellDelegate *>(this);
        // textEdited fires for typing but not for setText, so each keystroke commits to the model
        // (which raises itemChanged) while programmatic loads do not echo back.
        connect(editor, &QLineEdit::textEdited, self,
                [self, editor] { emit self->commitData(editor); });
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override {
        auto *line = static_cast<QLineEdit *>(editor);
        // The view hands a persistent editor the model's new value after each change, including
        // the editor's own write-through; skipping an equal text keeps the caret where the user
        // left it.
        if (const QString text = index.data().toString(); line->text() != text)
            line->setText(text);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::MouseButtonDblClick) {
            m_rowDoubleClicked(watched->property("row").toInt());
            // Consumed so the line edit does not also act on the double-click.
            return true;
        }
        // Other events, such as the keys that commit or cancel an edit, get the base delegate's
        // handling.
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    std::function<void(int)> m_rowDoubleClicked;
};

} // namespace

TPluginAction50::TPluginAction50(QWidget *parent)
    : TCustomPluginAction(parent)
    , TPluginPanelFrame(
          this, {.TitleHeight = 30, .ButtonBottomSpace = 8, .CloseTop = 6, .CloseRight = 10})
    , m_more(AddTextButton("更多动作"_gbk))
    , m_restore(AddTextButton("恢复默认"_gbk))
    , m_save(AddTextButton("保存"_gbk))
    , m_grid(new QTableWidget(Rows, 2, this))
    , m_defaults(DefaultActions::Lines()) {
    setObjectName("PluginAction501");
    SetCaption(QtText::FromGbk("编辑动作"_gbk));

    m_grid->setGeometry(GridPlace);
    m_grid->setFrameShape(QFrame::NoFrame);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setShowGrid(false);
    // Minimum section size 0 is what allows the key column to be set to zero width.
    m_grid->horizontalHeader()->setMinimumSectionSize(0);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setMinimumSectionSize(0);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(RowHeight);
    // A zero width hides the keys, which stay in the grid only for lookup.
    m_grid->setColumnWidth(KeyColumn, 0);
    m_grid->setColumnWidth(ValueColumn, ValueColumnWidth);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // No trigger opens an editor; editing happens only in the persistent editor opened when the
    // current cell changes.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setItemDelegate(
        new TActionCellDelegate(m_grid, [this](int row) { RowDoubleClicked(row); }));
    for (int row = 0; row < Rows; ++row) {
        // Key items are only enabled, so they can be neither selected nor edited.
        auto *key = new QTableWidgetItem(QtText::FromGbk(DefaultActions::Key(row + 1)));
        key->setFlags(Qt::ItemIsEnabled);
        m_grid->setItem(row, KeyColumn, key);
        m_grid->setItem(row, ValueColumn, new QTableWidgetItem);
    }
    SetEditorColor(QColor::fromRgb(CellColor));
    // setText from Reload and RestoreDefaults also raises itemChanged. The flag is therefore set
    // after the constructor's Reload too, and ShowActions reloads once more before clearing it.
    connect(m_grid, &QTableWidget::itemChanged, this, [this] { m_modified = true; });
    // The editor is always shown, over the current template.
    connect(m_grid, &QTableWidget::currentItemChanged, this,
            [this](QTableWidgetItem *current, QTableWidgetItem *previous) {
                // The old editor is closed before the new one opens, so at most one is open at a
                // time.
                if (previous)
                    m_grid->closePersistentEditor(previous);
                if (current && current->column() == ValueColumn)
                    m_grid->openPersistentEditor(current);
            });
    // Making the first value current fires currentItemChanged, which opens its editor.
    m_grid->setCurrentCell(0, ValueColumn);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { RowDoubleClicked(row); });

    m_more->OnClick = [this](TLovelyButton *) {
        OpenMoreActions();
    };
    m_restore->OnClick = [this](TLovelyButton *) {
        RestoreDefaults();
    };
    m_save->OnClick = [this](TLovelyButton *) {
        Save();
    };
    CloseButton()->OnClick = [this](TLovelyButton *) {
        Close();
    };
    resize(InitialWidth, InitialHeight);
    LayOut();
    // Fills the rows once now, and again from the settings when they exist.
    Reload();
}

TPluginAction50::~TPluginAction50() = default;

// Edits left unsaved when the panel was closed give way to the file's templates.
void TPluginAction50::ShowActions() {
    RememberFocus();
    TCustomPluginAction::ShowActions();
    if (m_modified)
        Reload();
    m_modified = false;
    // The grid gets focus first, then the open editor under the current cell, so typing goes
    // straight into the template.
    m_grid->setFocus();
    if (QWidget *editor = m_grid->indexWidget(m_grid->currentIndex()))
        editor->setFocus();
}

void TPluginAction50::LoadOptions() {
    Reload();
}

QColor TPluginAction50::EditorColor() const {
    return m_grid->palette().color(QPalette::Base);
}

void TPluginAction50::SetEditorColor(const QColor &color) {
    QPalette palette = m_grid->palette();
    palette.setColor(QPalette::Base, color);
    palette.setColor(QPalette::Text, QColor::fromRgb(CellTextColor));
    m_grid->setPalette(palette);
}

void TPluginAction50::SetEditorSpaces(int left, int top, int right, int bottom) {
    m_editorLeft = left;
    m_editorTop = top;
    m_editorRight = right;
    m_editorBottom = bottom;
}

TIniFile *TPluginAction50::Settings() const {
    auto *hub = PluginShare();
    // Null without a plugin share; every caller then falls back to the defaults or skips writing.
    return hub ? hub->Settings() : nullptr;
}

// The first line beginning with "key=" wins. For key "&1", the line "&1=hello" gives "hello",
// while "&10=x" does not match because the prefix includes "=". No match gives an empty string.
std::string TPluginAction50::DefaultOf(const std::string &key) const {
    const std::string prefix = key + "=";
    for (const auto &line : m_defaults) {
        if (line.starts_with(prefix))
            return line.substr(prefix.size());
    }
    return {};
}

std::string TPluginAction50::RowValue(int row) const {
    // Every row has a value item from the constructor, so the lookup is never null.
    return QtText::ToGbk(m_grid->item(row, ValueColumn)->text());
}

void TPluginAction50::SetRowValue(int row, const std::string &value) {
    m_grid->item(row, ValueColumn)->setText(QtText::FromGbk(value));
}

void TPluginAction50::Reload() {
    TIniFile *settings = Settings();
    for (int row = 0; row < Rows; ++row) {
        const std::string key = DefaultActions::Key(row + 1);
        const std::string fallback = DefaultOf(key);
        // Each template is read with its default line as the fallback, so a key missing from the
        // file shows the module's default.
        SetRowValue(row, settings ? settings->ReadString("Action", key, fallback) : fallback);
    }
}

void TPluginAction50::Save() {
    if (TIniFile *settings = Settings()) {
        // Templates are cut to MaxTemplateLength GBK bytes. Without settings nothing is written,
        // but the flag is still cleared and the panel still closes.
        for (int row = 0; row < Rows; ++row)
            settings->WriteString("Action", DefaultActions::Key(row + 1),
                                  Gbk::Left(RowValue(row), MaxTemplateLength));
    }
    m_modified = false;
    Close();
}

// The defaults are written to the file at once, without waiting for Save.
void TPluginAction50::RestoreDefaults() {
    TIniFile *settings = Settings();
    for (int row = 0; row < Rows; ++row) {
        const std::string key = DefaultActions::Key(row + 1);
        const std::string value = DefaultOf(key);
        SetRowValue(row, value);
        if (settings)
            settings->WriteString("Action", key, value);
    }
    m_modified = false;
}

void TPluginAction50::OpenMoreActions() {
    TIniFile *settings = Settings();
    // Key "ActionURL" of section "URL" overrides the built-in page when the settings exist.
    OpenWebAddress(settings ? settings->ReadString("URL", "ActionURL", DefaultActionUrl)
                            : std::string(DefaultActionUrl));
}

// The chat input then holds just the code, ready for a target's ID after the blank.
void TPluginAction50::RowDoubleClicked(int row) {
    // Rows outside 0..Rows-1 and rows with an empty template do nothing.
    if (row < 0 || row >= Rows || RowValue(row).empty())
        return;
    hide();
    // The key is passed with a trailing blank and false for keeping the selection.
    InsertChatText(DefaultActions::Key(row + 1) + " ", false);
}

void TPluginAction50::Close() {
    hide();
    GiveFocusBack();
}

void TPluginAction50::LayOut() {
    const int top = ButtonTop();
    m_more->move(MoreLeft, top);
    m_restore->move(MoreLeft + m_more->width() + RestoreGap, top);
    // The save button is right-aligned: at width 317 with a 40-pixel button, it sits at x = 317 -
    // 40 - 8 = 269.
    m_save->move(width() - m_save->width() - SaveRight, top);
    // The close button is placed after the text buttons, and the panel is repainted with them.
    PlaceCloseButton();
    update();
}

void TPluginAction50::resizeEvent(QResizeEvent *event) {
    TCustomPluginAction::resizeEvent(event);
    LayOut();
}
