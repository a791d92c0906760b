#pragma once

#include <QString>
#include <QStringList>

namespace pixmora {

// The editor's settings file: a plain INI text file (UTF-8, "key=value" lines under "[Section]"
// headers) whose values are stored exactly as given, without any escaping, so a person can read
// and edit it. Reads fall back to the caller's default when a key is missing or does not parse;
// each write replaces the file at once (written whole, then renamed), keeping every other line.
class Settings
{
public:
    static constexpr const char *Section = "Pixmora";

    // Loads the file if it exists; a missing or unreadable file reads as empty.
    explicit Settings(const QString &filePath);

    QString filePath() const { return m_path; }

    // Keys and section names are matched without regard to case, as Windows INI files are.
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;
    QString readString(const QString &section, const QString &key, const QString &defaultValue) const;

    // Each returns false when the file could not be written; the value is kept in memory anyway.
    bool writeInteger(const QString &section, const QString &key, int value);
    bool writeBool(const QString &section, const QString &key, bool value);
    bool writeString(const QString &section, const QString &key, const QString &value);

    // Parses a decimal integer with optional sign and surrounding blanks.
    static bool parseInteger(const QString &text, int &value);

private:
    int findSection(const QString &section) const;
    int findKey(const QString &section, const QString &key) const;
    bool save() const;

    QString m_path;
    QStringList m_lines; // the file as read, lines without their ends
};

} // namespace pixmora
