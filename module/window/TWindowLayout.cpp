/*
 * Holds the two fixed layouts as constants and hands out one of them by the big flag.
 */
#include "window/TWindowLayout.h"

namespace {

// The column starts at 811, and 811 plus ColumnWidth 213 reaches the picture's right edge at 1024.
const TWindowLayout Big{
    .TitleName = {61, 10},
    .TitleName1 = {62, 11},
    .PanelClient = {0, 0, 1024, 734},
    .Logo = {18, 3},
    .Main = {96, 21},
    .Setup = {416, 5},
    .Topic = {502, 5},
    .Screen = {588, 5},
    .Advice = {675, 5},
    .Help = {930, 5},
    .Min = {960, 5},
    .Close = {990, 5},
    .PluginUser = {9, 98, 186, 102},
    .PluginChat = {2, 335, 200, 351},
    .ViewLeft = 7,
    .ViewRight = 7,
    .ViewTop = 4,
    .ViewBottom = 55,
    .InputBottom = 28,
    .InputLeft = 11,
    .InputRight = 58,
    .Column = {811, 38, TWindowLayout::ColumnWidth, 734},
    .Advertise = {7, 223},
    // (5, 5)-(1019, 729), right and bottom edges exclusive.
    .RegionFrame = {5, 5, 1014, 724},
};

// Here the column runs from 585 to 798, and the title buttons sit three pixels higher than in Big.
const TWindowLayout Small{
    .TitleName = {50, 10},
    .TitleName1 = {51, 11},
    .PanelClient = {0, 0, 620, 566},
    .Logo = {18, 3},
    .Main = {96, 16},
    .Setup = {256, 2},
    .Topic = {332, 2},
    .Screen = {408, 2},
    .Advice = {484, 2},
    .Help = {706, 2},
    .Min = {736, 2},
    .Close = {766, 2},
    .PluginUser = {9, 98, 186, 102},
    .PluginChat = {2, 335, 208, 313},
    .ViewLeft = 7,
    .ViewRight = 7,
    .ViewTop = 4,
    .ViewBottom = 55,
    .InputBottom = 28,
    .InputLeft = 15,
    .InputRight = 58,
    .Column = {585, 38, TWindowLayout::ColumnWidth, 566},
    .Advertise = {7, 223},
    // (2, 16)-(796, 562).
    .RegionFrame = {2, 16, 794, 546},
};

} // namespace

// Returns a reference to a namespace-scope constant, which stays valid for the whole run.
const TWindowLayout &TWindowLayout::Of(bool big) {
    return big ? Big : Small;
}
