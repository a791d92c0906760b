#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace pixmora {

// The standard error box for an error that ends a handler: the handler stops, the program goes on.
// Tests replace the presenter so that no modal box blocks them.
class ErrorBox
{
public:
    using Presenter = std::function<void(QWidget *parent, const QString &text)>;

    static void show(QWidget *parent, const QString &text);
    static void setPresenter(Presenter presenter); // an empty presenter restores the message box
};

} // namespace pixmora
