#include "pipeline/FileCommands.h"

#include "core/pipeline/PipelineController.h"
#include "platform/ErrorBox.h"
#include "platform/FileDialogs.h"
#include "shell/ImageArea.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QListWidget>

namespace pixmora {

FileCommands::FileCommands(MainWindow &form)
    : QObject(&form)
    , m_form(form)
    , m_controller(new PipelineController(form.programFolder(), form.bitmapTable(), this))
{
    connect(form.openIconFileAction, &QAction::triggered, this, &FileCommands::openIconFile);
    connect(form.openMbmFileAction, &QAction::triggered, this, &FileCommands::openMbmFile);
    connect(form.saveIconFileAction, &QAction::triggered, this, &FileCommands::saveIconFile);
    connect(form.saveMbmFileAction, &QAction::triggered, this, &FileCommands::saveMbmFile);
    connect(&form, &MainWindow::openRequested, this, &FileCommands::openNamedFile);

    m_controller->setCorrectedPalette(form.correctedPaletteCheck->isChecked());
    connect(form.correctedPaletteCheck, &QCheckBox::toggled, m_controller, &PipelineController::setCorrectedPalette);

    connect(m_controller, &PipelineController::panelLine, &form, &MainWindow::appendPanelLine);
    connect(m_controller, &PipelineController::picturesCleared, &form, [&form] {
        form.pictureArea->clear();
        form.maskArea->clear();
    });
    connect(m_controller, &PipelineController::listCleared, form.bitmapList, &QListWidget::clear);
    connect(m_controller, &PipelineController::listLinesReady, form.bitmapList,
            [&form](const QStringList &lines) { form.bitmapList->addItems(lines); });
    connect(m_controller, &PipelineController::errorOccurred, &form,
            [&form](const QString &text) { ErrorBox::show(&form, text); });
}

void FileCommands::openIconFile()
{
    const QString path = m_form.fileDialogs().openFileName(&m_form, QStringLiteral("Загрузить иконку"),
                                                           PipelineController::iconFileFilter());
    m_controller->openIconFile(path); // a cancel or a name that does not exist does nothing
}

void FileCommands::openMbmFile()
{
    const QString path = m_form.fileDialogs().openFileName(&m_form, QStringLiteral("Загрузить файл"),
                                                           PipelineController::mbmFileFilter());
    m_controller->openMbmFile(path);
}

void FileCommands::saveIconFile()
{
    const bool iconOpen = m_controller->iconFileOpen();
    m_form.saveIconFileAction->setVisible(iconOpen);
    if (!iconOpen)
        return;
    const QString name = m_form.fileDialogs().saveFileName(&m_form, QStringLiteral("Сохранить иконку"),
                                                           PipelineController::iconFileFilter());
    m_controller->saveAif(name);
}

void FileCommands::saveMbmFile()
{
    const QString name = m_form.fileDialogs().saveFileName(&m_form, QStringLiteral("Сохранить файл"),
                                                           PipelineController::mbmFileFilter());
    m_controller->saveMbm(name);
}

void FileCommands::openNamedFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        ErrorBox::show(&m_form, QStringLiteral("Файл не найден: ") + path);
        return;
    }
    const QString suffix = info.suffix().toLower();
    if (suffix == QLatin1String("aif"))
        m_controller->openIconFile(info.absoluteFilePath());
    else if (suffix == QLatin1String("mbm"))
        m_controller->openMbmFile(info.absoluteFilePath());
    else
        ErrorBox::show(&m_form, QStringLiteral("Открываются только файлы .aif и .mbm: ") + path);
}

} // namespace pixmora
