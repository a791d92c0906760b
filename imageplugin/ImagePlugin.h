#pragma once
// The "pixmora" image format plugin: keys mbm, aif and mif, told apart from other files by content.
#include <QImageIOPlugin>

namespace pixmora::imageplugin {

class ImagePlugin : public QImageIOPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "pixmora.json")

public:
    Capabilities capabilities(QIODevice *device, const QByteArray &format) const override;
    QImageIOHandler *create(QIODevice *device, const QByteArray &format = QByteArray()) const override;
};

} // namespace pixmora::imageplugin
