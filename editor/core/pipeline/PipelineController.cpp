#include "core/pipeline/PipelineController.h"

#include "core/pipeline/CommandFiles.h"
#include "core/pipeline/CommandLauncher.h"
#include "core/pipeline/CommandLine.h"
#include "core/pipeline/FileOps.h"
#include "core/pipeline/ListingParser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace pixmora {

namespace {

const QString ListingFile = QStringLiteral("InfoMbmFiles.txt");
const QString ListingCopy = QStringLiteral("PictureTemp\\InfoMbmFiles.txt");
const QString UnpackCommandFile = QStringLiteral("UnpackMbm.txt");
const QString PackCommandFile = QStringLiteral("bmplistpac.txt");

QString failureLine(const CommandResult &result)
{
    const QString detail = result.message.isEmpty() ? QString() : QStringLiteral(": ") + result.message;
    switch (result.status) {
    case CommandResult::Status::FailedToStart:
        return QStringLiteral("Ошибка: не удалось запустить ") + result.program + detail;
    case CommandResult::Status::Crashed:
        return QStringLiteral("Ошибка: ") + result.program + QStringLiteral(" завершился аварийно") + detail;
    case CommandResult::Status::ExitedWithError:
        return QStringLiteral("Ошибка: ") + result.program + QStringLiteral(" завершился с кодом ")
             + QString::number(result.exitCode) + detail;
    case CommandResult::Status::Succeeded:
        break;
    }
    return {};
}

bool isFile(const QString &path)
{
    return QFileInfo(path).isFile();
}

} // namespace

PipelineController::PipelineController(const ProgramFolder &folder, BitmapTable &table, QObject *parent)
    : QObject(parent)
    , m_folder(folder)
    , m_table(table)
    , m_timer1(new QTimer(this))
{
    m_timer1->setInterval(1500);
    connect(m_timer1, &QTimer::timeout, this, &PipelineController::searchFiles);
    setProgramLookupFolder(QCoreApplication::applicationDirPath());
}

PipelineController::~PipelineController()
{
    if (m_launcher)
        m_launcher->abandonAll();
}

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
    m_timer1->stop();
}

void PipelineController::setProgramLookupFolder(const QString &folder)
{
    setLauncher(new ProcessLauncher(m_folder.path(), folder));
}

bool PipelineController::iconFileOpen() const
{
    return isFile(m_folder.file(QStringLiteral("Temp.aif")));
}

void PipelineController::abandonJob()
{
    // The earlier job's converter is stopped so it cannot overwrite the working files of this one.
    m_launcher->abandonAll();
    m_timer1->stop();
    m_stage = Stage::Idle;
}

void PipelineController::openIconFile(const QString &path)
{
    if (!isFile(path))
        return;
    abandonJob();
    m_lastSeenSize = -1;
    // An old copy must not be taken for the new one.
    QFile::remove(m_folder.file(QStringLiteral("Temp.mbm")));
    emit picturesCleared();
    emit panelLine(QStringLiteral("\nЗагрузка файла ") + nameWithoutFolder(path));
    QString error;
    if (!copyReplacing(path, m_folder.file(QStringLiteral("Temp.aif")), &error)) {
        failJob(QStringLiteral("Ошибка: не удалось скопировать файл ") + nameWithoutFolder(path)
                + QStringLiteral(": ") + error);
        return;
    }
    emit panelLine(QStringLiteral("Запуск Tessaro.exe"));
    startCommand(QStringLiteral("Tessaro.exe -iTemp -sTemp"), Stage::Extracted,
                 m_folder.file(QStringLiteral("Temp.mbm")));
}

void PipelineController::openMbmFile(const QString &path)
{
    if (!isFile(path))
        return;
    abandonJob();
    emit panelLine(QStringLiteral("\nЗагрузка файла ") + nameWithoutFolder(path));
    QString error;
    if (!copyReplacing(path, m_folder.file(QStringLiteral("Temp.mbm")), &error)) {
        failJob(QStringLiteral("Ошибка: не удалось скопировать файл ") + nameWithoutFolder(path)
                + QStringLiteral(": ") + error);
        return;
    }
    unpackingMbmFiles();
}

void PipelineController::unpackingMbmFiles()
{
    emit picturesCleared();
    const QString pictureFolder = m_folder.pictureTempFolder();
    deleteFolderTree(pictureFolder);
    const bool folderMade = QDir().mkpath(pictureFolder);
    emit listCleared();
    emit panelLine(QStringLiteral("Запуск bmconv.exe"));
    if (!folderMade) {
        failJob(QStringLiteral("Ошибка: не удалось создать папку PictureTemp"));
        return;
    }
    // A listing left from an earlier job must not be taken for this one.
    QFile::remove(m_folder.file(ListingFile));
    startCommand(QStringLiteral("bmconv /v temp.mbm > InfoMbmFiles.txt"), Stage::Listing,
                 m_folder.file(ListingCopy));
}

