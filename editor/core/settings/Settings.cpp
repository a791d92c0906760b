/*
 * Holds the whole file as a list of lines: reads search the list afresh, and writes replace or
 * insert one line and then save everything. Only the constructor reads the file, so later changes
 * on disk are not seen and the next successful write replaces them. The line indexes from
 * findSection and findKey hold only until a line is inserted.
 */
#include "core/settings/Settings.h"

#include <QFile>
#include <QSaveFile>

namespace pixmora {

namespace {

// Blanks inside the brackets are dropped too, so "[ Pixmora ]" gives "Pixmora".
QString sectionName(const QString &line)
{
    const QString t = line.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2).trimmed();
    return QString();
}

bool isSectionLine(const QString &line)
{
    const QString t = line.trimmed();
    return t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'));
}

bool isComment(const QString &line)
{
    const QString t = line.trimmed();
    return t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'));
}

} // namespace

Settings::Settings(const QString &filePath)
    : m_path(filePath)
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QString text = QString::fromUtf8(file.readAll());
    // A byte order mark left in front of "[" would hide a section header on the first line.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Pairs go first; otherwise each "\r\n" would turn into two line breaks and add a blank line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_lines = text.split(QLatin1Char('\n'));
    // Splitting "a\n" gives "a" and an empty item. Since save() ends each line with a break,
    // keeping that item would add a blank line.
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
}

bool Settings::parseInteger(const QString &text, int &value)
{
    bool ok = false;
    // Text beyond the range of int fails as well, and value is then left untouched.
    const int parsed = text.trimmed().toInt(&ok, 10);
    if (ok)
        value = parsed;
    return ok;
}

int Settings::findSection(const QString &section) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        if (isSectionLine(m_lines[i]) && sectionName(m_lines[i]).compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Only the first section of that name is searched, and within it the first matching key wins.
int Settings::findKey(const QString &section, const QString &key) const
{
    const int start = findSection(section);
    if (start < 0)
        return -1;
    for (int i = start + 1; i < m_lines.size() && !isSectionLine(m_lines[i]); ++i) {
        const QString &line = m_lines[i];
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || isComment(line))
            continue;
        if (line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString Settings::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const int i = findKey(section, key);
    if (i < 0)
        return defaultValue;
    const QString &line = m_lines[i];
    // Cut at the first "=", so the line "K=a=b;c" gives "a=b;c".
    return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
}

int Settings::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    int value = defaultValue;
    if (findKey(section, key) >= 0 && parseInteger(readString(section, key, QString()), value))
        return value;
    return defaultValue;
}

bool Settings::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool Settings::writeString(const QString &section, const QString &key, const QString &value)
{
    // A line break inside a value would start a new line of the file.
    QString flat = value;
    flat.replace(QLatin1Char('\r'), QLatin1Char(' '));
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString line = key + QLatin1Char('=') + flat;

    const int existing = findKey(section, key);
    if (existing >= 0) {
        m_lines[existing] = line;
    } else {
        int start = findSection(section);
        if (start < 0) {
            m_lines << QLatin1Char('[') + section + QLatin1Char(']');
            start = m_lines.size() - 1;
        }
        // After the section's last key, before any blank lines that end it.
        int end = start + 1;
        while (end < m_lines.size() && !isSectionLine(m_lines[end]))
            ++end;
        // For "[Other]", "X1=5", "", "[pixmora]" end goes from 3 back to 2, ahead of the blank
        // line. The bound start + 1 keeps it below the header.
        while (end > start + 1 && m_lines[end - 1].trimmed().isEmpty())
            --end;
        m_lines.insert(end, line);
    }
    return save();
}

bool Settings::writeInteger(const QString &section, const QString &key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool Settings::writeBool(const QString &section, const QString &key, bool value)
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool Settings::save() const
{
    // Leaving before commit() keeps the old file as it was.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes;
    for (const QString &line : m_lines)
        bytes += line.toUtf8() + '\n';
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

} // namespace pixmora
