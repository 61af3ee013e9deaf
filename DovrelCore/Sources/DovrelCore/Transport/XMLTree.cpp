#include "DovrelCore/Transport/XMLTree.h"

#include <expat.h>

#include <QHash>
#include <QList>
#include <QSet>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace DovrelCore::XMLTree {

ParseError::ParseError(Kind kind, QString explanation)
    : errorKind(kind)
    , errorExplanation(std::move(explanation))
    , whatText(description().toUtf8())
{
}

ParseError ParseError::malformed(const QString &explanation)
{
    return ParseError(Kind::malformed, explanation);
}

ParseError ParseError::empty()
{
    return ParseError(Kind::empty, QString());
}

QString ParseError::description() const
{
    if (errorKind == Kind::empty)
        return QStringLiteral("XML document contained no root element");
    return QStringLiteral("Malformed XML: ") + errorExplanation;
}

const char *ParseError::what() const noexcept
{
    return whatText.constData();
}

bool ParseError::operator==(const ParseError &other) const
{
    return errorKind == other.errorKind && errorExplanation == other.errorExplanation;
}

namespace {

struct ElementName {
    QString local;
    bool skipped = false;
};

// A document repeats few element names many times, so each written name is decoded once and its
// local name, and whether its elements are skipped, shared by every element that bears it.
class NameTable {
public:
    explicit NameTable(const QSet<QString> &skipped)
        : skipped(skipped)
    {
    }

    const ElementName &name(const char *qualifiedName)
    {
        const QByteArray key = QByteArray::fromRawData(qualifiedName, qsizetype(qstrlen(qualifiedName)));
        auto known = names.constFind(key);
        if (known == names.constEnd()) {
            QString local = XMLNode::localName(QString::fromUtf8(key));
            const bool isSkipped = skipped.contains(local);
            known = names.insert(QByteArray(key.constData(), key.size()), ElementName{std::move(local), isSkipped});
        }
        return *known;
    }

private:
    const QSet<QString> &skipped;
    QHash<QByteArray, ElementName> names;
};

// The pieces of character data are collected as UTF-8 bytes and decoded once, when the element
// closes; so are the children, which then reach the node in a list of their exact size.
struct OpenElement {
    XMLNode *node = nullptr;
    std::string text;
    std::vector<XMLNodePtr> children;
};

struct Builder {
    explicit Builder(XML_Parser parser, const QSet<QString> &skipped)
        : parser(parser)
        , names(skipped)
    {
    }

    XML_Parser parser = nullptr;
    XMLNodePtr root;
    // The open elements are the first `depth` entries, innermost last. Entries past them are kept
    // so that the next element at their depth reuses their text buffer.
    QList<OpenElement> stack;
    qsizetype depth = 0;
    // The open elements of a skipped subtree, its own outermost element among them.
    qsizetype skippedDepth = 0;
    NameTable names;
    bool inCdataSection = false;
    std::optional<QString> refusal;

    OpenElement &innermost() { return stack[depth - 1]; }

    // Refuses the element about to open when it lies too deep, counting skipped elements too.
    bool mayOpenElement()
    {
        if (depth + skippedDepth < maximumDepth)
            return true;
        refuse(QStringLiteral("elements nested more than %1 deep").arg(maximumDepth));
        return false;
    }

