// The program's start-up, as main.cpp runs it, up to the main window's first
// paint.
#include "bench/first_paint.h"
#include "forms/main.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    TApplication app(argc, argv);
    RegisterForms(app);
    // Run(), with the first paint ending the loop.
    app.CreateForms();
    new QuitOnFirstPaint(app.MainForm());
    app.ShowMainForm();
    return QApplication::exec();
}
