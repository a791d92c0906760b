#pragma once

#include "platform/FileDialogs.h"

namespace pixmora {

// Everything the editor asks, over the main window: the file dialogs and boxes, and the icon-file
// dialogs.
class WindowDialogs final : public UserDialogs
{
public:
    explicit WindowDialogs(QWidget *parent);

    QString openFileName(const QString &title, const QString &filter, const QString &start) override;
    QString saveFileName(const QString &title, const QString &filter, const QString &start) override;
    UnsavedAnswer askToSaveChanges(const QString &fileName) override;
    bool confirmOverwrite(const QString &path) override;
    std::optional<NewIconRequest> askNewIconFile() override;
    std::optional<PropertiesChange> editIconFileProperties(const PropertiesSheet &sheet) override;

private:
    QWidget *m_parent;
    QtUserDialogs m_files;
};

} // namespace pixmora
