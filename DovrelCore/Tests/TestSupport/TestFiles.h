#pragma once

#include <QByteArray>
#include <QString>

namespace TestSupport {

// Writes the file whole, creating its folder first; a failure fails the running test.
void writeFile(const QString &path, const QByteArray &contents);

} // namespace TestSupport
