/*
 * Writes an Info.conf with the row's address keys into a temporary folder, builds the links from
 * it and compares the privacy, terms and open data addresses with what the row expects. The rows
 * show which values replace the built-in addresses and which are passed over.
 */
#include "Dovrel/Links/WebLinks.h"
#include "TestSupport/TestFiles.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using Dovrel::WebLinks;

class WebLinksTests : public QObject {
    Q_OBJECT

private slots:
    void addressesFromTheInfoDictionary_data()
    {
        QTest::addColumn<QString>("contents");
        QTest::addColumn<QString>("privacy");
        QTest::addColumn<QString>("openData");
        QTest::newRow("defaults") << QString() << u"https://www.ashvarne.ch/privacy/"_s
                                  << u"https://opentransportdata.swiss/"_s;
        // The privacy link replaces the path of the configured site instead of extending it: a
        // site path of /en/ becomes /privacy/. The open data address comes back as written.
        QTest::newRow("configured") << u"MakerSiteURL=https://example.org/en/\nOpenDataURL=https://data.example.org\n"_s
                                    << u"https://example.org/privacy/"_s << u"https://data.example.org"_s;
        // A scheme other than https, here http and ftp, counts as not configured, so both built-in
        // addresses return.
        QTest::newRow("plain http is not used") << u"MakerSiteURL=http://example.org\nOpenDataURL=ftp://x\n"_s
                                                << u"https://www.ashvarne.ch/privacy/"_s
                                                << u"https://opentransportdata.swiss/"_s;
        QTest::newRow("not an address") << u"MakerSiteURL=example\n"_s << u"https://www.ashvarne.ch/privacy/"_s
                                        << u"https://opentransportdata.swiss/"_s;
    }

    void addressesFromTheInfoDictionary()
    {
        QFETCH(QString, contents);
        QFETCH(QString, privacy);
        QFETCH(QString, openData);
        QTemporaryDir folder;
        const QString path = folder.filePath(u"Info.conf"_s);
        TestSupport::writeFile(path, u"[General]\n"_s.toUtf8() + contents.toUtf8());

        const WebLinks links = WebLinks::fromInfo(DovrelCore::InfoDictionary({path}));

        QCOMPARE(links.privacy().toString(), privacy);
        QCOMPARE(links.terms().path(), u"/terms/"_s);
        QCOMPARE(links.openDataHome.toString(), openData);
        // The title names the host of whichever address is in force, so it is compared with the
        // parsed link.
        QCOMPARE(links.openDataTitle(), u"Open Journey Planner, "_s + links.openDataHome.host());
    }
};

QTEST_GUILESS_MAIN(WebLinksTests)
#include "WebLinksTests.moc"
