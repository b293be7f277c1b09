#include "forms/app_fixture.h"

#include "platform/image.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace {

struct Picture {
    const char* path;
    QSize designed; // the drawing's size
    QSize area;     // the window's picture area
    bool lightGrey; // background: light grey, otherwise white
};

const Picture kPictures[] = {
    {":/pictures/pryamaya.svg", {626, 595}, {384, 247}, false},
    {":/pictures/obratnaya.svg", {2213, 2261}, {384, 239}, true},
    {":/pictures/lineya.svg", {275, 233}, {384, 319}, false},
    {":/pictures/poligon.svg", {430, 190}, {384, 255}, false},
    {":/pictures/nivelir.svg", {271, 222}, {384, 207}, false},
};

double Aspect(QSizeF size) { return size.width() / size.height(); }

// Where TImage draws a picture of `picture` size in an area of `area` size.
QRectF Fitted(QSizeF picture, QSize area) {
    picture.scale(QSizeF(area), Qt::KeepAspectRatio);
    return {(area.width() - picture.width()) / 2, (area.height() - picture.height()) / 2,
            picture.width(), picture.height()};
}

TEST(Pictures, LoadWithTheirDesignedProportions) {
    for (const Picture& p : kPictures) {
        SCOPED_TRACE(p.path);
        QSvgRenderer renderer{QString::fromLatin1(p.path)};
        ASSERT_TRUE(renderer.isValid());
        const double designed = Aspect(QSizeF(p.designed));
        EXPECT_NEAR(Aspect(QSizeF(renderer.defaultSize())), designed, designed * 0.01);
        // A view box of other proportions would be stretched to the size.
        EXPECT_NEAR(Aspect(renderer.viewBoxF().size()), designed, designed * 0.01);
    }
}

TEST(Pictures, AreOpaqueOnTheirBackgroundInTheWindowArea) {
    for (const Picture& p : kPictures) {
        SCOPED_TRACE(p.path);
        QSvgRenderer renderer{QString::fromLatin1(p.path)};
        ASSERT_TRUE(renderer.isValid());
        QImage image(p.area, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        const QRectF rect = Fitted(renderer.defaultSize(), p.area);
        {
            QPainter painter(&image);
            renderer.render(&painter, rect);
        }
        // Inside the picture, leaving out the anti-aliased edge pixels.
        const int left = int(std::ceil(rect.left())) + 1, top = int(std::ceil(rect.top())) + 1;
        const int right = int(std::floor(rect.right())) - 2;
        const int bottom = int(std::floor(rect.bottom())) - 2;
        int seeThrough = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (qAlpha(image.pixel(x, y)) != 255) ++seeThrough;
        EXPECT_EQ(seeThrough, 0);

        const QRgb corner = image.pixel(left, top);
        if (p.lightGrey) {
            EXPECT_TRUE(qRed(corner) == qGreen(corner) && qGreen(corner) == qBlue(corner) &&
                        qRed(corner) >= 192 && qRed(corner) <= 245)
                << std::hex << corner;
        } else {
            EXPECT_EQ(corner, qRgb(255, 255, 255)) << std::hex << corner;
        }
    }
}

using PicturesInWindows = AppFixture;

TEST_F(PicturesInWindows, ForwardIntersectionShowsItsScheme) {
    ASSERT_TRUE(Form2->Image1->HasPicture());
    const QRectF rect = Form2->Image1->PictureRect();
    EXPECT_NEAR(Aspect(rect.size()), 626.0 / 595.0, 626.0 / 595.0 * 0.01);
    EXPECT_DOUBLE_EQ(rect.height(), Form2->Image1->height());
}

} // namespace
