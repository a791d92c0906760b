#include "core/scalable/ScalableIcons.h"

#include "core/pipeline/FileOps.h"
#include "core/pipeline/ListingParser.h"

#include "ImageFile.h"
#include "formats/Mif.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace pixmora {

namespace {

namespace imaging = pixmora::imaging;

imaging::Language readerLanguage(Language language)
{
    return language == Language::Russian ? imaging::Language::Russian : imaging::Language::English;
}

QString refusal(const QString &path, const QString &reason)
{
    return ScalableIcons::tr("файл %1 не открыт: %2").arg(nameWithoutFolder(path), reason);
}

BitmapInfo rowOf(const imaging::FrameInfo &frame)
{
    const ColourKind kind = !frame.colour ? ColourKind::Monochrome
        : frame.hasAlpha                  ? ColourKind::ColourWithAlpha
                                          : ColourKind::Colour;
    return BitmapInfo{frame.size, frame.depth, kind};
}

std::span<const std::uint8_t> bytesOf(const QByteArray &bytes)
{
    return {reinterpret_cast<const std::uint8_t *>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}

int frameIndex(std::uint32_t bitmap)
{
    return static_cast<int>(std::min<std::uint32_t>(bitmap, INT32_MAX));
}

QImage opaqueMask(QSize size)
{
    QImage mask(size, QImage::Format_Grayscale8);
    mask.fill(0);
    return mask;
}

} // namespace

ScalableIcons::~ScalableIcons() = default;

ScalableIcons::Opened ScalableIcons::open(const QString &path, Language language)
{
    const QFileInfo info(path);
    if (info.size() > imaging::kMaxFileBytes)
        return Opened{nullptr, refusal(path, tr("файл больше %1 МБ").arg(imaging::kMaxFileBytes >> 20))};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Opened{nullptr, refusal(path, file.errorString())};
    const QByteArray bytes = file.readAll();
    // The reader's own reasons, whatever else the bytes might be; its entries also say which
    // bitmaps a bitmap icon has.
    const auto entries = formats::scalable::readMif(bytesOf(bytes));
    if (!entries)
        return Opened{nullptr, refusal(path, QString::fromStdString(formats::scalable::describe(entries.error())))};
    const QByteArray siblingBytes = imaging::siblingBitmapsOf(path);
    imaging::ImageFile::Opened read = imaging::ImageFile::open(bytes, readerLanguage(language), siblingBytes);
    if (!read.file)
        return Opened{nullptr, refusal(path, read.error)};
    if (read.file->kind() != imaging::FileKind::ScalableIcons
        || entries.value().icons.size() != static_cast<std::size_t>(read.file->frameCount()))
        return Opened{nullptr, refusal(path, tr("это не файл масштабируемых иконок"))};

    std::shared_ptr<ScalableIcons> icons(new ScalableIcons);
    icons->m_file = std::make_shared<const imaging::ImageFile>(std::move(*read.file));
    if (!siblingBytes.isEmpty()) {
        imaging::ImageFile::Opened sibling = imaging::ImageFile::open(siblingBytes, readerLanguage(language));
        if (sibling.file)
            icons->m_sibling = std::make_shared<const imaging::ImageFile>(std::move(*sibling.file));
    }
    for (int i = 0; i < icons->m_file->frameCount(); ++i) {
        const imaging::FrameInfo frame = icons->m_file->frame(i);
        const formats::scalable::Icon &entry = entries.value().icons[static_cast<std::size_t>(i)];
        Icon icon;
        icon.problem = frame.problem;
        icon.vector = frame.kind == imaging::FrameKind::Scalable;
        if (icon.vector) {
            icon.format = frame.vectorFormat;
            icon.picture = rowOf(frame);
            icon.mask = BitmapInfo{frame.size, frame.maskDepth, ColourKind::Monochrome};
        } else if (icon.problem.isEmpty() && icons->m_sibling) {
            icon.bitmap = entry.bitmap;
            icon.maskBitmap = entry.maskBitmap;
            icon.picture = rowOf(icons->m_sibling->frame(frameIndex(entry.bitmap)));
            if (entry.maskBitmap)
                icon.mask = rowOf(icons->m_sibling->frame(frameIndex(*entry.maskBitmap)));
        }
        icons->m_icons.push_back(icon);
    }
    return Opened{std::move(icons), {}};
}

QVector<BitmapInfo> ScalableIcons::rows() const
{
    QVector<BitmapInfo> rows;
    for (const Icon &icon : m_icons)
        rows << icon.picture << icon.mask;
    return rows;
}

QStringList ScalableIcons::linesOf(const Icon &icon, int firstRow) const
{
    const QString word = icon.vector ? icon.format : QStringLiteral("Bitmap");
    if (!icon.problem.isEmpty())
        return {QStringLiteral("%1 %2  unreadable").arg(firstRow).arg(word),
                QStringLiteral("%1 %2  unreadable").arg(firstRow + 1).arg(word)};
    QStringList lines{listLine(icon.picture, firstRow, word)};
    // A vector icon without a mask depth of its own is still masked by its coverage.
    if ((icon.vector && icon.mask.bitsPerPixel == 0) || (!icon.vector && !icon.maskBitmap))
        lines << QStringLiteral("%1 %2  %3 x %4  no mask")
                     .arg(firstRow + 1)
                     .arg(word)
                     .arg(icon.picture.size.width())
                     .arg(icon.picture.size.height());
    else
        lines << listLine(icon.mask, firstRow + 1, word);
    return lines;
}

QStringList ScalableIcons::lines() const
{
    QStringList lines;
    for (std::size_t i = 0; i < m_icons.size(); ++i)
        lines << linesOf(m_icons[i], static_cast<int>(2 * i));
    return lines;
}

bool ScalableIcons::isVector(int icon) const
{
    return icon >= 0 && icon < iconCount() && m_icons[static_cast<std::size_t>(icon)].vector;
}

QString ScalableIcons::problem(int icon) const
{
    if (icon < 0 || icon >= iconCount())
        return tr("нет иконки с номером %1").arg(icon + 1);
    return m_icons[static_cast<std::size_t>(icon)].problem;
}

PicturePair ScalableIcons::pair(int icon, QSize size, QString *error) const
{
    if (const QString why = problem(icon); !why.isEmpty()) {
        *error = why;
        return {};
    }
    const Icon &entry = m_icons[static_cast<std::size_t>(icon)];
    if (entry.vector) {
        const imaging::Decoded drawn = m_file->render(icon, size);
        if (drawn.image.isNull()) {
            *error = drawn.error;
            return {};
        }
        return splitAlpha(drawn.image);
    }
    const imaging::Decoded picture = m_sibling->decode(frameIndex(entry.bitmap));
    if (picture.image.isNull()) {
        *error = picture.error;
        return {};
    }
    PicturePair pair{picture.image.convertToFormat(QImage::Format_RGB32), opaqueMask(picture.image.size())};
    if (entry.maskBitmap) {
        const imaging::Decoded mask = m_sibling->decode(frameIndex(*entry.maskBitmap));
        if (mask.image.isNull()) {
            *error = mask.error;
            return {};
        }
        pair.mask = mask.image.convertToFormat(QImage::Format_RGB32);
    }
    return pair;
}

QByteArray ScalableIcons::svgText(int icon) const
{
    if (!isVector(icon))
        return {};
    return QByteArray::fromStdString(m_file->svgText(icon));
}

} // namespace pixmora
