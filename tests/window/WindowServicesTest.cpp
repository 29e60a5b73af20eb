// The window's buttons reach the settings and services: the options panel opens filled from
// the settings file and saves what is accepted, the theme button writes the next background,
// the screenshot button leaves a JPEG in the hall's folder, and the help button opens the
// help page.

#include "WindowFixture.h"

#include "common/TIniFile.h"
#include "game/TVestranoClient.h"
#include "panels/TPluginOption50.h"
#include "platform/ShellOpen.h"
#include "widgets/TPictureButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>

using namespace WindowTest;

namespace {

// Sends a left press and then a release at (3, 3); the ASSERT returns from the helper early on a
// null button.
void Click(QWidget *button) {
    ASSERT_NE(button, nullptr);
    for (auto [type, buttons] : {std::pair{QEvent::MouseButtonPress, Qt::LeftButton},
                                 std::pair{QEvent::MouseButtonRelease, Qt::NoButton}}) {
        QMouseEvent event(type, QPointF(3, 3), QPointF(button->mapToGlobal(QPoint(3, 3))),
                          Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(button, &event);
    }
}

class WindowServices : public WindowFixture {
protected:
    WindowServices() {
        // The hook records each URL instead of opening it. The destructor clears it so nothing
        // outlives this fixture's vector.
        Platform::SetShellOpenHook([this](const QUrl &url) { opened.push_back(url.toString()); });
    }
    ~WindowServices() override { Platform::SetShellOpenHook({}); }
    void ClickTitle(const char *name) { Click(window->findChild<TPictureButton *>(name)); }
    // Reads the settings file fresh on each call; "none" means the key is missing.
    std::string Option(const char *key) const {
        return TIniFile(hub->Paths().SettingsFile).ReadString("Option", key, "none");
    }

    std::vector<QString> opened;
};

} // namespace

TEST_F(WindowServices, TitleButtonsReachTheSettingsAndServices) {
    // Written before the panel opens, so the check box must be filled from the file.
    TIniFile(hub->Paths().SettingsFile).WriteBool("Option", "NoShowInfo", true);
    ClickTitle("PicButtonSetup");
    ASSERT_TRUE(window->PluginOption501()->isVisible());
    QCheckBox *noShowInfo = window->OptionBox(TFormPluginClient::CheckBoxNoShowInfo);
    EXPECT_TRUE(noShowInfo->isChecked()) << "filled from the settings file";
    noShowInfo->setChecked(false);
    // Accepting writes the unchecked box as "0".
    window->PluginOption501()->OnAcceptOption(window->PluginOption501());
    EXPECT_EQ(Option("NoShowInfo"), "0");

    // The theme button steps between two backgrounds and stores the new index under
    // BackGroundType.
    const int background = window->GameClient()->BackgroundIndex();
    ClickTitle("PicButtonTopic");
    EXPECT_EQ(window->GameClient()->BackgroundIndex(), (background + 1) % 2);
    EXPECT_EQ(Option("BackGroundType"), std::to_string((background + 1) % 2));

    ClickTitle("PicButtonScreen");
    // Exactly one .Jpg and no .bmp is left in the hall's folder.
    const QStringList shots = QDir(dir.path() + "/hall").entryList({"*.Jpg"}, QDir::Files);
    EXPECT_EQ(shots.size(), 1);
    EXPECT_TRUE(QDir(dir.path() + "/hall").entryList({"*.bmp"}, QDir::Files).isEmpty());

    ClickTitle("PicButtonHelp");
    // The help button opens exactly one URL.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.back(), "https://vestrano.example.org/help");
}
