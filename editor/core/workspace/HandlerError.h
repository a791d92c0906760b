#pragma once

#include <QString>
#include <stdexcept>

namespace pixmora {

// An error that ends the handler it happens in; the handler's caller shows it in the standard
// error box and the program goes on.
class HandlerError : public std::runtime_error
{
public:
    explicit HandlerError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace pixmora
