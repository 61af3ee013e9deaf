#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <memory>
#include <optional>
#include <span>

namespace DovrelCore {

class XMLNode;
using XMLNodePtr = std::shared_ptr<XMLNode>;

// One element of a parsed document. Nodes are shared: a node owns its children through
// shared pointers, and its parent only through a weak back reference, so a node taken out of
// the tree stays valid while someone holds it and reports no parent once the parent is gone.
// Create nodes with std::make_shared; lookups give a null pointer where nothing is found.
class XMLNode final : public std::enable_shared_from_this<XMLNode> {
public:
    XMLNode(QString name, QMap<QString, QString> attributes = {});

    // The part of a qualified element name after its last prefix: "siri:Name" gives "Name".
    static QString localName(const QString &qualifiedName);

    const QString &name() const { return nodeName; }
    const QString &text() const { return nodeText; }
    const QList<XMLNodePtr> &children() const { return nodeChildren; }
    const QMap<QString, QString> &attributes() const { return nodeAttributes; }
    XMLNodePtr parent() const { return parentNode.lock(); }

    void addChild(const XMLNodePtr &child);
    void addChildren(QList<XMLNodePtr> children);
    void appendText(const QString &characters);

    XMLNodePtr child(const QString &name) const;
    QList<XMLNodePtr> childs(const QString &name) const;
    QList<XMLNodePtr> descendants(const QString &name) const;
    XMLNodePtr firstDescendant(const QString &name) const;

    // Steps from this node to the first child of each name in turn; an empty path gives this node.
    // Each lookup also takes its path as a braced list of names, which builds no list.
    XMLNodePtr at(const QStringList &path) const;
    XMLNodePtr at(std::initializer_list<QString> path) const;

    std::optional<QString> string(const QStringList &path = {}) const;
    std::optional<QString> string(std::initializer_list<QString> path) const;
    // The trimmed text of the first "Text" child at the path, else the node's own trimmed text.
    std::optional<QString> localizedText(const QStringList &path = {}) const;
    std::optional<QString> localizedText(std::initializer_list<QString> path) const;
    std::optional<QString> value() const;

private:
    void collectDescendants(const QString &name, QList<XMLNodePtr> &found) const;
    const XMLNode *find(std::span<const QString> path) const;

    QString nodeName;
    QString nodeText;
    QList<XMLNodePtr> nodeChildren;
    QMap<QString, QString> nodeAttributes;
    std::weak_ptr<XMLNode> parentNode;
};

} // namespace DovrelCore
