#pragma once

#include "DovrelCore/Transport/XMLNode.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <exception>

namespace DovrelCore::XMLTree {

// Why a document gave no tree.
class ParseError : public std::exception {
public:
    enum class Kind { malformed, empty };

    static ParseError malformed(const QString &explanation);
    static ParseError empty();

    Kind kind() const { return errorKind; }
    // The XML reader's own explanation of a malformed document; empty for Kind::empty.
    const QString &explanation() const { return errorExplanation; }
    QString description() const;
    const char *what() const noexcept override;

    bool operator==(const ParseError &other) const;

private:
    ParseError(Kind kind, QString explanation);

    Kind errorKind;
    QString errorExplanation;
    QByteArray whatText;
};

// Documents nesting elements deeper than this are refused as malformed.
inline constexpr int maximumDepth = 256;

// Reads a document into a tree of elements named by their local names. Documents with a
// document type declaration are refused, so no entity of a DTD can reach the tree; CDATA
// sections, comments and processing instructions add nothing. Throws ParseError.
// Below the root, every element whose local name is in skippedElements is left out with
// everything inside it; the document must still be well-formed there, and the depth limit
// counts the elements left out. Without skipped elements the whole document is read.
XMLNodePtr parse(const QByteArray &data, const QSet<QString> &skippedElements = {});

} // namespace DovrelCore::XMLTree
