/*
 * Pins down how XML bytes become a tree of shared nodes and how that tree is searched. Most tests
 * parse a small document and compare names and texts, with namesOf flattening node lists into
 * strings so that order and content are checked together. Parsing may be given a set of local
 * names to leave out, and malformed input must be refused with or without it. Parents own their
 * children but not the reverse, so a test has to hold the root for as long as it asks for parents.
 */
#include "DovrelCore/Transport/XMLTree.h"

#include <QSet>
#include <QTest>

using namespace DovrelCore;
using namespace Qt::StringLiterals;

namespace {

// Gives "name=text" per node, as in "Leg=1". The text is the node's own, without that of its
// children, and is trimmed so that layout whitespace doesn't matter.
QStringList namesOf(const QList<XMLNodePtr> &nodes)
{
    QStringList names;
    for (const XMLNodePtr &node : nodes)
        names.append(node->name() + u'=' + node->text().trimmed());
    return names;
}

// The outermost element counts as a level: nested(2) gives <e><e></e></e>.
QByteArray nested(int depth)
{
    return QByteArray("<e>").repeated(depth) + QByteArray("</e>").repeated(depth);
}

} // namespace

class XMLTreeTests : public QObject {
    Q_OBJECT

private slots:
    // The local name is the last non-empty part between colons, so "a:b:" gives "b". With no such
    // part, as in "::", the name stays as written.
    void localNames_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("local");
        QTest::newRow("plain") << u"ResponseTimestamp"_s << u"ResponseTimestamp"_s;
        QTest::newRow("prefixed") << u"siri:ResponseTimestamp"_s << u"ResponseTimestamp"_s;
        QTest::newRow("two prefixes") << u"a:b:c"_s << u"c"_s;
        QTest::newRow("trailing colon") << u"a:b:"_s << u"b"_s;
        QTest::newRow("colons only") << u"::"_s << u"::"_s;
    }

    void localNames()
    {
        QFETCH(QString, written);
        QFETCH(QString, local);
        QCOMPARE(XMLNode::localName(written), local);
    }

    void buildsTheTreeFromTheDocument()
    {
        const auto root = XMLTree::parse(QByteArrayLiteral(
            "<?xml version=\"1.0\"?>\n"
            "<siri:Root xmlns:siri=\"http://www.siri.org.uk/siri\" siri:kind=\"a &amp; b\">"
            "<a>x<b>y</b>z</a>"
            "<!-- a comment --><?tool instruction?>"
            "<c>\n  <d/>\n</c>"
            "<e></e><f/>"
            "<g>Z&#252;rich &amp; Bern &lt;HB&gt;\n caf\xc3\xa9</g>"
            "<h><![CDATA[hidden]]></h>"
            "<i>be<![CDATA[hidden]]>fore<!-- no -->after</i>"
            "</siri:Root>"));

        QCOMPARE(root->name(), u"Root"_s);
        QVERIFY(!root->parent());
        // Attributes keep their prefix, unlike element names, and namespace declarations are
        // stored among them as well.
        QCOMPARE(root->attributes().value(u"siri:kind"_s), u"a & b"_s);
        QCOMPARE(root->attributes().value(u"xmlns:siri"_s), u"http://www.siri.org.uk/siri"_s);

        const auto a = root->child(u"a"_s);
        QVERIFY(a);
        // Text before and after a child is joined, "x" and "z" giving "xz", while the child's "y"
        // stays with the child.
        QCOMPARE(a->text(), u"xz"_s);
        QCOMPARE(a->value(), u"xz"_s);
        QCOMPARE(a->child(u"b"_s)->text(), u"y"_s);
        QCOMPARE(a->child(u"b"_s)->parent(), a);

        const auto c = root->child(u"c"_s);
        // text() keeps whitespace exactly as written, whereas value() and string() treat
        // whitespace alone, or nothing, as no value.
        QCOMPARE(c->text(), u"\n  \n"_s);
        QCOMPARE(c->value(), std::nullopt);
        QCOMPARE(root->string({u"c"_s}), std::nullopt);
        QCOMPARE(root->string({u"e"_s}), std::nullopt);
        QCOMPARE(root->child(u"f"_s)->text(), QString());

        QCOMPARE(root->child(u"g"_s)->text(), u"Zürich & Bern <HB>\n café"_s);
        // CDATA content is dropped rather than added to the text, and in the next element neither
        // it nor a comment splits the text around it.
        QCOMPARE(root->child(u"h"_s)->text(), QString());
        QCOMPARE(root->child(u"i"_s)->text(), u"beforeafter"_s);

        QStringList order;
        for (const XMLNodePtr &child : root->children())
            order.append(child->name());
        QCOMPARE(order, QStringList({u"a"_s, u"c"_s, u"e"_s, u"f"_s, u"g"_s, u"h"_s, u"i"_s}));
    }

    void keepsCharactersWholeAcrossLongText()
    {
        // Long enough to reach the reader in several pieces, with two-byte characters throughout.
        const QString text = u"äöü\n"_s.repeated(300'000);
        // One repeat is 4 characters but 7 bytes, about 2.1 million bytes in all. Unless pieces
        // happen to be a multiple of 7 bytes long, their borders shift through the pattern and
        // fall inside characters, where decoding each piece alone would damage the text.
        const auto root = XMLTree::parse("<t>" + text.toUtf8() + "</t>");
        QCOMPARE(root->text(), text);
    }

    void leavesOutSkippedElementsByLocalName()
    {
        // Only the siri prefix is declared, so parsing must put up with undeclared and doubled
        // prefixes. The doubly prefixed Geo holds another Geo, so skipping has to last until the
        // outer end tag, not the first one that matches by name.
        const QByteArray document = QByteArrayLiteral(
            "<Geo xmlns:siri=\"http://www.siri.org.uk/siri\">"
            "<Leg>be<Geo><Keep>lost</Keep></Geo>fore<siri:Geo x=\"1\"/>after<Keep>kept</Keep></Leg>"
            "<ojp:siri:Geo><Geo><a>&amp;<![CDATA[c]]></a></Geo></ojp:siri:Geo>"
            "<Geo:Keep>prefix only</Geo:Keep>"
            "<GeoTrack>longer name</GeoTrack>"
            "</Geo>");

        const auto whole = XMLTree::parse(document);
        QCOMPARE(namesOf(whole->children()),
            QStringList({u"Leg=beforeafter"_s, u"Geo="_s, u"Keep=prefix only"_s, u"GeoTrack=longer name"_s}));

        // The root is kept although its own name is in the skipped set, as there would be no tree
        // otherwise. Geo:Keep stays because only its prefix matches, and GeoTrack because names
        // are compared whole.
        const auto root = XMLTree::parse(document, {u"Geo"_s});
        QCOMPARE(root->name(), u"Geo"_s);
        QCOMPARE(namesOf(root->children()), QStringList({u"Leg=beforeafter"_s, u"Keep=prefix only"_s, u"GeoTrack=longer name"_s}));
        const auto leg = root->child(u"Leg"_s);
        // The text pieces around skipped elements join up as if nothing had stood between them.
        QCOMPARE(leg->text(), u"beforeafter"_s);
        QCOMPARE(namesOf(leg->children()), QStringList({u"Keep=kept"_s}));
        QCOMPARE(leg->child(u"Keep"_s)->parent(), leg);
        QCOMPARE(namesOf(root->descendants(u"Keep"_s)), QStringList({u"Keep=kept"_s, u"Keep=prefix only"_s}));
    }

    void lookups()
    {
        const auto root = XMLTree::parse(QByteArrayLiteral(
            "<Trip>"
            "<Leg>1<Trip>inner<Leg>2</Leg></Trip></Leg>"
            "<Other><Leg>3</Leg></Other>"
            "<Leg>4</Leg>"
            "<Name><Text>  </Text>own</Name>"
            "<Title><Text> first </Text><Text>second</Text>plain</Title>"
            "<Plain> bare\n</Plain>"
            "</Trip>"));

        // childs() looks one level down only, so Legs 2 and 3 are missing here; descendants()
        // below finds them in document order.
        QCOMPARE(namesOf(root->childs(u"Leg"_s)), QStringList({u"Leg=1"_s, u"Leg=4"_s}));
        QCOMPARE(root->child(u"Leg"_s)->value(), u"1"_s);
        QVERIFY(!root->child(u"leg"_s));
        QVERIFY(root->childs(u"Missing"_s).isEmpty());

        QCOMPARE(namesOf(root->descendants(u"Leg"_s)),
                 QStringList({u"Leg=1"_s, u"Leg=2"_s, u"Leg=3"_s, u"Leg=4"_s}));
        // The search starts below the node it is called on, so the outer Trip isn't among its own
        // descendants.
        QCOMPARE(namesOf(root->descendants(u"Trip"_s)), QStringList({u"Trip=inner"_s}));
        QCOMPARE(root->firstDescendant(u"Trip"_s)->text(), u"inner"_s);
        QCOMPARE(root->firstDescendant(u"Leg"_s)->value(), u"1"_s);
        QVERIFY(!root->firstDescendant(u"Missing"_s));

        // An empty path means the node itself. Otherwise each step descends to a child of that
        // name, and one missing step makes the whole result null.
        QCOMPARE(root->at({}), root);
        QCOMPARE(root->at({u"Leg"_s, u"Trip"_s, u"Leg"_s})->value(), u"2"_s);
        QVERIFY(!root->at({u"Leg"_s, u"Missing"_s, u"Leg"_s}));
        QCOMPARE(root->child(u"Plain"_s)->string(), u"bare"_s);
        QCOMPARE(root->string({u"Other"_s, u"Leg"_s}), u"3"_s);
        QCOMPARE(root->string({u"Missing"_s}), std::nullopt);

        // A Text child with content wins over the element's own text, and the first one wins over
        // later ones. Name's Text is blank, so its own text "own" is used; Title gives "first",
        // trimmed. With neither source, as in Other, there is no value.
        QCOMPARE(root->localizedText({u"Name"_s}), u"own"_s);
        QCOMPARE(root->localizedText({u"Title"_s}), u"first"_s);
        QCOMPARE(root->localizedText({u"Plain"_s}), u"bare"_s);
        QCOMPARE(root->localizedText({u"Missing"_s}), std::nullopt);
        QCOMPARE(root->localizedText({u"Other"_s}), std::nullopt);
    }

    void aNodeTakenOutOutlivesItsTree()
    {
        XMLNodePtr kept;
        {
            const auto root = XMLTree::parse(QByteArrayLiteral("<a><b><c>deep</c></b></a>"));
            kept = root->at({u"b"_s});
            QCOMPARE(kept->parent(), root);
        }
        // Releasing the root leaves the link upwards empty instead of dangling, while the child
        // below is still owned by the kept node.
        QVERIFY(!kept->parent());
        QCOMPARE(kept->string({u"c"_s}), u"deep"_s);
    }

    void childrenAddedTogetherFollowTheOnesBefore()
    {
        const auto parent = std::make_shared<XMLNode>(u"p"_s);
        parent->addChild(std::make_shared<XMLNode>(u"a"_s));
        // addChildren() must append rather than replace, and must set the parent of each node just
        // as addChild() does.
        parent->addChildren({std::make_shared<XMLNode>(u"b"_s), std::make_shared<XMLNode>(u"c"_s)});
        QCOMPARE(namesOf(parent->children()), QStringList({u"a="_s, u"b="_s, u"c="_s}));
        for (const XMLNodePtr &child : parent->children())
            QCOMPARE(child->parent(), parent);
    }

    void refusesBadDocuments_data()
    {
        QTest::addColumn<QByteArray>("document");
        // Input without a root element is reported as malformed too, not with the separate "empty"
        // error.
        QTest::newRow("empty bytes") << QByteArray();
        QTest::newRow("only a prolog") << QByteArrayLiteral("<?xml version=\"1.0\"?>\n");
        QTest::newRow("truncated") << QByteArrayLiteral("<a><b>text</b><c>");
        QTest::newRow("mismatched tags") << QByteArrayLiteral("<a><b></a></b>");
        QTest::newRow("two roots") << QByteArrayLiteral("<a/><b/>");
        QTest::newRow("json") << QByteArrayLiteral("{\"error\":\"unauthorized\"}");
        QTest::newRow("undefined entity") << QByteArrayLiteral("<a>&nbsp;</a>");
        // A document type is refused even when it declares nothing, so the entity rows after it
        // fail regardless of what their entities would expand to.
        QTest::newRow("document type") << QByteArrayLiteral("<!DOCTYPE a><a/>");
        QTest::newRow("internal entities") << QByteArrayLiteral(
            "<!DOCTYPE a [<!ENTITY x \"xx\"><!ENTITY y \"&x;&x;&x;&x;\">]><a>&y;</a>");
        QTest::newRow("external entity") << QByteArrayLiteral(
            "<!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><a>&x;</a>");
        // The element x isn't in the skipped set but sits inside e, which is. These two rows show
        // that skipped content must still be well formed.
        QTest::newRow("mismatched tags deep inside") << QByteArrayLiteral("<r><e><x></e></x></r>");
        QTest::newRow("undefined entity deep inside") << QByteArrayLiteral("<r><e><x>&nbsp;</x></e></r>");
        QTest::newRow("nested too deep") << nested(XMLTree::maximumDepth + 1);
        QTest::newRow("nested very deep") << nested(200'000);
    }

    // Each document is refused whole as well as with every element below its root skipped.
    void refusesBadDocuments()
    {
        QFETCH(QByteArray, document);
        // The second set holds the element names used directly below the roots, so faults inside
        // are met while skipping.
        for (const auto &skipped : {QSet<QString>(), QSet<QString>{u"a"_s, u"b"_s, u"c"_s, u"e"_s}}) {
            try {
                XMLTree::parse(document, skipped);
                // Reached only if parse() returned without throwing; QFAIL then ends the test at
                // once.
                QFAIL("the document was accepted");
            } catch (const XMLTree::ParseError &error) {
                QCOMPARE(error.kind(), XMLTree::ParseError::Kind::malformed);
                QVERIFY(!error.explanation().isEmpty());
                QCOMPARE(error.description(), u"Malformed XML: "_s + error.explanation());
                QCOMPARE(QString::fromUtf8(error.what()), error.description());
            }
        }
    }

    void acceptsTheDeepestAllowedNesting()
    {
        const auto root = XMLTree::parse(nested(XMLTree::maximumDepth));
        // The root is already the first level, so the innermost element is maximumDepth - 1 steps
        // away; with a depth of 3 the path would be e, e.
        QStringList path(XMLTree::maximumDepth - 1, u"e"_s);
        QVERIFY(root->at(path));
        QVERIFY(root->at(path)->children().isEmpty());

        // Everything below the root is skipped here, and the limit must come out the same: this
        // depth passes, while one level more is refused above.
        const auto skipped = XMLTree::parse(nested(XMLTree::maximumDepth), {u"e"_s});
        QCOMPARE(skipped->name(), u"e"_s);
        QVERIFY(skipped->children().isEmpty());
    }

    void errorTextsAndEquality()
    {
        QCOMPARE(XMLTree::ParseError::empty().description(), u"XML document contained no root element"_s);
        QCOMPARE(XMLTree::ParseError::malformed(u"unknown error"_s).description(), u"Malformed XML: unknown error"_s);
        // Equality takes in both kind and explanation, so an empty error differs from a malformed
        // one that has no explanation.
        QCOMPARE(XMLTree::ParseError::malformed(u"x"_s), XMLTree::ParseError::malformed(u"x"_s));
        QVERIFY(!(XMLTree::ParseError::malformed(u"x"_s) == XMLTree::ParseError::malformed(u"y"_s)));
        QVERIFY(!(XMLTree::ParseError::empty() == XMLTree::ParseError::malformed(QString())));
    }
};

QTEST_GUILESS_MAIN(XMLTreeTests)
#include "XMLTreeTests.moc"
