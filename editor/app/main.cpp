#include "core/common/ProgramFolder.h"
#include "core/editor/EditorController.h"
#include "core/language/Translation.h"
#include "core/settings/Settings.h"
#include "platform/InstanceChannel.h"
#include "platform/PendingOpens.h"
#include "ui/InstanceGuard.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QTextStream>
#include <QTimer>

namespace {

// How long a later start waits for the running editor's receipt before it gives up.
constexpr int handOverTimeoutMs = 5000;

void printLine(const QString &text)
{
    QTextStream(stderr) << QStringLiteral("Pixmora: ") << text << Qt::endl;
}

// A later start's file, absolute against that start's own working folder.
QString fileArgument(const QStringList &arguments)
{
    return arguments.size() > 1 ? QFileInfo(arguments.at(1)).absoluteFilePath() : QString();
}

void bringToFront(QWidget &window, const QString &activationToken)
{
    // Wayland's compositors raise a window only on a token the desktop gave the later start.
    if (!activationToken.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
    window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.show();
    window.raise();
    window.activateWindow();
    if (QWidget *dialog = QApplication::activeModalWidget()) {
        dialog->raise();
        dialog->activateWindow();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pixmora"));

    // Before any text is made: every text takes the language in force when it is made.
    const pixmora::ProgramFolder folder = pixmora::ProgramFolder::forRunningProgram();
    const pixmora::Settings settings(folder.file(QStringLiteral("Settings.ini")));
    pixmora::Translation::use(pixmora::languageAtStart(settings, pixmora::LocaleVariables::fromEnvironment()));

    // A second editor on the same working files hands its file to the one running and ends.
    const QString socketPath = pixmora::instanceSocketPath(folder.path());
    pixmora::InstanceGuard guard(folder.file(QStringLiteral("Pixmora.lock")));
    if (!guard.tryAcquire()) {
        const pixmora::StartRequest request{fileArgument(QApplication::arguments()),
                                            qEnvironmentVariable("XDG_ACTIVATION_TOKEN")};
        QString error;
        if (pixmora::handOverStart(socketPath, request, handOverTimeoutMs, &error))
            return 0;
        // The running editor may have ended in the meantime: then this start is the editor.
        if (!guard.tryAcquire()) {
            printLine(error);
            return 1;
        }
    }
    pixmora::InstanceServer server(socketPath);
    if (!server.listen())
        printLine(server.errorString());

    pixmora::MainWindow window;
    window.show();

    pixmora::PendingOpens handedOver([] { return QApplication::activeModalWidget() != nullptr; });
    pixmora::FileCommands *files = &window.controller().files();
    QObject::connect(&handedOver, &pixmora::PendingOpens::openNow, files, &pixmora::FileCommands::openFile);
    QObject::connect(&server, &pixmora::InstanceServer::received, &window,
                     [&window, &handedOver](const pixmora::StartRequest &request) {
                         bringToFront(window, request.activationToken);
                         if (!request.file.isEmpty())
                             handedOver.add(request.file);
                     });

    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1) {
        const QString file = arguments.at(1);
        QTimer::singleShot(0, files, [files, file] { files->openFile(file); });
    }
    return app.exec();
}
