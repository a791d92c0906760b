#include "core/pipeline/FileCommands.h"

#include "core/common/UserDialogs.h"
#include "core/iconfile/IconFileProperties.h"
#include "core/language/Translation.h"
#include "core/pipeline/ConverterCommands.h"
#include "core/pipeline/FileOps.h"
#include "core/pipeline/PipelineController.h"
#include "core/scalable/ScalableIcons.h"
#include "core/settings/Settings.h"
#include "core/workspace/Selection.h"
#include "core/workspace/WorkspaceContext.h"
#include "core/workspace/WorkspaceRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

namespace pixmora {

namespace {

// The first words that tell the kinds apart inside one extension.
constexpr quint32 ResourceIconFileWord = 0x101FB032;
constexpr quint32 RomImageWord = 0x10000041;

quint32 firstWord(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = file.read(4);
    if (bytes.size() < 4)
        return 0;
    const auto byte = [&bytes](int i) { return static_cast<quint32>(static_cast<unsigned char>(bytes[i])); };
    return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}

} // namespace

FileCommands::FileCommands(WorkspaceContext &context, PipelineController &pipeline, Selection &selection)
    : m_context(context)
    , m_pipeline(pipeline)
    , m_selection(selection)
{
    IconDocument &document = m_context.document;
    connect(&m_pipeline, &PipelineController::picturesCleared, &document, [&document] {
        document.setPicture(PictureSlot::Picture, QImage());
        document.setPicture(PictureSlot::Mask, QImage());
    });
    connect(&m_pipeline, &PipelineController::listCleared, &document, [&document] { document.replaceLines({}); });
    connect(&m_pipeline, &PipelineController::listLinesReady, this, &FileCommands::onListed);
    connect(&m_pipeline, &PipelineController::jobEnded, this, &FileCommands::onJobEnded);
}

FileCommands::Kind FileCommands::kindOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const char *iconSuffix : {"aif", "abw", "acw"}) {
        if (suffix == QLatin1String(iconSuffix))
            return Kind::IconFile;
    }
    for (const char *mbmSuffix : {"mbm", "mbw", "mcl"}) {
        if (suffix == QLatin1String(mbmSuffix))
            return Kind::MbmFile;
    }
    if (suffix == QLatin1String("mif"))
        return Kind::MifFile;
    return Kind::Other;
}

DocumentKind FileCommands::documentKindOf(const QString &path, Kind kind)
{
    switch (kind) {
    case Kind::IconFile:
        return firstWord(path) == ResourceIconFileWord ? DocumentKind::ResourceIconFile : DocumentKind::IconFile;
    case Kind::MbmFile:
        return firstWord(path) == RomImageWord ? DocumentKind::RomImage : DocumentKind::MultiBitmap;
    case Kind::MifFile:
        return DocumentKind::ScalableIcons;
    case Kind::Other:
        break;
    }
    return DocumentKind::None;
}

void FileCommands::readRecentFiles(const Settings &settings)
{
    m_recent.read(settings);
    emit recentFilesChanged(m_recent.paths());
}

// ---------------------------------------------------------------- unsaved changes

void FileCommands::afterUnsavedChanges(std::function<void()> next)
{
    const IconDocument &document = m_context.document;
    if (!document.isModified()) {
        next();
        return;
    }
    switch (m_context.dialogs->askToSaveChanges(document.name())) {
    case UnsavedAnswer::Discard:
        next();
        return;
    case UnsavedAnswer::Cancel:
        return;
    case UnsavedAnswer::Save:
        break;
    }
    m_afterSave = std::move(next);
    const bool started = isIconFileKind(document.kind()) ? saveAsIconFile() : saveAsMbmFile();
    if (!started)
        m_afterSave = nullptr;
}

// ---------------------------------------------------------------- opening

QString FileCommands::dialogStart(const QString &extension) const
{
    const IconDocument &document = m_context.document;
    const QString &path = document.path();
    // A made file is proposed under its name in the last folder used.
    if (document.isUnsavedNewFile() && !extension.isEmpty()) {
        const QString folder = m_lastFolder.isEmpty() ? QDir::homePath() : m_lastFolder;
        return folder + QLatin1Char('/') + QFileInfo(document.name()).completeBaseName() + extension;
    }
    if (path.isEmpty())
        return m_lastFolder;
    const QFileInfo info(path);
    return extension.isEmpty() ? info.absolutePath()
                               : info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + extension;
}

void FileCommands::openIconFile()
{
    afterUnsavedChanges([this] {
        const QString path = m_context.dialogs->openFileName(tr("Загрузить иконку"),
                                                             PipelineController::iconFileFilter(), dialogStart({}));
        openChosen(path, Kind::IconFile);
    });
}

