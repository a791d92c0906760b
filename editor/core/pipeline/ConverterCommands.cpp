#include "core/pipeline/ConverterCommands.h"

namespace pixmora::converterCommand {

namespace {

// Tessaro names its files without their extension.
QString stem(const QString &file)
{
    return file.left(file.lastIndexOf(QLatin1Char('.')));
}

const QString Tessaro = QStringLiteral("Tessaro");
const QString Bmconv = QStringLiteral("bmconv");
const QString Aiftool = QStringLiteral("aiftool");

} // namespace

CommandLine extractIcons()
{
    return {Tessaro,
            {QStringLiteral("-i") + stem(workingFile::OpenedIconFile),
             QStringLiteral("-s") + stem(workingFile::OpenedStore)},
            {}};
}

CommandLine listOpenedStore()
{
    return {Bmconv, {QStringLiteral("/v"), workingFile::OpenedStoreForBmconv}, workingFile::Listing};
}

CommandLine unpackOpenedStore()
{
    return {Bmconv, {workingFile::UnpackCommands}, {}};
}

CommandLine packWorkingFiles()
{
    return {Bmconv, {workingFile::PackCommands}, {}};
}

CommandLine spliceUnchanged(const QString &unchangedList)
{
    return {Tessaro,
            {QStringLiteral("-k") + stem(workingFile::OpenedStore),
             QStringLiteral("-p") + stem(workingFile::PackedStore),
             QStringLiteral("-m") + stem(workingFile::MergedStore), QStringLiteral("-u") + unchangedList},
            {}};
}

CommandLine buildIconFile(const QString &storeFile)
{
    return {Tessaro,
            {QStringLiteral("-i") + stem(workingFile::OpenedIconFile), QStringLiteral("-l") + stem(storeFile),
             QStringLiteral("-o") + stem(workingFile::BuiltIconFile)},
            {}};
}

CommandLine buildFromFields(const QString &storeFile)
{
    QStringList arguments{stem(workingFile::FieldsSource)};
    if (!storeFile.isEmpty())
        arguments << storeFile;
    return {Aiftool, arguments, {}};
}

CommandLine packNewIcon()
{
    return {Bmconv, {workingFile::NewIconCommands}, {}};
}

CommandLine buildNewIcon()
{
    return {Aiftool, {stem(workingFile::NewIconSource), workingFile::NewIconStore}, {}};
}

} // namespace pixmora::converterCommand
