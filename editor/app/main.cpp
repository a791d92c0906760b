#include "core/common/ProgramFolder.h"
#include "core/language/Translation.h"
#include "core/settings/Settings.h"
#include "ui/InstanceGuard.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pixmora"));

    // A second editor on the same working files ends at once, quietly.
    const pixmora::ProgramFolder folder = pixmora::ProgramFolder::forRunningProgram();
    pixmora::InstanceGuard guard(folder.file(QStringLiteral("Pixmora.lock")));
    if (!guard.tryAcquire())
        return 0;

    // Before any window is built: every text takes the language in force when it is made.
    const pixmora::Settings settings(folder.file(QStringLiteral("Settings.ini")));
    pixmora::Translation::use(pixmora::languageAtStart(settings, pixmora::LocaleVariables::fromEnvironment()));

    pixmora::MainWindow window;
    window.show();

    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1) {
        const QString file = arguments.at(1);
        QTimer::singleShot(0, &window, [&window, file] { window.openFile(file); });
    }
    return app.exec();
}
