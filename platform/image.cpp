#include "platform/image.h"

#include "platform/image_source.h"

#include <QPainter>

TImage::TImage(QWidget* parent, const char* name, int left, int top, int width, int height)
    : QWidget(parent) {
    setObjectName(QString::fromLatin1(name));
    setGeometry(left, top, width, height);
}

TImage::~TImage() = default;

void TImage::SetPicture(const QString& path) {
    source_.reset();
    path_ = path;
    update();
}

const TImage::Source* TImage::Loaded() const {
    if (!source_ && !path_.isEmpty()) source_ = std::make_unique<Source>(path_);
    return source_ && source_->Valid() ? source_.get() : nullptr;
}

bool TImage::HasPicture() const { return Loaded() != nullptr; }

QRectF TImage::PictureRect() const {
    const Source* source = Loaded();
    if (!source) return {};
    QSizeF size = source->Size();
    size.scale(QSizeF(width(), height()), Qt::KeepAspectRatio);
    return QRectF((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(),
                  size.height());
}

void TImage::paintEvent(QPaintEvent*) {
    const Source* source = Loaded();
    if (!source) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    source->Draw(painter, PictureRect());
}
