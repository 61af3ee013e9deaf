#pragma once

#include <QByteArray>
#include <QString>

namespace TestSupport {

// Writes the file whole, creating its folder first; a failure fails the running test.
void writeFile(const QString &path, const QByteArray &contents);
// The file's whole contents; a file that cannot be read fails the running test and gives nothing.
QByteArray readFile(const QString &path);

} // namespace TestSupport
