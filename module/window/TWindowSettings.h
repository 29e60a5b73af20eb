#pragma once
// The main window's options and table background. The options are read at the start,
// shown in the options panel's check boxes, applied and saved when the player accepts;
// a background tried out while the panel is open is put back when the player cancels.
// The theme button and the four web links of the title strip live here too.

#include <QString>

#include <functional>
#include <string>

class QAbstractButton;
class QWidget;
class TCustomPluginShare;
class TCustomPluginUser;
class TIniFile;
class TVestranoClient;

class TWindowSettings {
public:
    // The options panel's check boxes, in the order of the settings file.
    struct TOptionBoxes {
        QAbstractButton *HaveSound = nullptr;
        QAbstractButton *CanLook = nullptr;
        QAbstractButton *MuliSelected = nullptr;
        QAbstractButton *NoShowInfo = nullptr;
        QAbstractButton *NoShowScores = nullptr;
    };
    enum class TWebLink { Logo, Main, Help, Advice };
    // Asks the player for a picture file; an empty name when the player declines.
    using TFileChooser = std::function<QString(QWidget *parent)>;

    static constexpr int BuiltInBackgrounds = 2;

    TWindowSettings(TCustomPluginShare &hub, TVestranoClient &client, TCustomPluginUser &players,
                    const TOptionBoxes &boxes, QWidget *dialogParent);

    // Hands the saved options to the player list and the game client, and loads the
    // player's own background when one is named.
    void LoadOptions();
    // The title strip's settings button: remembers the saved background, then opens the
    // options panel, which fills its check boxes through ConfigOption.
    void OpenOptions();
    void ConfigOption();
    void AcceptOption();
    // The player cancelled: the saved background comes back.
    void NoChange();
    // The options panel's picture button.
    void ChooseBackground();
    // The title strip's theme button: the next built-in background.
    void NextTheme();
    void OpenLink(TWebLink link);

    void SetFileChooser(TFileChooser chooser) { m_chooseFile = std::move(chooser); }
    // The file dialog that asks for a background picture.
    static QString AskForPicture(QWidget *parent);

    const std::string &RememberedFileName() const { return m_rememberedFileName; }
    const std::string &ChosenFileName() const { return m_chosenFileName; }

private:
    bool LoadBackgroundFile(const std::string &fileName);
    TIniFile *Settings() const;
    bool ReadOption(const char *key, bool def) const;
    std::string ReadText(const char *section, const std::string &key, const char *def) const;

    TCustomPluginShare &m_hub;
    TVestranoClient &m_client;
    TCustomPluginUser &m_players;
    TOptionBoxes m_boxes;
    QWidget *m_dialogParent;
    TFileChooser m_chooseFile = AskForPicture;
    // GBK file names, as the settings file keeps them.
    std::string m_rememberedFileName;
    std::string m_chosenFileName;
};
