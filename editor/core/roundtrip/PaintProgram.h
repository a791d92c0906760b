#pragma once

#include <QString>
#include <QStringList>

namespace pixmora {

// The usual paint programs, in the order they are preferred when none has been chosen yet.
QStringList usualPaintPrograms();

// Full path of the first usual paint program found in searchPaths (PATH when empty);
// empty when there is none.
QString defaultPaintProgram(const QStringList &searchPaths = {});

} // namespace pixmora
