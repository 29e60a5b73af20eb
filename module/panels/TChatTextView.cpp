/*
 * Shows chat lines in a read-only rich text view. Each appended line has its line breaks made
 * uniform, emoticon codes turned into pictures registered as document resources, and web addresses
 * turned into underlined links that open through the platform shell. Once the view reaches
 * MaxLines the oldest lines are cut, and the view then scrolls to its end. Pictures appear only
 * after SetEmotionImages has supplied a list, and each picture is registered again whenever that
 * list changes.
 */
#include "panels/TChatTextView.h"

#include "common/Emoticons.h"
#include "platform/ShellOpen.h"
#include "widgets/TImageList.h"

#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

// For example, "/012" stands for picture 12.
constexpr int EmoticonCodeLength = 4; // "/" and three digits

// What the view takes for a web address: a scheme or "www." followed by the characters
// an address may hold.
const QRegularExpression &WebAddress() {
    static const QRegularExpression address(
        QStringLiteral(R"((?:https?://|ftp://|www\.)[A-Za-z0-9\-._~:/?#\[\]@!$&'()*+,;=%]+)"),
        QRegularExpression::CaseInsensitiveOption);
    return address;
}

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The emoticon whose code starts at `at`, or -1.
int EmoticonAt(const QString &text, qsizetype at, int count) {
    // The caller keeps `at` below the size, so only the three digits need a bounds check: in
    // "ab/12", at 2 gives 2 + 4 > 5, and the code is refused.
    if (text[at] != u'/' || at + EmoticonCodeLength > text.size())
        return -1;
    for (qsizetype i = at + 1; i < at + EmoticonCodeLength; ++i)
        if (!IsDigit(text[i]))
            return -1;
    // `count` is at most Emoticons::Count, so a returned index always falls inside m_registered.
    const int index = text.mid(at + 1, EmoticonCodeLength - 1).toInt();
    return index < count ? index : -1;
}

} // namespace

TChatTextView::TChatTextView(QWidget *parent)
    : QTextBrowser(parent) {
    setFrameShape(QFrame::NoFrame);
    setReadOnly(true);
    // Clicks do not navigate the browser; anchorClicked passes the address to ShellOpen instead.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
    connect(this, &QTextBrowser::anchorClicked, this,
            [](const QUrl &url) { Platform::ShellOpen(url); });
}

TChatTextView::~TChatTextView() = default;

void TChatTextView::SetEmotionImages(TImageList *images) {
    if (m_emotionImages)
        disconnect(m_emotionImages, nullptr, this, nullptr);
    m_emotionImages = images;
    // Clearing every flag makes EmoticonResource add each picture again, under the same name, from
    // the new list.
    m_registered.assign(Emoticons::Count, false);
    if (images)
        connect(images, &TImageList::Changed, this,
                [this] { m_registered.assign(Emoticons::Count, false); });
}

int TChatTextView::LineCount() const {
    // An empty document still holds one block, so the count reads 0 rather than 1.
    return document()->isEmpty() && document()->blockCount() == 1 ? 0 : document()->blockCount();
}

void TChatTextView::AppendLine(const QString &line, const QFont &font, const QColor &color) {
    QTextCharFormat format;
    format.setFont(font);
    format.setForeground(color);
    QString text = line;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');

    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::End);
    // The first line fills the document's existing empty block; each later line opens a new block.
    if (LineCount() > 0)
        cursor.insertBlock();
    // Codes become pictures as the line goes in: the lines already in the view had theirs
    // replaced when they came, so the work does not grow with the view.
    const int emoticons =
        m_emotionImages ? std::min(m_emotionImages->Count(), Emoticons::Count) : 0;
    qsizetype runStart = 0;
    // With no picture list the loop does nothing, and the whole line goes in as text at the end.
    for (qsizetype at = 0; emoticons > 0 && at < text.size(); ++at) {
        const int index = EmoticonAt(text, at, emoticons);
        if (index < 0)
            continue;
        InsertText(cursor, text.mid(runStart, at - runStart), format);
        QTextImageFormat picture;
        picture.setName(EmoticonResource(index));
        cursor.insertImage(picture);
        // In "hi/012x", a match at 2 inserts "hi" and the picture; `at` becomes 5 and then 6 after
        // the increment, so the tail "x" starts at runStart 6.
        at += EmoticonCodeLength - 1;
        runStart = at + 1;
    }
    InsertText(cursor, text.mid(runStart), format);
    cursor.endEditBlock();

    // The trim is a change of its own at the top: one edit spanning the whole view would
    // lay every kept line out again.
    if (document()->blockCount() >= MaxLines) {
        // Everything before block MaxLines - KeptLines is removed, so a view of exactly MaxLines
        // blocks keeps KeptLines of them.
        QTextCursor oldest(document());
        oldest.setPosition(document()->findBlockByNumber(MaxLines - KeptLines).position(),
                           QTextCursor::KeepAnchor);
        oldest.removeSelectedText();
    }
    ScrollToEnd();
}

void TChatTextView::InsertText(QTextCursor &cursor, const QString &text,
                               const QTextCharFormat &format) {
    qsizetype from = 0;
    for (auto it = WebAddress().globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        cursor.insertText(text.mid(from, match.capturedStart() - from), format);
        QString href = match.captured();
        // A scheme is added so ShellOpen is given a full address; the shown text stays as typed.
        if (href.startsWith(QStringLiteral("www."), Qt::CaseInsensitive))
            href.prepend(QStringLiteral("http://"));
        QTextCharFormat link = format;
        link.setAnchor(true);
        link.setAnchorHref(href);
        link.setFontUnderline(true);
        cursor.insertText(match.captured(), link);
        from = match.capturedEnd();
    }
    cursor.insertText(text.mid(from), format);
}

QString TChatTextView::EmoticonResource(int index) {
    const QString name = QString::number(index);
    if (!m_registered[size_t(index)]) {
        const QImage &image = m_emotionImages->Image(index);
        // The picture is drawn over the key colour, and every pixel that ends up with the key
        // colour is then made fully transparent.
        QImage keyed(m_emotionImages->ImageSize(), QImage::Format_ARGB32_Premultiplied);
        keyed.fill(EmoticonBackground);
        QPainter(&keyed).drawImage(0, 0, image);
        // The key colour marks where the picture has nothing: the view shows through.
        for (int y = 0; y < keyed.height(); ++y) {
            auto *row = reinterpret_cast<QRgb *>(keyed.scanLine(y));
            std::replace(row, row + keyed.width(), EmoticonBackground, QRgb(0));
        }
        // The resource's name is the index as text, the same name the image format refers to, and
        // it is registered once until the flags are cleared.
        document()->addResource(QTextDocument::ImageResource, QUrl(name), keyed);
        m_registered[size_t(index)] = true;
    }
    return name;
}

void TChatTextView::ScrollToEnd() {
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    setTextCursor(end);
    ensureCursorVisible();
    // The scroll bar is also set to its maximum, so the last line ends up at the bottom of the
    // view.
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}
