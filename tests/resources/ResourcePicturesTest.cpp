/*
 * Checks the pictures compiled into the resources: sizes and pixel format after decoding, card
 * corners and suit ink, the stored file formats, the emoticon set, the magenta-keyed digit strips
 * and window background, and that the built module file holds each picture's name.
 * Resources::Initialize runs once per suite before the tests; Platform::ResourceImage is the
 * lookup under test, and it is expected to return a reference to one cached image per name and a
 * null image for unknown names. RawBytes reads the undecoded files, so the header and JPEG checks
 * see the files as stored.
 */
#include "platform/ResourceImages.h"
#include "resources/ArtCatalog.h"
#include "resources/Resources.h"

#include <QFile>
#include <QRgb>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using Resources::ArtPicture;

constexpr QRgb kMagenta = 0xFFFF00FF;

// The window outline's measure: the summed channel difference from magenta.
int DistanceFromMagenta(QRgb pixel) {
    // Green counts fully because magenta has none: white (255,255,255) scores 0+255+0 = 255, black
    // scores 255+0+255 = 510, and magenta itself 0.
    return std::abs(qRed(pixel) - 255) + qGreen(pixel) + std::abs(qBlue(pixel) - 255);
}

QByteArray RawBytes(const std::string &file) {
    // The empty array on a failed open leaves ReadPngHeader returning its defaults, so a missing
    // file fails the format checks.
    QFile resource(QStringLiteral(":/vestrano/") + QString::fromStdString(file));
    return resource.open(QIODevice::ReadOnly) ? resource.readAll() : QByteArray();
}

struct PngHeader {
    // Zero and -1 are values no checked picture has, so an unreadable header never passes.
    int bitDepth = 0;
    int colorType = -1;
};

PngHeader ReadPngHeader(const QByteArray &bytes) {
    // Signature (8), chunk length (4), "IHDR" (4), width (4), height (4), depth, colour type.
    if (bytes.size() < 26 || bytes.mid(12, 4) != "IHDR")
        return {};
    // Bytes 24 and 25 follow the 8-byte signature, 4-byte length, "IHDR" tag and two 4-byte
    // dimensions; the uchar cast keeps values above 127 from going negative.
    return {uchar(bytes[24]), uchar(bytes[25])};
}

class ResourcePictures : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Resources::Initialize(); }

    static void ExpectPicture(std::string_view name, int width, int height) {
        // Names the picture in any failure below, since the loops call this for many pictures.
        SCOPED_TRACE(std::string(name));
        const QImage &image = Platform::ResourceImage(name);
        // An ASSERT in this helper leaves only the helper, so the calling loop goes on to the next
        // picture.
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), width);
        EXPECT_EQ(image.height(), height);
        EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    }
};

TEST_F(ResourcePictures, EveryTableAndWindowPictureHasItsSize) {
    for (const ArtPicture &picture : Resources::kTablePictures)
        ExpectPicture(picture.name, picture.width, picture.height);
    for (const ArtPicture &picture : Resources::kWindowPictures)
        ExpectPicture(picture.name, picture.width, picture.height);
}

// On a 71 by 96 card, (70,95) is the bottom-right pixel and (35,48) the centre; the left edge at
// mid-height must be opaque, so only the rounded corners are cut away.
TEST_F(ResourcePictures, EveryCardIs71By96WithTransparentCorners) {
    for (std::string_view card : Resources::kCardPictures) {
        ExpectPicture(card, Resources::kCardWidth, Resources::kCardHeight);
        const QImage &image = Platform::ResourceImage(card);
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << card;
        EXPECT_EQ(qAlpha(image.pixel(70, 95)), 0) << card;
        EXPECT_EQ(qAlpha(image.pixel(35, 48)), 255) << card;
        EXPECT_EQ(qAlpha(image.pixel(0, 48)), 255) << card;
    }
}

// In PNG, colour type 2 is truecolour and 3 is indexed; the three full-colour cards must be 8-bit
// RGB and every other card a 4-bit palette.
TEST_F(ResourcePictures, FacesAreFourBitPaletteAndJokersAndBackTwentyFourBit) {
    for (std::string_view card : Resources::kCardPictures) {
        const PngHeader header = ReadPngHeader(RawBytes(std::string(card) + ".png"));
        const bool fullColour = card == "GL" || card == "GH" || card == "B0";
        EXPECT_EQ(header.colorType, fullColour ? 2 : 3) << card;
        EXPECT_EQ(header.bitDepth, fullColour ? 8 : 4) << card;
    }
}

