#include "Field.h"

namespace tessaro {

namespace {

std::string_view termText(Term term, Language language)
{
    const auto say = [language](std::string_view russian, std::string_view english) {
        return inLanguage(language, russian, english);
    };
    switch (term) {
    case Term::Header:
        return say("заголовок", "header");
    case Term::Identifiers:
        return say("идентификаторы", "identifiers");
    case Term::Identifier:
        return say("идентификатор", "identifier");
    case Term::Checksum:
        return say("контрольная сумма", "checksum");
    case Term::RootOffset:
        return say("смещение корневого потока", "root stream offset");
    case Term::RootStream:
        return say("корневой поток", "root stream");
    case Term::CapabilityVersion:
        return say("версия свойств", "capability version");
    case Term::AppProperties:
        return say("свойства приложения", "application properties");
    case Term::GroupName:
        return say("имя группы", "group name");
    case Term::AppAttributes:
        return say("атрибуты приложения", "application attributes");
    case Term::CaptionCount:
        return say("количество подписей", "caption count");
    case Term::Caption:
        return say("подпись", "caption");
    case Term::CaptionLanguage:
        return say("язык подписи", "caption language");
    case Term::IconCount:
        return say("количество иконок", "icon count");
    case Term::Icon:
        return say("иконка", "icon");
    case Term::IconSize:
        return say("размер иконки", "icon size");
    case Term::AifVersion:
        return say("версия Aif", "Aif version");
    case Term::Count:
        return say("количество", "count");
    case Term::DataType:
        return say("тип данных", "data type");
    case Term::View:
        return say("вид", "view");
    case Term::OwnedFile:
        return say("файл приложения", "application file");
    case Term::IdAndScreenMode:
        return say("идентификатор и режим экрана", "identifier and screen mode");
    case Term::Stream:
        return say("поток", "stream");
    case Term::Picture:
        return say("рисунок", "picture");
    case Term::Mask:
        return say("маска", "mask");
    case Term::ResourceLength:
        return say("длина ресурса", "resource length");
    case Term::EmbeddedMbm:
        return say("встроенный mbm файл", "embedded mbm file");
    case Term::BitmapListOffset:
        return say("смещение списка рисунков", "bitmap list offset");
    case Term::BitmapCount:
        return say("количество рисунков", "bitmap count");
    case Term::BitmapList:
        return say("список рисунков", "bitmap list");
    case Term::Bitmap:
        return say("рисунок", "bitmap");
    case Term::BitmapOffset:
        return say("смещение рисунка", "bitmap offset");
    case Term::BitmapNumber:
        return say("номер рисунка", "bitmap number");
    case Term::Offset:
        return say("смещение", "offset");
    case Term::DataOffset:
        return say("смещение данных", "data offset");
    case Term::HeaderSize:
        return say("размер заголовка", "header size");
    case Term::BitmapSize:
        return say("размер рисунка", "bitmap size");
    case Term::Data:
        return say("данные", "data");
    case Term::Width:
        return say("ширина", "width");
    case Term::Height:
        return say("высота", "height");
    case Term::ColourDepth:
        return say("глубина цвета", "colour depth");
    case Term::Compression:
        return say("тип сжатия", "compression type");
    case Term::AifFile:
        return say("Aif файл", "Aif file");
    case Term::MbmFile:
        return say("mbm файл", "mbm file");
    }
    return say("поле", "field");
}

} // namespace

Field Field::joined(Joint joint, const Field &tail) const
{
    Field result = *this;
    for (std::size_t i = 0; i < tail.m_count && result.m_count < kMaxPieces; ++i) {
        Piece piece = tail.m_pieces[i];
        if (i == 0)
            piece.joint = joint;
        result.m_pieces[result.m_count++] = piece;
    }
    return result;
}

std::string Field::text(Language language) const
{
    std::string out;
    for (std::size_t i = 0; i < m_count; ++i) {
        const Piece &piece = m_pieces[i];
        switch (piece.joint) {
        case Joint::None:
            break;
        case Joint::Colon:
            out += ": ";
            break;
        case Joint::Comma:
            out += ", ";
            break;
        case Joint::And:
            out += inLanguage(language, " и ", " and ");
            break;
        }
        out += termText(piece.term, language);
        if (piece.numbered)
            out += " " + std::to_string(piece.number);
    }
    return out;
}

} // namespace tessaro
