#include "core/workspace/PngExports.h"

#include "core/common/UserDialogs.h"
#include "core/pictures/PairImages.h"
#include "core/pictures/PictureFiles.h"
#include "core/pictures/PngExport.h"
#include "core/workspace/PixelTransfer.h"
#include "core/workspace/WorkingFiles.h"
#include "core/workspace/WorkspaceContext.h"
#include "core/workspace/WorkspaceRules.h"

#include <QFileInfo>
#include <QList>

namespace pixmora {

namespace {

QString withPngExtension(const QString &chosen)
{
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
    const QString name = shortFileName(target);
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
    for (int row = 0; row < m_context.document.lineCount(); ++row) {
        QString error;
        const QImage image = readBmp(m_context.document.workingFile(row), &error);
        if (image.isNull()) {
            fail(error);
            return;
        }
        bitmaps << image;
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
