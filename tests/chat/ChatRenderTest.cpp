// The panel as the player sees it: a line of every kind, a player's and an
// administrator's line, an action, a link and two emoticons, in both colour schemes.
// The renders are written to the build tree for a look; the test checks that each line
// is drawn in its colour and that the pictures stand where their codes were.

#include "ChatPanelFixture.h"

#include "widgets/TImageList.h"

#include <QDir>
#include <QTextFragment>

using namespace ChatTest;

namespace {

class ChatRender : public ChatPanelFixture {
protected:
    ChatRender() {
        buttons.AddStrip(Platform::ResourceImage("KepVestrano_LISTCHAT"), 16);
        chat->setFont(QFont(QString::fromUtf8("宋体")));
        chat->SetPicture(WidgetSkin());
        chat->SetViewLeftSpace(6);
        chat->SetViewTopSpace(6);
        chat->SetViewRightSpace(6);
        chat->SetViewBottomSpace(36);
        chat->SetInputLeftSpace(6);
        chat->SetInputRightSpace(104);
        chat->SetInputBottomSpace(8);
        chat->SetComboxImage(Platform::ResourceImage("KepVestrano_IMAGECOMBOX"));
        chat->SetButtonEmotionImages(&buttons);
        chat->SetButtonActionImages(&buttons);
        chat->SetButtonShoutImages(&buttons);
        chat->SetButtonSayImages(&buttons);
        // The strip holds emoticons, colours, send and clear, four states each.
        chat->SetButtonEmotionStartIndex(0);
        chat->SetButtonActionStartIndex(4);
        chat->SetButtonShoutStartIndex(12);
        chat->SetButtonSayStartIndex(8);
        chat->SetButtonEmotionRightSpace(82);
        chat->SetButtonActionRightSpace(58);
        chat->SetButtonShoutRightSpace(34);
        chat->SetButtonSayRightSpace(8);
        chat->SetButtonEmotionBottomSpace(7);
        chat->SetButtonActionBottomSpace(7);
        chat->SetButtonShoutBottomSpace(7);
        chat->SetButtonSayBottomSpace(7);
        Deliver(PluginPackets::TableHeader(0, 145) + "20077,");
    }

    static QImage WidgetSkin() {
        QImage skin(300, 350, QImage::Format_ARGB32_Premultiplied);
        skin.fill(QColor(0xD6, 0xE6, 0xF8));
        return skin;
    }

    struct Shown {
        std::string Text;
        int64_t Kind;
    };
    static std::vector<Shown> EveryKind() {
        return {
            {"欢迎来到Vestrano"_gbk, 0},
            {"[提示]:当前客户端版本为:2.101"_gbk, 1},
            {"请文明游戏"_gbk, 2},
            {"本局积分: You +15"_gbk, 6},
            {"非法词汇,请重新输入!"_gbk, 7},
            {"****游戏开始****"_gbk, 8},
            {"第九种"_gbk, 9},
            {"[Boss]:大家好"_gbk, 10},
            {"[管理员]\"Boss\"离开房间"_gbk, 11},
            {"你好 /000 再见/005"_gbk, You},
            {"出牌快点"_gbk, Boss},
            {"\aYou向大家挥手(You)"_gbk, You},
            {"看 www.example.com"_gbk, You},
        };
    }

    // Whether text of `color` is drawn in the band of `block`: a pixel at least halfway
    // from the view's background towards that colour, as the smoothed edges of glyphs are.
    bool DrawnIn(const QImage &shot, const QTextBlock &block, QColor color) const {
        const QColor back = chat->ViewColor();
        const double dr = color.red() - back.red(), dg = color.green() - back.green(),
                     db = color.blue() - back.blue();
        const double length = dr * dr + dg * dg + db * db;
        const QRect line = chat->View()->cursorRect(QTextCursor(block));
        const QPoint origin = chat->View()->viewport()->mapTo(chat, QPoint(0, line.top()));
        for (int y = origin.y(); y < origin.y() + line.height(); ++y)
            for (int x = origin.x(); x < origin.x() + chat->View()->viewport()->width(); ++x) {
                const QColor p = shot.pixelColor(x, y);
                const double pr = p.red() - back.red(), pg = p.green() - back.green(),
                             pb = p.blue() - back.blue();
                const double t = (pr * dr + pg * dg + pb * db) / length;
                const double er = pr - t * dr, eg = pg - t * dg, eb = pb - t * db;
                if (t >= 0.5 && er * er + eg * eg + eb * eb < 400)
                    return true;
            }
        return false;
    }

    void RenderAndCheck(const char *name) {
        for (const auto &line : EveryKind())
            chat->AddLine(line.Text, line.Kind);
        QApplication::processEvents();
        const QImage shot = chat->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QString folder = QStringLiteral(VESTRANO_RENDER_DIR);
        QDir().mkpath(folder);
        EXPECT_TRUE(shot.save(folder + "/" + name + ".png"));

        const QColor plain = chat->View()->palette().color(QPalette::Text);
        int checked = 0;
        for (QTextBlock block = Document()->firstBlock(); block.isValid(); block = block.next()) {
            const QColor color = ColorOf(block);
            if (color == plain)
                continue;
            EXPECT_TRUE(DrawnIn(shot, block, color))
                << block.text().toStdString() << " in " << color.name().toStdString();
            ++checked;
        }
        EXPECT_GE(checked, 11);

        // Each picture lies where its code was, on the line of the player who sent it.
        QTextBlock faces = Document()->lastBlock();
        while (faces.isValid() && !faces.text().contains(QString::fromUtf8("你好")))
            faces = faces.previous();
        int pictures = 0;
        for (auto it = faces.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            const int index = fragment.charFormat().toImageFormat().name().toInt();
            QTextCursor at(Document());
            at.setPosition(fragment.position());
            const QRect caret = chat->View()->cursorRect(at);
            const QPoint picture = chat->View()->viewport()->mapTo(
                chat, QPoint(caret.left() + 12, caret.bottom() - 12));
            const QImage face = emoticons.Image(index);
            EXPECT_EQ(shot.pixelColor(picture), face.pixelColor(12, 12).toRgb()) << index;
            ++pictures;
        }
        EXPECT_EQ(pictures, 2);
    }

    TImageList buttons;
};

} // namespace

TEST_F(ChatRender, LightScheme) {
    chat->SetViewColor(Qt::white);
    chat->SetInputColor(Qt::white);
    RenderAndCheck("chat-panel-light");
}

TEST_F(ChatRender, DarkScheme) {
    chat->SetFontColorType(1);
    chat->SetViewColor(QColor(0x20, 0x28, 0x38));
    chat->SetInputColor(QColor(0xF0, 0xF0, 0xF0));
    RenderAndCheck("chat-panel-dark");
}
