/*
 * Captures the window's rectangle and writes it as a JPEG named by the clock's time, going through
 * a temporary BMP, then announces the path in the chat. GrabWindowArea is the capture step and can
 * also be used on its own.
 */
#include "window/TWindowScreenshot.h"

#include "common/Gbk.h"
#include "platform/PictureCodec.h"
#include "plugin/TCustomPluginShare.h"
#include "widgets/QtText.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace {

const QString NameFormat = QStringLiteral("yyyyMMdd-HHmmss");

// Platforms whose screen is real pixels that can be read back; elsewhere (offscreen,
// Wayland) only the window knows what it shows.
bool ScreenReadable() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform == QLatin1String("windows") ||
           platform == QLatin1String("cocoa");
}

} // namespace

TWindowScreenshot::TWindowScreenshot(TCustomPluginShare &hub, QWidget &window)
    : m_hub(hub)
    , m_window(window) {}

QImage TWindowScreenshot::GrabWindowArea(QWidget &window) {
    if (QScreen *screen = window.screen(); screen && ScreenReadable()) {
        // frameGeometry includes the window frame; translating by the screen's top-left makes the
        // rectangle relative to that screen.
        const QRect area = window.frameGeometry().translated(-screen->geometry().topLeft());
        const QPixmap shot = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        // A failed screen grab falls through to drawing the window itself.
        if (!shot.isNull())
            return shot.toImage();
    }
    return window.grab().toImage();
}

void TWindowScreenshot::Take() {
    const std::string &hallFolder = m_hub.Paths().HallFolder;
    if (hallFolder.empty())
        return;
    const QString folder = QString::fromLocal8Bit(hallFolder);
    const QImage shot = GrabWindowArea(m_window);
    // The name is appended straight to the folder text, so the folder text must end with a
    // separator for the file to land inside it.
    const QString bitmap = folder + m_clock().toString(NameFormat) + QLatin1String(".bmp");
    shot.save(bitmap, "BMP");
    const QString jpeg = folder + m_clock().toString(NameFormat) + QLatin1String(".Jpg");
    // The JPEG is written only when the BMP save left a file and no JPEG with that second's name
    // exists yet.
    if (QFileInfo::exists(bitmap) && !QFileInfo::exists(jpeg)) {
        const QByteArray bytes = Platform::EncodeJpeg(shot, JpegQuality);
        QFile file(jpeg);
        // The chat line goes out only when encoding produced bytes and all of them were written.
        if (!bytes.isEmpty() && file.open(QIODevice::WriteOnly) &&
            file.write(bytes) == bytes.size())
            m_hub.RelayChatLine("截图路径为：\r\n"_gbk + QtText::ToGbk(jpeg),
                                TCustomPluginShare::LineBroadcast);
    }
    // The BMP is removed on every path past the folder check.
    QFile::remove(bitmap);
}