void FileCommands::openMbmFile()
{
    afterUnsavedChanges([this] {
        const QString path = m_context.dialogs->openFileName(tr("Загрузить файл"), PipelineController::mbmFileFilter(),
                                                             dialogStart({}));
        openChosen(path, Kind::MbmFile);
    });
}

void FileCommands::openMifFile()
{
    afterUnsavedChanges([this] {
        const QString path =
            m_context.dialogs->openFileName(tr("Загрузить масштабируемые иконки"), mifFileFilter(), dialogStart({}));
        openChosen(path, Kind::MifFile);
    });
}

void FileCommands::openChosen(const QString &path, Kind kind)
{
    if (path.isEmpty())
        return; // a cancel
    const QString problem = unreadableReason(path);
    if (!problem.isEmpty()) {
        m_context.fail(problem);
        return;
    }
    open(QFileInfo(path).absoluteFilePath(), kind);
}

void FileCommands::openFile(const QString &path)
{
    const QString problem = unreadableReason(path);
    if (!problem.isEmpty()) {
        m_context.fail(problem);
        return;
    }
    const Kind kind = kindOf(path);
    if (kind == Kind::Other) {
        m_context.fail(tr("Открываются только файлы .aif, .abw, .acw, .mbm, .mbw, .mcl и .mif: %1").arg(path));
        return;
    }
    afterUnsavedChanges([this, path, kind] { open(QFileInfo(path).absoluteFilePath(), kind); });
}

void FileCommands::openRecentFile(const QString &path)
{
    if (QFileInfo(path).isFile()) {
        openFile(path);
        return;
    }
    m_recent.remove(path);
    emit recentFilesChanged(m_recent.paths());
    m_context.reporter.note(
        tr("Файл «%1» не найден и убран из списка недавних файлов").arg(QFileInfo(path).fileName()));
}

void FileCommands::open(const QString &path, Kind kind)
{
    if (kind == Kind::MifFile) {
        openScalable(path);
        return;
    }
    m_job = Job::Open;
    m_afterSave = nullptr;
    m_madeName.clear();
    m_lastFolder = QFileInfo(path).absolutePath();
    m_context.document.beginOpen(path, documentKindOf(path, kind));
    if (kind == Kind::IconFile)
        m_pipeline.openIconFile(path);
    else
        m_pipeline.openMbmFile(path);
    remember(path);
}

void FileCommands::openMadeIconFile(const QString &sourceText, const QStringList &packLines, const QString &name)
{
    m_job = Job::Open;
    m_afterSave = nullptr;
    m_madeName = name;
    m_context.document.beginOpen(QString(), DocumentKind::IconFile);
    m_pipeline.createIconFile(sourceText, packLines, name);
}

// Read and checked whole before anything is shown: a refused file leaves the open one as it was.
// A job of the pipeline still running is stopped, so it cannot list its file over this one.
void FileCommands::openScalable(const QString &path)
{
    const QString name = nameWithoutFolder(path);
    m_context.reporter.note(tr("\nЗагрузка файла %1").arg(name));
    const ScalableIcons::Opened opened = ScalableIcons::open(path, Translation::current());
    if (!opened.icons) {
        m_context.reporter.note(tr("Ошибка: %1").arg(opened.error));
        return;
    }
    m_pipeline.stopJob();
    m_job = Job::None;
    m_afterSave = nullptr;
    m_lastFolder = QFileInfo(path).absolutePath();
    IconDocument &document = m_context.document;
    document.beginOpen(path, DocumentKind::ScalableIcons);
    document.finishOpen(opened.icons);
    m_context.reporter.note(tr("Иконок: %1").arg(opened.icons->iconCount()));
    for (int icon = 0; icon < opened.icons->iconCount(); ++icon) {
        if (const QString problem = opened.icons->problem(icon); !problem.isEmpty())
            m_context.reporter.note(tr("Иконка %1: %2").arg(QString::number(icon + 1), problem));
    }
    m_context.reporter.note(tr("%1 открыт только для чтения: правка и сохранение файлов .mif пока недоступны").arg(name));
    remember(path);
    if (document.lineCount() > 0)
        m_selection.choose(0);
}

void FileCommands::onListed(const QStringList &lines)
{
    if (m_job != Job::Open)
        return;
    IconDocument &document = m_context.document;
    if (m_madeName.isEmpty())
        document.finishOpen(lines);
    else
        document.finishOpenUnsaved(lines, std::exchange(m_madeName, QString()));
    document.setProperties(
        IconFileProperties::ofOpenedFile(document.folder().file(workingFile::OpenedIconFile), document.kind()));
    if (!document.properties().isRead() && !document.properties().readOnlyReason().isEmpty())
        m_context.reporter.note(document.properties().readOnlyReason());
    // A fresh screen: the first pair is shown with its depth and size.
    if (!lines.isEmpty())
        m_selection.choose(0);
}

