#include "MbmEncoding.h"

#include "BmpReader.h"
#include "MbmFile.h"
#include "Palette.h"
#include "Pixels.h"

namespace pixmora::imaging {

namespace {

bmconv::Picture pictureOf(const QImage &argb, bool withAlpha)
{
    bmconv::Picture picture;
    picture.width = argb.width();
    picture.height = argb.height();
    picture.twipsWidth = bmconv::twipsFor(picture.width, argb.dotsPerMeterX());
    picture.twipsHeight = bmconv::twipsFor(picture.height, argb.dotsPerMeterY());
    const std::size_t pixels = std::size_t(picture.width) * std::size_t(picture.height);
    picture.rgb.reserve(pixels);
    if (withAlpha)
        picture.alpha.reserve(pixels);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            picture.rgb.push_back(line[x] & 0xFFFFFF);
            if (withAlpha)
                picture.alpha.push_back(std::uint8_t(qAlpha(line[x])));
        }
    }
    return picture;
}

} // namespace

Encoded encodeMultiBitmap(const QImage &image, Language language)
{
    if (image.isNull())
        return Encoded{{}, say(language, "нет рисунка", "no picture")};
    const bool withAlpha = image.hasAlphaChannel();
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    if (argb.isNull())
        return Encoded{{}, say(language, "не хватает памяти для рисунка", "not enough memory for the picture")};
    const bmconv::Depth depth = withAlpha ? bmconv::Depth::Colour32Alpha : bmconv::Depth::Colour24;
    static const bmconv::ColourIndex256 index256(bmconv::palette256()); // unused at these depths, asked for all the same
    auto bitmap = bmconv::encodePicture(pictureOf(argb, withAlpha), depth, index256);
    if (!bitmap.ok()) {
        const std::string_view why = bmconv::message(bitmap.error);
        return Encoded{{}, QString::fromUtf8(why.data(), qsizetype(why.size()))};
    }
    std::vector<bmconv::PackedBitmap> packed;
    packed.push_back(bmconv::packForStore(std::move(bitmap.value), true));
    const bmconv::Bytes file = bmconv::writeFileStore(packed);
    return Encoded{QByteArray(reinterpret_cast<const char *>(file.data()), qsizetype(file.size())), {}};
}

} // namespace pixmora::imaging
