#include "forms/app_fixture.h"

#include "platform/image.h"

#include <QImage>
#include <QPainter>
#if GEOCALC_SVG
#include <QSvgRenderer>
#endif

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

#if GEOCALC_SVG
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

#endif

using PicturesInWindows = AppFixture;

// Each window draws its scheme in its area with the drawing's proportions,
// from SVG or from the PNG files rendered from it.
TEST_F(PicturesInWindows, EachWindowShowsItsScheme) {
    TImage* images[] = {Form2->Image1, Form3->Image1, Form4->Image1, Form5->Image1, Form6->Image1};
    for (std::size_t k = 0; k < std::size(kPictures); ++k) {
        const Picture& p = kPictures[k];
        SCOPED_TRACE(p.path);
        ASSERT_TRUE(images[k]->HasPicture());
        EXPECT_EQ(images[k]->size(), p.area);
        const QRectF rect = images[k]->PictureRect();
        EXPECT_NEAR(Aspect(rect.size()), Aspect(QSizeF(p.designed)),
                    Aspect(QSizeF(p.designed)) * 0.01);
        EXPECT_TRUE(qAbs(rect.height() - p.area.height()) < 1 ||
                    qAbs(rect.width() - p.area.width()) < 1);
        // Painted: the middle of the picture is not the window's background.
        const QImage shot = images[k]->grab().toImage();
        EXPECT_EQ(qAlpha(shot.pixel(shot.rect().center())), 255);
    }
}

} // namespace
