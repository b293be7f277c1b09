// A second baseline of start-up: the bare program's window with one
// labelled button, so that it loads the fonts that any text needs.
#include "bench/first_paint.h"

#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Form1"));
    window.resize(384, 567);
    QPushButton button(QStringLiteral("Прямая засечка"), &window);
    button.setGeometry(0, 0, 384, 44);
    new QuitOnFirstPaint(&window);
    window.show();
    return QApplication::exec();
}
