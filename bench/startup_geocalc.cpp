// The program's start-up, as main.cpp runs it, up to the main window's first
// paint; built a second time with the main window alone.
#include "bench/first_paint.h"
#include "forms/main.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    TApplication app(argc, argv);
#ifdef GEOCALC_MAIN_WINDOW_ONLY
    // What the five hidden windows cost shows against this.
    app.CreateForm(Form1);
#else
    RegisterForms(app);
#endif
    // Run(), with the first paint ending the loop.
    app.CreateForms();
    new QuitOnFirstPaint(app.MainForm());
    app.ShowMainForm();
    return QApplication::exec();
}
