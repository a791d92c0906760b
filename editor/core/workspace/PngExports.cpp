/*
 * Exports icons as PNG, either the selected pair from the loaded pictures or all list rows from
 * their working files. Both paths ask for a name, complete its extension and report progress to
 * the panel. Errors after that point go through fail, while a missing selection or file is refused
 * before the dialog opens.
 */
#include "core/workspace/PngExports.h"

#include "core/common/FileChooser.h"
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
    // Only a missing .png is added, in any letter case: icon.PNG stays, and icon.bmp becomes
    // icon.bmp.png.
    return chosen.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) ? chosen : chosen + QStringLiteral(".png");
}

} // namespace

void PngExports::fail(const QString &reason)
{
    m_context.view.appendPanelLine(tr("Ошибка!"));
    m_context.view.appendPanelLine(reason);
    m_context.view.showError(reason);
}

void PngExports::exportSelected(FileChooser &chooser)
{
    const int row = m_context.selectedRow();
    if (row < 0 || m_context.pictures.picture.isNull()) {
        m_context.view.showError(tr("Нет выбранной иконки для экспорта"));
        return;
    }
    const QString chosen = chooser.saveFileName(QString(), pngFilter());
    if (chosen.isEmpty())
        return;
    const QString target = withPngExtension(chosen);
    const QString name = shortFileName(target);
    m_context.view.appendPanelLine(tr("\nЭкспорт %1").arg(name));

    const PairRows pair = pairOf(row);
    // The mask must have a row in the list and also be loaded. Without one the picture is exported
    // alone, as it stands.
    const bool hasMask =
        m_context.table.isValidRow(pair.mask) && pair.mask < m_context.lineCount && !m_context.pictures.mask.isNull();
    QString error;
    QImage joined = m_context.pictures.picture;
    if (hasMask) {
        joined = joinPair(m_context.pictures.picture, m_context.pictures.mask, &error);
        // A null result means that the pair could not be joined, and nothing has been written by
        // then.
        if (joined.isNull()) {
            fail(error);
            return;
        }
    }
    if (!writePicture(joined, target, QByteArrayLiteral("png"), &error)) {
        fail(error);
        return;
    }
    m_context.view.appendPanelLine(tr("%1 сохранен").arg(name));
}

void PngExports::exportAll(FileChooser &chooser)
{
    if (m_context.lineCount <= 0) {
        m_context.view.showError(tr("Нет открытого файла для экспорта"));
        return;
    }
    const QString chosen = chooser.saveFileName(QString(), pngFilter());
    if (chosen.isEmpty())
        return;
    const QFileInfo info(withPngExtension(chosen));
    // Only the last extension is cut off, so my.icons, completed to my.icons.png, keeps my.icons
    // as its base name.
    const QString baseName = info.completeBaseName();
    m_context.view.appendPanelLine(tr("\nЭкспорт всех иконок в %1").arg(info.absolutePath()));

    QList<QImage> bitmaps;
    // All rows are read, masks included, before the export starts, so one unreadable working file
    // stops the request before a PNG is written.
    for (int row = 0; row < m_context.lineCount; ++row) {
        QString error;
        const QImage image = readBmp(m_context.workingFile(row), &error);
        if (image.isNull()) {
            fail(error);
            return;
        }
        bitmaps << image;
    }
    WorkspaceView &view = m_context.view;
    // The callback adds a panel line for each progress report it receives; the reference to view
    // stays valid because the lambda is used within this call.
    const ExportAllResult result =
        exportAllAsPng(bitmaps, info.absolutePath(), baseName, [&view](int done, int total, const QString &fileName) {
            view.appendPanelLine(tr("%1 из %2: %3").arg(QString::number(done), QString::number(total), fileName));
        });
    if (!result.ok()) {
        fail(result.error);
        return;
    }
    view.appendPanelLine(tr("Записано файлов: %1").arg(result.written.size()));
}

} // namespace pixmora
