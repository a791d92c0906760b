#include "ImagePlugin.h"

#include "ImageHandler.h"

namespace pixmora::imageplugin {

namespace {

bool ours(const QByteArray &format)
{
    return format == "mbm" || format == "aif" || format == "mif";
}

} // namespace

QImageIOPlugin::Capabilities ImagePlugin::capabilities(QIODevice *device, const QByteArray &format) const
{
    if (!format.isEmpty() && !ours(format))
        return {};
    // Only multi-bitmap files are written; the content decides what is read, whatever the name.
    if (!device)
        return format == "mbm" ? Capabilities(CanRead | CanWrite) : Capabilities(CanRead);
    Capabilities capabilities;
    if (device->isReadable() && ImageHandler::canRead(device))
        capabilities |= CanRead;
    if (format == "mbm" && device->isWritable())
        capabilities |= CanWrite;
    return capabilities;
}

QImageIOHandler *ImagePlugin::create(QIODevice *device, const QByteArray &format) const
{
    auto *handler = new ImageHandler;
    handler->setDevice(device);
    handler->setFormat(format);
    return handler;
}

} // namespace pixmora::imageplugin
