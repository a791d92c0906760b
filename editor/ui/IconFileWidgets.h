#pragma once

#include <QString>

class QComboBox;
class QLabel;
class QWidget;

namespace pixmora {

// Controls both icon-file dialogs use.

// The platform's languages by name, each with its code as item data.
QComboBox *languageBox(const char *objectName, QWidget *parent);
// Selects a language by its code.
void showLanguage(QComboBox *box, quint16 code);
// The line that says why an entry was refused; empty while nothing was.
QLabel *problemLabel(QWidget *parent);

} // namespace pixmora
