#include "DovrelCore/CardRow.h"
#include "DovrelCore/DelayFormat.h"
#include "DovrelCore/MenuBarDisplay.h"
#include "DovrelCore/MenuBarTitle.h"

#include <QTest>

using namespace DovrelCore;
using namespace Qt::StringLiterals;

class MenuModelTests : public QObject {
    Q_OBJECT

private slots:
    void delayLabel_data()
    {
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("label");
        QTest::newRow("negative") << qint64(-4) << QString();
        QTest::newRow("on time") << qint64(0) << QString();
        QTest::newRow("one minute") << qint64(1) << u"+1"_s;
        QTest::newRow("last shown in full") << qint64(60) << u"+60"_s;
        QTest::newRow("past the cap") << qint64(61) << u">1h"_s;
    }

    void delayLabel()
    {
        QFETCH(qint64, minutes);
        QFETCH(QString, label);
        QCOMPARE(DelayFormat::label(minutes), label);
    }

    void cancelledRowHasNoDelayLabel()
    {
        CardRow row{u"S5"_s, u"Bern"_s, std::nullopt, false, u"12:04"_s, 7, false};
        QCOMPARE(row.delayLabel(), u"+7"_s);
        row.cancelled = true;
        QCOMPARE(row.delayLabel(), QString());
    }

    void menuBarDisplayDerivedValues()
    {
        const MenuBarDisplay text{MenuBarDisplay::Text{u"S5 12:04"_s}};
        QCOMPARE(text.text(), u"S5 12:04"_s);
        QCOMPARE(text.symbolName(), std::nullopt);

        const MenuBarDisplay icon{MenuBarDisplay::Icon{u"tram.fill"_s}};
        QCOMPARE(icon.text(), u"[tram.fill]"_s);
        QCOMPARE(icon.symbolName(), std::optional<QString>(u"tram.fill"_s));
        QVERIFY(icon != MenuBarDisplay{MenuBarDisplay::Text{u"tram.fill"_s}});
    }

    void titleDisplay_data()
    {
        QTest::addColumn<MenuBarTitle>("title");
        QTest::addColumn<MenuBarDisplay>("display");
        const auto text = [](const QString &value) { return MenuBarDisplay{MenuBarDisplay::Text{value}}; };
        const MenuBarDisplay tram{MenuBarDisplay::Icon{u"tram.fill"_s}};

        QTest::newRow("on time") << MenuBarTitle{u"S5"_s, u"12:04"_s, 0, DisruptionLevel::none, std::nullopt}
                                 << text(u"S5 12:04"_s);
        QTest::newRow("delayed has no prefix")
            << MenuBarTitle{u"S5"_s, u"12:04"_s, 3, DisruptionLevel::delayed, std::nullopt}
            << text(u"S5 12:04+3"_s);
        QTest::newRow("with track") << MenuBarTitle{u"IC 5"_s, u"12:04"_s, 3, DisruptionLevel::delayed, u"7"_s}
                                    << text(u"IC 5 12:04+3 [7]"_s);
        QTest::newRow("disrupted, over an hour late")
            << MenuBarTitle{u"S5"_s, u"12:04"_s, 75, DisruptionLevel::disrupted, std::nullopt}
            << text(u"\u26A0\uFE0E S5 12:04>1h"_s);
        QTest::newRow("no time") << MenuBarTitle{u"S5"_s, std::nullopt, 0, DisruptionLevel::none, std::nullopt}
                                 << tram;
        QTest::newRow("no line, disrupted")
            << MenuBarTitle{std::nullopt, u"12:04"_s, 4, DisruptionLevel::disrupted, u"7"_s} << tram;
        QTest::newRow("empty title") << MenuBarTitle{} << tram;
    }

    void titleDisplay()
    {
        QFETCH(MenuBarTitle, title);
        QFETCH(MenuBarDisplay, display);
        QCOMPARE(title.display(), display);
        QCOMPARE(title.text(), display.text());
    }
};

Q_DECLARE_METATYPE(DovrelCore::MenuBarTitle)
Q_DECLARE_METATYPE(DovrelCore::MenuBarDisplay)

QTEST_GUILESS_MAIN(MenuModelTests)
#include "MenuModelTests.moc"
