#pragma once
// The window's two layouts: big for screens wider than 1000 pixels, small otherwise.
// Both keep the window at the background picture's 1024 x 734; the small one draws the
// game and the right column closer together inside it.

#include <QPoint>
#include <QRect>

struct TWindowLayout {
    // The screen width above which the big layout is used.
    static constexpr int BigScreenWidth = 1000;
    static constexpr int TitleHeight = 38;
    static constexpr int ColumnWidth = 213;

    QPoint TitleName;
    QPoint TitleName1;
    QRect PanelClient;
    QPoint Logo;
    QPoint Main;
    QPoint Setup;
    QPoint Topic;
    QPoint Screen;
    QPoint Advice;
    QPoint Help;
    QPoint Min;
    QPoint Close;
    QRect PluginUser;
    QRect PluginChat;
    // The chat view's distances from the panel's left, right, top and bottom edges.
    int ViewLeft, ViewRight, ViewTop, ViewBottom;
    // The chat input's distances from the panel's bottom, left and right edges.
    int InputBottom, InputLeft, InputRight;
    // The right column's left, top and height; its width is ColumnWidth.
    QRect Column;
    QPoint Advertise;
    // The rectangle added to the background's outline to make the window region.
    QRect RegionFrame;

    static const TWindowLayout &Of(bool big);
    static bool IsBig(int screenWidth) { return screenWidth > BigScreenWidth; }
};
