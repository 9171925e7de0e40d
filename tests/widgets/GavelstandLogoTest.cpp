#include "GavelstandLogo.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Opaque pixels in the columns [x0, x1) of the picture.
int paintedIn(const QImage &img, int x0, int x1)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = x0; x < x1; ++x)
            n += qAlpha(img.pixel(x, y)) > 128;
    return n;
}

} // namespace

TEST(GavelstandLogo, TheBannerShowsTheMarkAndTheNameInsideItsPicture)
{
    struct Case
    {
        QSize size;
    } cases[] = {{GavelstandLogo::bannerSize}, {QSize(400, 80)}, {QSize(120, 56)}, {QSize(60, 20)}};
    for (const Case &c : cases) {
        const QImage img = GavelstandLogo::banner(c.size).toImage();
        ASSERT_EQ(img.size(), c.size);
        const int w = img.width();
        // Both halves are painted (the mark on the left, the name on the right) ...
        EXPECT_GT(paintedIn(img, 0, w / 2), 0) << c.size.width();
        EXPECT_GT(paintedIn(img, w / 2, w), 0) << c.size.width();
        // ... and nothing touches the edges: a picture too narrow is made smaller, not cut.
        EXPECT_EQ(paintedIn(img, 0, 1), 0) << c.size.width();
        EXPECT_EQ(paintedIn(img, w - 1, w), 0) << c.size.width();
    }
}

TEST(GavelstandLogo, TheWindowIconHasTheUsualSizes)
{
    const QIcon icon = GavelstandLogo::icon();
    const QList<QSize> sizes = icon.availableSizes();
    for (int side : {16, 32, 64})
        EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
    const QImage small = icon.pixmap(16, 16).toImage();
    EXPECT_GT(paintedIn(small, 0, 16), 20);
}
