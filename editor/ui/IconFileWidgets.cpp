#include "ui/IconFileWidgets.h"

#include "core/iconfile/IconFileProperties.h"
#include "source/Languages.h"

#include <QComboBox>
#include <QLabel>

namespace pixmora {

QComboBox *languageBox(const char *objectName, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(objectName));
    for (const aiftool::LanguageInfo &language : aiftool::languages())
        box->addItem(languageText(language.code), language.code);
    showLanguage(box, 1);
    return box;
}

void showLanguage(QComboBox *box, quint16 code)
{
    box->setCurrentIndex(box->findData(code));
}

QLabel *problemLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("problemLabel"));
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #c00000"));
    return label;
}

} // namespace pixmora
