#pragma once

#include <QString>

// Lengths and cuts of user-visible text count user-perceived characters (grapheme clusters):
// an ü, an arrow or a warning sign with its presentation selector is one character.
namespace DovrelCore::UserPerceivedText {

int length(const QString &text);

// The text's first count characters; the whole text when it has no more.
QString prefix(const QString &text, int count);

} // namespace DovrelCore::UserPerceivedText
