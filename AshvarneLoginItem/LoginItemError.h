#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace AshvarneLoginItem {

// A registration or unregistration that did not happen, with a text the user can read.
class LoginItemError : public std::exception {
public:
    explicit LoginItemError(QString description);

    QString description() const { return text; }
    const char *what() const noexcept override;

private:
    QString text;
    QByteArray whatText;
};

} // namespace AshvarneLoginItem
