// .mif files as frames: each icon's payload becomes SVG text once, when the file is opened, and
// is drawn at the size asked; icons kept in the sibling .mbm are its picture/mask pairs.
#include "ImageFile.h"

#include "Masks.h"
#include "SvgRenderer.h"
#include "formats/Mif.h"

#include <QFileInfo>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>

namespace pixmora::imaging {

namespace {

using Span = std::span<const std::uint8_t>;
namespace mif = formats::scalable;

// Bits and colour of a depth code, as FrameInfo tells bitmaps.
void describeDepth(std::uint32_t code, FrameInfo &info)
{
    static constexpr int kBits[] = {0, 1, 2, 4, 8, 4, 8, 16, 24, 0, 12, 32};
    info.depth = code < std::size(kBits) ? kBits[code] : 0;
    info.colour = code >= 5 && code < std::size(kBits);
    info.maskDepth = mif::maskBits(0); // replaced below when the block names one
}

// A side of the view box in whole pixels. Huge and non-numeric sides become one far past kMaxPixels,
// refused when drawn, instead of overflowing an int.
int roundedUp(double side)
{
    constexpr double kFarTooLarge = 1 << 20;
    return side < kFarTooLarge ? std::max(1, int(std::ceil(side - 1e-6))) : int(kFarTooLarge);
}

QSize roundedUp(QSizeF size)
{
    return QSize(roundedUp(size.width()), roundedUp(size.height()));
}

} // namespace

void applyMask(QImage &image, const QImage &mask)
{
    if (mask.size() != image.size())
        return;
    const QImage grey = mask.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const auto *m = reinterpret_cast<const QRgb *>(grey.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int level = (2 * qRed(m[x]) + 5 * qGreen(m[x]) + qBlue(m[x])) / 8;
            const int alpha = std::min(qAlpha(line[x]), 255 - level);
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), alpha);
        }
    }
}

QByteArray siblingBitmapsOf(const QString &mifPath)
{
    const QFileInfo info(mifPath);
    const QDir folder = info.absoluteDir();
    const QString stem = info.completeBaseName();
    // The usual spellings first; the folder is listed only for the rare mixed-case ones.
    QStringList names{stem + QStringLiteral(".mbm"), stem + QStringLiteral(".MBM")};
    if (!QFileInfo::exists(folder.filePath(names[0])) && !QFileInfo::exists(folder.filePath(names[1])))
        names = folder.entryList({stem + QStringLiteral(".[mM][bB][mM]")}, QDir::Files);
    for (const QString &name : names) {
        const QFileInfo candidate(folder.filePath(name));
        QFile file(candidate.filePath());
        if (candidate.isFile() && candidate.size() <= kMaxFileBytes && file.open(QIODevice::ReadOnly))
            return file.readAll();
    }
    return {};
}

