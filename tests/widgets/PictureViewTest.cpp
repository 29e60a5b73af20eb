// The picture grid and the pop-up box that carries it: cells, hover preview and hint,
// picking, and a box that closes itself at a click elsewhere.
#include "WidgetTestSupport.h"

#include "common/Gbk.h"
#include "widgets/QtText.h"
#include "widgets/TImageList.h"
#include "widgets/TPictureView.h"
#include "widgets/TPopupBox.h"

#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

using WidgetTest::Shot;
using WidgetTest::Solid;

// Passes the local point and its global equivalent. A release carries no held buttons; any other
// event holds the given button.
void Mouse(QWidget *target, QEvent::Type type, QPoint at, Qt::MouseButton button) {
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button),
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// A distinct colour per index, so each cell's picture can be found in a screenshot.
QRgb ColorOf(int index) {
    return qRgb(20 * index, 255 - 20 * index, 100);
}

} // namespace

TEST(PictureView, CellsHoverAndPicking) {
    TImageList images;
    for (int i = 0; i < 5; ++i)
        images.Add(Solid(QSize(10, 8), ColorOf(i)));
    TPictureView view;
    view.SetImages(&images);
    // Grid of 3 by 2 with 10 by 8 pictures and a 2 pixel gap: cell 4 is column 1, row 1, so x = 10
    // + 2 = 12 and y = 8 + 2 = 10.
    view.SetColumns(3);
    view.SetRows(2);
    view.SetSpace(2);
    view.SetPreviewSize(12);
    view.resize(40, 30);
    view.OnHint = [](int index) {
        return "第"_gbk + std::to_string(index);
    };
    std::vector<int> picked;
    view.OnSelect = [&](TPictureView *, int index) {
        picked.push_back(index);
    };
    view.show();

    EXPECT_EQ(view.CellCount(), 5);
    EXPECT_EQ(view.CellRect(4), QRect(12, 10, 10, 8));
    EXPECT_EQ(view.CellAt(QPoint(13, 11)), 4);
    // x 11 falls in the gap between column 0 (x 0 to 9) and column 1 (from 12); x 25 is in cell 5,
    // which has no picture; x 37 lies beyond column 2's end at 33.
    EXPECT_EQ(view.CellAt(QPoint(11, 11)), -1) << "the space between cells";
    EXPECT_EQ(view.CellAt(QPoint(25, 11)), -1) << "cell 5 holds no picture";
    EXPECT_EQ(view.CellAt(QPoint(37, 3)), -1) << "right of the last column";
    QImage shot = Shot(view);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(shot.pixel(view.CellRect(i).center()), ColorOf(i)) << i;

    // (4, 12) is column 0, row 1, so index 3. OnHint's text becomes the tooltip, and the 14 pixel
    // preview goes to the right edge at 40 - 14.
    Mouse(&view, QEvent::MouseMove, QPoint(4, 12), Qt::NoButton);
    EXPECT_EQ(view.HoverIndex(), 3);
    EXPECT_EQ(view.toolTip(), QtText::FromGbk("第3"_gbk));
    EXPECT_EQ(view.PreviewRect(), QRect(40 - 14, 0, 14, 14)) << "away from a cell on the left";
    shot = Shot(view);
    EXPECT_EQ(shot.pixel(view.PreviewRect().center()), ColorOf(3)) << "the enlarged picture";
    // Cell 2 is on the right, so the preview moves to the top left.
    Mouse(&view, QEvent::MouseMove, QPoint(26, 2), Qt::NoButton);
    EXPECT_EQ(view.PreviewRect().topLeft(), QPoint(0, 0));
    // Leaving clears the hover index, the tooltip and the preview.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&view, &leave);
    EXPECT_EQ(view.HoverIndex(), -1);
    EXPECT_TRUE(view.toolTip().isEmpty());
    EXPECT_TRUE(view.PreviewRect().isNull());

    // Only a left release over a picture picks it; the right button and the empty cell 5 are
    // ignored.
    Mouse(&view, QEvent::MouseButtonRelease, QPoint(13, 11), Qt::LeftButton);
    Mouse(&view, QEvent::MouseButtonRelease, QPoint(13, 11), Qt::RightButton);
    Mouse(&view, QEvent::MouseButtonRelease, QPoint(25, 11), Qt::LeftButton);
    EXPECT_EQ(picked, std::vector<int>{4});

    // Clearing the image list empties the grid at once, without any call on the view.
    images.Clear();
    EXPECT_EQ(view.CellCount(), 0);
    EXPECT_EQ(view.CellAt(QPoint(1, 1)), -1);
}

TEST(PopupBox, SizesToItsContentAndClosesAtAClickElsewhere) {
    QWidget owner;
    owner.resize(200, 200);
    owner.show();
    // The box adopts the content as a child, takes its size, and is a frameless tool window that
    // stays on top without taking focus.
    auto *box = new TPopupBox(&owner);
    auto *content = new QWidget;
    content->resize(50, 30);
    box->SetContent(content);
    EXPECT_EQ(content->parentWidget(), box);
    EXPECT_EQ(box->size(), QSize(50, 30));
    EXPECT_TRUE(box->isWindow());
    EXPECT_TRUE(box->windowFlags().testFlags(Qt::Tool | Qt::FramelessWindowHint |
                                             Qt::WindowStaysOnTopHint |
                                             Qt::WindowDoesNotAcceptFocus));
    int closed = 0;
    box->OnCloseUp = [&](TPopupBox *) {
        ++closed;
    };

    // Popup places the box at the given point; a later resize of the content resizes the box too.
    box->Popup(QPoint(300, 250));
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->pos(), QPoint(300, 250));
    content->resize(60, 40);
    EXPECT_EQ(box->size(), QSize(60, 40));
    Mouse(content, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    EXPECT_TRUE(box->isVisible()) << "a click inside keeps it open";
    // A press on the owner closes the box and fires OnCloseUp once; after that, presses are no
    // longer counted.
    Mouse(&owner, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(closed, 1);
    Mouse(&owner, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    EXPECT_EQ(closed, 1) << "a closed box no longer watches the mouse";
}
