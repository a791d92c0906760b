#pragma once

#include "source/IconFileFields.h"

#include <QCoreApplication>
#include <QImage>
#include <QSize>
#include <QString>
#include <QVector>

#include <optional>

namespace pixmora {

enum class DocumentKind;

// What an icon file says besides its bitmaps (application UID, captions, flags, data types, and
// the views, owned files and layout it keeps as they were), as read when the file opened and as
// the user changed it since. An icon file whose fields are not changed here says why.
class IconFileProperties
{
    Q_DECLARE_TR_FUNCTIONS(IconFileProperties)

public:
    // Nothing read: no icon file is open.
    IconFileProperties() = default;
    IconFileProperties(const aiftool::IconFileFields &fields, const QString &readOnlyReason);

    // The properties of the icon file whose working copy is at path, opened as kind: read in full,
    // shown read-only with the reason where they cannot be changed here, or only the reason when
    // they cannot be read. Other kinds have none.
    static IconFileProperties ofOpenedFile(const QString &path, DocumentKind kind);

    bool isRead() const { return m_read; }
    bool isEditable() const { return m_read && m_readOnlyReason.isEmpty(); }
    // Why the fields are shown read-only or not at all; empty when they may be changed.
    const QString &readOnlyReason() const { return m_readOnlyReason; }

    const aiftool::IconFileFields &fields() const { return m_fields; }
    void setFields(const aiftool::IconFileFields &fields) { m_fields = fields; }
    // The fields differ from those of the icon file's working copy (the icon count aside, which
    // follows the pairs): a save builds the file from them.
    bool fieldsChanged() const;
    // The working copy holds the fields now.
    void markWritten() { m_written = m_fields; }

private:
    aiftool::IconFileFields m_written;
    aiftool::IconFileFields m_fields;
    QString m_readOnlyReason;
    bool m_read = false;
};

// "0x10005B91": the form a UID is shown and typed in.
QString uidText(quint32 uid);
// A UID as typed: up to eight hex digits, "0x" before them or not; nothing for another text or 0.
std::optional<quint32> parseUid(const QString &text);

// A language of the platform's list as the editor names it: "English (1)".
QString languageText(quint16 code);

// One icon of the open file as the properties list it.
struct IconPairSummary
{
    QSize size;
    QString pictureDepth; // as bmconv's options name them: "c12"
    QString maskDepth;    // "1"; empty for a picture without a mask
};

// An icon pair as the properties dialog leaves it: one of the file's, or a new one.
struct IconPairEntry
{
    int existing = -1; // the pair's place when the dialog opened; -1: a new pair
    QImage picture;    // a new pair's picture (opaque) and mask (grey: black opaque)
    QImage mask;
    QString source; // the file a new pair came from, as the list names it
};

// What the properties dialog is shown and what it gives back.
struct PropertiesSheet
{
    IconFileProperties properties;
    QVector<IconPairSummary> pairs;
};
struct PropertiesChange
{
    aiftool::IconFileFields fields;
    QVector<IconPairEntry> pairs; // in their new order: the kept ones, then the new ones
};

} // namespace pixmora
