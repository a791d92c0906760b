#pragma once

#include "core/iconfile/IconFileProperties.h"

#include <QCoreApplication>

namespace pixmora {

// The icon file's properties while the dialog edits them: each change is checked as the file's
// kind needs it and refused with the reason (an empty text: done). Nothing here is the document's
// until the dialog gives change() back.
class PropertiesEditor
{
    Q_DECLARE_TR_FUNCTIONS(PropertiesEditor)

public:
    explicit PropertiesEditor(const PropertiesSheet &sheet);

    bool isReadOnly() const { return !m_editable; }
    const aiftool::IconFileFields &fields() const { return m_fields; }
    const QVector<IconPairEntry> &pairs() const { return m_pairs; }
    // The list line of pair i: its size and depths, or the file a new one comes from.
    QString pairText(int i) const;

    QString setUid(const QString &text);
    QString addCaption(quint16 language, const QString &text);
    QString changeCaption(int index, quint16 language, const QString &text);
    QString removeCaption(int index);
    void setHidden(bool hidden);
    void setEmbeddability(quint8 value);
    void setSupportsNewFile(bool supports);
    QString addDataType(qint16 priority, const QString &type);
    QString changeDataType(int index, qint16 priority, const QString &type);
    QString removeDataType(int index);
    // A new pair at the end, from a picture file as a donor picture is imported: the colours, and
    // the transparency as the mask (an opaque mask for a picture without it).
    QString addPair(const QString &picturePath);
    QString removePair(int index);

    // Why a caption's text does not fit a file of that kind (8-bit or 16-bit), empty when it does.
    static QString captionTextProblem(const QString &text, bool epocR5);

    // Something differs from what the dialog was shown.
    bool isChanged() const;
    PropertiesChange change() const { return {m_fields, m_pairs}; }

private:
    QString refusal() const;
    // Why an entry cannot be changed or removed (a read-only file, none chosen); empty when it can.
    QString entryRefusal(int index, std::size_t count, const QString &noneChosen) const;
    QString captionProblem(int index, quint16 language, const QString &text) const;
    QString dataTypeProblem(const QString &type) const;

    aiftool::IconFileFields m_shown;
    aiftool::IconFileFields m_fields;
    QVector<IconPairSummary> m_summaries;
    QVector<IconPairEntry> m_pairs;
    bool m_editable;
};

} // namespace pixmora
