#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

// The few pieces of the Desktop Entry format an autostart entry needs.
namespace AshvarneLoginItem::DesktopEntry {

// The keys of the [Desktop Entry] group with their values as written (still escaped).
QHash<QString, QString> mainGroup(const QByteArray &contents);

// A value of type string: backslash, tab, newline, return and a leading blank escaped.
QString escaped(const QString &text);
QString unescaped(const QString &value);

// The Exec value that starts `program` with no arguments, quoted and escaped.
QString execStarting(const QString &program);
// The program an Exec value starts; none when the value names none or is malformed.
std::optional<QString> programOf(const QString &execValue);

} // namespace AshvarneLoginItem::DesktopEntry
