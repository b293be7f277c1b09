// Renders every window of the program, as created at start-up, to PNG files:
// geocalc_shots [folder]  (default: shots/ in the working folder).
#include "forms/lineya.h"
#include "forms/main.h"
#include "forms/nivelir.h"
#include "forms/obratnaya.h"
#include "forms/poligon.h"
#include "forms/pryamaya.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    RegisterForms(app);
    app.CreateForms();
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("shots");
    QDir().mkpath(folder);
    int failures = 0;
    for (TForm* form : std::initializer_list<TForm*>{Form1, Form2, Form3, Form4, Form5, Form6}) {
        form->Show();
        QApplication::processEvents();
        const QString path = folder + '/' + form->objectName() + ".png";
        if (form->grab().save(path)) {
            std::printf("%s\n", qPrintable(path));
        } else {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
