#include "Messages.h"

namespace tessaro {

std::string quote(const std::string &name)
{
    return " \"" + name + "\"";
}

std::string_view Messages::operator[](Line line) const
{
    switch (line) {
    case Line::Tagline:
        return say(" Конвертер иконок: Aif файл <-> mbm файл", " Icon converter: Aif file <-> mbm file");
    case Line::HelpRule:
        return " --------";
    case Line::HelpHeading:
        return say(" Параметры:", " Options:");
    case Line::HelpIcon:
        return say(" -i{Имя Aif файла для редактирования}", " -i{Name of the Aif file to edit}");
    case Line::HelpBitmapOut:
        return say(" -s{Имя mbm файла сохраняемого из редактирумой иконки}",
                   " -s{Name of the mbm file to save from the edited icon}");
    case Line::HelpBitmapIn:
        return say(" -l{Имя mbm файла, который будет запакован в новый Aif файл}",
                   " -l{Name of the mbm file to pack into the new Aif file}");
    case Line::HelpNewIcon:
        return say(" -o{Имя нового Aif файла (после редактирования)}", " -o{Name of the new Aif file (after editing)}");
    case Line::NoIconName:
        return say(" ОШИБКА 1!!! Не указано имя редактируемого Aif файла!!!!",
                   " ERROR 1!!! The name of the Aif file to edit is not given!!!!");
    case Line::NothingToDo:
        return say(" ОШИБКА 2!!! Не указана необходимая информация!!!!",
                   " ERROR 2!!! The necessary information is not given!!!!");
    case Line::Incomplete:
        return say(" Указана не вся информация !!!", " Not all the information is given !!!");
    case Line::SpliceMixedWithConvert:
        return say(" Параметры -k, -p, -u, -m не совмещаются с -i, -s, -l, -o !!!",
                   " Options -k, -p, -u, -m do not go with -i, -s, -l, -o !!!");
    case Line::Stopped:
        return say(" Работа программы прекращена !!!", " Program stopped !!!");
    case Line::AifNotCreated:
        return say(" Aif файл не будет создан !!!", " Aif file will not be created !!!");
    case Line::MbmNotCreated:
        return say(" mbm файл не будет создан !!!", " mbm file will not be created !!!");
    // The trailing space is the program's own.
    case Line::AifLoadFailed:
        return say(" Ошибка загрузки Aif файла !!! ", " Error loading Aif file !!! ");
    case Line::MbmLoadFailed:
        return say(" Ошибка загрузки mbm файла !!! ", " Error loading mbm file !!! ");
    case Line::AifDamaged:
        return say(" Aif файл повреждён или не поддерживается !!!", " Aif file is damaged or not supported !!!");
    case Line::MbmDamaged:
        return say(" mbm файл повреждён или не поддерживается !!!", " mbm file is damaged or not supported !!!");
    case Line::MbmNotExtracted:
        return say(" mbm файл не может быть создан !!!", " mbm file cannot be created !!!");
    case Line::AifNotAssembled:
        return say(" Aif файл не может быть собран !!!", " Aif file cannot be assembled !!!");
    case Line::MbmNotAssembled:
        return say(" mbm файл не может быть собран !!!", " mbm file cannot be assembled !!!");
    case Line::NoCaptions:
        return say("строк нету", "no captions");
    case Line::WriteFailed:
        return say(" Ошибка записи файла !!!", " Error writing file !!!");
    }
    return {};
}

std::string Messages::opened(const std::string &name) const
{
    return quote(name) + std::string(say(" файл открыт !!!", " file opened !!!"));
}

std::string Messages::created(const std::string &name) const
{
    return quote(name) + std::string(say(" файл создан !!!", " file created !!!"));
}

std::string Messages::notFound(const std::string &name) const
{
    return quote(name) + std::string(say(" файл не найден !!!", " file not found !!!"));
}

std::string Messages::malformed(const std::string &name, const Error &error) const
{
    return quote(name) + ": " + describe(error, m_language);
}

std::string Messages::unwritable(const std::string &name, const WriteFailure &failure) const
{
    return quote(name) + ": " + failure.text(m_language);
}

std::string Messages::lastPictureDropped(const std::string &name) const
{
    if (m_language == Language::Russian)
        return " Последний рисунок в" + quote(name) + " без маски и пропущен !!!";
    return " The last bitmap in" + quote(name) + " has no mask and is left out !!!";
}

std::string Messages::error(const Error &error) const
{
    return " " + describe(error, m_language);
}

// The count of a resource-based icon file lives in its resource, which is kept as it is.
std::string Messages::resourceCountMismatch(const std::string &bitmapName, std::size_t given, std::size_t held) const
{
    if (m_language == Language::Russian)
        return " Число рисунков в" + quote(bitmapName) + " (" + std::to_string(given)
            + ") не равно числу рисунков в Aif файле в виде ресурса (" + std::to_string(held) + ") !!!";
    return " The number of bitmaps in" + quote(bitmapName) + " (" + std::to_string(given)
        + ") differs from the number of bitmaps in the resource-based Aif file (" + std::to_string(held) + ") !!!";
}

std::string Messages::spliceCountMismatch(const std::string &packedName, std::size_t packed,
                                          const std::string &keptName, std::size_t kept) const
{
    if (m_language == Language::Russian)
        return " Число рисунков в" + quote(packedName) + " (" + std::to_string(packed) + ") не равно числу рисунков в"
            + quote(keptName) + " (" + std::to_string(kept) + ") !!!";
    return " The number of bitmaps in" + quote(packedName) + " (" + std::to_string(packed)
        + ") differs from the number of bitmaps in" + quote(keptName) + " (" + std::to_string(kept) + ") !!!";
}

std::string Messages::missingBitmap(std::size_t number, const std::string &keptName) const
{
    if (m_language == Language::Russian)
        return " Рисунка " + std::to_string(number) + " нет в" + quote(keptName) + " !!!";
    return " There is no bitmap " + std::to_string(number) + " in" + quote(keptName) + " !!!";
}

std::string Messages::badUnchangedList(const std::string &list) const
{
    if (m_language == Language::Russian)
        return " Неверный список неизменённых рисунков: \"" + list + "\" !!!";
    return " Wrong list of unchanged bitmaps: \"" + list + "\" !!!";
}

} // namespace tessaro
