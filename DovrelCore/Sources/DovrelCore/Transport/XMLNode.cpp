/*
 * Links elements into a tree and looks them up by name. Names are compared exactly and children
 * are searched in the order they were added. Path lookups walk raw pointers through one shared
 * routine; only those that return a node turn the result back into a shared pointer. Text made up
 * of white space alone counts as absent.
 */
#include "DovrelCore/Transport/XMLNode.h"

namespace DovrelCore {

namespace {

std::optional<QString> nonEmpty(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// A const node yields only a pointer to const, so the const is cast away to fit XMLNodePtr. A node
// that no shared pointer owns comes back as null.
XMLNodePtr sharedNode(const XMLNode *node)
{
    if (!node)
        return nullptr;
    return std::const_pointer_cast<XMLNode>(node->weak_from_this().lock());
}

std::optional<QString> valueOf(const XMLNode *node)
{
    return node ? node->value() : std::nullopt;
}

std::optional<QString> localizedTextOf(const XMLNode *node)
{
    if (!node)
        return std::nullopt;
    // A "Text" child holding only white space does not end the search; the node's own text is used
    // then.
    if (const XMLNodePtr text = node->child(QStringLiteral("Text"))) {
        if (auto trimmed = text->value())
            return trimmed;
    }
    return node->value();
}

} // namespace

XMLNode::XMLNode(QString name, QMap<QString, QString> attributes)
    : nodeName(std::move(name))
    , nodeAttributes(std::move(attributes))
{
}

QString XMLNode::localName(const QString &qualifiedName)
{
    // Empty pieces are dropped, so "siri:" gives "siri"; a name of colons alone leaves no piece
    // and is returned whole.
    const QStringList pieces = qualifiedName.split(u':', Qt::SkipEmptyParts);
    return pieces.isEmpty() ? qualifiedName : pieces.last();
}

void XMLNode::addChild(const XMLNodePtr &child)
{
    // A shared pointer must already own this node, otherwise weak_from_this() is empty and the
    // child reports no parent.
    child->parentNode = weak_from_this();
    nodeChildren.append(child);
}

void XMLNode::addChildren(QList<XMLNodePtr> children)
{
    // The parents are set first because the list is moved from below.
    for (const XMLNodePtr &child : std::as_const(children))
        child->parentNode = weak_from_this();
    if (nodeChildren.isEmpty())
        nodeChildren = std::move(children);
    else
        nodeChildren.append(std::move(children));
}

void XMLNode::appendText(const QString &characters)
{
    nodeText.append(characters);
}

XMLNodePtr XMLNode::child(const QString &name) const
{
    for (const XMLNodePtr &candidate : nodeChildren) {
        if (candidate->nodeName == name)
            return candidate;
    }
    return nullptr;
}

QList<XMLNodePtr> XMLNode::childs(const QString &name) const
{
    QList<XMLNodePtr> found;
    for (const XMLNodePtr &candidate : nodeChildren) {
        if (candidate->nodeName == name)
            found.append(candidate);
    }
    return found;
}

QList<XMLNodePtr> XMLNode::descendants(const QString &name) const
{
    QList<XMLNodePtr> found;
    collectDescendants(name, found);
    return found;
}

void XMLNode::collectDescendants(const QString &name, QList<XMLNodePtr> &found) const
{
    for (const XMLNodePtr &candidate : nodeChildren) {
        // A match is recorded before its subtree is searched, so results come in document order
        // and include matches nested inside other matches.
        if (candidate->nodeName == name)
            found.append(candidate);
        candidate->collectDescendants(name, found);
    }
}

XMLNodePtr XMLNode::firstDescendant(const QString &name) const
{
    // Depth first: a match deep inside the first child wins over a direct second child.
    for (const XMLNodePtr &candidate : nodeChildren) {
        if (candidate->nodeName == name)
            return candidate;
        if (XMLNodePtr below = candidate->firstDescendant(name))
            return below;
    }
    return nullptr;
}

const XMLNode *XMLNode::find(std::span<const QString> path) const
{
    const XMLNode *node = this;
    // There is no backtracking: for the path A, B, a first A without a B gives null even if a
    // second A has one.
    for (const QString &name : path) {
        const XMLNodePtr next = node->child(name);
        if (!next)
            return nullptr;
        // The raw pointer outlives `next` because the parent's child list still owns the node.
        node = next.get();
    }
    return node;
}

XMLNodePtr XMLNode::at(const QStringList &path) const
{
    return sharedNode(find(path));
}

XMLNodePtr XMLNode::at(std::initializer_list<QString> path) const
{
    return sharedNode(find(path));
}

std::optional<QString> XMLNode::string(const QStringList &path) const
{
    return valueOf(find(path));
}

std::optional<QString> XMLNode::string(std::initializer_list<QString> path) const
{
    return valueOf(find(path));
}

std::optional<QString> XMLNode::localizedText(const QStringList &path) const
{
    return localizedTextOf(find(path));
}

std::optional<QString> XMLNode::localizedText(std::initializer_list<QString> path) const
{
    return localizedTextOf(find(path));
}

std::optional<QString> XMLNode::value() const
{
    return nonEmpty(nodeText.trimmed());
}

} // namespace DovrelCore
