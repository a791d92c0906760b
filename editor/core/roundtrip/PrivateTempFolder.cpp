/*
 * Makes a temporary folder on the first call of path() and returns the same one from then on.
 */
#include "core/roundtrip/PrivateTempFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace pixmora {

// Defined here because the header only forward-declares QTemporaryDir, which unique_ptr needs
// complete to delete it.
PrivateTempFolder::PrivateTempFolder() = default;
PrivateTempFolder::~PrivateTempFolder() = default;

QString PrivateTempFolder::path()
{
    // After a failure m_dir stays null, so the next call tries again.
    if (!m_dir) {
        auto dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/pixmora-XXXXXX"));
        if (!dir->isValid())
            return {};
        // mkdtemp already gives 0700; say so explicitly rather than rely on it.
        if (!QFile::setPermissions(dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return {};
        m_dir = std::move(dir);
    }
    return m_dir->path();
}

void PrivateTempFolder::keep()
{
    if (m_dir)
        m_dir->setAutoRemove(false);
}

} // namespace pixmora
