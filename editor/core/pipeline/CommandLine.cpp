/*
 * Splits a command text in one pass over its space-separated words, without a shell.
 */
#include "core/pipeline/CommandLine.h"

namespace pixmora {

CommandLine parseCommandText(const QString &commandText)
{
    CommandLine line;
    const QStringList words = commandText.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool redirectNext = false;
    for (const QString &word : words) {
        // Both "> list.txt" and ">list.txt" name the output file; the words after it still count
        // as arguments.
        if (redirectNext) {
            line.standardOutputFile = word;
            redirectNext = false;
        } else if (word.startsWith(QLatin1Char('>'))) {
            const QString rest = word.mid(1);
            if (rest.isEmpty())
                redirectNext = true;
            else
                line.standardOutputFile = rest;
        } else if (line.program.isEmpty()) {
            line.program = word;
        } else {
            line.arguments << word;
        }
    }
    // "bmconv.exe" and "bmconv" become the same name, which lookup, child setups and messages then
    // share.
    if (line.program.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        line.program.chop(4);
    return line;
}

} // namespace pixmora
