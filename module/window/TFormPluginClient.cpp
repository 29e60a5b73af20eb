/*
 * Builds the game window that the module registers by class name at load time, then wires every
 * panel to the hub. The constructor creates the hub first, because each Create step registers its
 * panels with it, and then runs numbered steps whose order matters: the background before the
 * layout, the title strip before the title, and the game client before the settings services.
 * ApplyLayout places every child for the big or small layout and cuts the window's outline. Native
 * messages reach HandleMessage through event(), which dispatches hub packets and feeds the boss
 * key. A close goes through the hub's CloseQuery, and the option, link and screenshot handlers
 * forward to TWindowSettings and TWindowScreenshot.
 */
#include "window/TFormPluginClient.h"

#include "common/Emoticons.h"
#include "common/Gbk.h"
#include "game/TChatBubbles.h"
#include "game/TVestranoClient.h"
#include "panels/TLovelyChat.h"
#include "panels/TPluginAction50.h"
#include "panels/TPluginChat50.h"
#include "panels/TPluginDialog50.h"
#include "panels/TPluginEvents50.h"
#include "panels/TPluginOption50.h"
#include "panels/TPluginUser50.h"
#include "platform/PictureCodec.h"
#include "platform/ResourceImages.h"
#include "platform/WindowClasses.h"
#include "plugin/TPluginShare50.h"
#include "resources/ArtCatalog.h"
#include "widgets/KeyedRegion.h"
#include "widgets/QtText.h"
#include "widgets/TImageList.h"
#include "widgets/TLovelyTextBtn.h"
#include "widgets/TPictureButton.h"
#include "window/TBossKey.h"
#include "window/TPlayerInformation.h"
#include "window/TTitleStrip.h"
#include "window/TTranForm.h"
#include "window/TWindowLayout.h"
#include "window/TWindowScreenshot.h"
#include "window/TWindowSettings.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTreeWidget>

#include <exception>

namespace {

// The class is known by name as soon as the module is loaded.
const bool kClassRegistered =
    (Platform::RegisterWindowClass(TFormPluginClient::ClassName,
                                   [] { return new TFormPluginClient(); }),
     true);

// ApplyLayout passes this colour and RegionSpace to KeyedRegion to build the window mask from the
// background.
const QColor KeyColor(0xFF, 0x00, 0xFF);
// Pixels this close to the key colour lie outside the window's outline.
constexpr int RegionSpace = 20;
// Text colour of the five player-information labels, applied in step 10 of the constructor.
const QColor InformationColor(0x1E, 0x30, 0x44);
const QColor ChatColor(0xE0, 0xE9, 0xEF);
// The labels stack at x 76, starting at y 13 and 14 pixels apart; label i sits at 13 + 14·i, so
// the money label (index 3) lands at y 55.
constexpr int InformationLeft = 76;
constexpr int InformationTop = 13;
constexpr int InformationStep = 14;
// In the column's coordinates; the photo label scales whatever face picture it is given to 58×58.
constexpr QRect PhotoPlace(10, 14, 58, 58);
// The advertisement picture and its host panel share this size at layout.Advertise.
constexpr QSize AdvertiseSize(190, 109);
const QColor AdvertiseHostColor(0x3A, 0x72, 0x90);

// Emoticons 45 to 51 carry this game's own names.
constexpr int FirstRenamedEmoticon = 45;
// Step 11 converts these seven UTF-8 names to GBK and writes them over entries 45 to 51 of the
// shared names table.
constexpr std::array RenamedEmoticons = {"驴", "钱", "嘴唇", "呕吐", "打电话", "时间", "大哭"};

// The chat strip holds the emoticon, colour, send and clear buttons, four states each.
constexpr int ChatButtonStates = 16;

// ActionEntries is indexed by TActionId, so its order must match the enum exactly; CreateActions
// takes each entry's name and text by position.
struct TActionEntry {
    const char *Name;
    const char *Text; // UTF-8
};

constexpr std::array<TActionEntry, TFormPluginClient::ActionCount> ActionEntries = {{
    {"ActionHelp", "帮助"},
    {"ActionInvite", "邀请"},
    {"ActionExit", "退出"},
    {"ActionConfig", "设置"},
    {"ActionTip", "技巧"},
    {"ActionTopic", "主题"},
    {"ActionAdvice", "意见提交"},
    {"ActionScreen", "截图"},
    {"ActionMain", "主页"},
    {"ActionLogo", "Logo页"},
}};

// Indexed by TOptionBox, like ActionEntries; Checked is the state each box has when it is created.
struct TOptionEntry {
    const char *Name;
    const char *Caption; // UTF-8
    bool Checked;
};

constexpr std::array<TOptionEntry, TFormPluginClient::OptionBoxCount> OptionEntries = {{
    {"CheckBoxHaveSound", "音效", true},
    {"CheckBoxCanLook", "允许旁观", false},
    {"CheckBoxNoShowInfo", "不显示聊天框", false},
    {"CheckBoxNoShowScores", "不显示得分框", false},
    {"CheckBoxMuliSelected", "可按住鼠标拖动选牌", true},
}};

// Scaled contents stretch any pixmap to the label's size, unlike the column's background label,
// which keeps its picture's size.
QLabel *PictureLabel(QWidget *parent, const char *name) {
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setScaledContents(true);
    return label;
}

// The skinned scroll bar of the player list, in the window's colours.
QString ScrollBarSkin() {
    // Applied only to the player list's vertical bar in step 13; the 12-pixel top and bottom
    // margins hold the 11-pixel arrow buttons.
    return QStringLiteral(
        "QScrollBar:vertical { background: #F5FBEC; width: 12px; margin: 12px 0 12px 0; }"
        "QScrollBar::handle:vertical { background: #76A229; border: 1px solid #776032;"
        " min-height: 12px; }"
        "QScrollBar::handle:vertical:hover { background: #ACDE43; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { background: #ACDE43;"
        " border: 1px solid #776032; height: 11px; subcontrol-origin: margin; }"
        "QScrollBar::add-line:vertical { subcontrol-position: bottom; }"
        "QScrollBar::sub-line:vertical { subcontrol-position: top; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }");
}

} // namespace

