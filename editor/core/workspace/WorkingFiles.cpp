#include "core/workspace/WorkingFiles.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageWriter>
#include <QSaveFile>

namespace pixmora {

namespace {

// The info header's two resolution fields follow the 14-byte file header at 24 and 28.
void putResolution(QByteArray &bmp, QSize resolution)
{
    const auto put = [&bmp](int at, int value) {
        for (int i = 0; i < 4; ++i)
            bmp[at + i] = static_cast<char>((static_cast<quint32>(value) >> (8 * i)) & 0xFF);
    };
    if (bmp.size() >= 46) {
        put(38, resolution.width());
        put(42, resolution.height());
    }
}

} // namespace

bool writeBmpFile(const QImage &image, const QString &path, QString *error, QSize resolution)
{
    auto fail = [error](const QString &reason) {
        *error = reason;
        return false;
    };
    if (image.isNull())
        return fail(QCoreApplication::translate("WorkingFiles", "Нет рисунка для записи в файл %1").arg(path));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QCoreApplication::translate("WorkingFiles", "Не удалось создать файл %1: %2")
                        .arg(path, file.errorString()));
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(image))
        return fail(QCoreApplication::translate("WorkingFiles", "Не удалось записать файл %1: %2")
                        .arg(path, writer.errorString()));
    if (resolution.isValid())
        putResolution(bmp, resolution);
    if (file.write(bmp) != bmp.size() || !file.commit())
        return fail(QCoreApplication::translate("WorkingFiles", "Не удалось записать файл %1: %2")
                        .arg(path, file.errorString()));
    return true;
}

bool replaceFileWithCopy(const QString &source, const QString &target, QString *error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = in.errorString();
        return false;
    }
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        *error = out.errorString();
        return false;
    }
    const QByteArray bytes = in.readAll();
    // readAll() gives back whatever it got before an error, so a broken read shows only here;
    // without this check a truncated copy would be committed.
    if (in.error() != QFileDevice::NoError) {
        *error = in.errorString();
        out.cancelWriting();
        return false;
    }
    // A short write stops the || before commit(), so incomplete bytes never replace the target.
    if (out.write(bytes) != bytes.size() || !out.commit()) {
        *error = out.errorString();
        return false;
    }
    return true;
}

} // namespace pixmora
