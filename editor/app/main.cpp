#include "core/common/ProgramFolder.h"
#include "ui/InstanceGuard.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pixmora"));

    // A second editor on the same working files ends at once, quietly.
    pixmora::InstanceGuard guard(pixmora::ProgramFolder::forRunningProgram().file(QStringLiteral("Pixmora.lock")));
    if (!guard.tryAcquire())
        return 0;

    pixmora::MainWindow window;
    window.show();

    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1) {
        const QString file = arguments.at(1);
        QTimer::singleShot(0, &window, [&window, file] { window.openFile(file); });
    }
    return app.exec();
}
