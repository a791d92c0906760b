#include "core/scalable/SvgExport.h"

#include "core/common/UserDialogs.h"
#include "core/pictures/PictureFiles.h"
#include "core/pipeline/FileOps.h"
#include "core/scalable/ScalableIcons.h"
#include "core/workspace/WorkspaceContext.h"

#include <QFileInfo>

namespace pixmora {

void SvgExport::exportSelected()
{
    const ScalableIcons *icons = m_context.document.scalableIcons().get();
    const int row = m_context.document.selectedRow();
    const int icon = ScalableIcons::iconOfRow(row);
    if (!icons || row < 0 || !icons->isVector(icon) || !icons->problem(icon).isEmpty()) {
        m_context.fail(tr("Нет выбранной векторной иконки для экспорта в SVG"));
        return;
    }
    const QString chosen = m_context.dialogs->saveFileName(QString(), svgFilter(), QString());
    if (chosen.isEmpty())
        return;
    const QString target =
        chosen.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive) ? chosen : chosen + QStringLiteral(".svg");
    // The name really written may differ from the one the dialog showed.
    if (QFileInfo::exists(target) && !m_context.dialogs->confirmOverwrite(target))
        return;
    const QString name = nameWithoutFolder(target);
    m_context.reporter.note(tr("\nЭкспорт %1").arg(name));
    QString error;
    if (!replaceWhole(target, icons->svgText(icon), &error)) {
        m_context.reporter.note(tr("Ошибка!"));
        m_context.reporter.note(error);
        m_context.fail(error);
        return;
    }
    m_context.reporter.note(tr("%1 сохранен").arg(name));
}

} // namespace pixmora
