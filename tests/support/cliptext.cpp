// cliptext SECONDS: the clipboard's text on the display it runs on, once the
// clipboard holds one, printed exactly as it is (UTF-8, no line end added),
// for the checks that copy in the real program. Exit status 1 when no text
// came within SECONDS, 2 for a wrong command line.
#include <QByteArray>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) return 2;
    const double seconds = std::atof(argv[1]);
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        const QByteArray text = QGuiApplication::clipboard()->text().toUtf8();
        if (!text.isEmpty()) {
            std::fwrite(text.data(), 1, static_cast<std::size_t>(text.size()), stdout);
            std::fflush(stdout);
            QCoreApplication::exit(0);
        } else if (static_cast<double>(elapsed.elapsed()) > seconds * 1000) {
            QCoreApplication::exit(1);
        }
    });
    poll.start(100);
    return QGuiApplication::exec();
}
