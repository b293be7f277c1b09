// The windows of the program as created at start-up, from the forms' own code:
//   geocalc_shots [folder]     each window rendered to folder/FormN.png
//                              (default: shots/ in the working folder)
//   geocalc_shots --controls   each window's client size, then every control
//                              of it, one a line:
//                                FormN window 0 0 WIDTH HEIGHT
//                                FormN NAME LEFT TOP WIDTH HEIGHT
//                              in device-independent pixels of the client
//                              area; the real-window scripts click by these.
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
#include <cstring>

namespace {

void PrintControls(TForm* form) {
    const QByteArray window = form->objectName().toUtf8();
    std::printf("%s window 0 0 %d %d\n", window.constData(), form->width(), form->height());
    for (const QWidget* control : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->objectName().isEmpty()) continue;
        const QRect r = control->geometry();
        std::printf("%s %s %d %d %d %d\n", window.constData(),
                    control->objectName().toUtf8().constData(), r.x(), r.y(), r.width(),
                    r.height());
    }
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    RegisterForms(app);
    app.CreateForms();
    const bool controls = argc > 1 && std::strcmp(argv[1], "--controls") == 0;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("shots");
    if (!controls) QDir().mkpath(folder);
    int failures = 0;
    for (TForm* form : std::initializer_list<TForm*>{Form1, Form2, Form3, Form4, Form5, Form6}) {
        // Shown, so that every control stands where the window places it.
        form->Show();
        QApplication::processEvents();
        if (controls) {
            PrintControls(form);
            continue;
        }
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
