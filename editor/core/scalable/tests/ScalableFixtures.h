#pragma once

// Small scalable icon files made field by field: a vector icon whose left half is red, and a
// bitmap icon of the .mbm beside the file, with the pixels both are known to have.
#include "Builders.h"
#include "testkit/FileBuilder.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace pixmora::test {

// A 32 x 16 view box, red on its left half only.
inline const QByteArray HalfRedSvg = QByteArrayLiteral(
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 32 16\">"
    "<rect x=\"0\" y=\"0\" width=\"16\" height=\"16\" fill=\"#ff0000\"/></svg>");

// The sibling's picture, 4 x 1: red, green, blue, white; its 8-bit mask: opaque, half, clear, a quarter.
inline const QRgb SiblingPixels[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};
inline const int SiblingMaskGreys[] = {0x00, 0x80, 0xFF, 0x40};

inline QByteArray bytesOf(const std::vector<std::uint8_t> &bytes)
{
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

inline QByteArray siblingMbm()
{
    using namespace tessaro::testkit;
    const auto picture = makeRecordWithData(4, 1, 24, 1, 0, {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255});
    const auto mask = makeRecordWithData(4, 1, 8, 0, 0, {0x00, 0x80, 0xFF, 0x40});
    return bytesOf(buildMultiBitmap({picture, mask}));
}

// Icon 1 is the half-red SVG (32 bits, 8-bit mask), icon 2 bitmaps 0 and 1 of the sibling .mbm.
inline QByteArray vectorAndBitmapMif()
{
    formats::scalable::testing::MifBuilder mif;
    mif.payloads = {{1, {HalfRedSvg.begin(), HalfRedSvg.end()}, 11, 4, 0}};
    mif.icons = {0, -1};
    return bytesOf(mif.build());
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The pair of files in `folder`: NAME.mif and, unless left out, NAME.mbm beside it.
inline QString writeScalableFiles(const QTemporaryDir &folder, const QString &name, bool withSibling = true)
{
    const QString mif = folder.filePath(name + QStringLiteral(".mif"));
    if (!writeBytes(mif, vectorAndBitmapMif()))
        return {};
    if (withSibling && !writeBytes(folder.filePath(name + QStringLiteral(".mbm")), siblingMbm()))
        return {};
    return mif;
}

} // namespace pixmora::test
