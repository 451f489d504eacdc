// Every row picture is present in the resources and draws.
#include "app/ItemPictures.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace tessary;

namespace {

// Pixels that are not fully transparent.
int paintedPixels(const QPixmap &picture)
{
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    int painted = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            painted += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    }
    return painted;
}

} // namespace

TEST(ItemPictures, EveryIconDrawsAndNoneHasNoPicture)
{
    for (int i = int(ItemIcon::PNG); i <= int(ItemIcon::StatusDir); ++i) {
        SCOPED_TRACE(i);
        const QPixmap picture = itemPicture(ItemIcon(i), 32);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.deviceIndependentSize().toSize(), QSize(32, 32));
        EXPECT_GT(paintedPixels(picture), 32 * 32 / 4);
    }
    EXPECT_TRUE(itemPicture(ItemIcon::None, 32).isNull());
}

TEST(ItemPictures, BadgesOfOneFamilyDiffer)
{
    // Same shape and colour; only the extension text tells them apart.
    EXPECT_NE(itemPicture(ItemIcon::MP4, 48).toImage(), itemPicture(ItemIcon::MKV, 48).toImage());
    EXPECT_EQ(itemPicture(ItemIcon::MP4, 48).cacheKey(), itemPicture(ItemIcon::MP4, 48).cacheKey());
}