TFormPluginClient::TFormPluginClient(QWidget *parent, int screenWidth)
    : QWidget(parent) {
    setObjectName(ClassName);
    // Created before any panel, since CreateRightColumn and CreateFloatingPanels hand each panel
    // to the hub as they build it.
    m_pluginShare = new TPluginShare50(this);
    m_pluginShare->setObjectName("PluginShare501");
    m_panelClient = new QWidget(this);
    m_panelClient->setObjectName("PanelClient");
    CreateRightColumn();
    CreateFloatingPanels();
    CreateActions();

    // 1.
    move(0, 0);
    m_pluginShare->SetMenuEnabled(false);
    m_pluginShare->SetChatLocked(true);
    // 2.
    m_background = Platform::ResourceImage("KepVestrano_BTIMAPBIGBACK");
    m_pluginChat->SetComboxImage(Platform::ResourceImage("KepVestrano_IMAGECOMBOX"));
    // 3.
    m_tranForm = new TTranForm(this);
    m_titleStrip = new TTitleStrip(m_tranForm, this);
    setFont(QtText::FontOfPointSize(QStringLiteral("宋体"), 9));
    // 4.
    const auto &identity = m_pluginShare->Identity();
    // The strip already exists at this point, so the WindowTitleChange that this call raises
    // copies the title onto it in event().
    setWindowTitle(QtText::FromGbk(identity.ProductName + identity.ProductVersion));
    // 5.
    m_pluginOption->OnNoChange = [this](TPluginOption50 *sender) {
        PluginOption501NoChange(sender);
    };
    // 6.
    m_gameClient = new TVestranoClient(m_panelClient);
    m_gameClient->setObjectName("GameClient");
    m_pluginShare->SetPluginClient(m_gameClient);
    // The window goes to the hook as an untyped context pointer, and the lambda casts it back; the
    // hook then refreshes the selected player's details.
    m_pluginShare->SetRefreshHook(
        [](void *window) { static_cast<TFormPluginClient *>(window)->PluginUser501SelectChange(); },
        this);
    // Every seat's bubble renderer shares the one emoticon list that the window owns.
    for (int seat = 0; seat < TVestranoTable::SeatCount; ++seat)
        m_gameClient->Bubbles().Renderer(seat).SetEmotionImages(m_emotionImages);
    CreateSettingsServices();
    // 7.
    setWindowFlag(Qt::FramelessWindowHint);
    // 8.
    if (screenWidth <= 0)
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            screenWidth = screen->geometry().width();
    ApplyLayout(TWindowLayout::IsBig(screenWidth));
    // The window takes the painted form's size, which ApplyLayout set from the background picture.
    resize(m_tranForm->size());
    // 9. The strip put its buttons, with their hints, on the painted form.
    ConnectTitleButtons();
    // 10.
    const std::array information = {m_lblNickName, m_lblSuccess, m_lblLevel, m_lblMoney,
                                    m_lblGamePoint};
    for (size_t i = 0; i < information.size(); ++i) {
        QPalette palette = information[i]->palette();
        palette.setColor(QPalette::WindowText, InformationColor);
        information[i]->setPalette(palette);
        information[i]->move(InformationLeft, InformationTop + InformationStep * int(i));
    }
    // 11.
    for (size_t i = 0; i < RenamedEmoticons.size(); ++i)
        Emoticons::Names()[FirstRenamedEmoticon + i] = Gbk::FromUtf8(RenamedEmoticons[i]);
    // 12.
    m_bossKey = new TBossKey(this, m_pluginShare);
    // 13.
    m_pluginUser->UserListView()->verticalScrollBar()->setStyleSheet(ScrollBarSkin());
    // 14.
    m_pluginUser->HideColumn(TPluginUser50::TagId);
    m_pluginUser->HideColumn(TPluginUser50::TagGold);
    m_pluginUser->SetColumnWidth(TPluginUser50::TagLevel, 40);
    m_pluginUser->SetColumnWidth(TPluginUser50::TagBeans, 48);
    m_pluginUser->SetColumnWidth(TPluginUser50::TagScore, 48);

    // The hub's initialisation runs PluginShare501Initialize: the logo pictures, then the saved
    // options, then the table refresh and the advertisement.
    m_pluginShare->OnInitialize = [this](QObject *) {
        PluginShare501Initialize();
    };
    // The pointer is nulled so that LoadAdvertisement's check skips the deleted panel.
    m_pluginShare->OnFinialize = [this](QObject *) {
        delete m_advertiseHost;
        m_advertiseHost = nullptr;
    };
}

