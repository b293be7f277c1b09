// The program's start-up, as main.cpp runs it, up to the main window's first
// paint.
#include "bench/first_paint.h"
#include "forms/lineya.h"
#include "forms/main.h"
#include "forms/nivelir.h"
#include "forms/obratnaya.h"
#include "forms/poligon.h"
#include "forms/pryamaya.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    TApplication app(argc, argv);
    app.CreateForm(Form1);
    app.CreateForm(Form2);
    app.CreateForm(Form3);
    app.CreateForm(Form4);
    app.CreateForm(Form5);
    app.CreateForm(Form6);
    // Run(), with the first paint ending the loop.
    app.CreateForms();
    new QuitOnFirstPaint(app.MainForm());
    app.ShowMainForm();
    return QApplication::exec();
}
