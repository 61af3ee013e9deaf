/*
 * Checks that the identity the program gives itself at run time agrees with its packaging. One
 * test applies the identity and reads it back from Qt's application object; the other finds the
 * desktop entry through that same object and compares its keys, and the metainfo file's
 * launchable, with it. The state is process-wide, so both tests call apply themselves and neither
 * needs the other to run first.
 */
#include "Dovrel/App/ApplicationIdentity.h"

#include "AshvarneLoginItem/DesktopEntry.h"
#include "DovrelCore/Dovrel.h"
#include "TestSupport/TestFiles.h"

#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QtTest>

using namespace Qt::StringLiterals;
namespace ApplicationIdentity = Dovrel::ApplicationIdentity;

namespace {

QByteArray packagingFile(const QString &name)
{
    // cleanPath folds the four ".." steps textually, so the path climbs four levels from the
    // fixtures directory before entering packaging.
    return TestSupport::readFile(QDir::cleanPath(QStringLiteral(DOVREL_TEST_FIXTURES) + u"/../../../../packaging/"_s + name));
}

} // namespace

class ApplicationIdentityTests : public QObject {
    Q_OBJECT

private slots:
    void namesTheProgramForTheDesktop()
    {
        ApplicationIdentity::apply(u"Dovrel"_s);
        QCOMPARE(QCoreApplication::applicationName(), u"dovrel"_s);
        QCOMPARE(QCoreApplication::applicationVersion(), DovrelCore::Dovrel::version);
        QCOMPARE(QGuiApplication::applicationDisplayName(), u"Dovrel"_s);
        QVERIFY(QGuiApplication::windowIcon().isNull());
        ApplicationIdentity::applyWindowIcon();
        // A non-null QIcon may still have nothing to draw, so a 32-pixel pixmap is requested as
        // proof.
        QVERIFY(!QGuiApplication::windowIcon().pixmap(32).isNull());
    }

    // The windows' app id names the installed desktop entry, which agrees on the icon and the comment.
    void agreesWithTheInstalledDesktopEntry()
    {
        ApplicationIdentity::apply(u"Dovrel"_s);
        const QString entry = QGuiApplication::desktopFileName() + u".desktop"_s;
        const auto keys = AshvarneLoginItem::DesktopEntry::mainGroup(packagingFile(entry));
        QVERIFY2(!keys.isEmpty(), qPrintable(entry + u" is not among the packaging files"_s));
        QCOMPARE(keys.value(u"Icon"_s), ApplicationIdentity::iconName);
        QCOMPARE(keys.value(u"Comment"_s), ApplicationIdentity::comment);

        const QByteArray launchable = "<launchable type=\"desktop-id\">" + entry.toUtf8() + "</launchable>";
        QVERIFY(packagingFile(u"com.ashvarne.dovrel.metainfo.xml"_s).contains(launchable));
    }
};

QTEST_MAIN(ApplicationIdentityTests)
#include "ApplicationIdentityTests.moc"
