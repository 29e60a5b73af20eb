#pragma once

#include <QColor>
#include <QRegion>

class QImage;

// The pixels of `image` whose colour differs from `key` by more than `space`, the
// difference being the mean of the three channels' absolute differences, rounded down.
// Built from horizontal runs; rows with the same runs as the row above extend that band,
// which keeps the region as small as the picture allows.
QRegion KeyedRegion(const QImage &image, const QColor &key, int space);
