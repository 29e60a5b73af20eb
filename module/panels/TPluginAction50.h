#pragma once
// The special-action editor "编辑动作": the templates "&1" to "&16" of section "Action"
// in a grid, saved to the settings file on "保存", the module's defaults written back on
// "恢复默认", a template's code put into the chat input by a double-click, and a web page
// of further actions behind "更多动作".

#include "panels/TPluginPanelFrame.h"
#include "plugin/TCustomPluginAction.h"

#include <QColor>

#include <string>
#include <vector>

class QTableWidget;
class TIniFile;

class TPluginAction50 final : public TCustomPluginAction, public TPluginPanelFrame {
    Q_OBJECT

public:
    static constexpr int Rows = 16;
    // Characters the grid accepts in a template, and bytes a saved template keeps.
    static constexpr int MaxTemplateLength = 120;

    explicit TPluginAction50(QWidget *parent = nullptr);
    ~TPluginAction50() override;

    void ShowActions() override;
    void LoadOptions() override;

    // Lines "&n=template": the templates a row falls back to and "恢复默认" restores.
    // The module's own defaults until the window hands others.
    const std::vector<std::string> &Defaults() const { return m_defaults; }
    void SetDefaults(const std::vector<std::string> &defaults) { m_defaults = defaults; }

    QColor EditorColor() const;
    void SetEditorColor(const QColor &color);
    int EditorLeftSpace() const { return m_editorLeft; }
    int EditorTopSpace() const { return m_editorTop; }
    int EditorRightSpace() const { return m_editorRight; }
    int EditorBottomSpace() const { return m_editorBottom; }
    // Kept for the window; the grid keeps the place it was given at creation.
    void SetEditorSpaces(int left, int top, int right, int bottom);

    // The grid changed since the last save, restore or show.
    bool Modified() const { return m_modified; }

    QTableWidget *Editor() const { return m_grid; }
    TLovelyTextBtn *MoreButton() const { return m_more; }
    TLovelyTextBtn *RestoreButton() const { return m_restore; }
    TLovelyTextBtn *SaveButton() const { return m_save; }

protected:
    void LayOut() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TIniFile *Settings() const;
    std::string DefaultOf(const std::string &key) const;
    std::string RowValue(int row) const;
    void SetRowValue(int row, const std::string &value);
    void Reload();
    void Save();
    void RestoreDefaults();
    void OpenMoreActions();
    void RowDoubleClicked(int row);
    void Close();

    TLovelyTextBtn *m_more;
    TLovelyTextBtn *m_restore;
    TLovelyTextBtn *m_save;
    QTableWidget *m_grid;
    std::vector<std::string> m_defaults;
    bool m_modified = false;
    int m_editorLeft = 4;
    int m_editorTop = 54;
    int m_editorRight = 4;
    int m_editorBottom = 40;
};
