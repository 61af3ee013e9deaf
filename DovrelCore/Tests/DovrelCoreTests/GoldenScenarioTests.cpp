/*
 * Renders the menu state of each golden scenario and compares the text with a file stored under
 * the fixtures folder. Scenario::golden() supplies the rows, and a row's name serves twice: to
 * look the scenario up again and to form the path of its expected text. A second test runs the
 * other way, from the files on disk to the scenarios, so a text left behind by a renamed or
 * removed scenario fails as well.
 */
#include "DovrelCore/MenuRenderer.h"
#include "DovrelCore/Scenario.h"

#include "TestSupport/TaskOutcome.h"
#include "TestSupport/TextDiff.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTest>

using namespace DovrelCore;
using namespace Qt::StringLiterals;

namespace {

const QString fixtures = QStringLiteral(DOVREL_TEST_FIXTURES);

QString expectedPath(const QString &name)
{
    return fixtures + u"/golden/"_s + name + u".txt"_s;
}

// The expected text without the line feed that ends the file.
std::optional<QString> expectedRendering(const QString &name)
{
    QFile file(expectedPath(name));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString text = QString::fromUtf8(file.readAll());
    // One line feed at most is cut: "a\n\n" becomes "a\n", so a rendering that itself ends in a
    // line feed can still be told apart.
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

} // namespace

class GoldenScenarioTests : public QObject {
    Q_OBJECT

private slots:
    void rendersAsExpected_data()
    {
        QTest::addColumn<QString>("name");
        for (const Scenario::Golden &golden : Scenario::golden())
            QTest::newRow(qPrintable(golden.name)) << golden.name;
    }

    void rendersAsExpected()
    {
        QFETCH(QString, name);
        const Scenario::Golden golden = *Scenario::goldenNamed(name);
        const auto expected = expectedRendering(golden.name);
        QVERIFY2(expected, qPrintable(u"missing "_s + expectedPath(golden.name)));

        const auto outcome = TestSupport::runTask(Scenario::menuState(fixtures, golden));
        // The error is ruled out first because the value is dereferenced in the next step.
        QVERIFY(!outcome.error);
        const QString actual = MenuRenderer{golden.language}.render(*outcome.value);

        if (actual != *expected)
            QFAIL(qPrintable(u"\n"_s + TestSupport::unifiedDiff(*expected, actual)));
    }

    void everyExpectedRenderingBelongsToAScenario()
    {
        QSet<QString> names;
        for (const Scenario::Golden &golden : Scenario::golden())
            names.insert(golden.name + u".txt"_s);
        const QStringList files = QDir(fixtures + u"/golden"_s).entryList({u"*.txt"_s}, QDir::Files);
        for (const QString &file : files)
            QVERIFY2(names.contains(file), qPrintable(file + u" has no golden scenario"_s));
    }
};

QTEST_GUILESS_MAIN(GoldenScenarioTests)
#include "GoldenScenarioTests.moc"
