#pragma once

#include "core/iconfile/IconFileProperties.h"
#include "core/iconfile/NewIconFile.h"

#include <QString>

#include <optional>

namespace pixmora {

// The answers to "save the changes first?".
enum class UnsavedAnswer { Save, Discard, Cancel };

// Everything the commands ask the user. The window answers with its dialogs and boxes, tests with
// prepared answers. An empty file name means the user cancelled.
class UserDialogs
{
public:
    virtual ~UserDialogs() = default;
    // start: the folder the dialog opens in; empty leaves it to the dialog.
    virtual QString openFileName(const QString &title, const QString &filter, const QString &start) = 0;
    // start: the file proposed (folder and name); empty leaves it to the dialog. The dialog itself
    // asks nothing about an existing file: the caller confirms the name it will really write.
    virtual QString saveFileName(const QString &title, const QString &filter, const QString &start) = 0;
    // The open file (named for the user) has unsaved changes that the next step would lose.
    virtual UnsavedAnswer askToSaveChanges(const QString &fileName) = 0;
    // path exists: may it be replaced?
    virtual bool confirmOverwrite(const QString &path) = 0;
    // What a new icon file is to hold; nothing when the user cancelled. Unless answered, cancelled.
    virtual std::optional<NewIconRequest> askNewIconFile() { return std::nullopt; }
    // The open icon file's properties as the user leaves them; nothing when cancelled or when
    // nothing was changed. Unless answered, cancelled.
    virtual std::optional<PropertiesChange> editIconFileProperties(const PropertiesSheet &) { return std::nullopt; }
};

} // namespace pixmora