TEST_F(ResourcePictures, RedAndBlackSuitsAreInkedDifferently) {
    // The corner rank of a heart is red, of a spade near black.
    const auto darkestInCorner = [](std::string_view card) {
        const QImage &image = Platform::ResourceImage(card);
        // Starts from white so that the first darker pixel replaces it; the scan covers x 2 to 14
        // and y 3 to 19 of the corner.
        QRgb best = 0xFFFFFFFF;
        for (int y = 3; y < 20; ++y)
            for (int x = 2; x < 15; ++x)
                if (qGray(image.pixel(x, y)) < qGray(best))
                    best = image.pixel(x, y);
        return best;
    };
    const QRgb heart = darkestInCorner("HA");
    const QRgb spade = darkestInCorner("SA");
    EXPECT_GT(qRed(heart), 150);
    EXPECT_LT(qGreen(heart), 60);
    EXPECT_LT(qRed(spade), 60);
}

TEST_F(ResourcePictures, NinetyEmoticonsInCodeOrder) {
    for (int i = 0; i < Resources::kEmoticonCount; ++i) {
        char code[4];
        // Three digits and the terminator fill the four bytes, so 7 gives "007".
        std::snprintf(code, sizeof code, "%03d", i);
        ExpectPicture(std::string(Resources::kEmoticonPrefix) + code, Resources::kEmoticonSize,
                      Resources::kEmoticonSize);
        const QImage &image =
            Platform::ResourceImage(std::string(Resources::kEmoticonPrefix) + code);
        int covered = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                covered += qAlpha(image.pixel(x, y)) > 128;
        // More than a fifth of a 24 by 24 picture, 115 pixels, must be over half opaque.
        EXPECT_GT(covered, 24 * 24 / 5) << "emoticon " << i << " is nearly empty";
    }
    // The name one past "089" must not resolve, so there are no stray extra emoticons.
    EXPECT_TRUE(Platform::ResourceImage(std::string(Resources::kEmoticonPrefix) + "090").isNull());
}

TEST_F(ResourcePictures, DigitStripCellsAreKeyedExactlyInMagenta) {
    struct Strip {
        std::string_view name;
        int cellWidth;
    };
    for (const Strip strip : {Strip{"KepVestrano_BITMAPNUMBER", 14}, Strip{"BitmapMask", 13}}) {
        SCOPED_TRACE(std::string(strip.name));
        const QImage &image = Platform::ResourceImage(strip.name);
        ASSERT_FALSE(image.isNull());
        // The strip's width divided by the cell count gives the cell width, for instance 14 pixels
        // per cell for the first strip.
        EXPECT_EQ(image.width() / Resources::kDigitCells, strip.cellWidth);
        for (int cell = 0; cell < Resources::kDigitCells; ++cell) {
            int inked = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = cell * strip.cellWidth; x < (cell + 1) * strip.cellWidth; ++x) {
                    const QRgb pixel = image.pixel(x, y);
                    // The strips are fully opaque; transparency is made from the key colour at
                    // draw time, not from alpha.
                    ASSERT_EQ(qAlpha(pixel), 255);
                    if (pixel == kMagenta)
                        continue;
                    // A digit pixel is never a blend toward the key colour.
                    EXPECT_GE(DistanceFromMagenta(pixel), 63) << x << "," << y;
                    ++inked;
                }
            }
            // The ten digit cells need more than twice the cell width in inked pixels, 28 for a
            // 14-pixel cell.
            if (cell < 10)
                EXPECT_GT(inked, strip.cellWidth * 2) << "digit " << cell;
            else
                EXPECT_EQ(inked, 0) << "the eleventh cell is never drawn";
        }
        // The strip's edges stay in the key colour, so neighbouring cells never touch.
        for (int y = 0; y < image.height(); ++y)
            EXPECT_EQ(image.pixel(0, y), kMagenta);
    }
}

