#pragma once

#include "source/IconFileFields.h"

#include <QCoreApplication>
#include <QImage>
#include <QSize>
#include <QString>

#include <span>

namespace pixmora {

// What a new icon file is to hold: the application's UID, one caption, its kind and one icon pair.
struct NewIconRequest
{
    quint32 uid = 0;
    QString caption;
    quint16 language = 1; // ELangEnglish
    bool epocR5 = false;  // an 8-bit EPOC Release 5 file instead of a Unicode one
    QSize size = QSize(44, 44);
    QString picturePath; // a picture in any format Qt reads (PNG with transparency); empty: blank
};

// The icon sizes a new file offers, with what each is for ("Series 60, context pane").
struct IconSizePreset
{
    QSize size;
    const char *use; // marked for translation in NewIconFile's context
};
std::span<const IconSizePreset> iconSizePresets();

// A new icon file from a request: checked, its fields, its pair and the name its save proposes.
class NewIconFile
{
    Q_DECLARE_TR_FUNCTIONS(NewIconFile)

public:
    explicit NewIconFile(const NewIconRequest &request);

    // Why the request makes no icon file, empty when it does: a UID of 0, an empty caption, one the
    // kind cannot hold, a side outside 1 to 176.
    QString problem() const;

    // One caption, one icon; the flags as most applications have them.
    aiftool::IconFileFields fields() const;

    // The pair at the request's size: the picture file's colours and transparency stretched to it,
    // or a white picture with an opaque mask. False with the reason when the file cannot be read.
    bool makePair(QImage *picture, QImage *mask, QString *error) const;

    // The depth option of the picture (a Unicode file's 24-bit colour, an EPOC R5 file's 8-bit
    // colour, which its devices show) and of the mask (1 bit, 4-bit grey with halftones).
    QString pictureDepthOption() const;
    static QString maskDepthOption(const QImage &mask);

    // The caption as a file name: characters that file names do not hold become "_"; "Icon" for
    // a caption of nothing else.
    static QString proposedName(const QString &caption);

private:
    NewIconRequest m_request;
};

} // namespace pixmora