    void refuse(const QString &reason)
    {
        if (!refusal)
            refusal = reason;
        XML_StopParser(parser, XML_FALSE);
    }
};

Builder &builderOf(void *userData)
{
    return *static_cast<Builder *>(userData);
}

QMap<QString, QString> attributesOf(const XML_Char **attributes)
{
    QMap<QString, QString> result;
    for (const XML_Char **pair = attributes; pair[0] && pair[1]; pair += 2)
        result.insert(QString::fromUtf8(pair[0]), QString::fromUtf8(pair[1]));
    return result;
}

void XMLCALL elementStarted(void *userData, const XML_Char *name, const XML_Char **attributes);
void XMLCALL elementEnded(void *userData, const XML_Char *);
void XMLCALL charactersRead(void *userData, const XML_Char *characters, int length);

// Inside a skipped subtree only the depth is kept: no names are looked up, no text is passed on.
void XMLCALL skippedElementStarted(void *userData, const XML_Char *, const XML_Char **)
{
    Builder &builder = builderOf(userData);
    if (builder.mayOpenElement())
        ++builder.skippedDepth;
}

void XMLCALL skippedElementEnded(void *userData, const XML_Char *)
{
    Builder &builder = builderOf(userData);
    if (--builder.skippedDepth > 0)
        return;
    XML_SetElementHandler(builder.parser, elementStarted, elementEnded);
    XML_SetCharacterDataHandler(builder.parser, charactersRead);
}

void startSkipping(Builder &builder)
{
    builder.skippedDepth = 1;
    XML_SetElementHandler(builder.parser, skippedElementStarted, skippedElementEnded);
    XML_SetCharacterDataHandler(builder.parser, nullptr);
}

void XMLCALL elementStarted(void *userData, const XML_Char *name, const XML_Char **attributes)
{
    Builder &builder = builderOf(userData);
    if (!builder.mayOpenElement())
        return;
    const ElementName &elementName = builder.names.name(name);
    if (elementName.skipped && builder.root) {
        startSkipping(builder);
        return;
    }
    auto node = std::make_shared<XMLNode>(elementName.local, attributesOf(attributes));
    if (builder.depth > 0)
        builder.innermost().children.push_back(node);
    if (!builder.root)
        builder.root = node;
    if (builder.depth == builder.stack.size())
        builder.stack.append(OpenElement());
    OpenElement &opened = builder.stack[builder.depth++];
    opened.node = node.get();
    opened.text.clear();
}

void XMLCALL elementEnded(void *userData, const XML_Char *)
{
    Builder &builder = builderOf(userData);
    if (builder.depth == 0)
        return;
    OpenElement &closed = builder.stack[--builder.depth];
    if (!closed.children.empty()) {
        closed.node->addChildren(QList<XMLNodePtr>(std::make_move_iterator(closed.children.begin()),
            std::make_move_iterator(closed.children.end())));
        closed.children.clear();
    }
    if (!closed.text.empty())
        closed.node->appendText(QString::fromUtf8(closed.text.data(), qsizetype(closed.text.size())));
}

void XMLCALL charactersRead(void *userData, const XML_Char *characters, int length)
{
    Builder &builder = builderOf(userData);
    if (builder.depth == 0 || builder.inCdataSection)
        return;
    builder.innermost().text.append(characters, length);
}

void XMLCALL cdataSectionStarted(void *userData)
{
    builderOf(userData).inCdataSection = true;
}

void XMLCALL cdataSectionEnded(void *userData)
{
    builderOf(userData).inCdataSection = false;
}

void XMLCALL doctypeStarted(void *userData, const XML_Char *, const XML_Char *, const XML_Char *, int)
{
    builderOf(userData).refuse(QStringLiteral("document type declarations are not accepted"));
}

struct ParserDeleter {
    void operator()(XML_ParserStruct *parser) const { XML_ParserFree(parser); }
};

// Parses the bytes in pieces that fit expat's int lengths; gives false when the run failed.
bool run(XML_Parser parser, const QByteArray &data)
{
    constexpr qsizetype pieceSize = 1 << 20;
    qsizetype offset = 0;
    do {
        const qsizetype length = std::min(pieceSize, data.size() - offset);
        const bool last = offset + length == data.size();
        if (XML_Parse(parser, data.constData() + offset, int(length), last ? XML_TRUE : XML_FALSE) != XML_STATUS_OK)
            return false;
        offset += length;
    } while (offset < data.size());
    return true;
}

QString explanationOf(const Builder &builder)
{
    if (builder.refusal)
        return *builder.refusal;
    const XML_LChar *text = XML_ErrorString(XML_GetErrorCode(builder.parser));
    return text ? QString::fromUtf8(text) : QStringLiteral("unknown error");
}

} // namespace

XMLNodePtr parse(const QByteArray &data, const QSet<QString> &skippedElements)
{
    const std::unique_ptr<XML_ParserStruct, ParserDeleter> parser(XML_ParserCreate(nullptr));
    if (!parser)
        throw ParseError::malformed(QStringLiteral("unknown error"));
    Builder builder(parser.get(), skippedElements);
    XML_SetUserData(parser.get(), &builder);
    XML_SetElementHandler(parser.get(), elementStarted, elementEnded);
    XML_SetCharacterDataHandler(parser.get(), charactersRead);
    XML_SetCdataSectionHandler(parser.get(), cdataSectionStarted, cdataSectionEnded);
    XML_SetStartDoctypeDeclHandler(parser.get(), doctypeStarted);

    if (!run(parser.get(), data))
        throw ParseError::malformed(explanationOf(builder));
    if (!builder.root)
        throw ParseError::empty();
    return builder.root;
}

} // namespace DovrelCore::XMLTree
