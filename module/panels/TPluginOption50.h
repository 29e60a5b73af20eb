#pragma once
// The options panel "游戏设置": a frame whose check boxes the main window puts inside
// it. The panel tells the window when to fill them (OnConfigOption), when to apply and
// save them (OnAcceptOption) and when to put back what the player tried out
// (OnNoChange).

#include "panels/TPluginPanelFrame.h"
#include "plugin/TCustomPluginOption.h"

#include <functional>
#include <string>
#include <vector>

class TPluginOption50 final : public TCustomPluginOption, public TPluginPanelFrame {
    Q_OBJECT

public:
    explicit TPluginOption50(QWidget *parent = nullptr);
    ~TPluginOption50() override;

    void ShowOptions() override;
    void AcceptOptions() override;

    // Kept for the window; the panel does not read them.
    const std::vector<std::string> &Defaults() const { return m_defaults; }
    void SetDefaults(const std::vector<std::string> &defaults) { m_defaults = defaults; }

    TLovelyTextBtn *OkButton() const { return m_ok; }
    TLovelyTextBtn *CancelButton() const { return m_cancel; }

    std::function<void(TPluginOption50 *Sender)> OnConfigOption;
    std::function<void(TPluginOption50 *Sender)> OnAcceptOption;
    std::function<void(TPluginOption50 *Sender)> OnNoChange;

protected:
    void LayOut() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Cancel();

    TLovelyTextBtn *m_ok;
    TLovelyTextBtn *m_cancel;
    std::vector<std::string> m_defaults;
};
