#include "core/workspace/PngExports.h"

#include "core/common/UserDialogs.h"
#include "core/pictures/PairImages.h"
#include "core/pictures/PictureFiles.h"
#include "core/pictures/PngExport.h"
#include "core/pipeline/FileOps.h"
#include "core/scalable/ScalableIcons.h"
#include "core/workspace/WorkspaceContext.h"
#include "core/workspace/WorkspaceRules.h"

#include <QFileInfo>
#include <QList>

namespace pixmora {

namespace {

QString withPngExtension(const QString &chosen)
{
    // Only a missing .png is added, in any letter case: icon.PNG stays, and icon.bmp becomes
    // icon.bmp.png.
    return chosen.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) ? chosen : chosen + QStringLiteral(".png");
}

} // namespace

void PngExports::fail(const QString &reason)
{
    m_context.reporter.note(tr("Ошибка!"));
    m_context.reporter.note(reason);
    m_context.fail(reason);
}

void PngExports::exportSelected()
{
    const int row = m_context.document.selectedRow();
    if (row < 0 || m_context.document.pictures().picture.isNull()) {
        m_context.fail(tr("Нет выбранной иконки для экспорта"));
        return;
    }
    const QString chosen = m_context.dialogs->saveFileName(QString(), pngFilter(), QString());
    if (chosen.isEmpty())
        return;
    const QString target = withPngExtension(chosen);
    const QString name = nameWithoutFolder(target);
    m_context.reporter.note(tr("\nЭкспорт %1").arg(name));

    const PairRows pair = pairOf(row);
    const bool hasMask =
        m_context.document.table().isValidRow(pair.mask) && pair.mask < m_context.document.lineCount() && !m_context.document.pictures().mask.isNull();
    QString error;
    QImage joined = m_context.document.pictures().picture;
    if (hasMask) {
        joined = joinPair(m_context.document.pictures().picture, m_context.document.pictures().mask, &error);
        if (joined.isNull()) {
            fail(error);
            return;
        }
    }
    if (!writePicture(joined, target, QByteArrayLiteral("png"), &error)) {
        fail(error);
        return;
    }
    m_context.reporter.note(tr("%1 сохранен").arg(name));
}

// Every row in list order: the working files, or the icons of a scalable icon file drawn at the
// size the size box gives them.
bool PngExports::readAllBitmaps(QList<QImage> *bitmaps, QString *error) const
{
    if (const ScalableIcons *icons = m_context.document.scalableIcons().get()) {
        for (int icon = 0; icon < icons->iconCount(); ++icon) {
            QString reason;
            const PicturePair pair = icons->pair(icon, m_context.document.drawnSize(), &reason);
            if (pair.picture.isNull()) {
                *error = tr("Иконка %1: %2").arg(QString::number(icon + 1), reason);
                return false;
            }
            *bitmaps << pair.picture << pair.mask;
        }
        return true;
    }
    for (int row = 0; row < m_context.document.lineCount(); ++row) {
        const QImage image = readPicture(m_context.document.workingFile(row), error, QByteArrayLiteral("bmp"));
        if (image.isNull())
            return false;
        *bitmaps << image;
    }
    return true;
}

void PngExports::exportAll()
{
    if (m_context.document.lineCount() <= 0) {
        m_context.fail(tr("Нет открытого файла для экспорта"));
        return;
    }
    const QString chosen = m_context.dialogs->saveFileName(QString(), pngFilter(), QString());
    if (chosen.isEmpty())
        return;
    const QFileInfo info(withPngExtension(chosen));
    const QString baseName = info.completeBaseName();
    m_context.reporter.note(tr("\nЭкспорт всех иконок в %1").arg(info.absolutePath()));

    QList<QImage> bitmaps;
    QString error;
    if (!readAllBitmaps(&bitmaps, &error)) {
        fail(error);
        return;
    }
    const ExportAllResult result =
        exportAllAsPng(bitmaps, info.absolutePath(), baseName, [this](int done, int total, const QString &fileName) {
            m_context.reporter.note(tr("%1 из %2: %3").arg(QString::number(done), QString::number(total), fileName));
        });
    if (!result.ok()) {
        fail(result.error);
        return;
    }
    m_context.reporter.note(tr("Записано файлов: %1").arg(result.written.size()));
}

} // namespace pixmora
