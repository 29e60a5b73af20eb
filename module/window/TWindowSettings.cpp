/*
 * Ties the options panel, the settings file and the game client together. LoadOptions applies the
 * saved values at start. One visit to the panel runs OpenOptions, then ConfigOption, then
 * AcceptOption or NoChange, with ChooseBackground possibly in between. m_rememberedFileName keeps
 * the saved picture name for a cancel, and m_chosenFileName keeps the picture loaded during this
 * visit for an accept. Each settings access falls back to defaults, or skips the write, when there
 * is no settings file.
 */
#include "window/TWindowSettings.h"

#include "common/Gbk.h"
#include "common/TIniFile.h"
#include "game/TVestranoClient.h"
#include "platform/PictureCodec.h"
#include "platform/ShellOpen.h"
#include "plugin/TCustomPluginShare.h"
#include "plugin/TCustomPluginUser.h"
#include "widgets/QtText.h"

#include <QAbstractButton>
#include <QFileDialog>

namespace {

// Section and key names shared by several methods; the single options' keys are written out at
// each use.
constexpr char OptionSection[] = "Option";
constexpr char UrlSection[] = "URL";
constexpr char BackGroundFileNameKey[] = "BackGroundFileName";
constexpr char BackGroundTypeKey[] = "BackGroundType";

// Our own pages stand in for the maker's site when the settings file names none.
constexpr char DefaultHomeUrl[] = "https://vestrano.example.org/";
constexpr char DefaultHelpUrl[] = "https://vestrano.example.org/help";
constexpr char DefaultFeedbackUrl[] = "https://vestrano.example.org/feedback";

// A missing box reads as unchecked, and SetChecked below skips it.
bool Checked(const QAbstractButton *box) {
    return box && box->isChecked();
}

void SetChecked(QAbstractButton *box, bool on) {
    if (box)
        box->setChecked(on);
}

} // namespace

TWindowSettings::TWindowSettings(TCustomPluginShare &hub, TVestranoClient &client,
                                 TCustomPluginUser &players, const TOptionBoxes &boxes,
                                 QWidget *dialogParent)
    : m_hub(hub)
    , m_client(client)
    , m_players(players)
    , m_boxes(boxes)
    , m_dialogParent(dialogParent) {}

TIniFile *TWindowSettings::Settings() const {
    return m_hub.Settings();
}

// With no settings file every option takes its default.
bool TWindowSettings::ReadOption(const char *key, bool def) const {
    const TIniFile *settings = Settings();
    return settings ? settings->ReadBool(OptionSection, key, def) : def;
}

std::string TWindowSettings::ReadText(const char *section, const std::string &key,
                                      const char *def) const {
    const TIniFile *settings = Settings();
    return settings ? settings->ReadString(section, key, def) : std::string(def);
}

void TWindowSettings::LoadOptions() {
    m_players.SetCanLook(ReadOption("CanLook", false));
    m_client.SetDragSelect(ReadOption("MuliSelected", true));
    m_client.SetHideBubbles(ReadOption("NoShowInfo", false));
    m_client.SetHideResult(ReadOption("NoShowScores", false));
    const TIniFile *settings = Settings();
    const int index = settings ? settings->ReadInteger(OptionSection, BackGroundTypeKey, 0) : 0;
    // Only the built-in pictures have an index; any other number means the first.
    m_client.SetBackground(index >= 0 && index < BuiltInBackgrounds ? index : 0);
    const std::string fileName = ReadText(OptionSection, BackGroundFileNameKey, "");
    // The named picture loads after the built-in one and replaces it; a file that fails to load
    // leaves the built-in one showing, with a notice.
    if (!fileName.empty())
        LoadBackgroundFile(fileName);
}

void TWindowSettings::OpenOptions() {
    // Cleared so that an accept without a new picture writes an empty file name.
    m_chosenFileName.clear();
    m_rememberedFileName = ReadText(OptionSection, BackGroundFileNameKey, "");
    m_hub.ShowOptions();
}

// HaveSound defaults to on; each other box keeps its current state when the file lacks its key.
void TWindowSettings::ConfigOption() {
    SetChecked(m_boxes.HaveSound, ReadOption("HaveSound", true));
    SetChecked(m_boxes.CanLook, ReadOption("CanLook", Checked(m_boxes.CanLook)));
    SetChecked(m_boxes.MuliSelected, ReadOption("MuliSelected", Checked(m_boxes.MuliSelected)));
    SetChecked(m_boxes.NoShowInfo, ReadOption("NoShowInfo", Checked(m_boxes.NoShowInfo)));
    SetChecked(m_boxes.NoShowScores, ReadOption("NoShowScores", Checked(m_boxes.NoShowScores)));
}

