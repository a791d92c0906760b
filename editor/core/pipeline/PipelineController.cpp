#include "core/pipeline/PipelineController.h"

#include "core/document/Reporter.h"
#include "core/pipeline/AlphaCompanions.h"
#include "core/pipeline/CommandFiles.h"
#include "core/pipeline/CommandLauncher.h"
#include "core/pipeline/ConverterCommands.h"
#include "core/pipeline/FileOps.h"
#include "core/pipeline/ListingParser.h"
#include "core/pipeline/StoreRefusal.h"
#include "source/SourceWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace pixmora {

namespace {

QString failureLine(const CommandResult &result)
{
    switch (result.status) {
    case CommandResult::Status::FailedToStart:
        return result.message.isEmpty()
            ? PipelineController::tr("Ошибка: не удалось запустить %1").arg(result.program)
            : PipelineController::tr("Ошибка: не удалось запустить %1: %2").arg(result.program, result.message);
    case CommandResult::Status::Crashed:
        return PipelineController::tr("Ошибка: %1 завершился аварийно").arg(result.program);
    case CommandResult::Status::ExitedWithError:
        // Both values go in through one arg() call, so a percent sign in the first is not taken
        // for a placeholder of the second.
        return PipelineController::tr("Ошибка: %1 завершился с кодом %2")
            .arg(result.program, QString::number(result.exitCode));
    case CommandResult::Status::Succeeded:
        break;
    }
    return {};
}

bool isFile(const QString &path)
{
    return QFileInfo(path).isFile();
}

// The converter's last lines that say why it stopped. bmconv's version banner, its line per
// working picture and Tessaro's closing "the program stopped" line (Russian or English, as the
// locale has it) say nothing about that.
QStringList reasonLines(const CommandResult &result)
{
    // The version banner is recognised anywhere in a line, the other texts at its beginning only.
    static const QRegularExpression noise(
        QStringLiteral("bmconv version|^Bitmap file \\d+\\s*:|^Работа программы прекращена|^Program stopped !!!"));
    QStringList reasons;
    for (const QString &line : result.lastLines)
        if (!noise.match(line).hasMatch())
            reasons << line;
    return reasons;
}

} // namespace

PipelineController::PipelineController(const ProgramFolder &folder, BitmapTable &table, Reporter &reporter,
                                       QObject *parent)
    : PipelineController(folder, table, reporter, DefaultUnpackBudget, parent)
{ }

PipelineController::PipelineController(const ProgramFolder &folder, BitmapTable &table, Reporter &reporter,
                                       quint64 unpackBudget, QObject *parent)
    : QObject(parent)
    , m_folder(folder)
    , m_table(table)
    , m_reporter(reporter)
    , m_unpackBudget(unpackBudget)
{
    setProgramLookupFolder(QCoreApplication::applicationDirPath());
}

PipelineController::~PipelineController()
{
    // The launcher is a child object and is destroyed after this body, so its commands are stopped
    // here, while the controller is still complete.
    if (m_launcher)
        m_launcher->abandonAll();
}

// Takes ownership of launcher, which must not be null, and deletes the previous one. A job in
// progress is dropped without jobEnded().
void PipelineController::setLauncher(CommandLauncher *launcher)
{
    if (m_launcher) {
        m_launcher->abandonAll();
        delete m_launcher;
    }
    m_launcher = launcher;
    m_launcher->setParent(this);
    connect(m_launcher, &CommandLauncher::finished, this, &PipelineController::onCommandFinished);
    m_stage = Stage::Idle;
}

void PipelineController::setProgramLookupFolder(const QString &folder)
{
    setLauncher(new ProcessLauncher(m_folder.path(), folder));
}

bool PipelineController::iconFileOpen() const
{
    return isFile(m_folder.file(workingFile::OpenedIconFile));
}

void PipelineController::abandonJob()
{
    // The earlier job's converter is stopped so it cannot overwrite the working files of this one.
    m_launcher->abandonAll();
    // m_token keeps its value here, so it is the Idle stage that turns away a late report of the
    // abandoned command.
    m_stage = Stage::Idle;
}

