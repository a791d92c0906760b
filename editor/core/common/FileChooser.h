#pragma once

#include <QString>

namespace pixmora {

// Asks the user for a file name. The window layer answers with its dialogs, tests with prepared
// names. An empty result means the user cancelled.
class FileChooser
{
public:
    virtual ~FileChooser() = default;
    virtual QString openFileName(const QString &title, const QString &filter) = 0;
    virtual QString saveFileName(const QString &title, const QString &filter) = 0;
};

} // namespace pixmora
