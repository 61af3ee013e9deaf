/*
 * Converts between plain text and the text of a desktop entry for SystemLoginItem. On the way out,
 * execStarting() quotes a program path and passes it through escaped(); on the way back,
 * mainGroup() collects values as written and programOf() unescapes one and takes its first word.
 * The two directions mirror each other, so a change to one layer of quoting or escaping needs its
 * counterpart on the other side.
 */
#include "AshvarneLoginItem/DesktopEntry.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace AshvarneLoginItem::DesktopEntry {

namespace {

bool isGroupHeader(const QString &line)
{
    return line.startsWith(u'[') && line.endsWith(u']');
}

bool isQuotedSpecial(QChar c)
{
    return c == u'"' || c == u'`' || c == u'$' || c == u'\\';
}

} // namespace

QHash<QString, QString> mainGroup(const QByteArray &contents)
{
    QHash<QString, QString> keys;
    bool inMainGroup = false;
    for (const QString &rawLine : QString::fromUtf8(contents).split(u'\n')) {
        const QString line = rawLine.endsWith(u'\r') ? rawLine.chopped(1) : rawLine;
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        if (isGroupHeader(trimmed)) {
            // Any other header ends collecting, so an Exec or Name in a later group cannot replace
            // the main one.
            inMainGroup = trimmed == u"[Desktop Entry]"_s;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inMainGroup || equals < 0)
            continue;
        // Only blanks after the equals sign go; those at the end stay. A repeated key keeps its
        // last value, because insert() replaces.
        QString value = line.mid(equals + 1);
        while (value.startsWith(u' ') || value.startsWith(u'\t'))
            value.remove(0, 1);
        keys.insert(line.left(equals).trimmed(), value);
    }
    return keys;
}

QString escaped(const QString &text)
{
    QString result;
    for (const QChar c : text) {
        if (c == u'\\')
            result += u"\\\\"_s;
        else if (c == u'\n')
            result += u"\\n"_s;
        else if (c == u'\t')
            result += u"\\t"_s;
        else if (c == u'\r')
            result += u"\\r"_s;
        else
            result += c;
    }
    // mainGroup() strips blanks after the equals sign, so a leading space survives only as \s.
    if (result.startsWith(u' '))
        result.replace(0, 1, u"\\s"_s);
    return result;
}

QString unescaped(const QString &value)
{
    static const QHash<QChar, QChar> escapes{
        {u's', u' '}, {u'n', u'\n'}, {u't', u'\t'}, {u'r', u'\r'}, {u'\\', u'\\'}};
    QString result;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A final backslash, or one before an unknown letter, is copied as it stands. A known pair
        // is consumed whole, so \\n gives a backslash and an n, not a newline.
        const auto escape = i + 1 < value.size() && value[i] == u'\\' ? escapes.constFind(value[i + 1])
                                                                       : escapes.constEnd();
        if (escape != escapes.constEnd()) {
            result += *escape;
            ++i;
        } else {
            result += value[i];
        }
    }
    return result;
}

QString execStarting(const QString &program)
{
    QString quoted = u"\""_s;
    for (const QChar c : program) {
        if (isQuotedSpecial(c))
            quoted += u'\\';
        quoted += c;
    }
    quoted += u'"';
    // A literal percent sign would otherwise start a field code.
    quoted.replace(u"%"_s, u"%%"_s);
    // Escaping must follow quoting, as it doubles the backslashes that quoting added: /a$b becomes
    // "/a\$b" and then "/a\\$b".
    return escaped(quoted);
}

std::optional<QString> programOf(const QString &execValue)
{
    // The layers come off in the reverse order of execStarting(): escapes, then doubled percent
    // signs, then the quotes in the loop below.
    const QString line = unescaped(execValue).replace(u"%%"_s, u"%"_s).trimmed();
    QString word;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted && c == u'\\' && i + 1 < line.size() && isQuotedSpecial(line[i + 1])) {
            word += line[++i];
        } else if (c == u'"') {
            quoted = !quoted;
        } else if (!quoted && (c == u' ' || c == u'\t' || c == u'\n')) {
            break;
        } else {
            word += c;
        }
    }
    // An unclosed quote makes the value malformed; an empty value or a bare pair of quotes names
    // no program.
    if (quoted || word.isEmpty())
        return std::nullopt;
    return word;
}

} // namespace AshvarneLoginItem::DesktopEntry
