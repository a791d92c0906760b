#pragma once

#include "core/language/Language.h"

#include <QString>

namespace pixmora {

// Puts the application's texts into a language: English installs the catalogue built into the
// program, Russian (the source texts) removes it. One per application, as Qt's translators are;
// a change shows in texts made after it, so the program chooses before it builds its windows.
class Translation
{
public:
    // False when the English catalogue cannot be loaded; the texts then stay Russian.
    static bool use(Language language);
    static Language current();

    static QString englishCatalogue() { return QStringLiteral(":/translations/pixmora_en.qm"); }
};

} // namespace pixmora
