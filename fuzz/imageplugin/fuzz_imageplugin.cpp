// The image plugin as Qt programs use it, on arbitrary bytes: QImageReader either reads an image
// of the size it announced or fails, a scaled read gives exactly the size asked, and whatever was
// read is written by QImageWriter and read back whole.
#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QLoggingCategory>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kFramesTried = 16; // a few bytes can promise millions of repeated slots

void require(bool condition)
{
    if (!condition)
        std::abort();
}

void writeAndReadBack(const QImage &image)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QImageWriter writer(&out, "mbm");
    require(writer.write(image));
    out.close();
    out.open(QIODevice::ReadOnly);
    QImageReader back(&out, "mbm");
    const QImage again = back.read();
    require(again.size() == image.size() && again.hasAlphaChannel() == image.hasAlphaChannel());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Refusals are the expected outcome here; their warnings would only slow the run down.
    static const bool quiet = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("pixmora.imageformat.warning=false"));
        return true;
    }();
    (void)quiet;
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "mbm");
    reader.setAutoDetectImageFormat(false); // only ours: the other formats are not under test
    const int count = reader.imageCount();  // -1 when the plugin does not take the bytes at all
    const int tried = std::min(count, kFramesTried);
    for (int i = 0; i < tried; ++i) {
        require(reader.currentImageNumber() == i);
        const QSize announced = reader.size();
        const QImage image = reader.read();
        if (image.isNull())
            continue;
        require(image.size() == announced);
        require(image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32);
        if (i == 0)
            writeAndReadBack(image);
    }
    if (count > 0) {
        require(reader.jumpToImage(count - 1));
        require(!reader.jumpToImage(count));
        reader.setScaledSize(QSize(7, 5));
        const QImage scaled = reader.read();
        require(scaled.isNull() || scaled.size() == QSize(7, 5));
        require(reader.read().isNull()); // past the last
    }
    return 0;
}
