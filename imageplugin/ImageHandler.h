#pragma once
// Reads icon files, multi-bitmap files and scalable icon files for QImageReader, every icon or
// bitmap an image of its own, and writes a QImage as a multi-bitmap file of one bitmap.
#include "ImageFile.h"

#include <QImageIOHandler>
#include <QSize>

#include <optional>

namespace pixmora::imageplugin {

class ImageHandler : public QImageIOHandler
{
public:
    // True when the device's first bytes are those of a file we read; leaves it where it was.
    static bool canRead(QIODevice *device);

    // While images are left to read: a file is read whole on first need.
    bool canRead() const override;
    // Delivers image currentImageNumber() and moves on to the next, so that repeated reads walk
    // the list, as QImageReader promises for files of several images.
    bool read(QImage *image) override;
    // One bitmap a file: a second write to the same device is refused.
    bool write(const QImage &image) override;

    int imageCount() const override;
    int currentImageNumber() const override;
    bool jumpToImage(int imageNumber) override;
    bool jumpToNextImage() override;

    // Size and ImageFormat are those of the image read() delivers next (a scalable icon's Size is
    // its view box); ScaledSize renders it at that size.
    QVariant option(ImageOption option) const override;
    void setOption(ImageOption option, const QVariant &value) override;
    bool supportsOption(ImageOption option) const override;

private:
    // The device's bytes as frames; nullptr when it holds nothing we read. A .mif read from a
    // named file takes its bitmap icons from the .mbm beside it.
    const imaging::ImageFile *file() const;

    mutable bool m_loaded = false;
    mutable std::optional<imaging::ImageFile> m_file;
    int m_next = 0;
    QSize m_scaledSize;
    bool m_written = false;
};

} // namespace pixmora::imageplugin
