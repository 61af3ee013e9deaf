/*
 * Pins the product name, the version and the data credit to their exact text, so changing one
 * means changing it here too.
 */
#include "DovrelCore/Dovrel.h"

#include <QTest>

using namespace DovrelCore;
using namespace Qt::Literals::StringLiterals;

class DovrelTests : public QObject {
    Q_OBJECT

private slots:
    void productConstants()
    {
        QCOMPARE(Dovrel::name, u"Dovrel"_s);
        QCOMPARE(Dovrel::version, u"0.3.2"_s);
    }

    void creditIsEnglishUnlessALanguageIsGiven()
    {
        QCOMPARE(Dovrel::attribution(), u"Data: opentransportdata.swiss \u2014 check SBB before you travel"_s);
        QCOMPARE(Dovrel::attribution(u"fr"_s),
                 u"Données : opentransportdata.swiss \u2014 vérifiez auprès des CFF avant de voyager"_s);
        // Leaving out the language means English, whatever the system language is.
        QCOMPARE(Dovrel::attribution(), Dovrel::attribution(u"en"_s));
    }
};

QTEST_GUILESS_MAIN(DovrelTests)
#include "DovrelTests.moc"