QStringList PipelineController::namingTheUsersFile(QStringList lines) const
{
    if (m_openedName.isEmpty())
        return lines;
    // The converters name the working copies they were given; the user knows the file opened.
    static const QRegularExpression workingCopy(QStringLiteral("\\b[Tt]emp\\.(aif|mbm)\\b"));
    for (QString &line : lines)
        line.replace(workingCopy, m_openedName);
    return lines;
}

void PipelineController::openIconFile(const QString &path, const QString &shownName)
{
    if (!isFile(path))
        return;
    abandonJob();
    m_openedName = shownName.isEmpty() ? nameWithoutFolder(path) : shownName;
    // Until the new file is listed no row stands for a record of the working copy.
    m_table.markAllChanged();
    // An old copy must not be taken for the new one.
    removeOpenedStore();
    emit picturesCleared();
    m_reporter.note(tr("\nЗагрузка файла %1").arg(m_openedName));
    QString error;
    if (!copyReplacing(path, m_folder.file(workingFile::OpenedIconFile), &error)) {
        failJob(tr("Ошибка: не удалось скопировать файл %1: %2").arg(m_openedName, error));
        return;
    }
    m_reporter.note(tr("Запуск Tessaro.exe"));
    startCommand(converterCommand::extractIcons(), Stage::Extracted, m_folder.file(workingFile::OpenedStore));
}

void PipelineController::openMbmFile(const QString &path)
{
    if (!isFile(path))
        return;
    abandonJob();
    m_openedName = nameWithoutFolder(path);
    m_table.markAllChanged();
    m_reporter.note(tr("\nЗагрузка файла %1").arg(nameWithoutFolder(path)));
    // Nothing is copied from a file that cannot be unpacked whole.
    if (!mayUnpack(path, true))
        return;
    removeOpenedStore();
    QString error;
    if (!copyReplacing(path, m_folder.file(workingFile::OpenedStore), &error)) {
        failJob(tr("Ошибка: не удалось скопировать файл %1: %2").arg(nameWithoutFolder(path), error));
        return;
    }
    unpackingMbmFiles();
}

void PipelineController::removeOpenedStore()
{
    QFile::remove(m_folder.file(workingFile::OpenedStoreForBmconv));
    QFile::remove(m_folder.file(workingFile::OpenedStore));
}

bool PipelineController::mayUnpack(const QString &mbmPath, bool noteItsKind)
{
    const StoreVerdict verdict = checkMultiBitmapFile(mbmPath, m_openedName, m_unpackBudget);
    if (!verdict.ok()) {
        failJob(verdict.refusal);
        return false;
    }
    if (const QString note = kindNote(verdict.kind, m_openedName); noteItsKind && !note.isEmpty())
        m_reporter.note(note);
    return true;
}

void PipelineController::unpackingMbmFiles()
{
    emit picturesCleared();
    const QString pictureFolder = m_folder.pictureTempFolder();
    deleteFolderTree(pictureFolder);
    const bool folderMade = QDir().mkpath(pictureFolder);
    emit listCleared();
    m_reporter.note(tr("Запуск bmconv.exe"));
    if (!folderMade) {
        failJob(tr("Ошибка: не удалось создать папку PictureTemp"));
        return;
    }
    // bmconv's commands name the opened store in lower case: that name is given to it as well.
    QString error;
    if (!giveSecondName(m_folder.file(workingFile::OpenedStore), m_folder.file(workingFile::OpenedStoreForBmconv),
                        &error)) {
        failJob(tr("Ошибка: не удалось создать файл %1: %2").arg(workingFile::OpenedStoreForBmconv, error));
        return;
    }
    // A listing left from an earlier job must not be taken for this one.
    QFile::remove(m_folder.file(workingFile::Listing));
    startCommand(converterCommand::listOpenedStore(), Stage::Listing, m_folder.file(workingFile::Listing));
}

void PipelineController::saveMbm(const QString &chosenName)
{
    if (chosenName.isEmpty())
        return;
    abandonJob();
    m_openedName.clear();
    m_saveKind = SaveKind::Mbm;
    m_saveFields.reset();
    m_destinationBase = shortenedSaveName(chosenName);
    m_reporter.note(tr("\nСохраняю файл %1.mbm").arg(nameWithoutFolder(m_destinationBase)));
    assemblageMbmFiles();
}

