// A picture area that draws a scheme picture scaled to fit, proportions kept
// and centred.
#pragma once

#include <QWidget>

#include <memory>

class TImage : public QWidget {
    Q_OBJECT
public:
    TImage(QWidget* parent, const char* name, int left, int top, int width, int height);
    ~TImage() override;

    // Takes the picture from a resource path such as ":/pictures/x.svg";
    // it is read when first needed, so hidden windows cost nothing at start.
    // Where Qt has no SVG support the pictures are PNG files rendered from
    // the SVG at build time, x.png, x@2x.png and x@3x.png, read instead.
    void SetPicture(const QString& path);
    bool HasPicture() const;
    // The resource path given to SetPicture.
    const QString& Picture() const { return path_; }
    // Where the picture is drawn within the area.
    QRectF PictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The picture as read: image_svg.cpp or image_png.cpp.
    class Source;
    const Source* Loaded() const;

    QString path_;
    mutable std::unique_ptr<Source> source_;
};
