#include "core/language/Translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

// The catalogue sits in a static library: make sure its resource is linked and registered.
static void initTranslationResource()
{
    Q_INIT_RESOURCE(translations);
}

namespace pixmora {

namespace {

struct Installed
{
    QPointer<QTranslator> translator; // ours, English; owned by the application object
    QPointer<QTranslator> qtOwnTexts; // Qt's own buttons and dialogs in Russian, when installed
    Language language = Language::Russian;
};

void removeTranslator(QPointer<QTranslator> &translator)
{
    if (!translator)
        return;
    QCoreApplication::removeTranslator(translator);
    delete translator;
}

// Qt's own texts ("OK", "Cancel", the file dialog) come in English; Debian ships their Russian in
// a separate package. Without it they simply stay English.
void installQtOwnRussian(Installed &now)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return;
    }
    QCoreApplication::installTranslator(translator);
    now.qtOwnTexts = translator;
}

Installed &installed()
{
    static Installed current;
    return current;
}

} // namespace

bool Translation::use(Language language)
{
    Installed &now = installed();
    removeTranslator(now.translator);
    removeTranslator(now.qtOwnTexts);
    now.language = Language::Russian;
    if (language == Language::Russian) {
        installQtOwnRussian(now);
        return true;
    }

    initTranslationResource();
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(englishCatalogue())) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    now.translator = translator;
    now.language = language;
    return true;
}

Language Translation::current()
{
    return installed().language;
}

} // namespace pixmora