// The game client has no owner in the hub's sense: it goes first, while the hub and the
// panels it reaches through the hub still exist.
TFormPluginClient::~TFormPluginClient() {
    // The boss key goes first, while m_window is still a live widget, so its handle is still valid
    // when the key is unregistered.
    delete m_bossKey;
    delete m_gameClient;
}

// Builds every child of the right column on m_userBox and registers the player list and chat with
// the hub; ApplyLayout places them afterwards.
void TFormPluginClient::CreateRightColumn() {
    m_userBox = new QWidget(this);
    m_userBox->setObjectName("PanelPluginUserBox");
    // The column's picture keeps its size; a shorter column shows its top part.
    m_imageUserBack = new QLabel(m_userBox);
    m_imageUserBack->setObjectName("ImageUserBack");
    m_imageUserBack->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The picture is not scaled; ApplyLayout sizes the label and lowers it behind the column's
    // other children.
    m_imageUserBack->setPixmap(QPixmap::fromImage(Platform::ResourceImage("KepVestrano_BIGRIGHT")));
    m_imagePhoto = PictureLabel(m_userBox, "ImagePhoto");
    m_imagePhoto->setGeometry(PhotoPlace);
    const std::array<std::pair<QLabel **, const char *>, 5> labels = {{
        {&m_lblNickName, "LblNickName"},
        {&m_lblSuccess, "LblSuccess"},
        {&m_lblLevel, "LblLevel"},
        {&m_lblMoney, "LblMoney"},
        {&m_lblGamePoint, "LblGamePoint"},
    }};
    // Each pair fills a member through its address; each label is ColumnWidth − 76 wide and 14
    // high, one row of the stack.
    for (const auto &[field, name] : labels) {
        *field = new QLabel(m_userBox);
        (*field)->setObjectName(name);
        (*field)->resize(TWindowLayout::ColumnWidth - InformationLeft, InformationStep);
    }
    m_imageAdvertise = PictureLabel(m_userBox, "ImageAdvertise");
    m_imageAdvertise->resize(AdvertiseSize);
    // The host panel starts hidden, and LoadAdvertisement keeps it hidden.
    m_advertiseHost = new QWidget(m_userBox);
    m_advertiseHost->setObjectName("PanelAdvertise");
    m_advertiseHost->setAutoFillBackground(true);
    QPalette host = m_advertiseHost->palette();
    host.setColor(QPalette::Window, AdvertiseHostColor);
    m_advertiseHost->setPalette(host);
    m_advertiseHost->hide();

    m_pluginUser = new TPluginUser50(m_userBox);
    m_pluginShare->SetPluginUser(m_pluginUser);
    m_pluginUser->OnSelectChange = [this](QObject *) {
        PluginUser501SelectChange();
    };

    m_emotionImages = new TImageList(this);
    // The list order is the emoticon index: image i comes from the resource prefix plus code i
    // without its first character.
    for (int index = 0; index < Emoticons::Count; ++index)
        m_emotionImages->Add(Platform::ResourceImage(std::string(Resources::kEmoticonPrefix) +
                                                     Emoticons::Code(index).substr(1)));
    m_chatButtonImages = new TImageList(this);
    // The strip is cut into 16 images, four consecutive states per chat button.
    m_chatButtonImages->AddStrip(Platform::ResourceImage("KepVestrano_LISTCHAT"), ChatButtonStates);
    m_pluginChat = new TPluginChat50(m_userBox);
    m_pluginChat->setObjectName("PluginChat501");
    m_pluginChat->SetEmotionImages(m_emotionImages);
    m_pluginChat->SetButtonEmotionImages(m_chatButtonImages);
    m_pluginChat->SetButtonActionImages(m_chatButtonImages);
    m_pluginChat->SetButtonShoutImages(m_chatButtonImages);
    m_pluginChat->SetButtonSayImages(m_chatButtonImages);
    // Each start index picks that button's four states: emoticon 0–3, action 4–7, say 8–11, shout
    // 12–15.
    m_pluginChat->SetButtonEmotionStartIndex(0);
    m_pluginChat->SetButtonActionStartIndex(4);
    m_pluginChat->SetButtonShoutStartIndex(12);
    m_pluginChat->SetButtonSayStartIndex(8);
    // Broadcast and send beside the input; emoticons and actions under it.
    m_pluginChat->SetButtonShoutRightSpace(32);
    m_pluginChat->SetButtonShoutBottomSpace(27);
    m_pluginChat->SetButtonSayRightSpace(8);
    m_pluginChat->SetButtonSayBottomSpace(27);
    m_pluginChat->SetButtonEmotionBottomSpace(2);
    m_pluginChat->SetButtonActionBottomSpace(2);
    m_pluginShare->SetPluginChat(m_pluginChat);
}