void FileCommands::remember(const QString &path)
{
    m_recent.add(path);
    emit recentFilesChanged(m_recent.paths());
}

// ---------------------------------------------------------------- saving

void FileCommands::saveIconFile()
{
    saveAsIconFile();
}

void FileCommands::saveMbmFile()
{
    saveAsMbmFile();
}

bool FileCommands::refusesSave()
{
    return m_context.refusesChanges(tr("он не сохраняется"));
}

bool FileCommands::saveAsIconFile()
{
    const IconDocument &document = m_context.document;
    if (refusesSave())
        return false;
    if (!document.isOpen() || !document.hasIdentity() || !m_pipeline.iconFileOpen()) {
        m_context.fail(tr("Нет открытого файла иконки: иконку сохранить не из чего"));
        return false;
    }
    const QString identity = nameWithoutFolder(document.identityPath());
    // The bitmaps of another file become this icon file's icons: each pair must make an icon.
    const bool borrowed = !isIconFileKind(document.kind());
    if (borrowed && !pairsFitTheirMasks())
        return false;
    const QString title = borrowed ? tr("Сохранить иконку (UID и подписи из %1)").arg(identity) : tr("Сохранить иконку");
    const QString chosen =
        m_context.dialogs->saveFileName(title, PipelineController::iconFileFilter(), dialogStart(QStringLiteral(".aif")));
    if (chosen.isEmpty())
        return false;
    const QString target = shortenedSaveName(chosen) + QStringLiteral(".aif");
    if (!confirmTarget(target))
        return false;
    if (borrowed)
        m_context.reporter.note(tr("\nUID и подписи иконки берутся из %1").arg(identity));
    m_job = Job::Save;
    m_savedPath = target;
    m_savedKind = document.kind() == DocumentKind::ResourceIconFile ? DocumentKind::ResourceIconFile
                                                                     : DocumentKind::IconFile;
    // Changed properties are built into the file; otherwise it is made from the opened one.
    const IconFileProperties &properties = document.properties();
    m_savedFields = !borrowed && properties.isEditable() && properties.fieldsChanged();
    m_pipeline.saveAif(chosen, m_savedFields ? std::optional(properties.fields()) : std::nullopt);
    return true;
}

bool FileCommands::saveAsMbmFile()
{
    const IconDocument &document = m_context.document;
    if (refusesSave())
        return false;
    if (!document.isOpen()) {
        m_context.fail(tr("Нет открытого файла: сохранять нечего"));
        return false;
    }
    if (document.table().count() == 0) {
        m_context.fail(tr("В открытом файле нет картинок: mbm файл без картинок не сохраняется"));
        return false;
    }
    const QString chosen =
        m_context.dialogs->saveFileName(tr("Сохранить файл"), PipelineController::mbmFileFilter(),
                                        dialogStart(QStringLiteral(".mbm")));
    if (chosen.isEmpty())
        return false;
    const QString target = shortenedSaveName(chosen) + QStringLiteral(".mbm");
    if (!confirmTarget(target))
        return false;
    m_job = Job::Save;
    m_savedPath = target;
    m_savedKind = DocumentKind::MultiBitmap;
    m_savedFields = false;
    m_pipeline.saveMbm(chosen);
    return true;
}

bool FileCommands::confirmTarget(const QString &target)
{
    return !QFileInfo::exists(target) || m_context.dialogs->confirmOverwrite(target);
}

// An icon is a picture and a mask of one size; a mask of another size makes a broken icon.
bool FileCommands::pairsFitTheirMasks()
{
    const BitmapTable &table = m_context.document.table();
    for (int picture = 0; picture + 1 < table.count(); picture += 2) {
        const QSize pictureSize = table.row(picture).size;
        const QSize maskSize = table.row(picture + 1).size;
        if (pictureSize != maskSize) {
            m_context.fail(tr("Иконка %1: картинка %2 х %3, а маска %4 х %5. Сделайте их одного размера.")
                               .arg(QString::number(picture / 2 + 1), QString::number(pictureSize.width()),
                                    QString::number(pictureSize.height()), QString::number(maskSize.width()),
                                    QString::number(maskSize.height())));
            return false;
        }
    }
    return true;
}

void FileCommands::onJobEnded(bool succeeded)
{
    const Job job = std::exchange(m_job, Job::None);
    IconDocument &document = m_context.document;
    if (job == Job::Open && !succeeded) {
        m_madeName.clear();
        document.failOpen();
        return;
    }
    if (job != Job::Save)
        return;
    std::function<void()> next = std::exchange(m_afterSave, nullptr);
    if (!succeeded)
        return;
    m_lastFolder = QFileInfo(m_savedPath).absolutePath();
    if (m_savedFields)
        document.properties().markWritten();
    document.markSaved(m_savedPath, m_savedKind);
    remember(m_savedPath);
    if (next)
        next();
}

} // namespace pixmora
