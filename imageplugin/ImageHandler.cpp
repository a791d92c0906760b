#include "ImageHandler.h"

#include "MbmEncoding.h"

#include <QFile>
#include <QIODevice>
#include <QLoggingCategory>
#include <QVariant>

namespace pixmora::imageplugin {

namespace {

Q_LOGGING_CATEGORY(lcImages, "pixmora.imageformat", QtWarningMsg)

constexpr qint64 kChunk = 64 * 1024;

// The device's bytes from where it stands, or nothing when there are more than any file we read.
std::optional<QByteArray> readLimited(QIODevice *device)
{
    if (!device->isSequential()) {
        if (device->size() - device->pos() > imaging::kMaxFileBytes)
            return std::nullopt;
        return device->readAll();
    }
    QByteArray bytes;
    while (bytes.size() <= imaging::kMaxFileBytes) {
        const QByteArray chunk = device->read(kChunk);
        if (chunk.isEmpty())
            return bytes;
        bytes += chunk;
    }
    return std::nullopt;
}

QByteArray formatOf(imaging::FileKind kind)
{
    switch (kind) {
    case imaging::FileKind::IconFile:
    case imaging::FileKind::ResourceIconFile:
        return "aif";
    case imaging::FileKind::ScalableIcons:
        return "mif";
    default:
        return "mbm";
    }
}

// A bitmap without alpha or mask reads as an opaque image, so that writing it again gives 24-bit
// colour rather than 32-bit with a blank alpha channel. A vector icon's coverage is its alpha.
bool opaque(const imaging::FrameInfo &frame)
{
    return frame.kind != imaging::FrameKind::Scalable && !frame.hasAlpha && !frame.hasMask();
}

// The bitmaps a .mif names live in the .mbm beside it, which only a device with a file name shows.
QByteArray siblingBitmapsFor(const QIODevice *device, const QByteArray &bytes)
{
    const auto *file = qobject_cast<const QFile *>(device);
    if (!file || file->fileName().isEmpty() || imaging::sniff(bytes) != imaging::FileKind::ScalableIcons)
        return {};
    return imaging::siblingBitmapsOf(file->fileName());
}

} // namespace

bool ImageHandler::canRead(QIODevice *device)
{
    return device && imaging::sniff(device->peek(16)).has_value();
}

bool ImageHandler::canRead() const
{
    if (m_loaded) {
        const imaging::ImageFile *opened = file();
        return opened && m_next < opened->frameCount();
    }
    const QIODevice *source = device();
    if (!source)
        return false;
    const auto kind = imaging::sniff(const_cast<QIODevice *>(source)->peek(16));
    if (!kind)
        return false;
    setFormat(formatOf(*kind));
    return true;
}

const imaging::ImageFile *ImageHandler::file() const
{
    if (!m_loaded) {
        m_loaded = true;
        QIODevice *source = device();
        if (!source || !source->isReadable())
            return nullptr;
        const std::optional<QByteArray> bytes = readLimited(source);
        imaging::ImageFile::Opened opened = bytes
            ? imaging::ImageFile::open(*bytes, imaging::Language::English, siblingBitmapsFor(source, *bytes))
            : imaging::ImageFile::Opened{std::nullopt, QStringLiteral("file too large")};
        if (!opened.file)
            qCWarning(lcImages) << "cannot read:" << opened.error;
        m_file = std::move(opened.file);
    }
    return m_file ? &*m_file : nullptr;
}

bool ImageHandler::read(QImage *image)
{
    const imaging::ImageFile *opened = file();
    if (!opened || m_next >= opened->frameCount())
        return false;
    const int number = m_next++;
    const imaging::Decoded decoded =
        m_scaledSize.isValid() ? opened->render(number, m_scaledSize) : opened->decode(number);
    if (decoded.image.isNull()) {
        qCWarning(lcImages) << "cannot read image" << number + 1 << "of" << opened->frameCount() << ":"
                            << decoded.error;
        return false;
    }
    *image = opaque(opened->frame(number)) ? decoded.image.convertToFormat(QImage::Format_RGB32) : decoded.image;
    return true;
}

bool ImageHandler::write(const QImage &image)
{
    QIODevice *target = device();
    if (m_written || !target || !target->isWritable())
        return false;
    const imaging::Encoded encoded = imaging::encodeMultiBitmap(image);
    if (encoded.bytes.isEmpty()) {
        qCWarning(lcImages) << "cannot write:" << encoded.error;
        return false;
    }
    m_written = true;
    return target->write(encoded.bytes) == encoded.bytes.size();
}

int ImageHandler::imageCount() const
{
    const imaging::ImageFile *opened = file();
    return opened ? opened->frameCount() : 0;
}

int ImageHandler::currentImageNumber() const
{
    return m_next;
}

bool ImageHandler::jumpToImage(int imageNumber)
{
    const imaging::ImageFile *opened = file();
    if (!opened || imageNumber < 0 || imageNumber >= opened->frameCount())
        return false;
    m_next = imageNumber;
    return true;
}

bool ImageHandler::jumpToNextImage()
{
    return jumpToImage(m_next + 1);
}

QVariant ImageHandler::option(ImageOption option) const
{
    switch (option) {
    case Size: {
        const imaging::ImageFile *opened = file();
        if (!opened || m_next >= opened->frameCount())
            return {};
        return opened->frame(m_next).size;
    }
    case ScaledSize:
        return m_scaledSize;
    case ImageFormat: {
        const imaging::ImageFile *opened = file();
        if (!opened || m_next >= opened->frameCount())
            return {};
        return opaque(opened->frame(m_next)) ? QImage::Format_RGB32 : QImage::Format_ARGB32;
    }
    default:
        return {};
    }
}

void ImageHandler::setOption(ImageOption option, const QVariant &value)
{
    if (option == ScaledSize)
        m_scaledSize = value.toSize();
}

bool ImageHandler::supportsOption(ImageOption option) const
{
    return option == Size || option == ScaledSize || option == ImageFormat;
}

} // namespace pixmora::imageplugin
