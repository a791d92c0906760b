#include "core/pipeline/StoreRefusal.h"

#include "bmconv/codec/StoreCheck.h"

#include <QCoreApplication>
#include <QFile>

#include <cmath>
#include <span>

namespace pixmora {

namespace {

using bmconv::StoreFault;
using Cause = StoreFault::Cause;

// The context of the texts below in the catalogue.
class StoreRefusal
{
    Q_DECLARE_TR_FUNCTIONS(StoreRefusal)
};

QString number(std::uint64_t value)
{
    return QString::number(value);
}

// Bitmaps are numbered as the editor's list numbers them, from 0.
QString bitmapNumber(std::uint32_t index)
{
    return QString::number(index);
}

// Megabytes with at most one decimal.
QString megabytes(std::uint64_t bytes)
{
    const double tenths = std::round(static_cast<double>(bytes) * 10.0 / (1024.0 * 1024.0));
    const QString text = QString::number(tenths / 10.0, 'f', 1);
    return text.endsWith(QLatin1String(".0")) ? text.chopped(2) : text;
}

QString contentName(bmconv::Content content)
{
    switch (content) {
    case bmconv::Content::Text:
        return StoreRefusal::tr("текст");
    case bmconv::Content::WindowsBitmap:
        return StoreRefusal::tr("рисунок Windows BMP");
    case bmconv::Content::PngImage:
        return StoreRefusal::tr("рисунок PNG");
    case bmconv::Content::JpegImage:
        return StoreRefusal::tr("рисунок JPEG");
    case bmconv::Content::GifImage:
        return StoreRefusal::tr("рисунок GIF");
    case bmconv::Content::IconFile:
        return StoreRefusal::tr("файл иконки (.aif)");
    case bmconv::Content::ScalableIconFile:
        return StoreRefusal::tr("масштабируемый файл иконки (.mif)");
    case bmconv::Content::InstallPackage:
        return StoreRefusal::tr("установочный пакет (.sis)");
    case bmconv::Content::Unknown:
        break;
    }
    return {};
}

QString fieldName(bmconv::HeaderField field)
{
    switch (field) {
    case bmconv::HeaderField::BitmapSize:
        return StoreRefusal::tr("размер записи");
    case bmconv::HeaderField::HeaderSize:
        return StoreRefusal::tr("размер заголовка");
    case bmconv::HeaderField::Width:
        return StoreRefusal::tr("ширина");
    case bmconv::HeaderField::Height:
        return StoreRefusal::tr("высота");
    case bmconv::HeaderField::BitsPerPixel:
        return StoreRefusal::tr("бит на пиксель");
    case bmconv::HeaderField::ColourFlag:
        return StoreRefusal::tr("признак цвета");
    case bmconv::HeaderField::PaletteEntries:
        return StoreRefusal::tr("число цветов палитры");
    case bmconv::HeaderField::Compression:
        return StoreRefusal::tr("сжатие");
    case bmconv::HeaderField::RecordUid:
        return StoreRefusal::tr("UID записи");
    case bmconv::HeaderField::DataOffset:
        return StoreRefusal::tr("смещение данных");
    }
    return {};
}

// Sides are signed; small values read best in decimal, others (mostly garbage) in hexadecimal.
QString hex(std::uint64_t value)
{
    return QStringLiteral("0x") + QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

QString fieldValue(bmconv::HeaderField field, std::uint64_t value)
{
    if (field == bmconv::HeaderField::Width || field == bmconv::HeaderField::Height)
        return QString::number(static_cast<qint32>(static_cast<quint32>(value)));
    return value < 0x10000 ? number(value) : hex(value);
}

QString truncation(const StoreFault &f, const QString &name)
{
    const QString ends = number(f.fileSize);
    switch (f.part) {
    case bmconv::Part::FileHeader:
        return StoreRefusal::tr("Ошибка: файл %1 обрезан: он кончается на байте %2, внутри заголовка файла")
            .arg(name, ends);
    case bmconv::Part::Trailer:
        return StoreRefusal::tr(
                   "Ошибка: файл %1 обрезан: он кончается на байте %2, а список картинок должен начинаться на байте %3")
            .arg(name, ends, number(f.at));
    case bmconv::Part::OffsetTable:
        return StoreRefusal::tr("Ошибка: файл %1 обрезан: он кончается на байте %2, после %3 из %4 смещений картинок")
            .arg(name, ends, number(f.present), number(f.count));
    case bmconv::Part::BitmapHeader:
        return StoreRefusal::tr("Ошибка: файл %1 обрезан: он кончается на байте %2, внутри заголовка картинки %3")
            .arg(name, ends, bitmapNumber(f.bitmap));
    case bmconv::Part::BitmapData:
        break;
    }
    return StoreRefusal::tr("Ошибка: файл %1 обрезан: он кончается на байте %2, внутри данных картинки %3")
        .arg(name, ends, bitmapNumber(f.bitmap));
}

QString headerField(const StoreFault &f, const QString &name)
{
    const QString field = fieldName(f.field);
    const QString found = fieldValue(f.field, f.found);
    if (f.expected == 0)
        return StoreRefusal::tr("Ошибка: файл %1 повреждён: в заголовке картинки %2 неверное поле «%3»: %4")
            .arg(name, bitmapNumber(f.bitmap), field, found);
    return StoreRefusal::tr("Ошибка: файл %1 повреждён: в заголовке картинки %2 неверное поле «%3»: %4 вместо %5")
        .arg(name, bitmapNumber(f.bitmap), field, found, fieldValue(f.field, f.expected));
}

// The fault in the user's words, naming the file as the user knows it.
QString refusalText(const StoreFault &f, const QString &name)
{
    switch (f.cause) {
    case Cause::EmptyFile:
        return StoreRefusal::tr("Ошибка: файл %1 пуст").arg(name);
    case Cause::NotMultiBitmap:
        if (f.content == bmconv::Content::Unknown)
            return StoreRefusal::tr("Ошибка: файл %1 не является файлом Symbian").arg(name);
        return StoreRefusal::tr("Ошибка: файл %1 не является mbm файлом: это %2").arg(name, contentName(f.content));
    case Cause::WrongUid:
        return StoreRefusal::tr("Ошибка: файл %1 не является mbm файлом: его UID%2 равен %3")
            .arg(name, QString::number(f.uidWord), hex(f.found));
    case Cause::BadUidChecksum:
        return StoreRefusal::tr("Ошибка: файл %1 повреждён: контрольная сумма его UID равна %2, а должна быть %3")
            .arg(name, hex(f.found), hex(f.expected));
    case Cause::Truncated:
        return truncation(f, name);
    case Cause::OffsetOutside:
        return StoreRefusal::tr(
                   "Ошибка: файл %1 повреждён: картинка %2 должна начинаться на байте %3, за концом файла (%4 байт)")
            .arg(name, bitmapNumber(f.bitmap), number(f.at), number(f.fileSize));
    case Cause::BadHeaderField:
        return headerField(f, name);
    case Cause::DataDoesNotExpand:
        return StoreRefusal::tr(
                   "Ошибка: файл %1 повреждён: сжатые данные картинки %2 не дают %3 байт, которые требует её заголовок")
            .arg(name, bitmapNumber(f.bitmap), number(f.expected));
    case Cause::SharedSlots:
        if (f.sameRecord)
            return StoreRefusal::tr(
                       "Ошибка: файл %1 не открыт: картинки %2 и %3 указывают на одну и ту же запись файла, "
                       "и распаковка повторила бы её")
                .arg(name, bitmapNumber(f.bitmap), bitmapNumber(f.otherBitmap));
        return StoreRefusal::tr("Ошибка: файл %1 не открыт: записи картинок %2 и %3 перекрываются в файле")
            .arg(name, bitmapNumber(f.bitmap), bitmapNumber(f.otherBitmap));
    case Cause::TooManyPixels:
        return StoreRefusal::tr(
                   "Ошибка: файл %1 не открыт: картинка %2 размером %3 x %4 больше %5 пикселей, которые открывает "
                   "редактор")
            .arg(name, bitmapNumber(f.bitmap), QString::number(f.width), QString::number(f.height),
                 number(bmconv::kMaxPixels));
    case Cause::OverBudget:
        return StoreRefusal::tr(
                   "Ошибка: файл %1 не открыт: его картинки заняли бы при распаковке %2 МБ, а допускается не больше "
                   "%3 МБ")
            .arg(name, megabytes(f.bytes), megabytes(f.budget));
    case Cause::None:
        break;
    }
    return {};
}

StoreVerdict::Kind verdictKind(bmconv::StoreKind kind)
{
    switch (kind) {
    case bmconv::StoreKind::RomImage:
        return StoreVerdict::Kind::RomImage;
    case bmconv::StoreKind::ExportedFileStore:
        return StoreVerdict::Kind::ExportedFileStore;
    case bmconv::StoreKind::FileStore:
        break;
    }
    return StoreVerdict::Kind::FileStore;
}

} // namespace

StoreVerdict checkMultiBitmapFile(const QString &path, const QString &shownName, quint64 unpackBudget)
{
    StoreVerdict verdict;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        verdict.refusal =
            StoreRefusal::tr("Ошибка: не удалось прочитать файл %1: %2").arg(shownName, file.errorString());
        return verdict;
    }
    // Mapped, not read: the check walks the records where they lie and expands one at a time.
    const qint64 size = file.size();
    const uchar *bytes = size > 0 ? file.map(0, size) : nullptr;
    QByteArray read;
    if (size > 0 && !bytes) {
        read = file.readAll();
        if (read.size() != size) {
            verdict.refusal =
                StoreRefusal::tr("Ошибка: не удалось прочитать файл %1: %2").arg(shownName, file.errorString());
            return verdict;
        }
        bytes = reinterpret_cast<const uchar *>(read.constData());
    }
    bmconv::StoreLimits limits;
    limits.unpackBudget = unpackBudget;
    limits.refuseSharedSlots = true;
    const bmconv::StoreCheck check =
        bmconv::checkStore(std::span<const std::uint8_t>(bytes, bytes ? static_cast<std::size_t>(size) : 0), limits);
    verdict.kind = verdictKind(check.summary.kind);
    verdict.bitmaps = static_cast<int>(check.summary.count);
    if (!check.ok())
        verdict.refusal = refusalText(check.refusal, shownName);
    return verdict;
}

QString kindNote(StoreVerdict::Kind kind, const QString &shownName)
{
    switch (kind) {
    case StoreVerdict::Kind::RomImage:
        return StoreRefusal::tr("%1 — ROM-образ; он сохраняется как обычный mbm файл").arg(shownName);
    case StoreVerdict::Kind::ExportedFileStore:
        return StoreRefusal::tr(
                   "%1 — экспортированный mbm файл (второй UID 0x1000008A); он сохраняется как обычный mbm файл")
            .arg(shownName);
    case StoreVerdict::Kind::FileStore:
        break;
    }
    return {};
}

} // namespace pixmora
