#include "Error.h"

namespace tessaro {

std::string_view errorMessage(ErrorCode code, Language language)
{
    const auto say = [language](std::string_view russian, std::string_view english) {
        return inLanguage(language, russian, english);
    };
    switch (code) {
    case ErrorCode::Truncated:
        return say("файл обрезан", "file is truncated");
    case ErrorCode::OutOfRange:
        return say("смещение или размер за пределами файла", "offset or size outside the file");
    case ErrorCode::BadUid:
        return say("неверные идентификаторы файла", "wrong file identifiers");
    case ErrorCode::BadChecksum:
        return say("неверная контрольная сумма идентификаторов", "wrong checksum of the identifiers");
    case ErrorCode::RomImage:
        return say("mbm файл в формате ROM не поддерживается", "mbm file in the ROM format is not supported");
    case ErrorCode::BadCardinality:
        return say("неверная запись количества", "wrongly written count");
    case ErrorCode::UnsupportedVersion:
        return say("неподдерживаемая версия", "unsupported version");
    case ErrorCode::Overlap:
        return say("части файла перекрываются", "parts of the file overlap");
    case ErrorCode::DescriptorKind:
        return say("разрядность строки не соответствует файлу", "string width does not match the file");
    case ErrorCode::BadText:
        return say("неверно сжатая строка", "wrongly compressed string");
    case ErrorCode::BadBitmapHeader:
        return say("неверный заголовок рисунка", "wrong bitmap header");
    case ErrorCode::BadBitmapData:
        return say("данные рисунка не соответствуют его размеру", "bitmap data do not match its size");
    case ErrorCode::TooWide:
        return say("ширина рисунка больше 32767", "bitmap width over 32767");
    case ErrorCode::TooLarge:
        return say("файл получился бы больше 4 Гбайт", "file would be larger than 4 GB");
    case ErrorCode::BitmapCount:
        return say("число рисунков не равно числу рисунков в Aif файле в виде ресурса",
                   "number of bitmaps differs from the number of bitmaps in the resource-based Aif file");
    }
    return say("неизвестная ошибка", "unknown error");
}

std::string describe(const Error &error, Language language)
{
    std::string text(errorMessage(error.code, language));
    text += ": ";
    text += error.field.text(language);
    text += inLanguage(language, ", смещение ", ", offset ");
    text += std::to_string(error.offset);
    return text;
}

} // namespace tessaro
