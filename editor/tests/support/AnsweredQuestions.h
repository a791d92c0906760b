#pragma once

#include "core/common/UserDialogs.h"

#include <QStringList>

namespace pixmora::test {

// The questions of the dialogs, answered from fields and remembered; the file dialogs are left to
// each test's own fake. Unsaved changes are discarded and existing files replaced unless a test
// says otherwise, so that no question waits for a user.
class AnsweredQuestions : public UserDialogs
{
public:
    UnsavedAnswer unsavedAnswer = UnsavedAnswer::Discard;
    QStringList unsavedAsked;
    bool overwrite = true;
    QStringList overwriteAsked;

    UnsavedAnswer askToSaveChanges(const QString &fileName) override
    {
        unsavedAsked << fileName;
        return unsavedAnswer;
    }
    bool confirmOverwrite(const QString &path) override
    {
        overwriteAsked << path;
        return overwrite;
    }
};

} // namespace pixmora::test