void TWindowSettings::AcceptOption() {
    const bool haveSound = Checked(m_boxes.HaveSound);
    const bool canLook = Checked(m_boxes.CanLook);
    const bool muliSelected = Checked(m_boxes.MuliSelected);
    const bool noShowInfo = Checked(m_boxes.NoShowInfo);
    const bool noShowScores = Checked(m_boxes.NoShowScores);
    // The values are applied to the hub, player list and client even when there is no settings
    // file to save them in.
    m_hub.SetHaveSound(haveSound);
    m_players.SetCanLook(canLook);
    m_client.SetDragSelect(muliSelected);
    m_client.SetHideBubbles(noShowInfo);
    m_client.SetHideResult(noShowScores);
    TIniFile *settings = Settings();
    if (!settings)
        return;
    settings->WriteBool(OptionSection, "HaveSound", haveSound);
    settings->WriteBool(OptionSection, "CanLook", canLook);
    settings->WriteBool(OptionSection, "MuliSelected", muliSelected);
    settings->WriteBool(OptionSection, "NoShowInfo", noShowInfo);
    settings->WriteBool(OptionSection, "NoShowScores", noShowScores);
    // When no picture was chosen during this visit, this writes an empty name over any saved
    // background picture.
    settings->WriteString(OptionSection, BackGroundFileNameKey, m_chosenFileName);
}

void TWindowSettings::NoChange() {
    if (m_rememberedFileName.empty()) {
        // Reapplying the current built-in index replaces any picture tried during this visit.
        m_client.SetBackground(m_client.BackgroundIndex());
        return;
    }
    LoadBackgroundFile(m_rememberedFileName);
    // Writing the remembered name back keeps the file matching the picture now shown.
    if (TIniFile *settings = Settings())
        settings->WriteString(OptionSection, BackGroundFileNameKey, m_rememberedFileName);
}

QString TWindowSettings::AskForPicture(QWidget *parent) {
    // The filter's patterns are matched with case by some desktops' dialogs.
    return QFileDialog::getOpenFileName(
        parent, QtText::FromGbk("请选择游戏区域背景图片"_gbk), QString(),
        QtText::FromGbk("图像文件 (*.bmp *.jpg *.BMP *.JPG *.Jpg)"_gbk));
}

void TWindowSettings::ChooseBackground() {
    // Without a chooser the path is empty, and the extension check below returns.
    const QString path = m_chooseFile ? m_chooseFile(m_dialogParent) : QString();
    const QString lower = path.toLower();
    // Only checks that the lower-cased path contains ".bmp" or ".jpg" somewhere; a cancelled
    // dialog's empty path fails here.
    if (!lower.contains(QLatin1String(".bmp")) && !lower.contains(QLatin1String(".jpg")))
        return;
    const std::string fileName = QtText::ToGbk(path);
    // The name is recorded only after the picture has loaded, so a bad file leaves the earlier
    // choice in place.
    if (LoadBackgroundFile(fileName))
        m_chosenFileName = fileName;
}

bool TWindowSettings::LoadBackgroundFile(const std::string &fileName) {
    const QImage picture = Platform::LoadPictureFile(QtText::FromGbk(fileName));
    if (picture.isNull()) {
        m_client.ShowNotice(false, "文件格式无效,请更换较图片!"_gbk);
        return false;
    }
    m_client.SetBackgroundPicture(picture);
    return true;
}

void TWindowSettings::NextTheme() {
    // Wraps around: with two built-in pictures, index 1 goes to 0.
    const int index = (m_client.BackgroundIndex() + 1) % BuiltInBackgrounds;
    m_client.SetBackground(index);
    if (TIniFile *settings = Settings()) {
        settings->WriteInteger(OptionSection, BackGroundTypeKey, index);
        // Clearing the file name makes the next start show the built-in picture.
        settings->WriteString(OptionSection, BackGroundFileNameKey, "");
    }
}

void TWindowSettings::OpenLink(TWebLink link) {
    std::string key;
    // Logo and Main fall back to the home default; Help and Advice have their own defaults.
    const char *def = DefaultHomeUrl;
    switch (link) {
    case TWebLink::Logo:
        key = "最左上角链接地址"_gbk;
        break;
    case TWebLink::Main:
        key = "主页面链接地址"_gbk;
        break;
    case TWebLink::Help:
        key = "帮助链接地址"_gbk;
        def = DefaultHelpUrl;
        break;
    case TWebLink::Advice:
        key = "游戏反馈链接地址"_gbk;
        def = DefaultFeedbackUrl;
        break;
    }
    // The address is read from the URL section under the link's GBK key, and converted before it
    // is opened.
    Platform::OpenWebAddress(QtText::FromGbk(ReadText(UrlSection, key, def)));
}