void PipelineController::saveMbm(const QString &chosenName)
{
    if (chosenName.isEmpty())
        return;
    abandonJob();
    m_saveKind = SaveKind::Mbm;
    m_destinationBase = shortenedSaveName(chosenName);
    emit panelLine(QStringLiteral("\nСохраняю файл ") + nameWithoutFolder(m_destinationBase) + QStringLiteral(".mbm"));
    assemblageMbmFiles();
}

void PipelineController::saveAif(const QString &chosenName)
{
    if (chosenName.isEmpty() || !iconFileOpen())
        return;
    abandonJob();
    m_destinationBase = shortenedSaveName(chosenName);
    m_saveKind = SaveKind::Aif;
    emit panelLine(QStringLiteral("\nСохраняю файл ") + nameWithoutFolder(m_destinationBase) + QStringLiteral(".aif"));
    m_lastSeenSize = -1;
    assemblageMbmFiles();
}

void PipelineController::assemblageMbmFiles()
{
    const QStringList lines = packCommandLines(m_table, m_correctedPalette);
    emit panelLine(QStringLiteral("Запуск bmconv.exe"));
    QString error;
    if (!writeCommandFile(m_folder.file(PackCommandFile), lines, &error)) {
        failJob(QStringLiteral("Ошибка: не удалось записать файл bmplistpac.txt: ") + error);
        return;
    }
    // Results of an earlier save must not be taken for this one.
    QFile::remove(m_folder.file(QStringLiteral("New.mbm")));
    QFile::remove(m_folder.file(QStringLiteral("NewAif.aif")));
    emit panelLine(QStringLiteral("Запаковка mbm файла"));
    startCommand(QStringLiteral("bmconv bmplistpac.txt"), Stage::Packed, m_folder.file(QStringLiteral("New.mbm")));
}

void PipelineController::startCommand(const QString &commandText, Stage stage, const QString &awaited)
{
    m_token = ++m_lastToken;
    m_stage = stage;
    m_awaitedFile = awaited;
    m_writerProgram = parseCommandText(commandText).program;
    m_writer = m_launcher->reportsExit() ? Writer::Running : Writer::Untracked;
    m_lastSeenSize = -1;
    m_sizeErrorShown = false;
    m_timer1->start();
    // Last: the launcher may report the end before it returns.
    m_launcher->start(m_token, commandText);
}

void PipelineController::onCommandFinished(quint64 token, const CommandResult &result)
{
    if (token != m_token || m_stage == Stage::Idle)
        return; // a command of an abandoned job
    if (result.status != CommandResult::Status::Succeeded) {
        failJob(failureLine(result));
        return;
    }
    m_writer = Writer::Exited;
    searchFiles();
    if (token == m_token && m_stage != Stage::Idle) {
        // The writer is done and its file is not there: it will never come.
        failJob(QStringLiteral("Ошибка: ") + m_writerProgram + QStringLiteral(" не создал файл ")
                + nameWithoutFolder(m_awaitedFile));
    }
}

void PipelineController::failJob(const QString &panelText)
{
    m_timer1->stop();
    m_stage = Stage::Idle;
    emit panelLine(panelText);
    emit jobEnded(false);
}

void PipelineController::finishJob(bool succeeded)
{
    m_timer1->stop();
    m_stage = Stage::Idle;
    emit jobEnded(succeeded);
}

void PipelineController::searchFiles()
{
    // The stages in their fixed order: a completion that names a new awaited file lets a later
    // test of the same tick apply at once.
    if (m_stage == Stage::Listing && testListing())
        completeListing();
    if (m_stage == Stage::Unpacked && testUnpacked())
        completeUnpacked();
    if (m_stage == Stage::Packed && testPacked())
        completePacked();
    if (m_stage == Stage::IconBuilt && testSizeStable())
        completeIconBuilt();
    if (m_stage == Stage::Extracted && testSizeStable())
        completeExtracted();
}

bool PipelineController::testListing()
{
    if (m_writer == Writer::Running)
        return false;
    const QString copy = m_folder.file(ListingCopy);
    QFile::remove(copy);
    QFile::copy(m_folder.file(ListingFile), copy); // a failed copy is tried again at the next tick
    return isFile(copy);
}

bool PipelineController::testUnpacked()
{
    return m_writer != Writer::Running && isFile(m_awaitedFile);
}

bool PipelineController::testPacked()
{
    if (m_writer == Writer::Running || !isFile(m_awaitedFile))
        return false;
    if (m_writer == Writer::Exited)
        return true; // the exit tells that writing is over
    const qint64 measure = measureAwaitedFile();
    return measure > 0;
}

