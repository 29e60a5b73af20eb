#pragma once
// The chat panel's view: a read-only rich-text view that lines are appended to. Web
// addresses become links opened by the shell, emoticon codes become their pictures, and
// the view keeps only its newest lines so that it never grows without bound.

#include "widgets/TImageList.h"

#include <QColor>
#include <QPointer>
#include <QTextBrowser>

#include <vector>

class TChatTextView : public QTextBrowser {
    Q_OBJECT

public:
    // Reaching MaxLines lines drops the oldest ones, leaving KeptLines.
    static constexpr int MaxLines = 120;
    static constexpr int KeptLines = 39;
    // The key colour behind every emoticon picture.
    static constexpr QRgb EmoticonBackground = 0xFFFF00FF;

    explicit TChatTextView(QWidget *parent = nullptr);
    ~TChatTextView() override;

    // The emoticon pictures in code order; codes are shown as text while none are set.
    TImageList *EmotionImages() const { return m_emotionImages; }
    void SetEmotionImages(TImageList *images);

    // Appends `line` as a new line in `font` and `color`, then shows the end of the view.
    void AppendLine(const QString &line, const QFont &font, const QColor &color);
    int LineCount() const;
    // Moves the caret to the end and scrolls the newest line into view.
    void ScrollToEnd();

private:
    // Registers emoticon `index`'s picture with the document once; the name under which
    // it was registered.
    QString EmoticonResource(int index);
    void InsertText(QTextCursor &cursor, const QString &text, const QTextCharFormat &format);

    QPointer<TImageList> m_emotionImages;
    std::vector<bool> m_registered;
};
