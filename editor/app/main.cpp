// Placeholder entry point; the main window arrives with the editor's shell.
#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pixmora"));
    return 0;
}