bool PipelineController::testSizeStable()
{
    if (m_writer == Writer::Running || !isFile(m_awaitedFile))
        return false;
    if (m_writer == Writer::Exited)
        return true;
    // Nobody tells when the writer is done: the size must stay unchanged for one tick.
    const qint64 measure = measureAwaitedFile();
    if (measure < 0)
        return false;
    if (measure == m_lastSeenSize)
        return true;
    m_lastSeenSize = measure;
    return false;
}

qint64 PipelineController::measureAwaitedFile()
{
    QFile file(m_awaitedFile);
    if (!file.open(QIODevice::ReadOnly)) {
        // Tried again at every tick; the box is shown once per stage, not at every tick.
        if (!m_sizeErrorShown) {
            m_sizeErrorShown = true;
            emit errorOccurred(QStringLiteral("Не удалось открыть файл ") + nameWithoutFolder(m_awaitedFile)
                               + QStringLiteral(": ") + file.errorString());
        }
        return -1;
    }
    return sizeMeasure(file.size());
}

void PipelineController::completeListing()
{
    m_timer1->stop();
    QFile::remove(m_folder.file(ListingFile));
    const QString copyPath = m_folder.file(ListingCopy);
    QFile copy(copyPath);
    QString error;
    if (!copy.open(QIODevice::ReadOnly)) {
        error = copy.errorString();
    } else if (!parseListing(QString::fromUtf8(copy.readAll()), m_table, &error)) {
        // The listing copy stays in PictureTemp for a look at what bmconv said.
    } else {
        error.clear();
    }
    copy.close();
    if (!error.isEmpty()) {
        emit errorOccurred(error);
        failJob(QStringLiteral("Ошибка: не удалось прочитать список картинок bmconv"));
        return;
    }
    QFile::remove(copyPath);

    const int count = m_table.count();
    if (count <= 0) {
        // Nothing to unpack: the list stays empty and no stage is left waiting.
        emit panelLine(QStringLiteral("В mbm файле нет картинок"));
        emit listLinesReady({});
        finishJob(true);
        return;
    }
    m_lastUnpackedFile = pictureTempName(count - 1);
    if (!writeCommandFile(m_folder.file(UnpackCommandFile), unpackCommandLines(count, m_correctedPalette), &error)) {
        failJob(QStringLiteral("Ошибка: не удалось записать файл UnpackMbm.txt: ") + error);
        return;
    }
    emit panelLine(QStringLiteral("Распаковка mbm файла"));
    startCommand(QStringLiteral("bmconv.exe UnpackMbm.txt"), Stage::Unpacked, m_folder.file(m_lastUnpackedFile));
}

void PipelineController::completeUnpacked()
{
    m_timer1->stop();
    QFile::remove(m_folder.file(UnpackCommandFile));
    emit panelLine(QStringLiteral("Распаковка завершена"));
    emit listLinesReady(listLines(m_table));
    finishJob(true);
}

void PipelineController::completePacked()
{
    QFile::remove(m_folder.file(PackCommandFile));
    m_timer1->stop();
    emit panelLine(QStringLiteral("Запаковка mbm завершена"));
    if (m_saveKind == SaveKind::Mbm) {
        const bool saved = copyToDestination(m_awaitedFile, QStringLiteral(".mbm"));
        if (saved)
            emit panelLine(nameWithoutFolder(m_destinationBase) + QStringLiteral(".mbm сохранен"));
        QFile::remove(m_folder.file(QStringLiteral("New.mbm")));
        finishJob(saved);
        return;
    }
    emit panelLine(QStringLiteral("Запуск Tessaro.exe"));
    startCommand(QStringLiteral("Tessaro.exe -iTemp -lNew -oNewAif"), Stage::IconBuilt,
                 m_folder.file(QStringLiteral("NewAif.aif")));
}

void PipelineController::completeIconBuilt()
{
    m_timer1->stop();
    const bool saved = copyToDestination(m_awaitedFile, QStringLiteral(".aif"));
    if (saved)
        emit panelLine(QStringLiteral("Файл ") + nameWithoutFolder(m_destinationBase) + QStringLiteral(".aif сохранен"));
    QFile::remove(m_folder.file(QStringLiteral("NewAif.aif")));
    QFile::remove(m_folder.file(QStringLiteral("New.mbm")));
    finishJob(saved);
}

void PipelineController::completeExtracted()
{
    m_timer1->stop();
    emit panelLine(QStringLiteral("Mbm файл создан"));
    unpackingMbmFiles();
}

bool PipelineController::copyToDestination(const QString &source, const QString &extension)
{
    const QString destination = m_destinationBase + extension;
    QString error;
    if (copyReplacing(source, destination, &error))
        return true;
    const QString text = QStringLiteral("Не удалось сохранить файл ") + nameWithoutFolder(destination)
                       + QStringLiteral(": ") + error;
    emit panelLine(QStringLiteral("Ошибка: ") + text);
    emit errorOccurred(text);
    return false;
}

} // namespace pixmora