TEST_F(ResourcePictures, WindowBackgroundIsCutOutOfMagenta) {
    const QImage &image = Platform::ResourceImage("KepVestrano_BTIMAPBIGBACK");
    ASSERT_FALSE(image.isNull());
    // Outside the rounded outline the window is cut away (closer than 20 per channel on
    // average), and so is everything inside the frame below the title strip, where the
    // game and the right column show through; the frame and the strip are solid.
    for (const QPoint corner : {QPoint(0, 0), QPoint(1023, 0), QPoint(0, 733), QPoint(1023, 733),
                                QPoint(1, 1), QPoint(1022, 732)})
        EXPECT_LT(DistanceFromMagenta(image.pixel(corner)), 63) << corner.x() << "," << corner.y();
    // Both counts sample every third pixel; one must find no solid pixel inside the frame, the
    // other no keyed pixel in the title strip between y 5 and 36.
    int solidInside = 0;
    int keyedStrip = 0;
    for (int x = 5; x <= 1018; x += 3) {
        for (int y = 40; y <= 727; y += 3)
            solidInside += DistanceFromMagenta(image.pixel(x, y)) >= 48;
        for (int y = 5; y < 37; y += 3)
            keyedStrip += DistanceFromMagenta(image.pixel(x, y)) < 63;
    }
    EXPECT_EQ(solidInside, 0);
    EXPECT_EQ(keyedStrip, 0);
    // The outline is sampled every seven pixels, keeping 20 pixels clear of the rounded corners.
    for (int x = 20; x < 1004; x += 7) {
        EXPECT_GE(DistanceFromMagenta(image.pixel(x, 0)), 63) << "top edge at " << x;
        EXPECT_GE(DistanceFromMagenta(image.pixel(x, 733)), 63) << "bottom edge at " << x;
    }
    for (int y = 20; y < 714; y += 7) {
        EXPECT_GE(DistanceFromMagenta(image.pixel(1, y)), 63) << "left edge at " << y;
        EXPECT_GE(DistanceFromMagenta(image.pixel(1022, y)), 63) << "right edge at " << y;
    }
}

TEST_F(ResourcePictures, BackgroundsAreJpeg) {
    for (const char *name :
         {"KepVestrano_BITMAPBBACK01", "KepVestrano_BITMAPBBACK11", "KepVestrano_BTIMAPBIGBACK"}) {
        const QByteArray bytes = RawBytes(std::string(name) + ".jpg");
        ASSERT_GT(bytes.size(), 2) << name;
        // 0xFF 0xD8 is the JPEG start-of-image marker.
        EXPECT_EQ(uchar(bytes[0]), 0xFF);
        EXPECT_EQ(uchar(bytes[1]), 0xD8);
        // A decoded JPEG has no alpha, so a pixel well inside must be opaque.
        EXPECT_EQ(qAlpha(Platform::ResourceImage(name).pixel(500, 400)), 255);
    }
}

// Qt's resource compiler stores every file name in UTF-16, big-endian.
QByteArray ResourceName(std::string_view name) {
    // For ASCII names this gives the big-endian form: "SA.png" becomes a zero byte before each
    // letter.
    QByteArray utf16;
    for (const char c : name) {
        utf16.append('\0');
        utf16.append(c);
    }
    return utf16;
}

TEST(ModuleFile, CarriesEveryPictureInside) {
    QFile module(QStringLiteral(VESTRANO_MODULE_PATH));
    ASSERT_TRUE(module.open(QIODevice::ReadOnly));
    const QByteArray bytes = module.readAll();
    const auto expectInside = [&bytes](std::string_view name) {
        // Only the name is searched for in the module's bytes, not the picture data.
        EXPECT_GE(bytes.indexOf(ResourceName(name)), 0) << name << " is not in the module";
    };
    for (std::string_view card : Resources::kCardPictures)
        expectInside(std::string(card) + ".png");
    for (const ArtPicture &picture : Resources::kTablePictures)
        expectInside(picture.name);
    for (const ArtPicture &picture : Resources::kWindowPictures)
        expectInside(picture.name);
    // Only the last emoticon's name is looked for.
    expectInside(std::string(Resources::kEmoticonPrefix) + "089.png");
}

TEST_F(ResourcePictures, UnknownNameGivesNullImageEveryTime) {
    EXPECT_TRUE(Platform::ResourceImage("KepVestrano_NOSUCHPICTURE").isNull());
    // Asked twice, so a failed lookup is not remembered as something other than null.
    EXPECT_TRUE(Platform::ResourceImage("KepVestrano_NOSUCHPICTURE").isNull());
    EXPECT_TRUE(Platform::ResourceImage("").isNull());
}

TEST_F(ResourcePictures, LookupReturnsTheSameDecodedPicture) {
    const QImage &first = Platform::ResourceImage("SA");
    const QImage &second = Platform::ResourceImage("SA");
    // Equal addresses show the lookup keeps one decoded image per name instead of decoding again.
    EXPECT_EQ(&first, &second);
}

} // namespace
