#pragma once
// The language of refusal reasons: the converter's rule by locale, lines given in both languages.
#include "common/Language.h"

#include <QString>

namespace pixmora::imaging {

using tessaro::Language;

// The wording for `language` of a line given in both.
inline QString say(Language language, const char *russian, const char *english)
{
    return QString::fromUtf8(language == Language::Russian ? russian : english);
}

} // namespace pixmora::imaging
