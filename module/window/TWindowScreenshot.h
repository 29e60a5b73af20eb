#pragma once
// The title strip's screenshot: the window's rectangle saved as a JPEG named by the local
// time in the hall's folder, announced in the chat. The picture passes through a BMP
// file first, which is always removed again; a second shot within the same second
// keeps the first JPEG.

#include <QDateTime>
#include <QImage>

#include <functional>

class QWidget;
class TCustomPluginShare;

class TWindowScreenshot {
public:
    using TClock = std::function<QDateTime()>;

    static constexpr int JpegQuality = 100;

    TWindowScreenshot(TCustomPluginShare &hub, QWidget &window);

    // Nothing is saved while the hall has not said where its folder is.
    void Take();

    void SetClock(TClock clock) { m_clock = std::move(clock); }
    // The pixels of the window's rectangle: from the screen where the platform can read
    // it, else drawn from the window itself.
    static QImage GrabWindowArea(QWidget &window);

private:
    TCustomPluginShare &m_hub;
    QWidget &m_window;
    TClock m_clock = [] {
        return QDateTime::currentDateTime();
    };
};
