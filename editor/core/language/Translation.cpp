#include "core/language/Translation.h"

#include <QCoreApplication>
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
    QPointer<QTranslator> translator; // owned by the application object
    Language language = Language::Russian;
};

Installed &installed()
{
    static Installed current;
    return current;
}

} // namespace

bool Translation::use(Language language)
{
    Installed &now = installed();
    if (now.translator) {
        QCoreApplication::removeTranslator(now.translator);
        delete now.translator;
    }
    now.language = Language::Russian;
    if (language == Language::Russian)
        return true;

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
