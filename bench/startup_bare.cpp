// The baseline of start-up: a bare Qt Widgets program that shows one empty
// window of the main window's size, up to its first paint.
#include "bench/first_paint.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Form1"));
    window.resize(384, 567);
    // Built with GEOCALC_BARE_STAYS_OPEN (tools/windows/measure.sh) it stays
    // until closed, as the packaged program it is measured against does.
#ifndef GEOCALC_BARE_STAYS_OPEN
    new QuitOnFirstPaint(&window);
#endif
    window.show();
    return QApplication::exec();
}
