/*
 * Checks that a shot of a widget lands as a JPEG in the hall folder, named after the injected
 * clock to the second, with one chat line announcing it and no bitmap left behind. The fixture
 * paints a plain widget one colour, shows it and points the screenshot's clock at a field the
 * tests move by hand. The second test shoots the whole game window after a background was chosen,
 * and keeps the decoded picture as a PNG among the renders.
 */
#include "ServicesFixture.h"

#include "window/TWindowScreenshot.h"

#include <QApplication>

namespace {

using namespace ServicesTest;

class ScreenshotTest : public ServicesFixture {
protected:
    // The widget has to be shown and its events processed before any Take, so that it has its size
    // and has painted. The clock lambda reads now on every call, so later changes to now are seen.
    ScreenshotTest() {
        // Without auto-fill the palette's Window colour is not painted, and the shot would not
        // carry the colour under test.
        shown.setAutoFillBackground(true);
        Paint(0xFFC03020);
        shown.setGeometry(0, 0, 320, 200);
        shown.show();
        QApplication::processEvents();
        screenshot.SetClock([this] { return now; });
    }
    // Only the Window role changes, and the next shot picks it up without another show.
    void Paint(QRgb color) {
        QPalette palette = shown.palette();
        palette.setColor(QPalette::Window, color);
        shown.setPalette(palette);
    }
    QString Hall(const QString &name) const { return dir.filePath("hall/" + name); }
    // Any bitmap left in the hall folder after a shot; the tests expect none.
    QStringList Bitmaps() const {
        return QDir(dir.filePath("hall")).entryList({"*.bmp"}, QDir::Files);
    }
    // The chat call a shot should produce: the GBK notice, then the JPEG's path converted to GBK,
    // then the number 10.
    std::string Line(const QString &jpeg) const {
        return "Chat.AddLine(" + "截图路径为：\r\n"_gbk + QtText::ToGbk(jpeg) + ",10)";
    }

    QWidget shown;
    // Declared after shown, so it is built after the widget it shoots and destroyed before it.
    TWindowScreenshot screenshot{hub, shown};
    // The second of this time decides the JPEG's name.
    QDateTime now{QDate(2026, 12, 13), QTime(3, 40, 5)};
};

TEST_F(ScreenshotTest, TwoShotsWithinOneSecondKeepTheFirstJpegAndNoBitmap) {
    Start();
    const QString first = Hall("20261213-034005.Jpg");
    screenshot.Take();
    QFile file(first);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    // Decoded from the very bytes kept for the comparison after the second shot.
    const QImage picture = Platform::DecodeJpeg(bytes);
    EXPECT_EQ(picture.size(), QSize(320, 200));
    // The centre pixel, compared with a tolerance because JPEG shifts colours slightly.
    EXPECT_TRUE(Near(picture.pixel(160, 100), 0xFFC03020));
    EXPECT_TRUE(Bitmaps().isEmpty());
    EXPECT_EQ(ChatLines(), std::vector<std::string>{Line(first)});

    Paint(0xFF2040E0);
    screenshot.Take();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Within the same second the name is the same, and the existing file is left as it was.
    EXPECT_EQ(file.readAll(), bytes) << "the first shot of the second stays";
    file.close();
    EXPECT_TRUE(Bitmaps().isEmpty());
    EXPECT_EQ(ChatLines().size(), 1u);

    // One second later the name changes, so the new colour gets a file of its own.
    now = now.addSecs(1);
    screenshot.Take();
    const QString second = Hall("20261213-034006.Jpg");
    EXPECT_TRUE(Near(Platform::LoadPictureFile(second).pixel(160, 100), 0xFF2040E0));
    EXPECT_TRUE(Bitmaps().isEmpty());
    EXPECT_EQ(ChatLines(), (std::vector<std::string>{Line(first), Line(second)}));
}

// The whole chain as the player sees it: a picture of the player's own behind the table,
// shot from the game window. What the JPEG holds is kept among the renders to be looked at.
TEST_F(ScreenshotTest, ShotOfTheGameWindowShowsTheChosenBackground) {
    Start();
    // The client fills the window, which the fixture sized to 1024 x 734, the size the JPEG must
    // have.
    client->setGeometry(0, 0, 1024, 734);
    window.show();
    settings.OpenOptions();
    Choose(WritePicture("Dusk.JPG", 0xFF6A3D8C));
    QApplication::processEvents();
    // A screenshot object of its own, aimed at the whole window rather than the plain widget.
    TWindowScreenshot gameShot(hub, window);
    gameShot.SetClock([this] { return now; });
    gameShot.Take();
    const QString jpeg = Hall("20261213-034005.Jpg");
    const QImage picture = Platform::LoadPictureFile(jpeg);
    ASSERT_EQ(picture.size(), QSize(1024, 734));
    EXPECT_TRUE(Near(picture.pixel(700, 120), 0xFF6A3D8C));
    const QString renders = QStringLiteral(VESTRANO_RENDER_DIR);
    // The render folder comes from the build and may not exist yet.
    QDir().mkpath(renders);
    EXPECT_TRUE(picture.save(renders + "/window-screenshot.png"));
}

} // namespace
