/*
 * Walks a text from grapheme boundary to grapheme boundary, either counting the steps to the end
 * or stopping after the wanted number to cut there.
 */
#include "DovrelCore/UserPerceivedText.h"

#include <QTextBoundaryFinder>

namespace DovrelCore::UserPerceivedText {

int length(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

QString prefix(const QString &text, int count)
{
    if (count <= 0)
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (int taken = 0; finder.toNextBoundary() != -1;) {
        // position() and left() both count UTF-16 units, so clusters stay whole.
        if (++taken == count)
            return text.left(finder.position());
    }
    return text;
}

} // namespace DovrelCore::UserPerceivedText
