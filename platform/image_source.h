// What TImage draws: a picture read from its resource path, with its own
// size and a way to draw itself into a rectangle.
#pragma once

#include "platform/image.h"

#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <QString>

#if GEOCALC_SVG
#include <QSvgRenderer>
#else
#include <QImage>
#endif

class TImage::Source {
public:
    explicit Source(const QString& path);
    bool Valid() const;
    // The picture's own size in device-independent pixels.
    QSizeF Size() const;
    void Draw(QPainter& painter, const QRectF& rect) const;

private:
#if GEOCALC_SVG
    mutable QSvgRenderer renderer_;
#else
    // At one, two and three device pixels a pixel.
    QImage images_[3];
#endif
};