ImageFile::Opened ImageFile::openScalable(QByteArray bytes, Language language, QByteArray siblingBitmaps)
{
    ImageFile file;
    file.m_bytes = std::move(bytes);
    file.m_kind = FileKind::ScalableIcons;
    file.m_language = language;
    const Span span = file.bytes();
    const mif::Outcome<mif::MifFile> read = mif::readMif(span);
    if (!read)
        return Opened{std::nullopt, QString::fromStdString(formats::scalable::describe(read.error()))};
    QString siblingProblem = say(language, "соседнего файла .mbm нет", "the sibling .mbm is missing");
    if (!siblingBitmaps.isEmpty()) {
        Opened sibling = open(std::move(siblingBitmaps), language);
        if (sibling.file && (sibling.file->kind() == FileKind::FileStore || sibling.file->kind() == FileKind::RomImage))
            file.m_siblingFile = std::make_shared<const ImageFile>(std::move(*sibling.file));
        else
            siblingProblem =
                say(language, "соседний файл .mbm не читается: %1", "the sibling .mbm cannot be read: %1")
                    .arg(sibling.file ? say(language, "не файл рисунков", "not a multi-bitmap file") : sibling.error);
    }
    for (const mif::Icon &icon : read.value().icons) {
        ScalableFrame frame;
        if (icon.inSiblingBitmaps) {
            frame.bitmap = icon.bitmap;
            frame.maskBitmap = icon.maskBitmap;
            frame.info.kind = FrameKind::Icon;
            if (!file.m_siblingFile) {
                frame.info.problem =
                    say(language, "рисунок %1: %2", "bitmap %1: %2").arg(icon.bitmap).arg(siblingProblem);
            } else {
                const FrameInfo picture =
                    file.m_siblingFile->frame(int(std::min<std::uint32_t>(icon.bitmap, INT32_MAX)));
                frame.info = picture;
                frame.info.kind = FrameKind::Icon;
                if (icon.maskBitmap) {
                    const FrameInfo mask =
                        file.m_siblingFile->frame(int(std::min<std::uint32_t>(*icon.maskBitmap, INT32_MAX)));
                    if (frame.info.problem.isEmpty())
                        frame.info.problem = mask.problem;
                    frame.info.maskDepth = mask.depth;
                }
            }
            file.m_scalable.push_back(std::move(frame));
            continue;
        }
        const mif::Block &block = read.value().blocks[icon.block];
        frame.info.kind = FrameKind::Scalable;
        frame.info.vectorFormat = block.type == mif::PayloadType::Nvg ? QStringLiteral("NVG") : QStringLiteral("SVG");
        frame.info.animated = block.animated;
        describeDepth(block.depth, frame.info);
        frame.info.maskDepth = mif::maskBits(block.maskDepth);
        const auto picture = mif::decodeBlock(span, block);
        if (!picture) {
            frame.info.problem = QString::fromStdString(formats::scalable::describe(picture.error()));
        } else {
            frame.svg = picture.value().svg;
            std::optional<QSizeF> size;
            if (picture.value().viewBox)
                size = QSizeF(picture.value().viewBox->width, picture.value().viewBox->height);
            if (!size || size->isEmpty())
                size = intrinsicSize(frame.svg);
            if (size && !size->isEmpty())
                frame.info.size = roundedUp(*size);
            else if (const QString unreadable = svgReadProblem(frame.svg); !unreadable.isEmpty())
                frame.info.problem = unreadable;
            else // drawn in its own units, as a browser draws such an SVG
                frame.info.size = QSize(kUnsizedScalableSide, kUnsizedScalableSide);
        }
        file.m_scalable.push_back(std::move(frame));
    }
    return Opened{std::move(file), {}};
}

Decoded ImageFile::decodeScalable(int index, std::optional<QSize> size) const
{
    const ScalableFrame &frame = m_scalable[std::size_t(index)];
    if (!frame.info.problem.isEmpty())
        return Decoded{QImage(), frame.info.problem};
    if (frame.info.kind == FrameKind::Icon) {
        Decoded picture = m_siblingFile->decode(int(std::min<std::uint32_t>(frame.bitmap, INT32_MAX)));
        if (picture.image.isNull() || !frame.maskBitmap)
            return picture;
        const Decoded mask = m_siblingFile->decode(int(std::min<std::uint32_t>(*frame.maskBitmap, INT32_MAX)));
        if (mask.image.isNull())
            return mask;
        applyMask(picture.image, mask.image);
        return picture;
    }
    const QSize target = size.value_or(frame.info.size);
    if (target.isEmpty() || std::uint64_t(target.width()) * std::uint64_t(target.height()) > kMaxPixels)
        return Decoded{QImage(),
                       say(m_language, "недопустимый размер: %1 x %2", "size out of range: %1 x %2")
                           .arg(target.width())
                           .arg(target.height())};
    QString error;
    QImage image = renderSvg(frame.svg, target, error, m_language);
    return Decoded{image, error};
}

std::string ImageFile::svgText(int index) const
{
    if (m_kind != FileKind::ScalableIcons || index < 0 || index >= frameCount())
        return {};
    return m_scalable[std::size_t(index)].svg;
}

} // namespace pixmora::imaging