// The floating panels are children of the window itself, not of the column, so resizeEvent can
// centre them over the whole window.
void TFormPluginClient::CreateFloatingPanels() {
    m_pluginDialog = new TPluginDialog50(this);
    m_pluginDialog->setObjectName("PluginDialog501");
    m_pluginDialog->SetCaption(QtText::FromGbk("确认"_gbk));
    m_pluginDialog->SetLifeCount(30);
    m_pluginShare->SetPluginDialog(m_pluginDialog);

    m_pluginOption = new TPluginOption50(this);
    for (int which = 0; which < OptionBoxCount; ++which) {
        const TOptionEntry &entry = OptionEntries[size_t(which)];
        auto *box = new QCheckBox(QString::fromUtf8(entry.Caption), m_pluginOption);
        box->setObjectName(entry.Name);
        box->setChecked(entry.Checked);
        m_optionBoxes[size_t(which)] = box;
    }
    // Hidden, but still created and passed to TWindowSettings with the other boxes.
    m_optionBoxes[CheckBoxCanLook]->setVisible(false);
    // The visible boxes one under the other below the title, the hidden one skipped.
    int top = 40;
    for (QCheckBox *box : m_optionBoxes) {
        if (box == m_optionBoxes[CheckBoxCanLook])
            continue;
        box->setGeometry(24, top, 200, 20);
        top += 24;
    }
    m_picButtonBack = new TLovelyTextBtn(m_pluginOption);
    m_picButtonBack->setObjectName("PicButtonBack");
    m_picButtonBack->SetImages(m_pluginOption->ButtonImages());
    m_picButtonBack->SetCaption("背景图片"_gbk);
    m_picButtonBack->SetHint("可选择自己喜欢的图片作为游戏区域背景"_gbk);
    m_picButtonBack->SetShowHint(true);
    m_picButtonBack->move(150, 40);
    m_pluginOption->hide();
    m_pluginShare->SetPluginOption(m_pluginOption);

    m_pluginEvents = new TPluginEvents50(this);
    m_pluginEvents->setObjectName("PluginEvents501");
    m_pluginEvents->SetCaption(QtText::FromGbk("游戏活动"_gbk));
    m_pluginEvents->hide();
    m_pluginShare->SetPluginEvents(m_pluginEvents);

    m_pluginAction = new TPluginAction50(this);
    m_pluginAction->setObjectName("PluginAction501");
    m_pluginAction->SetCaption(QtText::FromGbk("编辑特定动作"_gbk));
    m_pluginAction->hide();
    m_pluginShare->SetPluginAction(m_pluginAction);

    // An empty QObject stands as the menu the hub is given.
    m_lovelyMenu = new QObject(this);
    m_lovelyMenu->setObjectName("LovelyMenu1");
    m_pluginShare->SetLovelyMenu(m_lovelyMenu);
}

