#pragma once

#include <QString>
#include <QStringList>

namespace pixmora {

// A command text split the way the command interpreter would have run it.
struct CommandLine
{
    QString program; // without a trailing ".exe"
    QStringList arguments;
    QString standardOutputFile; // from "> file"; empty when the output is not kept

    bool operator==(const CommandLine &) const = default;
};

// Splits "bmconv /v temp.mbm > InfoMbmFiles.txt" into program, arguments and redirection.
// Words are separated by spaces; the editor's commands never quote anything.
CommandLine parseCommandText(const QString &commandText);

} // namespace pixmora
