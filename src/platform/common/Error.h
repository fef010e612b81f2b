#pragma once
// The one base of every error the platform layers and the data tool throw: the engine's or the system's own
// message, kept as text. Windows catch the specific kinds where a failure is shown or swallowed, and this
// one where any failure of a step is handled alike.
#include <QString>

#include <stdexcept>

namespace Vethmora {

class Error : public std::runtime_error {
public:
    explicit Error(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace Vethmora