void TFormPluginClient::CreateActions() {
    auto *list = new QObject(this);
    list->setObjectName("ActionList");
    // Each action is added to the window so its shortcut works while the window is active;
    // ownership stays with the ActionList object.
    for (int which = 0; which < ActionCount; ++which) {
        const TActionEntry &entry = ActionEntries[size_t(which)];
        auto *action = new QAction(QString::fromUtf8(entry.Text), list);
        action->setObjectName(entry.Name);
        addAction(action);
        m_actions[size_t(which)] = action;
    }
    m_actions[ActionHelp]->setShortcut(Qt::Key_F1);
    connect(m_actions[ActionInvite], &QAction::triggered, this, [this] { ActionInviteExecute(); });
    connect(m_actions[ActionExit], &QAction::triggered, this, [this] { ActionExitExecute(); });
    const std::array<std::pair<TActionId, void (TFormPluginClient::*)()>, 7> services = {{
        {ActionConfig, &TFormPluginClient::ActionConfigExecute},
        {ActionTopic, &TFormPluginClient::ActionTopicExecute},
        {ActionScreen, &TFormPluginClient::ActionScreenExecute},
        {ActionLogo, &TFormPluginClient::ActionLogoExecute},
        {ActionMain, &TFormPluginClient::ActionMainExecute},
        {ActionHelp, &TFormPluginClient::ActionHelpExecute},
        {ActionAdvice, &TFormPluginClient::ActionAdviceExecute},
    }};
    // Each table entry links an action to a member handler; ActionTip appears neither here nor in
    // the two connects above.
    for (const auto &[which, handler] : services)
        connect(m_actions[which], &QAction::triggered, this, handler);
}

