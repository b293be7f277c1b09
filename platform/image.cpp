#include "platform/image.h"

#include <QPainter>
#include <QSvgRenderer>

TImage::TImage(QWidget* parent, const char* name, int left, int top, int width, int height)
    : QWidget(parent) {
    setObjectName(QString::fromLatin1(name));
    setGeometry(left, top, width, height);
}

void TImage::SetPicture(const QString& path) {
    delete renderer_;
    renderer_ = nullptr;
    path_ = path;
    update();
}

QSvgRenderer* TImage::Renderer() const {
    if (!renderer_ && !path_.isEmpty())
        renderer_ = new QSvgRenderer(path_, const_cast<TImage*>(this));
    return renderer_;
}

bool TImage::HasPicture() const { return Renderer() && renderer_->isValid(); }

QRectF TImage::PictureRect() const {
    if (!HasPicture()) return {};
    QSizeF size = renderer_->defaultSize();
    size.scale(QSizeF(width(), height()), Qt::KeepAspectRatio);
    return QRectF((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(),
                  size.height());
}

void TImage::paintEvent(QPaintEvent*) {
    if (!HasPicture()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer_->render(&painter, PictureRect());
}
