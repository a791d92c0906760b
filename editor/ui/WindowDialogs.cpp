#include "ui/WindowDialogs.h"

#include "ui/IconPropertiesDialog.h"
#include "ui/NewIconFileDialog.h"

namespace pixmora {

WindowDialogs::WindowDialogs(QWidget *parent)
    : m_parent(parent)
    , m_files(parent)
{ }

QString WindowDialogs::openFileName(const QString &title, const QString &filter, const QString &start)
{
    return m_files.openFileName(title, filter, start);
}

QString WindowDialogs::saveFileName(const QString &title, const QString &filter, const QString &start)
{
    return m_files.saveFileName(title, filter, start);
}

UnsavedAnswer WindowDialogs::askToSaveChanges(const QString &fileName)
{
    return m_files.askToSaveChanges(fileName);
}

bool WindowDialogs::confirmOverwrite(const QString &path)
{
    return m_files.confirmOverwrite(path);
}

std::optional<NewIconRequest> WindowDialogs::askNewIconFile()
{
    NewIconFileDialog dialog(*this, m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.request();
}

std::optional<PropertiesChange> WindowDialogs::editIconFileProperties(const PropertiesSheet &sheet)
{
    IconPropertiesDialog dialog(sheet, *this, m_parent);
    if (dialog.exec() != QDialog::Accepted || !dialog.isChanged())
        return std::nullopt;
    return dialog.change();
}

} // namespace pixmora
