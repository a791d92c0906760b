#include "core/editor/RecentFiles.h"

#include "core/settings/Settings.h"

#include <QFileInfo>

namespace pixmora {

namespace {

// The name a file is known by: its canonical path while it exists, else its absolute path.
QString identity(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

QString fileKey(int number)
{
    return QStringLiteral("File%1").arg(number);
}

} // namespace

int RecentFiles::indexOf(const QString &path) const
{
    const QString wanted = identity(path);
    for (int i = 0; i < m_paths.size(); ++i) {
        if (identity(m_paths[i]) == wanted)
            return i;
    }
    return -1;
}

void RecentFiles::add(const QString &path)
{
    if (path.trimmed().isEmpty())
        return;
    remove(path);
    m_paths.prepend(identity(path));
    while (m_paths.size() > Capacity)
        m_paths.removeLast();
}

bool RecentFiles::remove(const QString &path)
{
    const int i = indexOf(path);
    if (i < 0)
        return false;
    m_paths.removeAt(i);
    return true;
}

void RecentFiles::setPaths(const QStringList &paths)
{
    m_paths.clear();
    // Oldest first, so the first given ends at the top.
    for (auto it = paths.crbegin(); it != paths.crend(); ++it)
        add(*it);
}

void RecentFiles::read(const Settings &settings)
{
    const QString section = QString::fromLatin1(Section);
    QStringList stored;
    for (int n = 1; n <= Capacity; ++n)
        stored << settings.readString(section, fileKey(n), QString());
    setPaths(stored);
}

void RecentFiles::write(Settings &settings) const
{
    const QString section = QString::fromLatin1(Section);
    // Every key is written, so a shorter list leaves no stale entry behind.
    for (int n = 1; n <= Capacity; ++n)
        settings.writeString(section, fileKey(n), n <= m_paths.size() ? m_paths[n - 1] : QString());
}

} // namespace pixmora
