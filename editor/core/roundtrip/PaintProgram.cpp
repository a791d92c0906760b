/*
 * Picks a default paint program by trying a fixed list of names in order and returning the first
 * that is installed.
 */
#include "core/roundtrip/PaintProgram.h"

#include <QStandardPaths>

namespace pixmora {

QStringList usualPaintPrograms()
{
    return {QStringLiteral("kolourpaint"), QStringLiteral("pinta"), QStringLiteral("mtpaint"),
            QStringLiteral("gimp"),        QStringLiteral("krita"), QStringLiteral("drawing")};
}

QString defaultPaintProgram(const QStringList &searchPaths)
{
    // List order decides: with both gimp and krita installed, gimp is returned.
    for (const QString &name : usualPaintPrograms()) {
        const QString found = QStandardPaths::findExecutable(name, searchPaths);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

} // namespace pixmora