void PipelineController::saveAif(const QString &chosenName, const std::optional<aiftool::IconFileFields> &fields)
{
    if (chosenName.isEmpty() || !iconFileOpen())
        return;
    abandonJob();
    m_openedName.clear();
    m_destinationBase = shortenedSaveName(chosenName);
    m_saveKind = SaveKind::Aif;
    m_saveFields = fields;
    m_reporter.note(tr("\nСохраняю файл %1.aif").arg(nameWithoutFolder(m_destinationBase)));
    assemblageMbmFiles();
}

void PipelineController::assemblageMbmFiles()
{
    if (m_table.count() == 0) {
        // bmconv packs no file without bitmaps. An icon file without icons is built from the
        // opened file, which holds none either.
        if (m_saveKind == SaveKind::Aif) {
            finishSave(workingFile::OpenedStore);
            return;
        }
        failJob(tr("Ошибка: в открытом файле нет картинок: mbm файл без картинок не сохраняется"));
        return;
    }
    const QStringList lines = packCommandLines(m_table, m_correctedPalette);
    m_unchangedBitmaps = unchangedBitmapList(m_table);
    m_reporter.note(tr("Запуск bmconv.exe"));
    QString error;
    if (!AlphaCompanions(m_folder).prepareForPack(m_table, &error)) {
        failJob(tr("Ошибка: не удалось записать альфа-канал: %1").arg(error));
        return;
    }
    if (!writeCommandFile(m_folder.file(workingFile::PackCommands), lines, &error)) {
        failJob(tr("Ошибка: не удалось записать файл bmplistpac.txt: %1").arg(error));
        return;
    }
    // Results of an earlier save must not be taken for this one.
    for (const QString &result : {workingFile::PackedStore, workingFile::BuiltIconFile, workingFile::MergedStore})
        QFile::remove(m_folder.file(result));
    m_reporter.note(tr("Запаковка mbm файла"));
    startCommand(converterCommand::packWorkingFiles(), Stage::Packed, m_folder.file(workingFile::PackedStore));
}

void PipelineController::startCommand(const CommandLine &command, Stage stage, const QString &awaited)
{
    m_token = ++m_lastToken;
    m_stage = stage;
    m_awaitedFile = awaited;
    m_writerProgram = command.program;
    // Last: the launcher may report the end before it returns.
    m_launcher->start(m_token, command);
}

void PipelineController::onCommandFinished(quint64 token, const CommandResult &result)
{
    if (token != m_token || m_stage == Stage::Idle)
        return; // a command of an abandoned job
    if (result.status != CommandResult::Status::Succeeded) {
        failJob(namingTheUsersFile(reasonLines(result)), failureLine(result));
        return;
    }
    if (!isFile(m_awaitedFile)) {
        failJob(tr("Ошибка: %1 не создал файл %2").arg(m_writerProgram, nameWithoutFolder(m_awaitedFile)));
        return;
    }
    completeStage();
}

void PipelineController::completeStage()
{
    switch (m_stage) {
    case Stage::Listing:
        completeListing();
        break;
    case Stage::Unpacked:
        completeUnpacked();
        break;
    case Stage::Packed:
        completePacked();
        break;
    case Stage::Spliced:
        completeSpliced();
        break;
    case Stage::IconBuilt:
        completeIconBuilt();
        break;
    case Stage::Extracted:
        completeExtracted();
        break;
    case Stage::NewIconPacked:
        completeNewIconPacked();
        break;
    case Stage::NewIconBuilt:
        completeNewIconBuilt();
        break;
    case Stage::Idle:
        break;
    }
}

void PipelineController::failJob(const QString &panelText)
{
    failJob({}, panelText);
}

void PipelineController::failJob(const QStringList &reasonLines, const QString &panelText)
{
    m_stage = Stage::Idle;
    for (const QString &line : reasonLines)
        m_reporter.note(line);
    m_reporter.note(panelText);
    emit jobEnded(false);
}

void PipelineController::finishJob(bool succeeded)
{
    // Idle comes before the signal for the same reason as in failJob().
    m_stage = Stage::Idle;
    emit jobEnded(succeeded);
}

