/*
 * Checks the transport error both as a value and as an exception. One table pairs errors with
 * their English text and with the answer to whether a cached result is preferred, and the text
 * must be the same from description() and what(). A second table covers equality, which takes in
 * the case as well as its payload. The last test follows an error through an exception_ptr to see
 * that its text survives.
 */
#include "DovrelCore/Transport/TransportError.h"

#include <QTest>

using namespace DovrelCore;

// Needed for the tables below, since QTest stores their cells as meta-type values.
Q_DECLARE_METATYPE(DovrelCore::TransportError)

class TransportErrorTests : public QObject {
    Q_OBJECT

private slots:
    // The third column splits the cases: an HTTP status, a network failure and rate limiting
    // prefer the cached result, while an unreadable answer, a rejected key and an empty search do
    // not.
    void describesEachCase_data()
    {
        QTest::addColumn<TransportError>("error");
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("prefersCachedResult");

        QTest::newRow("http 503") << TransportError::http(503)
                                  << QStringLiteral("Timetable service returned HTTP 503.") << true;
        // Status 0 gets the same wording as a real status; it is not treated as a network failure.
        QTest::newRow("http 0, not an HTTP answer") << TransportError::http(0)
                                                    << QStringLiteral("Timetable service returned HTTP 0.") << true;
        QTest::newRow("network") << TransportError::network(QStringLiteral("Host not found"))
                                 << QStringLiteral("Could not reach the timetable service: Host not found") << true;
        // A null message leaves the fixed beginning with its trailing space.
        QTest::newRow("network, empty message") << TransportError::network(QString())
                                                << QStringLiteral("Could not reach the timetable service: ") << true;
        QTest::newRow("malformed") << TransportError::malformedResponse(QStringLiteral("no OJP element"))
                                   << QStringLiteral("Could not read the timetable response: no OJP element") << false;
        QTest::newRow("rate limited")
            << TransportError::rateLimited()
            << QStringLiteral("Timetable service is rate-limiting requests. Showing the last known result.") << true;
        // This case has its own text and does not prefer the cached result, unlike the errors
        // built with http().
        QTest::newRow("unauthorized, though it comes from a status")
            << TransportError::unauthorized() << QStringLiteral("Timetable service rejected the API key.") << false;
        QTest::newRow("no results") << TransportError::noResults() << QStringLiteral("No journeys found.") << false;
    }

    void describesEachCase()
    {
        QFETCH(TransportError, error);
        QFETCH(QString, description);
        QFETCH(bool, prefersCachedResult);

        QCOMPARE(error.description(), description);
        // what() hands out bytes, which are UTF-8 and have to be decoded before the comparison.
        QCOMPARE(QString::fromUtf8(error.what()), description);
        QCOMPARE(error.prefersCachedResult(), prefersCachedResult);
    }

    void comparesCaseAndPayload_data()
    {
        QTest::addColumn<TransportError>("left");
        QTest::addColumn<TransportError>("right");
        QTest::addColumn<bool>("equal");

        const auto message = QStringLiteral("timed out");
        QTest::newRow("same status") << TransportError::http(404) << TransportError::http(404) << true;
        QTest::newRow("other status") << TransportError::http(404) << TransportError::http(500) << false;
        QTest::newRow("same message") << TransportError::network(message) << TransportError::network(message) << true;
        QTest::newRow("other message") << TransportError::network(message) << TransportError::network(QString())
                                       << false;
        // The payloads are equal here, so only the case can tell the two apart.
        QTest::newRow("same message, other case")
            << TransportError::network(message) << TransportError::malformedResponse(message) << false;
        QTest::newRow("cases without payload") << TransportError::noResults() << TransportError::noResults() << true;
        QTest::newRow("two cases without payload")
            << TransportError::rateLimited() << TransportError::unauthorized() << false;
    }

    void comparesCaseAndPayload()
    {
        QFETCH(TransportError, left);
        QFETCH(TransportError, right);
        QFETCH(bool, equal);

        QCOMPARE(left == right, equal);
        // Compared both ways round, so that an operator looking at the payload of one side only
        // would be noticed.
        QCOMPARE(right == left, equal);
    }

    // what() returns a bare pointer, so the text behind it must belong to the error object and
    // stay valid in whatever copy is finally caught.
    void keepsItsTextWhenCopiedAfterThrowing()
    {
        std::exception_ptr thrown;
        try {
            throw TransportError::http(429);
        } catch (...) {
            // The exception_ptr keeps the exception alive after this handler ends; a plain pointer
            // or reference to it would dangle.
            thrown = std::current_exception();
        }
        try {
            std::rethrow_exception(thrown);
        } catch (const std::exception &error) {
            // http(429) stays an ordinary status with its number in the text. The factory does not
            // turn it into the rate-limited case.
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("Timetable service returned HTTP 429."));
        }
    }
};

QTEST_GUILESS_MAIN(TransportErrorTests)
#include "TransportErrorTests.moc"
