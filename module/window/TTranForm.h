#pragma once

#include <QImage>
#include <QWidget>

// The painted child form of the main window: it shows the window's background picture
// at the picture's size and is clipped to the picture's pixels that are not the key
// colour, so the frame and the title strip lie over the game area without hiding it.
// The title strip's labels and buttons are its children.
class TTranForm final : public QWidget {
    Q_OBJECT

public:
    // Pixels within this mean channel difference of the key colour are cut away.
    static constexpr int ClipSpace = 16;

    explicit TTranForm(QWidget *parent = nullptr);

    const QImage &Picture() const { return m_picture; }
    void SetPicture(const QImage &picture);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
};
