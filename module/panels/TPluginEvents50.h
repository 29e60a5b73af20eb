#pragma once
// The events panel "游戏活动": an announcement of the server ("@$" text, @$ between the
// fields memo line, caption, button text and web address), with a button that opens the
// announcement's page.

#include "panels/TPluginPanelFrame.h"
#include "plugin/TCustomPluginEvents.h"

#include <QColor>

#include <string>

class QPlainTextEdit;

class TPluginEvents50 final : public TCustomPluginEvents, public TPluginPanelFrame {
    Q_OBJECT

public:
    explicit TPluginEvents50(QWidget *parent = nullptr);
    ~TPluginEvents50() override;

    void ShowEvent(const std::string &text) override;

    // GBK text of the announcement's web address.
    const std::string &EventsAddress() const { return m_eventsAddress; }
    void SetEventsAddress(const std::string &address) { m_eventsAddress = address; }

    int MemoLeftSpace() const { return m_memoLeft; }
    int MemoTopSpace() const { return m_memoTop; }
    int MemoRightSpace() const { return m_memoRight; }
    int MemoBottomSpace() const { return m_memoBottom; }
    void SetMemoSpaces(int left, int top, int right, int bottom);
    QColor MemoColor() const;
    void SetMemoColor(const QColor &color);

    QPlainTextEdit *Memo() const { return m_memo; }
    TLovelyTextBtn *DetailsButton() const { return m_details; }
    TLovelyTextBtn *HideButton() const { return m_hide; }

protected:
    void LayOut() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TLovelyTextBtn *m_details;
    TLovelyTextBtn *m_hide;
    QPlainTextEdit *m_memo;
    std::string m_eventsAddress;
    int m_memoLeft = 10;
    int m_memoTop = 36;
    int m_memoRight = 10;
    int m_memoBottom = 40;
};
