/*
 * Turns a picture into a region of its non-key pixels. Each row is scanned for runs of non-key
 * pixels, and rows that repeat the row above are merged into taller rectangles.
 */
#include "widgets/KeyedRegion.h"

#include <QImage>

#include <cstdlib>
#include <utility>
#include <vector>

QRegion KeyedRegion(const QImage &image, const QColor &key, int space) {
    if (image.isNull())
        return {};
    // These three formats already hold one 32-bit QRgb per pixel, as the scan-line cast below
    // needs; any other format is converted first.
    const QImage pixels = image.format() == QImage::Format_RGB32 ||
                                  image.format() == QImage::Format_ARGB32 ||
                                  image.format() == QImage::Format_ARGB32_Premultiplied
                              ? image
                              : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int keyRed = key.red();
    const int keyGreen = key.green();
    const int keyBlue = key.blue();
    const auto isKey = [&](QRgb pixel) {
        const int difference = std::abs(qRed(pixel) - keyRed) + std::abs(qGreen(pixel) - keyGreen) +
                               std::abs(qBlue(pixel) - keyBlue);
        // Example: with key FF00FF, pixel F000F0 differs by 15 + 0 + 15 = 30, a mean of 10, so it
        // counts as key whenever space is 10 or more.
        return difference / 3 <= space;
    };
    std::vector<QRect> bands;
    std::vector<std::pair<int, int>> previousRuns;
    std::vector<std::pair<int, int>> runs;
    size_t bandStart = 0;
    const int width = pixels.width();
    for (int y = 0; y < pixels.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        runs.clear();
        int x = 0;
        while (x < width) {
            while (x < width && isKey(line[x]))
                ++x;
            const int start = x;
            while (x < width && !isKey(line[x]))
                ++x;
            if (x > start)
                runs.emplace_back(start, x - start);
        }
        // bandStart marks the previous row's rectangles, the only ones that grow. A row that is
        // all key has no runs and never extends a band, so it splits the region.
        if (!runs.empty() && runs == previousRuns) {
            for (size_t i = bandStart; i < bands.size(); ++i)
                bands[i].setHeight(bands[i].height() + 1);
        } else {
            bandStart = bands.size();
            for (const auto &[start, length] : runs)
                bands.emplace_back(start, y, length, 1);
        }
        std::swap(previousRuns, runs);
    }
    QRegion region;
    // The rectangles come out top to bottom, and left to right within a row, with no two
    // overlapping.
    region.setRects(bands.data(), static_cast<int>(bands.size()));
    return region;
}
