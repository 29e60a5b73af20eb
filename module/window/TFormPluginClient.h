#pragma once
// The game window the COM object creates by its registered class name: a borderless
// window cut from its background picture, with the title strip on a painted child form,
// the game area on the left and the right column of player information, advertisement,
// player list and chat. It owns the hub and every component, dispatches the hub's packets
// on its private message, runs the boss key, and hands every close request to the hub's
// close confirmation.

#include "platform/WindowMessages.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <memory>

class QAction;
class QCheckBox;
class QCloseEvent;
class QLabel;
class TBossKey;
class TImageList;
class TLovelyTextBtn;
class TPictureButton;
class TPluginAction50;
class TPluginChat50;
class TPluginDialog50;
class TPluginEvents50;
class TPluginOption50;
class TPluginShare50;
class TPluginUser50;
class TTitleStrip;
class TTranForm;
class TVestranoClient;
class TWindowScreenshot;
class TWindowSettings;

class TFormPluginClient : public QWidget {
    Q_OBJECT

public:
    static constexpr const char *ClassName = "TFormPluginClient";
    static constexpr int BigWidth = 1024;
    static constexpr int BigHeight = 734;

    // The layout follows the width of the screen the window opens on; a width of 0
    // measures the primary screen.
    explicit TFormPluginClient(QWidget *parent = nullptr, int screenWidth = 0);
    ~TFormPluginClient() override;

    TPluginShare50 *PluginShare501() const { return m_pluginShare; }
    QWidget *PanelClient() const { return m_panelClient; }
    TVestranoClient *GameClient() const { return m_gameClient; }
    TPluginUser50 *PluginUser501() const { return m_pluginUser; }
    TPluginChat50 *PluginChat501() const { return m_pluginChat; }
    TPluginDialog50 *PluginDialog501() const { return m_pluginDialog; }
    TPluginOption50 *PluginOption501() const { return m_pluginOption; }
    TPluginEvents50 *PluginEvents501() const { return m_pluginEvents; }
    TPluginAction50 *PluginAction501() const { return m_pluginAction; }
    TTranForm *TranForm() const { return m_tranForm; }
    TTitleStrip *TitleStrip() const { return m_titleStrip; }
    TBossKey *BossKey() const { return m_bossKey; }
    bool BigLayout() const { return m_big; }

    // The actions of ActionList, in the order of TActionId.
    enum TActionId {
        ActionHelp,
        ActionInvite,
        ActionExit,
        ActionConfig,
        ActionTip,
        ActionTopic,
        ActionAdvice,
        ActionScreen,
        ActionMain,
        ActionLogo,
        ActionCount
    };
    QAction *Action(TActionId which) const { return m_actions[which]; }

    // The options panel's check boxes, in the order of the settings they stand for.
    enum TOptionBox {
        CheckBoxHaveSound,
        CheckBoxCanLook,
        CheckBoxNoShowInfo,
        CheckBoxNoShowScores,
        CheckBoxMuliSelected,
        OptionBoxCount
    };
    QCheckBox *OptionBox(TOptionBox which) const { return m_optionBoxes[which]; }
    TLovelyTextBtn *PicButtonBack() const { return m_picButtonBack; }

    // Shows the details of the player selected in the list; also run after every
    // settlement.
    void PluginUser501SelectChange();

    // The options, the background, the screenshot and the web links.
    void ActionConfigExecute();
    void PluginOption501ConfigOption(TPluginOption50 *Sender);
    void PluginOption501AcceptOption(TPluginOption50 *Sender);
    void PluginOption501NoChange(TPluginOption50 *Sender);
    void PicButtonBackClick();
    void ActionTopicExecute();
    void ActionScreenExecute();
    void ActionLogoExecute();
    void ActionMainExecute();
    void ActionHelpExecute();
    void ActionAdviceExecute();
    TWindowSettings &WindowSettings() const { return *m_windowSettings; }
    TWindowScreenshot &WindowScreenshot() const { return *m_windowScreenshot; }

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void CreateRightColumn();
    void CreateFloatingPanels();
    void CreateActions();
    void ApplyLayout(bool big);
    void ConnectTitleButtons();
    void PluginShare501Initialize();
    void LoadAdvertisement();
    void PicButtonMinClick();
    void PicButtonCloseClick();
    void ActionExitExecute();
    void ActionInviteExecute();
    void CreateSettingsServices();
    Platform::LRESULT HandleMessage(const Platform::TWindowMessageEvent &message);

    bool m_big = true;
    TPluginShare50 *m_pluginShare = nullptr;
    QWidget *m_panelClient = nullptr;
    TTranForm *m_tranForm = nullptr;
    TTitleStrip *m_titleStrip = nullptr;
    QWidget *m_userBox = nullptr;
    QLabel *m_imageUserBack = nullptr;
    QLabel *m_imagePhoto = nullptr;
    QLabel *m_lblNickName = nullptr;
    QLabel *m_lblSuccess = nullptr;
    QLabel *m_lblLevel = nullptr;
    QLabel *m_lblMoney = nullptr;
    QLabel *m_lblGamePoint = nullptr;
    QLabel *m_imageAdvertise = nullptr;
    QWidget *m_advertiseHost = nullptr;
    TPluginUser50 *m_pluginUser = nullptr;
    TPluginChat50 *m_pluginChat = nullptr;
    TPluginDialog50 *m_pluginDialog = nullptr;
    TPluginOption50 *m_pluginOption = nullptr;
    TPluginEvents50 *m_pluginEvents = nullptr;
    TPluginAction50 *m_pluginAction = nullptr;
    QObject *m_lovelyMenu = nullptr;
    TVestranoClient *m_gameClient = nullptr;
    TBossKey *m_bossKey = nullptr;
    TImageList *m_emotionImages = nullptr;
    TImageList *m_chatButtonImages = nullptr;
    std::array<QAction *, ActionCount> m_actions{};
    std::array<QCheckBox *, OptionBoxCount> m_optionBoxes{};
    TLovelyTextBtn *m_picButtonBack = nullptr;
    QImage m_background;
    std::unique_ptr<TWindowSettings> m_windowSettings;
    std::unique_ptr<TWindowScreenshot> m_windowScreenshot;
};
