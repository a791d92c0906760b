/*
 * Links the window's file actions to m_controller. A handler asks for a path and passes it on, and
 * the outcome returns as signals that the constructor routes to the panel, the pictures, the list
 * and the error box. A file opened by name skips the dialog but ends in the same controller calls.
 */
#include "pipeline/FileCommands.h"

#include "core/pipeline/PipelineController.h"
#include "platform/ErrorBox.h"
#include "platform/FileDialogs.h"
#include "shell/ImageArea.h"
#include "shell/TForm1.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QListWidget>

namespace pixmora {

FileCommands::FileCommands(TForm1 &form)
    : QObject(&form)
    , m_form(form)
    , m_controller(new PipelineController(form.programFolder(), form.bitmapTable(), this))
{
    connect(form.Ikon2, &QAction::triggered, this, &FileCommands::Ikon2Click);
    connect(form.mbm2, &QAction::triggered, this, &FileCommands::mbm2Click);
    connect(form.Ikon1, &QAction::triggered, this, &FileCommands::Ikon1Click);
    connect(form.mbm1, &QAction::triggered, this, &FileCommands::mbm1Click);
    connect(&form, &TForm1::openRequested, this, &FileCommands::openNamedFile);

    // toggled fires only on a change, so the box's starting state has to be handed over once here;
    // without this a box checked from the start would count only after being toggled.
    m_controller->setCorrectedPalette(form.CorrectedPalette->isChecked());
    connect(form.CorrectedPalette, &QCheckBox::toggled, m_controller, &PipelineController::setCorrectedPalette);

    connect(m_controller, &PipelineController::panelLine, &form, &TForm1::appendPanelLine);
    // form is also the context object, so the connection ends when it is destroyed and the lambda
    // never uses a dangling reference.
    connect(m_controller, &PipelineController::picturesCleared, &form, [&form] {
        form.BitmapPictureIkon->clear();
        form.BitmapPictureMask->clear();
    });
    connect(m_controller, &PipelineController::listCleared, form.ListBox2, &QListWidget::clear);
    // addItems appends, so lines pile up until listCleared empties the list.
    connect(m_controller, &PipelineController::listLinesReady, form.ListBox2,
            [&form](const QStringList &lines) { form.ListBox2->addItems(lines); });
    connect(m_controller, &PipelineController::errorOccurred, &form,
            [&form](const QString &text) { ErrorBox::show(&form, text); });
}

void FileCommands::Ikon2Click()
{
    const QString path = m_form.fileDialogs().openFileName(&m_form, QStringLiteral("Загрузить иконку"),
                                                           PipelineController::iconFileFilter());
    m_controller->openIconFile(path); // a cancel or a name that does not exist does nothing
}

void FileCommands::mbm2Click()
{
    const QString path = m_form.fileDialogs().openFileName(&m_form, QStringLiteral("Загрузить файл"),
                                                           PipelineController::mbmFileFilter());
    m_controller->openMbmFile(path);
}

void FileCommands::Ikon1Click()
{
    const bool iconOpen = m_controller->iconFileOpen();
    // The action's visibility follows whether an icon file is open. Triggered with none open, it
    // hides itself and returns before a dialog appears.
    m_form.Ikon1->setVisible(iconOpen);
    if (!iconOpen)
        return;
    const QString name = m_form.fileDialogs().saveFileName(&m_form, QStringLiteral("Сохранить иконку"),
                                                           PipelineController::iconFileFilter());
    m_controller->saveAif(name);
}

void FileCommands::mbm1Click()
{
    const QString name = m_form.fileDialogs().saveFileName(&m_form, QStringLiteral("Сохранить файл"),
                                                           PipelineController::mbmFileFilter());
    m_controller->saveMbm(name);
}

void FileCommands::openNamedFile(const QString &path)
{
    const QFileInfo info(path);
    // isFile() is false for a folder as well as for a missing path, so both get the same message.
    if (!info.isFile()) {
        ErrorBox::show(&m_form, QStringLiteral("Файл не найден: ") + path);
        return;
    }
    // The suffix is the text after the last dot, in lower case: "A.AIF" opens as an icon, while
    // "a.aif.bak" has the suffix "bak" and is refused.
    const QString suffix = info.suffix().toLower();
    // The absolute path fixes a relative name to the current folder now, so a later change of
    // folder cannot make it point elsewhere.
    if (suffix == QLatin1String("aif"))
        m_controller->openIconFile(info.absoluteFilePath());
    else if (suffix == QLatin1String("mbm"))
        m_controller->openMbmFile(info.absoluteFilePath());
    else
        ErrorBox::show(&m_form, QStringLiteral("Открываются только файлы .aif и .mbm: ") + path);
}

} // namespace pixmora
