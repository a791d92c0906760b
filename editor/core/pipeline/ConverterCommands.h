#pragma once

#include <QString>
#include <QStringList>

namespace pixmora {

// A command the editor starts: the program (looked up by this name, without ".exe"), the
// arguments after it, and the file its standard output goes to (the listing's "> file"; empty
// when the output is not kept). Nothing is interpreted by a shell.
struct CommandLine
{
    QString program;
    QStringList arguments;
    QString standardOutputFile;

    bool operator==(const CommandLine &) const = default;
};

// The working files in the program folder, each named exactly as it is written on disk.
namespace workingFile {
inline const QString OpenedIconFile = QStringLiteral("Temp.aif");       // the icon file opened, copied
inline const QString OpenedStore = QStringLiteral("Temp.mbm");          // what was opened, as a multi-bitmap file
inline const QString OpenedStoreForBmconv = QStringLiteral("temp.mbm"); // the same file, as bmconv's commands name it
inline const QString Listing = QStringLiteral("InfoMbmFiles.txt");
inline const QString ListingCopy = QStringLiteral("PictureTemp/InfoMbmFiles.txt");
inline const QString UnpackCommands = QStringLiteral("UnpackMbm.txt");
inline const QString PackCommands = QStringLiteral("bmplistpac.txt");
inline const QString PackedStore = QStringLiteral("New.mbm");
inline const QString MergedStore = QStringLiteral("Merged.mbm"); // packed, with the unchanged records put back
inline const QString BuiltIconFile = QStringLiteral("NewAif.aif");
// The fields of an icon file whose properties changed, and the icon file aiftool builds of them.
inline const QString FieldsSource = QStringLiteral("Fields.rss");
inline const QString FieldsIconFile = QStringLiteral("Fields.aif");
// A new icon file: its pack command file, bitmaps, fields and the file built of them.
inline const QString NewIconCommands = QStringLiteral("NewIcon.txt");
inline const QString NewIconStore = QStringLiteral("NewIcon.mbm");
inline const QString NewIconSource = QStringLiteral("NewIcon.rss");
inline const QString NewIconFile = QStringLiteral("NewIcon.aif");
} // namespace workingFile

// The converters' commands, each with the argv it has always been given.
namespace converterCommand {
// Tessaro -iTemp -sTemp: the icons of Temp.aif as Temp.mbm.
CommandLine extractIcons();
// bmconv /v temp.mbm > InfoMbmFiles.txt
CommandLine listOpenedStore();
// bmconv UnpackMbm.txt
CommandLine unpackOpenedStore();
// bmconv bmplistpac.txt: the working BMPs as New.mbm.
CommandLine packWorkingFiles();
// Tessaro -kTemp -pNew -mMerged -u<list>: Merged.mbm takes the listed bitmaps from Temp.mbm.
CommandLine spliceUnchanged(const QString &unchangedList);
// Tessaro -iTemp -l<store> -oNewAif: a new icon file from Temp.aif and the store (New or Merged).
CommandLine buildIconFile(const QString &storeFile);
// aiftool Fields <store>: Fields.aif from Fields.rss and the store; without a store for no icons.
CommandLine buildFromFields(const QString &storeFile);
// bmconv NewIcon.txt: a new icon file's pictures as NewIcon.mbm.
CommandLine packNewIcon();
// aiftool NewIcon NewIcon.mbm
CommandLine buildNewIcon();
} // namespace converterCommand

} // namespace pixmora
