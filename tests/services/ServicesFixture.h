/*
 * Each test gets a temporary folder, a fake hall and a call log, built before the hub and the
 * widgets that use them because members are built in the order they are declared. The constructor
 * forwards the options panel's three callbacks to the settings object and replaces the file dialog
 * with nextChoice. Because of that, Choose drives the whole background path without a dialog.
 * Tests call Start first: it starts the hub at a table, loads the options and empties the log, so
 * only lines the test itself causes are seen.
 */
#pragma once
// The window's settings and services over the real hub, options panel, player list and
// game client, started at a table by a fake hall in a folder of the test's own; the chat
// records its lines and the shell's handler records the addresses it is given.

#include "../plugin/RecordingComponents.h"
#include "../support/FakeHall.h"
#include "common/Gbk.h"
#include "common/TIniFile.h"
#include "game/TVestranoClient.h"
#include "panels/TPluginOption50.h"
#include "panels/TPluginUser50.h"
#include "platform/PictureCodec.h"
#include "platform/ShellOpen.h"
#include "plugin/TPluginShare50.h"
#include "resources/Resources.h"
#include "widgets/QtText.h"
#include "window/TWindowSettings.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace ServicesTest {

// The user id Start seats at the table.
constexpr int64_t Me = 5000;
inline const std::string ClassId = "{0031F69A-3715-4F10-8A9D-E0EA7B3AD7D7}";

class ServicesFixture : public testing::Test {
protected:
    ServicesFixture() {
        Resources::Initialize();
        // Set before anything reads it, so the window's own files stay inside the temporary
        // folder.
        qputenv("VESTRANO_WINDOW_DIR", (dir.path() + "/windows").toLocal8Bit());
        // URLs are recorded instead of opened; the destructor clears the hook so no later test
        // calls a lambda holding this fixture.
        Platform::SetShellOpenHook([this](const QUrl &url) { opened.push_back(url.toString()); });
        hub.SetIdentity(TModuleIdentity::Of(dir.path().toStdString() + "/", ClassId));
        hub.SetPluginUser(players);
        hub.SetPluginChat(chat);
        hub.SetPluginOption(options);
        hub.SetPluginClient(client);
        hub.SetInterface(&hall);
        // The trailing slash matters because the hall path has names appended directly; the folder
        // itself is made on disk in the next step.
        hall.HallPath = dir.path().toStdString() + "/hall/";
        QDir(dir.path()).mkpath("hall");
        options->OnConfigOption = [this](TPluginOption50 *) {
            settings.ConfigOption();
        };
        options->OnAcceptOption = [this](TPluginOption50 *) {
            settings.AcceptOption();
        };
        options->OnNoChange = [this](TPluginOption50 *) {
            settings.NoChange();
        };
        // The chooser hands back nextChoice, which is an empty string until Choose sets it.
        settings.SetFileChooser([this](QWidget *) { return nextChoice; });
        // 1024 x 734 is the size the background and the game window's shot are expected to have.
        window.resize(1024, 734);
    }
    // The widgets given window as parent go when window is destroyed. chat is made with only the
    // log, so it is deleted here.
    ~ServicesFixture() override {
        Platform::SetShellOpenHook({});
        delete chat;
    }

    void Start() {
        TStartInfo start;
        start.TableKey = 0x1234ABCD;
        start.UserId = Me;
        hub.StartPlugin(start);
        settings.LoadOptions();
        // Lines produced while starting are dropped, so ChatLines holds only what the test caused.
        log.clear();
    }
    // The settings file is opened anew on each call, so reads see writes made in between.
    TIniFile Ini() const { return TIniFile(hub.Paths().SettingsFile); }
    // The default "none" tells a missing key apart from one that is empty or zero.
    std::string Option(const char *key) const { return Ini().ReadString("Option", key, "none"); }
    // A 64 x 48 picture file of one colour, a JPEG of ours or a BMP of Qt's; its path.
    QString WritePicture(const QString &name, QRgb color, const char *bmpOrJpeg = "JPG") {
        const QString path = dir.filePath(name);
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(color);
        // BMP goes through Qt's writer. Anything else is written with the project's own JPEG
        // encoder at quality 100.
        if (QByteArray(bmpOrJpeg) == "BMP") {
            EXPECT_TRUE(picture.save(path, "BMP"));
        } else {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(Platform::EncodeJpeg(picture, 100));
        }
        return path;
    }
    void Choose(const QString &path) {
        nextChoice = path;
        settings.ChooseBackground();
    }
    // The centre of the 1024 x 734 background.
    QRgb Middle() const { return client->Background().pixel(512, 367); }
    std::vector<std::string> ChatLines() const { return ChatLinesOf(log); }

    QTemporaryDir dir;
    FakeHall hall;
    CallLog log;
    QWidget window;
    TPluginShare50 hub;
    TPluginUser50 *players = new TPluginUser50(&window);
    RecordingChat *chat = new RecordingChat(log);
    TPluginOption50 *options = new TPluginOption50(&window);
    TVestranoClient *client = new TVestranoClient(&window);
    TWindowSettings::TOptionBoxes boxes{new QCheckBox(options), new QCheckBox(options),
                                        new QCheckBox(options), new QCheckBox(options),
                                        new QCheckBox(options)};
    // Declared last among the components because it holds references to the hub, client, player
    // list and boxes.
    TWindowSettings settings{hub, *client, *players, boxes, &window};
    QString nextChoice;
    std::vector<QString> opened;
};

// Colours survive a JPEG of quality 100 within a few steps.
inline bool Near(QRgb a, QRgb b, int tolerance = 6) {
    // Alpha is ignored and each channel is checked alone; for example 0xFFC03020 against
    // 0xFFC43020 differs by 4 in red and passes at the default tolerance of 6.
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

} // namespace ServicesTest
