#include "platform/image_source.h"

#include <QPaintDevice>

#include <cmath>

TImage::Source::Source(const QString& path) {
    // x.svg stands for x.png, x@2x.png and x@3x.png.
    QString base = path;
    if (base.endsWith(QLatin1String(".svg"))) base.chop(4);
    images_[0].load(base + QLatin1String(".png"));
    images_[1].load(base + QLatin1String("@2x.png"));
    images_[2].load(base + QLatin1String("@3x.png"));
}

bool TImage::Source::Valid() const { return !images_[0].isNull(); }

QSizeF TImage::Source::Size() const { return images_[0].size(); }

void TImage::Source::Draw(QPainter& painter, const QRectF& rect) const {
    // The smallest image with at least as many pixels as the screen shows.
    const qreal needed = rect.width() * painter.device()->devicePixelRatioF();
    const QImage* image = &images_[2];
    for (const QImage& candidate : images_) {
        if (!candidate.isNull() && candidate.width() >= std::floor(needed)) {
            image = &candidate;
            break;
        }
    }
    if (image->isNull()) image = &images_[0];
    painter.drawImage(rect, *image);
}