// Records the choice in m_big and applies one TWindowLayout's rectangles and chat spacings to the
// children created earlier; it needs the painted form, the strip, the background and the game
// client to exist.
void TFormPluginClient::ApplyLayout(bool big) {
    m_big = big;
    const TWindowLayout &layout = TWindowLayout::Of(big);
    m_tranForm->SetPicture(m_background);
    m_titleStrip->Place(layout, m_tranForm->width());

    m_panelClient->setGeometry(layout.PanelClient);
    m_gameClient->setGeometry(m_panelClient->rect());
    m_userBox->setGeometry(layout.Column);
    // The background label stops TitleHeight short of the column's bottom; a shorter label shows
    // only the picture's top part.
    m_imageUserBack->setGeometry(0, 0, m_userBox->width(),
                                 m_userBox->height() - TWindowLayout::TitleHeight);
    m_imageUserBack->lower();
    m_imageAdvertise->move(layout.Advertise);
    m_advertiseHost->setGeometry(QRect(layout.Advertise, AdvertiseSize));

    m_pluginUser->setGeometry(layout.PluginUser);
    m_pluginUser->SetPicture(Platform::ResourceImage("KepVestrano_BTIMAPBUSERLIST"));
    m_pluginChat->setGeometry(layout.PluginChat);
    m_pluginChat->SetPicture(Platform::ResourceImage("KepVestrano_BTIMAPBUSERCHAT"));
    m_pluginChat->SetViewLeftSpace(layout.ViewLeft);
    m_pluginChat->SetViewRightSpace(layout.ViewRight);
    m_pluginChat->SetViewTopSpace(layout.ViewTop);
    m_pluginChat->SetViewBottomSpace(layout.ViewBottom);
    m_pluginChat->SetInputBottomSpace(layout.InputBottom);
    m_pluginChat->SetInputLeftSpace(layout.InputLeft);
    m_pluginChat->SetInputRightSpace(layout.InputRight);
    // The emoticon and action buttons hang from the input's left edge: with a 250-wide chat and
    // InputLeft 10, their right spaces are 218 and 194, 24 pixels apart.
    m_pluginChat->SetButtonEmotionRightSpace(layout.PluginChat.width() - layout.InputLeft - 22);
    m_pluginChat->SetButtonActionRightSpace(layout.PluginChat.width() - layout.InputLeft - 46);
    m_pluginChat->SetViewColor(ChatColor);
    m_pluginChat->SetInputColor(ChatColor);

    // The window's outline, with the game and the column always inside it.
    setMask(KeyedRegion(m_background, KeyColor, RegionSpace).united(layout.RegionFrame));
    // The painted form lies over the game and the column, which show through its clip.
    m_tranForm->raise();
}

// Each picture button triggers its QAction, so a click, F1 and any other trigger reach one
// handler; the action pointer is captured by value.
void TFormPluginClient::ConnectTitleButtons() {
    const std::array<std::pair<TTitleStrip::TButton, TActionId>, 7> triggers = {{
        {TTitleStrip::Help, ActionHelp},
        {TTitleStrip::Setup, ActionConfig},
        {TTitleStrip::Topic, ActionTopic},
        {TTitleStrip::Screen, ActionScreen},
        {TTitleStrip::Advice, ActionAdvice},
        {TTitleStrip::Main, ActionMain},
        {TTitleStrip::Logo, ActionLogo},
    }};
    for (const auto &[button, action] : triggers)
        m_titleStrip->Button(button)->OnClick = [trigger = m_actions[action]](TPictureButton *) {
            trigger->trigger();
        };
    m_titleStrip->Button(TTitleStrip::Min)->OnClick = [this](TPictureButton *) {
        PicButtonMinClick();
    };
    m_titleStrip->Button(TTitleStrip::Close)->OnClick = [this](TPictureButton *) {
        PicButtonCloseClick();
    };
}

// Runs on the hub's OnInitialize. The two logo files replace the logo button's pictures only when
// the image folder is set and the file decodes; otherwise the button keeps its current pictures.
// The saved options are loaded before the table is refreshed.
void TFormPluginClient::PluginShare501Initialize() {
    const std::string &images = m_pluginShare->Paths().ImageFolder;
    auto *logo = m_titleStrip->Button(TTitleStrip::Logo);
    for (const auto &[file, set] : {std::pair{"Logo1.png", &TPictureButton::SetCommPicture},
                                    std::pair{"Logo2.png", &TPictureButton::SetMovePicture}}) {
        const QImage picture = Platform::LoadPictureFile(QString::fromStdString(images + file));
        // With an empty folder, the bare file name could still load from the working directory, so
        // the folder test rejects the picture anyway.
        if (!images.empty() && !picture.isNull())
            (logo->*set)(picture);
    }
    m_windowSettings->LoadOptions();
    m_gameClient->RefreshTable();
    LoadAdvertisement();
}

