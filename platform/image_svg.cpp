#include "platform/image_source.h"

TImage::Source::Source(const QString& path) : renderer_(path) {}

bool TImage::Source::Valid() const { return renderer_.isValid(); }

QSizeF TImage::Source::Size() const { return renderer_.defaultSize(); }

void TImage::Source::Draw(QPainter& painter, const QRectF& rect) const {
    renderer_.render(&painter, rect);
}
