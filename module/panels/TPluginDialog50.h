#pragma once
// The message dialog: every question of the table is asked here, with an OK button, a
// cancel button (confirmations and choices), a close button and, for choices, a list.
// A count-down runs on the button that the time-out stands for: "确定(n)" on a message,
// "取消(n)" on a question.

#include "panels/TPluginPanelFrame.h"
#include "plugin/TCustomPluginDialog.h"

#include <QColor>

class QListWidget;

class TPluginDialog50 final : public TCustomPluginDialog, public TPluginPanelFrame {
    Q_OBJECT

public:
    static constexpr int LineSpacing = 16;

    explicit TPluginDialog50(QWidget *parent = nullptr);
    ~TPluginDialog50() override;

    // The panel grows to at least the picture's size.
    void SetPicture(const QImage &picture) override;
    void SetLife(int remaining) override;
    void SetKind(uint8_t kind) override;
    void SetText(const std::string &text) override;
    int SelectedIndex() override;
    void SetSelectedIndex(int index) override;
    void SetItems(const std::optional<std::vector<std::string>> &items) override;
    void SetItemsFromArray(const std::vector<std::string> &items) { SetItems(items); }

    void SetSelectSpaces(int left, int top, int right, int bottom);
    // The background of the choice list.
    QColor SelectColor() const;
    void SetSelectColor(const QColor &color);

    TLovelyTextBtn *OkButton() const { return m_ok; }
    TLovelyTextBtn *CancelButton() const { return m_cancel; }
    QListWidget *ChoiceList() const { return m_list; }
    // Where line i of the text is drawn, for the painting and its tests.
    QRect TextLineRect(int line, int lines) const;

protected:
    void LayOut() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QRect TextArea() const;

    TLovelyTextBtn *m_ok;
    TLovelyTextBtn *m_cancel;
    QListWidget *m_list;
    int m_selectLeft = 9;
    int m_selectTop = 4;
    int m_selectRight = 9;
    int m_selectBottom = 5;
};
