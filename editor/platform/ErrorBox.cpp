#include "platform/ErrorBox.h"

#include <QMessageBox>

namespace pixmora {

namespace {

ErrorBox::Presenter &presenter()
{
    static ErrorBox::Presenter current;
    return current;
}

} // namespace

void ErrorBox::show(QWidget *parent, const QString &text)
{
    if (presenter()) {
        presenter()(parent, text);
        return;
    }
    QMessageBox::critical(parent, QStringLiteral("Pixmora"), text);
}

void ErrorBox::setPresenter(Presenter p)
{
    presenter() = std::move(p);
}

} // namespace pixmora
