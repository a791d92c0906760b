// pixmora-icons list FILE... | export FILE... -o DIR [--size N] [--svg]: the icons of .aif, .mbm
// and .mif files listed, or written as PNG (and SVG) files.
#include "IconBatch.h"

#include "common/Language.h"

#include <QCoreApplication>

#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    const auto language = tessaro::languageForLocale(tessaro::localeFromEnvironment());
    return pixmora::icons::run(arguments, stdout, stderr, isatty(fileno(stderr)) != 0, language);
}