// There is no web view to show an advertisement page, so "GameAd" is not followed: the
// picture stands alone and the host panel stays hidden.
void TFormPluginClient::LoadAdvertisement() {
    const std::string &images = m_pluginShare->Paths().ImageFolder;
    const QImage picture = Platform::LoadPictureFile(QString::fromStdString(images + "Ad.png"));
    if (!images.empty() && !picture.isNull())
        m_imageAdvertise->setPixmap(QPixmap::fromImage(picture));
    // Finalisation may already have deleted the host.
    if (m_advertiseHost)
        m_advertiseHost->hide();
    m_imageAdvertise->show();
}

void TFormPluginClient::PluginUser501SelectChange() {
    // Returns with the previous details in place when no user matches the selected id, as with no
    // selection.
    const STRU_PLUGIN_USERINFO *user = m_pluginShare->FindUser(m_pluginUser->SelectedUserId());
    if (!user)
        return;
    const TPlayerInformation info = TPlayerInformation::Of(*m_pluginShare, *user);
    const std::string &faces = m_pluginShare->Paths().FaceFolder;
    // The face picture is the folder plus the face number plus ".png"; face 12 gives "…12.png". A
    // missing file leaves the previous photo.
    const QString face = QString::fromStdString(faces + std::to_string(info.Face) + ".png");
    if (const QImage picture = Platform::LoadPictureFile(face); !faces.empty() && !picture.isNull())
        m_imagePhoto->setPixmap(QPixmap::fromImage(picture));
    m_lblNickName->setText(QtText::FromGbk(info.NickName));
    m_lblSuccess->setText(QtText::FromGbk(info.Success));
    m_lblLevel->setText(QtText::FromGbk(info.Level));
    m_lblMoney->setText(QtText::FromGbk(info.Money));
    m_lblGamePoint->setText(QtText::FromGbk(info.GamePoint));
    // The column captions are rewritten only when the hub has a gold name; the bean, score and
    // gold captions come from the hub.
    if (m_pluginShare->GoldName().empty())
        return;
    m_pluginUser->SetColumnCaption(TPluginUser50::TagName, "昵称"_gbk);
    m_pluginUser->SetColumnCaption(TPluginUser50::TagLevel, "等级"_gbk);
    m_pluginUser->SetColumnCaption(TPluginUser50::TagBeans, m_pluginShare->BeanName());
    m_pluginUser->SetColumnCaption(TPluginUser50::TagScore, m_pluginShare->ScoreName());
    m_pluginUser->SetColumnCaption(TPluginUser50::TagGold, m_pluginShare->GoldName());
}

void TFormPluginClient::PicButtonMinClick() {
    showMinimized();
}

void TFormPluginClient::PicButtonCloseClick() {
    // close() raises closeEvent, which leaves the decision to the hub.
    close();
}

void TFormPluginClient::ActionExitExecute() {
    close();
}

void TFormPluginClient::ActionInviteExecute() {
    try {
        m_pluginShare->InviteFriends();
    } catch (const std::exception &) {
        // A refused invitation changes nothing at the table.
    }
}

// Only the hotkey carrying this boss key's id is handled; every message, handled or not, returns
// 0.
Platform::LRESULT TFormPluginClient::HandleMessage(const Platform::TWindowMessageEvent &message) {
    if (message.Message == TPluginShare50::WM_DISPATCHPACKET)
        m_pluginShare->DispatchPacket();
    else if (message.Message == Platform::WM_HOTKEY && message.WParam == TBossKey::HotKeyId)
        m_bossKey->HotKeyPressed();
    else if (message.Message == TBossKey::WM_TRAYICON)
        m_bossKey->TrayMessage(message.LParam);
    return 0;
}

bool TFormPluginClient::event(QEvent *event) {
    if (auto *message = Platform::TWindowMessageEvent::From(event)) {
        // A native message is answered here with HandleMessage's result and never reaches
        // QWidget::event.
        message->Handle([this, message] { return HandleMessage(*message); });
        return true;
    }
    // The null check covers title changes that arrive before the strip exists.
    if (event->type() == QEvent::WindowTitleChange && m_titleStrip)
        m_titleStrip->SetCaption(windowTitle());
    return QWidget::event(event);
}

