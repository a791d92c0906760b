#include "Error.h"

namespace tessaro {

std::string_view errorMessage(ErrorCode code)
{
    switch (code) {
    case ErrorCode::Truncated: return "файл обрезан";
    case ErrorCode::OutOfRange: return "смещение или размер за пределами файла";
    case ErrorCode::BadUid: return "неверные идентификаторы файла";
    case ErrorCode::BadChecksum: return "неверная контрольная сумма идентификаторов";
    case ErrorCode::RomImage: return "mbm файл в формате ROM не поддерживается";
    case ErrorCode::BadCardinality: return "неверная запись количества";
    case ErrorCode::UnsupportedVersion: return "неподдерживаемая версия";
    case ErrorCode::Overlap: return "части файла перекрываются";
    case ErrorCode::DescriptorKind: return "разрядность строки не соответствует файлу";
    case ErrorCode::BadText: return "неверно сжатая строка";
    case ErrorCode::BadBitmapHeader: return "неверный заголовок рисунка";
    case ErrorCode::BadBitmapData: return "данные рисунка не соответствуют его размеру";
    case ErrorCode::TooWide: return "ширина рисунка больше 32767";
    case ErrorCode::TooLarge: return "файл получился бы больше 4 Гбайт";
    case ErrorCode::BitmapCount: return "число рисунков не равно числу рисунков в Aif файле в виде ресурса";
    }
    return "неизвестная ошибка";
}

std::string describe(const Error &error)
{
    std::string text(errorMessage(error.code));
    text += ": ";
    text += error.field;
    text += ", смещение ";
    text += std::to_string(error.offset);
    return text;
}

} // namespace tessaro
