// A picture area that draws a vector image scaled to fit, proportions kept
// and centred.
#pragma once

#include <QWidget>

class QSvgRenderer;

class TImage : public QWidget {
    Q_OBJECT
public:
    TImage(QWidget* parent, const char* name, int left, int top, int width, int height);

    // Takes the picture from a resource path such as ":/pictures/x.svg";
    // it is read when first needed, so hidden windows cost nothing at start.
    void SetPicture(const QString& path);
    bool HasPicture() const;
    // Where the picture is drawn within the area.
    QRectF PictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSvgRenderer* Renderer() const;

    QString path_;
    mutable QSvgRenderer* renderer_ = nullptr;
};