// The window never closes by itself: the hub asks, and stops the table when the player
// agrees; the hall then releases the module, which destroys the window.
void TFormPluginClient::closeEvent(QCloseEvent *event) {
    // Starts false, so a hub that throws or leaves the flag untouched keeps the window open.
    bool canClose = false;
    // Nothing may unwind into Qt's event loop. A hall that refused a request during the
    // stop has been told of the end all the same; the window stays until it is released.
    try {
        m_pluginShare->CloseQuery(this, canClose);
    } catch (const std::exception &) {
        canClose = false;
    }
    if (canClose)
        event->accept();
    else
        event->ignore();
}

void TFormPluginClient::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // Skipped while minimised, so the panels keep the places they had before.
    if (isMinimized())
        return;
    for (QWidget *panel : std::initializer_list<QWidget *>{m_pluginDialog, m_pluginOption,
                                                           m_pluginEvents, m_pluginAction})
        panel->move((width() - panel->width()) / 2, (height() - panel->height()) / 2);
    // Hidden on every resize, so Restore and Max stay hidden whatever the strip did before.
    m_titleStrip->Button(TTitleStrip::Restore)->hide();
    m_titleStrip->Button(TTitleStrip::Max)->hide();
    update();
}

// Needs the game client, the player list and the options panel's check boxes.
void TFormPluginClient::CreateSettingsServices() {
    // TOptionBoxes takes the boxes in its own order, which differs from TOptionBox: MuliSelected
    // comes third, before NoShowInfo and NoShowScores.
    m_windowSettings = std::make_unique<TWindowSettings>(
        *m_pluginShare, *m_gameClient, *m_pluginUser,
        TWindowSettings::TOptionBoxes{
            m_optionBoxes[CheckBoxHaveSound], m_optionBoxes[CheckBoxCanLook],
            m_optionBoxes[CheckBoxMuliSelected], m_optionBoxes[CheckBoxNoShowInfo],
            m_optionBoxes[CheckBoxNoShowScores]},
        this);
    // Screenshots are taken of this window through the hub.
    m_windowScreenshot = std::make_unique<TWindowScreenshot>(*m_pluginShare, *this);
    m_pluginOption->OnConfigOption = [this](TPluginOption50 *sender) {
        PluginOption501ConfigOption(sender);
    };
    m_pluginOption->OnAcceptOption = [this](TPluginOption50 *sender) {
        PluginOption501AcceptOption(sender);
    };
    m_picButtonBack->OnClick = [this](TLovelyButton *) {
        PicButtonBackClick();
    };
}

void TFormPluginClient::ActionConfigExecute() {
    m_windowSettings->OpenOptions();
}

void TFormPluginClient::PluginOption501ConfigOption(TPluginOption50 *) {
    m_windowSettings->ConfigOption();
}

void TFormPluginClient::PluginOption501AcceptOption(TPluginOption50 *) {
    m_windowSettings->AcceptOption();
}

void TFormPluginClient::PluginOption501NoChange(TPluginOption50 *) {
    m_windowSettings->NoChange();
}

void TFormPluginClient::PicButtonBackClick() {
    m_windowSettings->ChooseBackground();
}

void TFormPluginClient::ActionTopicExecute() {
    m_windowSettings->NextTheme();
}

void TFormPluginClient::ActionScreenExecute() {
    m_windowScreenshot->Take();
}

// The four link actions differ only in the TWebLink they pass to OpenLink.
void TFormPluginClient::ActionLogoExecute() {
    m_windowSettings->OpenLink(TWindowSettings::TWebLink::Logo);
}

void TFormPluginClient::ActionMainExecute() {
    m_windowSettings->OpenLink(TWindowSettings::TWebLink::Main);
}

void TFormPluginClient::ActionHelpExecute() {
    m_windowSettings->OpenLink(TWindowSettings::TWebLink::Help);
}

void TFormPluginClient::ActionAdviceExecute() {
    m_windowSettings->OpenLink(TWindowSettings::TWebLink::Advice);
}
