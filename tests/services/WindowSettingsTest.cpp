/*
 * Drives the window's settings through the options panel. The tests cover loading saved options
 * into the player list, own hand, chat bubbles and client; accepting and cancelling; choosing
 * background pictures; cycling the built-in themes; and opening web links. Each test calls Start,
 * edits the settings file through Ini, then calls the settings object or clicks the panel's
 * buttons, and reads back both the components and the file. Sound is checked by swapping in a
 * recording MCI backend and counting its play commands.
 */
#include "ServicesFixture.h"

#include "controls/TCardGroupGraphic.h"
#include "game/TChatBubbles.h"
#include "platform/MciCommands.h"
#include "platform/RecordingMciBackend.h"
#include "widgets/TLovelyTextBtn.h"

#include <algorithm>

namespace {

using namespace ServicesTest;

class WindowSettingsTest : public ServicesFixture {
protected:
    // The button's handler is called directly, with no mouse events.
    void Click(TLovelyButton *button) { button->OnClick(button); }
    // Only play commands count; the backend may record other commands too.
    int Plays() const {
        return int(std::count_if(mci.Commands.begin(), mci.Commands.end(),
                                 [](const std::string &c) { return c.starts_with("play "); }));
    }
    RecordingMciBackend mci;
};

TEST_F(WindowSettingsTest, AcceptingAppliesAtOnceAndForgetsAnUnchosenPicture) {
    Start();
    const QString saved = WritePicture("saved.jpg", 0xFF2040C0);
    TIniFile ini = Ini();
    ini.WriteString("Option", "BackGroundFileName", QtText::ToGbk(saved));
    ini.WriteBool("Option", "NoShowInfo", true);
    ini.WriteBool("Option", "MuliSelected", false);
    // Reloaded so the values just written reach the components.
    settings.LoadOptions();
    // CanLook is absent from the file, so the window's own default applies.
    EXPECT_FALSE(players->CanLook()) << "the window's default, not the player list's";
    EXPECT_FALSE(client->OwnHand()->CanMoveSelect());
    EXPECT_TRUE(client->Bubbles().HideBubbles());
    // NoShowScores is absent from the file, so the result stays shown.
    EXPECT_FALSE(client->HideResult());
    EXPECT_TRUE(Near(Middle(), 0xFF2040C0));

    // Set before opening while its key is absent, to show that opening leaves such a box
    // untouched.
    boxes.NoShowScores->setChecked(true);
    settings.OpenOptions();
    EXPECT_FALSE(options->isHidden());
    EXPECT_EQ(settings.RememberedFileName(), QtText::ToGbk(saved));
    EXPECT_TRUE(boxes.HaveSound->isChecked()) << "missing key: on";
    EXPECT_TRUE(boxes.NoShowInfo->isChecked());
    EXPECT_FALSE(boxes.MuliSelected->isChecked());
    EXPECT_TRUE(boxes.NoShowScores->isChecked()) << "missing key: the box as it was";
    EXPECT_FALSE(boxes.CanLook->isChecked());

    // Sound goes off with the press of the button, before anything else is asked of the hub.
    const std::string soundFolder = hub.Paths().SoundFolder;
    QDir().mkpath(QString::fromStdString(soundFolder));
    // An empty sound file is made so the hub has something to play.
    QFile(QString::fromStdString(soundFolder + "Public_Ding.wav")).open(QIODevice::WriteOnly);
    SetMciBackend(&mci);
    hub.PlaySound("Public_Ding.wav");
    ASSERT_EQ(Plays(), 1);
    boxes.HaveSound->setChecked(false);
    boxes.CanLook->setChecked(true);
    boxes.MuliSelected->setChecked(true);
    boxes.NoShowInfo->setChecked(false);
    Click(options->OkButton());
    hub.PlaySound("Public_Ding.wav");
    // The count stays 1, so turning sound off took effect at the click.
    EXPECT_EQ(Plays(), 1);
    // Detached before the test ends, because mci is destroyed with the fixture.
    SetMciBackend(nullptr);
    EXPECT_FALSE(hub.HaveSound());
    EXPECT_TRUE(options->isHidden());
    EXPECT_TRUE(players->CanLook());
    EXPECT_TRUE(client->OwnHand()->CanMoveSelect());
    EXPECT_FALSE(client->Bubbles().HideBubbles());
    EXPECT_TRUE(client->HideResult());
    EXPECT_EQ(Option("HaveSound"), "0");
    EXPECT_EQ(Option("CanLook"), "1");
    EXPECT_EQ(Option("MuliSelected"), "1");
    EXPECT_EQ(Option("NoShowInfo"), "0");
    EXPECT_EQ(Option("NoShowScores"), "1");
    // Accepting writes the chosen name, and since none was chosen while open, the saved one is
    // dropped.
    EXPECT_EQ(Option("BackGroundFileName"), "") << "no picture was chosen while open";
}

TEST_F(WindowSettingsTest, PicturesAreTakenByTheirLowerCaseNameAndDamagedOnesRefused) {
    Start();
    settings.OpenOptions();
    const QString upper = WritePicture("Red.JPG", 0xFFD02010);
    // An upper-case extension is accepted, and the picture is scaled to the 1024 x 734 client.
    Choose(upper);
    EXPECT_EQ(client->Background().size(), QSize(1024, 734));
    EXPECT_TRUE(Near(Middle(), 0xFFD02010));
    EXPECT_EQ(settings.ChosenFileName(), QtText::ToGbk(upper));

    const QImage shown = client->Background();
    QImage green(8, 8, QImage::Format_RGB32);
    green.fill(0xFF00FF00);
    ASSERT_TRUE(green.save(dir.filePath("green.png"), "PNG"));
    // A PNG and then an empty choice are both refused with no notice, and the background stays.
    Choose(dir.filePath("green.png"));
    Choose(QString());
    EXPECT_EQ(client->Background(), shown) << "ignored without a word";
    EXPECT_TRUE(ChatLines().empty());

    QFile damaged(dir.filePath("damaged.jpg"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // Bytes that start like a JPEG header, followed by 400 filler bytes that decode to nothing.
    damaged.write(QByteArray("\xFF\xD8\xFF", 3) + QByteArray(400, '\x33'));
    damaged.close();
    Choose(damaged.fileName());
    Choose(dir.filePath("missing.bmp"));
    EXPECT_EQ(client->Background(), shown);
    // After the refusals the chosen name is still the last picture that loaded.
    EXPECT_EQ(settings.ChosenFileName(), QtText::ToGbk(upper));
    const std::string notice = "Chat.AddLine(" + "文件格式无效,请更换较图片!"_gbk + ",8)";
    // Each refused file gives one notice with the number 8; the PNG and the empty choice gave
    // none.
    EXPECT_EQ(ChatLines(), (std::vector<std::string>{notice, notice}));

    const QString bitmap = WritePicture("blue.bmp", 0xFF1030E0, "BMP");
    Choose(bitmap);
    // Zero tolerance, since a bitmap keeps its colour exactly.
    EXPECT_TRUE(Near(Middle(), 0xFF1030E0, 0));
    Click(options->OkButton());
    EXPECT_EQ(Option("BackGroundFileName"), QtText::ToGbk(bitmap));
}

TEST_F(WindowSettingsTest, CancellingPutsTheSavedBackgroundBack) {
    const QString saved = WritePicture("saved.jpg", 0xFF30A050);
    Start();
    // Written after Start but before opening, so opening remembers it as the name to restore.
    Ini().WriteString("Option", "BackGroundFileName", QtText::ToGbk(saved));
    settings.OpenOptions();
    Choose(WritePicture("other.jpg", 0xFFE0E020));
    ASSERT_TRUE(Near(Middle(), 0xFFE0E020));
    Click(options->CancelButton());
    EXPECT_TRUE(Near(Middle(), 0xFF30A050));
    EXPECT_EQ(Option("BackGroundFileName"), QtText::ToGbk(saved));

    // Without a saved picture the built-in one of the current theme comes back.
    settings.NextTheme();
    const QImage theme = client->Background();
    settings.OpenOptions();
    Choose(WritePicture("third.jpg", 0xFF800080));
    ASSERT_NE(client->Background(), theme);
    Click(options->CancelButton());
    EXPECT_EQ(client->Background(), theme);
    EXPECT_EQ(client->BackgroundIndex(), 1);
    EXPECT_EQ(Option("BackGroundFileName"), "");
}

TEST_F(WindowSettingsTest, ThemeButtonCyclesTheTwoBuiltInBackgrounds) {
    // Written straight into the settings file before Start, so loading meets an out-of-range
    // theme.
    TIniFile(dir.filePath(QString::fromStdString(ClassId) + ".ini").toStdString())
        .WriteInteger("Option", "BackGroundType", 7);
    Start();
    EXPECT_EQ(client->BackgroundIndex(), 0) << "an unknown theme means the first";
    const QImage first = client->Background();
    ASSERT_FALSE(first.isNull());
    // Planted only to show that each theme switch clears it.
    Ini().WriteString("Option", "BackGroundFileName", "x.jpg");

    // Index 0 goes to 1 and then back to 0, and each step is written to the file at once.
    settings.NextTheme();
    EXPECT_EQ(client->BackgroundIndex(), 1);
    EXPECT_NE(client->Background(), first);
    EXPECT_EQ(Option("BackGroundType"), "1");
    EXPECT_EQ(Option("BackGroundFileName"), "");
    settings.NextTheme();
    EXPECT_EQ(client->BackgroundIndex(), 0);
    EXPECT_EQ(client->Background(), first);
    EXPECT_EQ(Option("BackGroundType"), "0");
    EXPECT_EQ(Option("BackGroundFileName"), "");
}

TEST_F(WindowSettingsTest, WebLinksOpenTheSettingsAddressesOrOurOwnPages) {
    Start();
    TIniFile ini = Ini();
    // The surrounding spaces are trimmed before the address is opened.
    ini.WriteString("URL", "主页面链接地址"_gbk, " https://example.net/main ");
    ini.WriteString("URL", "游戏反馈链接地址"_gbk, "file:///etc/passwd");
    using Link = TWindowSettings::TWebLink;
    // Logo and Help open the project's own pages, Main opens the trimmed settings address, and
    // Advice opens nothing because its setting is a local file.
    for (Link link : {Link::Logo, Link::Main, Link::Help, Link::Advice})
        settings.OpenLink(link);
    EXPECT_EQ(opened,
              (std::vector<QString>{"https://vestrano.example.org/", "https://example.net/main",
                                    "https://vestrano.example.org/help"}))
        << "a local file is never opened";
}

} // namespace
