#include "core/pipeline/StoreRefusal.h"

#include "bmconv/codec/StoreCheck.h"

#include <QCoreApplication>
#include <QFile>

#include <cmath>
#include <span>

namespace pixmora {

namespace {

using mbm::StoreFault;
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

QString contentName(mbm::Content content)
{
    switch (content) {
    case mbm::Content::Text:
        return StoreRefusal::tr("текст");
    case mbm::Content::WindowsBitmap:
        return StoreRefusal::tr("рисунок Windows BMP");
    case mbm::Content::PngImage:
        return StoreRefusal::tr("рисунок PNG");
    case mbm::Content::JpegImage:
        return StoreRefusal::tr("рисунок JPEG");
    case mbm::Content::GifImage:
        return StoreRefusal::tr("рисунок GIF");
    case mbm::Content::IconFile:
        return StoreRefusal::tr("файл иконки (.aif)");
    case mbm::Content::ScalableIconFile:
        return StoreRefusal::tr("масштабируемый файл иконки (.mif)");
    case mbm::Content::InstallPackage:
        return StoreRefusal::tr("установочный пакет (.sis)");
    case mbm::Content::Unknown:
        break;
    }
    return {};
}

QString fieldName(mbm::HeaderField field)
{
    switch (field) {
    case mbm::HeaderField::BitmapSize:
        return StoreRefusal::tr("размер записи");
    case mbm::HeaderField::HeaderSize:
        return StoreRefusal::tr("размер заголовка");
    case mbm::HeaderField::Width:
        return StoreRefusal::tr("ширина");
    case mbm::HeaderField::Height:
        return StoreRefusal::tr("высота");
    case mbm::HeaderField::BitsPerPixel:
        return StoreRefusal::tr("бит на пиксель");
    case mbm::HeaderField::ColourFlag:
        return StoreRefusal::tr("признак цвета");
    case mbm::HeaderField::PaletteEntries:
        return StoreRefusal::tr("число цветов палитры");
    case mbm::HeaderField::Compression:
        return StoreRefusal::tr("сжатие");
    case mbm::HeaderField::RecordUid:
        return StoreRefusal::tr("UID записи");
    case mbm::HeaderField::DataOffset:
        return StoreRefusal::tr("смещение данных");
    }
    return {};
}

// Sides are signed; small values read best in decimal, others (mostly garbage) in hexadecimal.
QString hex(std::uint64_t value)
{
    return QStringLiteral("0x") + QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

QString fieldValue(mbm::HeaderField field, std::uint64_t value)
{
    if (field == mbm::HeaderField::Width || field == mbm::HeaderField::Height)
        return QString::number(static_cast<qint32>(static_cast<quint32>(value)));
    return value < 0x10000 ? number(value) : hex(value);
}

QString truncation(const StoreFault &f, const QString &name)
{
    const QString ends = number(f.fileSize);
    switch (f.part) {
    case mbm::Part::FileHeader:
        return StoreRefusal::tr("Ошибка: файл %1 обрезан: он кончается на байте %2, внутри заголовка файла")
            .arg(name, ends);
    case mbm::Part::Trailer:
        return StoreRefusal::tr(
                   "Ошибка: файл %1 обрезан: он кончается на байте %2, а список картинок должен начинаться на байте %3")
            .arg(name, ends, number(f.at));
    case mbm::Part::OffsetTable:
        return StoreRefusal::tr("Ошибка: файл %1 обрезан: он кончается на байте %2, после %3 из %4 смещений картинок")
            .arg(name, ends, number(f.present), number(f.count));
    case mbm::Part::BitmapHeader:
        return StoreRefusal::tr("Ошибка: файл %1 обрезан: он кончается на байте %2, внутри заголовка картинки %3")
            .arg(name, ends, bitmapNumber(f.bitmap));
    case mbm::Part::BitmapData:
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
        if (f.content == mbm::Content::Unknown)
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
                 number(mbm::kMaxPixels));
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

StoreVerdict::Kind verdictKind(mbm::StoreKind kind)
{
    switch (kind) {
    case mbm::StoreKind::RomImage:
        return StoreVerdict::Kind::RomImage;
    case mbm::StoreKind::ExportedFileStore:
        return StoreVerdict::Kind::ExportedFileStore;
    case mbm::StoreKind::FileStore:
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
    mbm::StoreLimits limits;
    limits.unpackBudget = unpackBudget;
    limits.refuseSharedSlots = true;
    const mbm::StoreCheck check =
        mbm::checkStore(std::span<const std::uint8_t>(bytes, bytes ? static_cast<std::size_t>(size) : 0), limits);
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