void PipelineController::completeListing()
{
    // The listing is read from a copy in PictureTemp, which stays there when it cannot be read.
    const QString copyPath = m_folder.file(workingFile::ListingCopy);
    QFile::remove(copyPath);
    QFile::copy(m_folder.file(workingFile::Listing), copyPath);
    QFile::remove(m_folder.file(workingFile::Listing));
    QFile copy(copyPath);
    QString error;
    if (!copy.open(QIODevice::ReadOnly))
        error = copy.errorString();
    else if (parseListing(QString::fromUtf8(copy.readAll()), m_table, &error))
        error.clear();
    copy.close();
    if (!error.isEmpty()) {
        failJob(tr("Ошибка: не удалось прочитать список картинок bmconv: %1").arg(error));
        return;
    }
    QFile::remove(copyPath);

    const int count = m_table.count();
    if (count <= 0) {
        // Nothing to unpack: the list stays empty and no stage is left waiting.
        m_reporter.note(tr("В mbm файле нет картинок"));
        emit listLinesReady({});
        finishJob(true);
        return;
    }
    if (!writeCommandFile(m_folder.file(workingFile::UnpackCommands), unpackCommandLines(count, m_correctedPalette),
                          &error)) {
        failJob(tr("Ошибка: не удалось записать файл UnpackMbm.txt: %1").arg(error));
        return;
    }
    m_reporter.note(tr("Распаковка mbm файла"));
    // Only the last picture is awaited: bmconv writes them in order.
    startCommand(converterCommand::unpackOpenedStore(), Stage::Unpacked, m_folder.pictureTempFile(count - 1));
}

void PipelineController::completeUnpacked()
{
    QFile::remove(m_folder.file(workingFile::UnpackCommands));
    m_reporter.note(tr("Распаковка завершена"));
    emit listLinesReady(listLines(m_table));
    finishJob(true);
}

void PipelineController::completePacked()
{
    QFile::remove(m_folder.file(workingFile::PackCommands));
    m_reporter.note(tr("Запаковка mbm завершена"));
    if (m_unchangedBitmaps.isEmpty()) {
        finishSave(workingFile::PackedStore);
        return;
    }
    // bmconv's round trip through a BMP loses what the records held (twips, grey levels); the
    // bitmaps nobody changed are taken from the opened file as they were.
    m_reporter.note(tr("Запуск Tessaro.exe"));
    startCommand(converterCommand::spliceUnchanged(m_unchangedBitmaps), Stage::Spliced,
                 m_folder.file(workingFile::MergedStore));
}

void PipelineController::completeSpliced()
{
    QFile::remove(m_folder.file(workingFile::PackedStore));
    m_reporter.note(tr("Неизмененные картинки взяты из открытого файла"));
    finishSave(workingFile::MergedStore);
}

void PipelineController::finishSave(const QString &packedStore)
{
    const QString packed = m_folder.file(packedStore);
    if (m_saveKind == SaveKind::Mbm) {
        const bool saved = copyToDestination(packed, QStringLiteral(".mbm"));
        if (saved)
            m_reporter.note(tr("%1.mbm сохранен").arg(nameWithoutFolder(m_destinationBase)));
        QFile::remove(packed);
        finishJob(saved);
        return;
    }
    if (m_saveFields) {
        buildFromFields(m_table.count() > 0 ? packedStore : QString());
        return;
    }
    m_reporter.note(tr("Запуск Tessaro.exe"));
    startCommand(converterCommand::buildIconFile(packedStore), Stage::IconBuilt,
                 m_folder.file(workingFile::BuiltIconFile));
}

// The changed fields go into the icon file through their resource source; the bitmaps are the
// packed (and spliced) ones, records byte for byte.
void PipelineController::buildFromFields(const QString &packedStore)
{
    aiftool::IconFileFields fields = *m_saveFields;
    fields.iconCount = static_cast<std::uint16_t>(m_table.count() / 2);
    QString error;
    if (!writeWholeFile(m_folder.file(workingFile::FieldsSource), QByteArray::fromStdString(aiftool::writeSource(fields)),
                        &error)) {
        failJob(tr("Ошибка: не удалось записать файл %1: %2").arg(workingFile::FieldsSource, error));
        return;
    }
    QFile::remove(m_folder.file(workingFile::FieldsIconFile));
    m_reporter.note(tr("Запуск aiftool"));
    startCommand(converterCommand::buildFromFields(packedStore), Stage::IconBuilt,
                 m_folder.file(workingFile::FieldsIconFile));
}

