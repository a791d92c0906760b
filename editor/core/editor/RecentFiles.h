#pragma once

#include <QString>
#include <QStringList>

namespace pixmora {

class Settings;

// The files opened last, newest first. One file appears once however it was named: a path that
// leads to the same file as an entry moves that entry to the top.
class RecentFiles
{
public:
    static constexpr int Capacity = 8;
    static constexpr const char *Section = "RecentFiles";

    const QStringList &paths() const { return m_paths; }

    // Puts the file at the top; the oldest entry beyond the capacity goes.
    void add(const QString &path);
    // Returns whether an entry for the file was there.
    bool remove(const QString &path);
    // Replaces the list, keeping the given order; empty names and repeats are skipped.
    void setPaths(const QStringList &paths);

    // File1 .. File8 of their own section, so the window's keys keep their place and order.
    void read(const Settings &settings);
    void write(Settings &settings) const;

private:
    int indexOf(const QString &path) const;

    QStringList m_paths;
};

} // namespace pixmora
