// pixmora-thumbnailer -s SIZE INPUT OUTPUT.png: the preview file managers show for icon files,
// multi-bitmap files and scalable icon files. Exits non-zero and leaves no output on anything it
// cannot read.
// pixmora-thumbnailer --version names the program and its version.
#include "Thumbnail.h"

#include <QFile>
#include <QString>

#include <cstdio>
#include <span>

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitBadInput = 1;
constexpr int kExitCannotWrite = 3;
constexpr int kMaxSize = 4096;

int complain(int code, const QString &text)
{
    std::fprintf(stderr, "pixmora-thumbnailer: %s\n", text.toLocal8Bit().constData());
    return code;
}

using pixmora::thumbnailer::Language;
using pixmora::thumbnailer::say;

int usage()
{
    return complain(
        kExitUsage,
        QStringLiteral("usage: pixmora-thumbnailer -s SIZE INPUT OUTPUT.png | pixmora-thumbnailer --version"));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && QString::fromLocal8Bit(argv[1]) == QLatin1String("--version")) {
        std::printf("pixmora-thumbnailer %s\n", PIXMORA_VERSION);
        return 0;
    }
    if (argc != 5 || QString::fromLocal8Bit(argv[1]) != QLatin1String("-s"))
        return usage();
    bool sizeOk = false;
    const int size = QString::fromLocal8Bit(argv[2]).toInt(&sizeOk);
    if (!sizeOk || size < 1 || size > kMaxSize)
        return usage();
    const Language language = tessaro::languageForLocale(tessaro::localeFromEnvironment());
    const QString input = QString::fromLocal8Bit(argv[3]);
    const QString output = QString::fromLocal8Bit(argv[4]);

    QFile file(input);
    if (!file.open(QIODevice::ReadOnly))
        return complain(kExitBadInput, input + QStringLiteral(": ") + file.errorString());
    if (file.size() > pixmora::imaging::kMaxFileBytes)
        return complain(kExitBadInput,
                        input + QStringLiteral(": ") + say(language, "файл слишком большой", "file too large"));
    const QByteArray bytes = file.readAll();
    const std::span<const std::uint8_t> view(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                             std::size_t(bytes.size()));

    // A .mif keeps the bitmaps of some icons in the .mbm beside it.
    const QByteArray siblings = pixmora::imaging::sniff(bytes) == pixmora::imaging::FileKind::ScalableIcons
        ? pixmora::imaging::siblingBitmapsOf(input)
        : QByteArray();
    const pixmora::thumbnailer::Decoded thumbnail = pixmora::thumbnailer::thumbnailOf(view, size, language, siblings);
    if (thumbnail.image.isNull())
        return complain(kExitBadInput, input + QStringLiteral(": ") + thumbnail.error);
    QString error;
    if (!pixmora::thumbnailer::writePng(thumbnail.image, output, error))
        return complain(kExitCannotWrite, output + QStringLiteral(": ") + error);
    return 0;
}