void PipelineController::completeIconBuilt()
{
    const bool saved = copyToDestination(m_awaitedFile, QStringLiteral(".aif"));
    if (saved)
        m_reporter.note(tr("Файл %1.aif сохранен").arg(nameWithoutFolder(m_destinationBase)));
    // The working copy takes the fields saved: the next save and an icon save of other bitmaps
    // start from them.
    QString error;
    if (saved && m_saveFields && !copyReplacing(m_awaitedFile, m_folder.file(workingFile::OpenedIconFile), &error))
        m_reporter.note(tr("Ошибка: не удалось обновить рабочую копию %1: %2").arg(workingFile::OpenedIconFile, error));
    for (const QString &result : {workingFile::BuiltIconFile, workingFile::PackedStore, workingFile::MergedStore,
                                  workingFile::FieldsIconFile, workingFile::FieldsSource})
        QFile::remove(m_folder.file(result));
    finishJob(saved);
}

void PipelineController::createIconFile(const QString &sourceText, const QStringList &packLines,
                                        const QString &shownName)
{
    abandonJob();
    m_openedName = shownName;
    m_newIconName = shownName;
    m_newIconSource = sourceText;
    m_reporter.note(tr("\nСоздаю файл иконки %1").arg(shownName));
    QString error;
    if (!writeCommandFile(m_folder.file(workingFile::NewIconCommands), packLines, &error)) {
        failJob(tr("Ошибка: не удалось записать файл %1: %2").arg(workingFile::NewIconCommands, error));
        return;
    }
    for (const QString &result : {workingFile::NewIconStore, workingFile::NewIconFile})
        QFile::remove(m_folder.file(result));
    m_reporter.note(tr("Запуск bmconv.exe"));
    m_reporter.note(tr("Запаковка mbm файла"));
    startCommand(converterCommand::packNewIcon(), Stage::NewIconPacked, m_folder.file(workingFile::NewIconStore));
}

void PipelineController::completeNewIconPacked()
{
    QFile::remove(m_folder.file(workingFile::NewIconCommands));
    m_reporter.note(tr("Запаковка mbm завершена"));
    QString error;
    if (!writeWholeFile(m_folder.file(workingFile::NewIconSource), m_newIconSource.toUtf8(), &error)) {
        failJob(tr("Ошибка: не удалось записать файл %1: %2").arg(workingFile::NewIconSource, error));
        return;
    }
    m_reporter.note(tr("Запуск aiftool"));
    startCommand(converterCommand::buildNewIcon(), Stage::NewIconBuilt, m_folder.file(workingFile::NewIconFile));
}

void PipelineController::completeNewIconBuilt()
{
    m_reporter.note(tr("Файл иконки %1 собран").arg(m_newIconName));
    for (const QString &done : {workingFile::NewIconSource, workingFile::NewIconStore})
        QFile::remove(m_folder.file(done));
    // Opened as any icon file; its working copy is all that stays of it.
    const QString built = m_folder.file(workingFile::NewIconFile);
    openIconFile(built, m_newIconName);
    QFile::remove(built);
}

void PipelineController::completeExtracted()
{
    m_reporter.note(tr("Mbm файл создан"));
    // The icons of an icon file are unpacked under the same limits as a multi-bitmap file's.
    if (mayUnpack(m_awaitedFile, false))
        unpackingMbmFiles();
}

bool PipelineController::copyToDestination(const QString &source, const QString &extension)
{
    const QString destination = m_destinationBase + extension;
    QString error;
    if (copyReplacing(source, destination, &error))
        return true;
    const QString text = tr("Не удалось сохранить файл %1: %2").arg(nameWithoutFolder(destination), error);
    m_reporter.note(tr("Ошибка: %1").arg(text));
    m_reporter.problem(text, Reporter::Urgency::ActNow);
    return false;
}

} // namespace pixmora
