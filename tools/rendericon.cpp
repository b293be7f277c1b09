// Renders an SVG picture to PNG, or an icon to a Windows icon file:
//   geocalc_rendericon icon.svg SIZE out.png     a square PNG on transparency
//   geocalc_rendericon picture.svg WxH out.png   fitted into W x H, proportions
//                                                kept, the PNG the fitted size
//   geocalc_rendericon icon.svg ico out.ico      16 to 256 px in one .ico
//   geocalc_rendericon icon.svg bmp out.bmp      the installer's 164 x 314 side
//                                                picture, 24-bit BMP
//   geocalc_rendericon picture.svg CONTROLS RATIO out.png
//                                                fitted into RATIO times the
//                                                picture area that shows it in
//                                                the forms' listing CONTROLS
//                                                (geocalc_shots --controls)
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>
#include <QtEndian>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

QImage Render(QSvgRenderer& renderer, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    return image;
}

// An .ico of PNG images: the 6-byte header, a 16-byte entry per image, then
// the images.
bool WriteIcon(QSvgRenderer& renderer, const QString& path) {
    const int sizes[] = {16, 24, 32, 48, 64, 128, 256};
    std::vector<QByteArray> pngs;
    for (const int size : sizes) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!Render(renderer, QSize(size, size)).save(&buffer, "PNG")) return false;
        pngs.push_back(png);
    }
    QByteArray ico;
    const auto put16 = [&ico](quint16 v) {
        const quint16 le = qToLittleEndian(v);
        ico.append(reinterpret_cast<const char*>(&le), 2);
    };
    const auto put32 = [&ico](quint32 v) {
        const quint32 le = qToLittleEndian(v);
        ico.append(reinterpret_cast<const char*>(&le), 4);
    };
    put16(0);
    put16(1); // icon
    put16(static_cast<quint16>(pngs.size()));
    quint32 offset = 6 + 16 * static_cast<quint32>(pngs.size());
    for (std::size_t k = 0; k < pngs.size(); ++k) {
        const int size = sizes[k];
        ico.append(static_cast<char>(size >= 256 ? 0 : size)); // width, 0 for 256
        ico.append(static_cast<char>(size >= 256 ? 0 : size)); // height
        ico.append('\0');                                      // no palette
        ico.append('\0');
        put16(1);  // planes
        put16(32); // bits per pixel
        put32(static_cast<quint32>(pngs[k].size()));
        put32(offset);
        offset += static_cast<quint32>(pngs[k].size());
    }
    for (const QByteArray& png : pngs) ico.append(png);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(ico) == ico.size();
}

// The picture beside the installer's welcome and finish pages: the icon on a
// light panel that fades into the pages' white. 24 bits, uncompressed: the
// kind of BMP every Windows version and NSIS read.
bool WriteSidePicture(QSvgRenderer& renderer, const QString& path) {
    QImage picture(164, 314, QImage::Format_RGB888);
    QPainter painter(&picture);
    QLinearGradient panel(0, 0, 0, picture.height());
    panel.setColorAt(0, QColor(0xdc, 0xe8, 0xf6));
    panel.setColorAt(1, Qt::white);
    painter.fillRect(picture.rect(), panel);
    const int side = 112;
    painter.drawImage(QPoint((picture.width() - side) / 2, 56),
                      Render(renderer, QSize(side, side)));
    painter.end();
    return picture.save(path, "BMP");
}

// "WxH" of the picture area whose picture is named like `picture` (a.svg
// for a line ending in :/pictures/a.svg), times ratio; empty if not one.
QString AreaOf(const QString& picture, const QString& controls, int ratio) {
    QFile list(controls);
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    const QString name = QFileInfo(picture).fileName();
    QString area;
    int found = 0;
    while (!list.atEnd()) {
        const QStringList f = QString::fromUtf8(list.readLine()).simplified().split(' ');
        if (f.size() == 7 && QFileInfo(f[6]).fileName() == name) {
            area = QStringLiteral("%1x%2").arg(f[4].toInt() * ratio).arg(f[5].toInt() * ratio);
            ++found;
        }
    }
    return found == 1 ? area : QString();
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr,
                     "usage: %s picture.svg SIZE|WxH|ico|bmp out\n"
                     "       %s picture.svg CONTROLS RATIO out\n",
                     argv[0], argv[0]);
        return 2;
    }
    // The pictures' texts need the fonts of an application; no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int appArgc = 1;
    QGuiApplication app(appArgc, argv);
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    QString size = QString::fromLocal8Bit(argv[2]);
    const QString out = QString::fromLocal8Bit(argv[argc - 1]);
    if (argc == 5) {
        size = AreaOf(QString::fromLocal8Bit(argv[1]), size, std::atoi(argv[3]));
        if (size.isEmpty()) {
            std::fprintf(stderr, "no one picture area for %s in %s\n", argv[1], argv[2]);
            return 2;
        }
    }
    if (size == QLatin1String("ico")) {
        if (WriteIcon(renderer, out)) return 0;
        std::fprintf(stderr, "cannot write %s\n", argv[argc - 1]);
        return 1;
    }
    if (size == QLatin1String("bmp")) {
        if (WriteSidePicture(renderer, out)) return 0;
        std::fprintf(stderr, "cannot write %s\n", argv[argc - 1]);
        return 1;
    }
    const QStringList parts = size.split(QLatin1Char('x'));
    bool wOk = false, hOk = parts.size() == 1;
    const int w = parts[0].toInt(&wOk);
    const int h = parts.size() == 2 ? parts[1].toInt(&hOk) : w;
    if (!wOk || !hOk || parts.size() > 2 || w <= 0 || h <= 0 || w > 8192 || h > 8192) {
        std::fprintf(stderr, "bad size: %s\n", qPrintable(size));
        return 2;
    }
    QSize target(w, h);
    if (parts.size() == 2) {
        // Fitted: the picture's proportions in the box.
        QSizeF fitted = renderer.defaultSize();
        fitted.scale(QSizeF(w, h), Qt::KeepAspectRatio);
        target = fitted.toSize();
    }
    if (!Render(renderer, target).save(out, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[argc - 1]);
        return 1;
    }
    return 0;
}
