#pragma once

#include "core/common/UserDialogs.h"

#include <QCoreApplication>

class QWidget;

namespace pixmora {

// The real dialogs and boxes, over the given window.
class QtUserDialogs final : public UserDialogs
{
    Q_DECLARE_TR_FUNCTIONS(QtUserDialogs)

public:
    explicit QtUserDialogs(QWidget *parent)
        : m_parent(parent)
    { }

    QString openFileName(const QString &title, const QString &filter, const QString &start) override;
    QString saveFileName(const QString &title, const QString &filter, const QString &start) override;
    UnsavedAnswer askToSaveChanges(const QString &fileName) override;
    bool confirmOverwrite(const QString &path) override;

private:
    QWidget *m_parent;
};

} // namespace pixmora
